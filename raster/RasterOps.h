// One set of rasteriser operations, the only way a picture is drawn: the icon
// designs, the label font, the ring and the wedges all go through a RasterOps.
// The device library draws with the fast set (kFastRasterOps: the Canvas members
// and the ring and wedge rasterisers of WheelRaster.h); the tests, benchmarks and
// fuzzers also draw with the plain set of the test support (the reference the
// fast one must match byte for byte), or with sets of their own.
#pragma once

#include <cstdint>

#include "raster/Canvas.h"
#include "raster/WheelRaster.h"

namespace raster {

struct RasterOps {
    // Canvas::FillPolygon.
    void (*fillPolygon)(Canvas& canvas, const tg::Path& path, const CanvasColor& colour,
                        FillMode mode);
    // Canvas::StrokePolyline.
    void (*strokePolyline)(Canvas& canvas, const tg::Path& path, PolylineKind kind,
                           const CanvasColor& colour, float strokeWidth);
    // BuildRingTexture, into a canvas the caller reset to n x n.
    void (*buildRing)(Canvas& canvas, int32_t n, float outerRadius, float innerRadius,
                      float rimWidth, float lineWidth);
    // Canvas::FillWedge of sector k into `first` with firstColour and into `second`
    // with secondColour (FillWedgePair).
    void (*fillWedgePair)(Canvas& first, Canvas& second, int32_t n, const WedgeGeometry& geometry,
                          int32_t k, const CanvasColor& firstColour,
                          const CanvasColor& secondColour);
};

// The fast rasterisers.
extern const RasterOps kFastRasterOps;

// Canvas::RenderIcon and Canvas::RenderLabel, drawn with `ops`.
void RenderIconWith(Canvas& canvas, const RasterOps& ops, int32_t canvasSide, int32_t iconPixels,
                    int32_t item, IconVariant variant);
void RenderLabelWith(Canvas& canvas, const RasterOps& ops, int32_t w, int32_t h, const char* text,
                     float size);

}  // namespace raster
