// The fast set of rasteriser operations.
#include "raster/RasterOps.h"

// Binds Canvas members through captureless lambdas, which convert to plain function pointers,
// beside two free functions; initialisation is positional, so entries must follow RasterOps's
// field order.
const raster::RasterOps raster::kFastRasterOps{
    [](Canvas& canvas, const tg::Path& path, const CanvasColor& colour, FillMode mode) {
        canvas.FillPolygon(path, colour, mode);
    },
    [](Canvas& canvas, const tg::Path& path, PolylineKind kind, const CanvasColor& colour,
       float strokeWidth) { canvas.StrokePolyline(path, kind, colour, strokeWidth); },
    &BuildRingTexture,
    &FillWedgePair,
};
