// The plain rasterisers, kept as the reference of the fast ones. They share the
// visited range and the bounds (raster/Scan.h) and the colours (WheelRaster.h)
// with the fast ones, and nothing of how those decide a pixel.
//
// [SECTION] FillPolygon, StrokePolyline
// [SECTION] Ring, wedge
// [SECTION] Icons, labels
// [SECTION] The plain set
#include "tests/support/Reference.h"

#include <algorithm>
#include <cmath>

#include "core/Wheel.h"
#include "raster/Coverage.h"
#include "raster/Scan.h"

namespace {

using raster::Columns;

// Pixel centre offset from the centre of an n x n canvas, one axis.
float CentreOffset(int32_t index, float half) {
    // The half pixel moves from a pixel's corner to its centre. With n = 4, half is 2 and the
    // indices 0 to 3 give -1.5, -0.5, 0.5 and 1.5, symmetric about the middle.
    return static_cast<float>(index) + 0.5f - half;
}

}  // namespace

namespace reference {

// [SECTION] FillPolygon, StrokePolyline

void FillPolygon(Canvas& canvas, const tg::Path& path, const CanvasColor& colour, FillMode mode) {
    // Two points or fewer enclose no area, so nothing is drawn and no bounds are taken of an empty
    // path.
    if (path.size() < 3) return;
    const raster::Bounds b = raster::PathBounds(path);
    const Columns rows = raster::VisitedRange(b.minY, b.maxY, 2.0f, canvas.height);
    const Columns columns = raster::VisitedRange(b.minX, b.maxX, 2.0f, canvas.width);
    const bool cut = Cuts(mode);
    for (int32_t row = rows.first; row <= rows.last; ++row) {
        for (int32_t column = columns.first; column <= columns.last; ++column) {
            const tg::P centre{static_cast<float>(column) + 0.5f, static_cast<float>(row) + 0.5f};
            const float d = tg::DistanceToSegments(path, true, centre);
            const bool inside = tg::InsideEvenOdd(path, centre);
            // Distance alone cannot reject a pixel: one deep in the interior is far from every
            // edge and must still be filled, so only outside pixels are dropped here.
            if (d > 1.0f && !inside) continue;
            // The sign is negative inside and is turned round for EdgeCoverage, whose argument
            // grows towards the covered side. A centre 3 pixels inside passes 3, one 0.25 outside
            // passes -0.25.
            const float signedDistance = inside ? -d : d;
            const float coverage = tg::EdgeCoverage(-signedDistance);
            if (coverage <= 0.0f) continue;
            // Cutting takes coverage away from what is already on the canvas, so the colour plays
            // no part in that mode.
            if (cut) {
                canvas.Erase(column, row, coverage);
            } else {
                canvas.Blend(column, row, colour, coverage);
            }
        }
    }
}

void StrokePolyline(Canvas& canvas, const tg::Path& path, PolylineKind kind,
                    const CanvasColor& colour, float strokeWidth) {
    if (path.size() < 2) return;
    const float h = strokeWidth * 0.5f;
    // The stroke reaches h past the path itself, so the visited area must grow with the width: a
    // stroke of 6 gives h = 3 and a margin of 5.
    const float margin = h + 2.0f;
    const raster::Bounds b = raster::PathBounds(path);
    const Columns rows = raster::VisitedRange(b.minY, b.maxY, margin, canvas.height);
    const Columns columns = raster::VisitedRange(b.minX, b.maxX, margin, canvas.width);
    const bool closed = IsClosed(kind);
    for (int32_t row = rows.first; row <= rows.last; ++row) {
        for (int32_t column = columns.first; column <= columns.last; ++column) {
            const tg::P centre{static_cast<float>(column) + 0.5f, static_cast<float>(row) + 0.5f};
            const float d = tg::DistanceToSegments(path, closed, centre);
            // Only the nearest segment counts and each pixel is blended once, so a translucent
            // stroke does not double up at joints or crossings. With h = 3, a centre 2 from the
            // path passes 1 and one 4 away passes -1.
            const float coverage = tg::EdgeCoverage(h - d);
            if (coverage > 0.0f) canvas.Blend(column, row, colour, coverage);
        }
    }
}

// [SECTION] Ring, wedge

void BuildRingTexture(Canvas& canvas, int32_t n, float outerRadius, float innerRadius,
                      float rimWidth, float lineWidth) {
    // Unlike FillWedge, this does not reset the canvas: ring and disc are blended over what it
    // already holds.
    const float half = static_cast<float>(n) * 0.5f;
    for (int32_t i = 0; i < n; ++i) {
        const float dy = CentreOffset(i, half);
        for (int32_t j = 0; j < n; ++j) {
            const float dx = CentreOffset(j, half);
            const float d = std::sqrt(dx * dx + dy * dy);
            if (d > outerRadius + 2.0f) continue;

            // Distance to the nearest of the seven boundary rays decides the separators.
            const float e = std::fmod(core::WheelAngle(dx, dy), core::kSectorAngle);
            // e is the angle past the last boundary, so the nearer ray may be the one ahead. In a
            // sector of about 51.4 degrees, e = 40 leaves delta = 11.4.
            const float delta = std::min(e, core::kSectorAngle - e);
            // d * sin(delta) is the distance at right angles to the ray, which keeps the separator
            // equally wide at every radius. At d = 100 and 11.4 degrees it is about 19.8 pixels.
            const float separator = tg::EdgeCoverage(d * std::sin(delta) - lineWidth / 2.0f);
            const float outer = tg::EdgeCoverage(outerRadius - d);
            const float inner = tg::EdgeCoverage(d - innerRadius);
            const float ring = outer * separator * inner;
            if (ring > 0.0f) {
                // Rim and body are mixed into one opacity and blended once; two separate layers
                // would add up where they meet.
                const float rim = tg::EdgeCoverage(d - (outerRadius - rimWidth));
                const float opacity = kRingOpacity * (1.0f - rim) + kRimOpacity * rim;
                canvas.Blend(j, i, kRingColour, opacity * ring);
            }

            // The disc's edge mirrors the ring's inner edge, so a pixel on that circle can receive
            // both, the disc over the ring.
            const float disc = tg::EdgeCoverage(innerRadius - d);
            if (disc > 0.0f) canvas.Blend(j, i, kDiscColour, disc);
        }
    }
}

void FillWedge(Canvas& canvas, int32_t n, const WedgeGeometry& geometry, int32_t k,
               const CanvasColor& colour) {
    // The wedge operation clears its own canvas, so nothing of an earlier sector stays behind.
    canvas.Reset(n, n);
    const float step = core::kTwoPi / static_cast<float>(geometry.sectorCount);
    // Sector k covers the angles from a0 up to a1. With seven sectors, k = 2 runs from about 1.795
    // to 2.693 radians.
    const float a0 = step * static_cast<float>(k);
    const float a1 = step + a0;
    const float half = static_cast<float>(n) * 0.5f;
    for (int32_t i = 0; i < n; ++i) {
        const float dy = CentreOffset(i, half);
        for (int32_t j = 0; j < n; ++j) {
            const float dx = CentreOffset(j, half);
            const float d = std::sqrt(dx * dx + dy * dy);
            if (d > geometry.outerRadius || d < geometry.innerRadius) continue;
            const float theta = core::WheelAngle(dx, dy);
            if (theta < a0 || theta >= a1) continue;  // a1 belongs to the next sector

            // The distance at right angles to the nearer of the wedge's two sides.
            const float side = std::min(d * std::sin(theta - a0), d * std::sin(a1 - theta));
            // Each wedge gives up half the gap on either side, so a gap of 4 takes 2 pixels from
            // each of two neighbours.
            const float edge = tg::EdgeCoverage(side - geometry.gapWidth / 2.0f);
            // The wedge ends rimWidth short of the outer radius, which leaves the ring's rim
            // uncovered.
            const float outer = tg::EdgeCoverage((geometry.outerRadius - geometry.rimWidth) - d);
            const float inner = tg::EdgeCoverage(d - geometry.innerRadius);
            const float coverage = edge * inner * outer;
            if (coverage > 0.0f) canvas.Blend(j, i, colour, coverage);
        }
    }
}

// [SECTION] Icons, labels

void RenderIcon(Canvas& canvas, int32_t canvasSide, int32_t iconPixels, int32_t item,
                IconVariant variant) {
    raster::RenderIconWith(canvas, kPlainRasterOps, canvasSide, iconPixels, item, variant);
}

void RenderLabel(Canvas& canvas, int32_t w, int32_t h, const char* text, float size) {
    raster::RenderLabelWith(canvas, kPlainRasterOps, w, h, text, size);
}

// [SECTION] The plain set

const raster::RasterOps kPlainRasterOps{
    &FillPolygon,
    &StrokePolyline,
    &BuildRingTexture,
    [](Canvas& first, Canvas& second, int32_t n, const WedgeGeometry& geometry, int32_t k,
       const CanvasColor& firstColour, const CanvasColor& secondColour) {
        // Each canvas gets a full pass of its own, so the pair differs in colour only. They must
        // be two canvases, since the second pass resets the one it draws on.
        FillWedge(first, n, geometry, k, firstColour);
        FillWedge(second, n, geometry, k, secondColour);
    },
};

}  // namespace reference
