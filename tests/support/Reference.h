// The plain rasterisers: every pixel of the visited area evaluated with the full
// per-pixel formula, as the wheel was first written. They are the reference the
// fast forms of the device library (Canvas::FillPolygon, Canvas::StrokePolyline,
// Canvas::FillWedge, BuildRingTexture, Canvas::RenderIcon, Canvas::RenderLabel)
// must match byte for byte. Test support: linked into the tests, benchmarks and
// fuzzers (vestaro_test_support), never into the device library.
#pragma once

#include <cstdint>

#include "raster/Canvas.h"
#include "raster/RasterOps.h"
#include "raster/WheelRaster.h"

namespace reference {

void FillPolygon(Canvas& canvas, const tg::Path& path, const CanvasColor& colour, FillMode mode);
void StrokePolyline(Canvas& canvas, const tg::Path& path, PolylineKind kind,
                    const CanvasColor& colour, float strokeWidth);
void BuildRingTexture(Canvas& canvas, int32_t n, float outerRadius, float innerRadius,
                      float rimWidth, float lineWidth);
void FillWedge(Canvas& canvas, int32_t n, const WedgeGeometry& geometry, int32_t k,
               const CanvasColor& colour);
// The same designs and font as the device library, drawn with the plain rasterisers.
void RenderIcon(Canvas& canvas, int32_t canvasSide, int32_t iconPixels, int32_t item,
                IconVariant variant);
void RenderLabel(Canvas& canvas, int32_t w, int32_t h, const char* text, float size);

// The plain rasterisers as a set of operations: a picture drawn with it is the
// reference of the same picture drawn with raster::kFastRasterOps.
extern const raster::RasterOps kPlainRasterOps;

}  // namespace reference
