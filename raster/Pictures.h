// The icon designs and the label font drawn through a chosen pair of
// rasterisers: the device library draws them with the fast FillPolygon and
// StrokePolyline (Canvas::RenderIcon, Canvas::RenderLabel); the reference forms
// of the tests and benchmarks (raster/reference) draw the same designs with the
// plain ones. Internal to raster/.
#pragma once

#include <cstdint>

#include "raster/Canvas.h"

namespace raster {

// The two rasterisers a picture is drawn with.
struct RasterOps {
    void (*fill)(Canvas& canvas, const tg::Path& path, const CanvasColor& colour, FillMode mode);
    void (*stroke)(Canvas& canvas, const tg::Path& path, PolylineKind kind,
                   const CanvasColor& colour, float strokeWidth);
};

// Canvas::RenderIcon and Canvas::RenderLabel, drawn with `ops`.
void RenderIconWith(Canvas& canvas, const RasterOps& ops, int32_t canvasSide, int32_t iconPixels,
                    int32_t item, IconVariant variant);
void RenderLabelWith(Canvas& canvas, const RasterOps& ops, int32_t w, int32_t h, const char* text,
                     float size);

// The fast rasterisers (Rasterize.cpp), as RasterOps.
extern const RasterOps kFastRasterOps;

}  // namespace raster
