// The plain rasterisers, kept as the reference of the fast ones.
//
// [SECTION] Visited range
// [SECTION] FillPolygon, StrokePolyline
// [SECTION] Ring, wedge
// [SECTION] Icons, labels
#include "raster/reference/Reference.h"

#include <algorithm>
#include <cmath>

#include "core/Wheel.h"
#include "raster/Coverage.h"
#include "raster/Pictures.h"

namespace {

// [SECTION] Visited range

// Inclusive pixel range [first, last]; empty when first > last.
struct Span {
    int32_t first, last;
};

// Clamps in float before converting, so far-off or non-finite coordinates
// cannot overflow the conversion to int.
int32_t ClampToInt(float value, int32_t lo, int32_t hi) {
    // The test is negated so that NaN, which fails every comparison, also returns lo and never
    // reaches the cast.
    if (!(value > static_cast<float>(lo))) return lo;
    if (value >= static_cast<float>(hi)) return hi;
    return static_cast<int32_t>(value);
}

// Pixels from floor(lo - margin) to ceil(hi + margin), clipped to [0, size - 1].
Span VisitedSpan(float lo, float hi, float margin, int32_t size) {
    // The limits differ on purpose: first may reach size and last may drop to -1, so a shape
    // wholly off the canvas gives an empty span. With size 64 and margin 2, 70..80 becomes [64,
    // 63] and -20..-10 becomes [0, -1]. NaN bounds give [0, -1], also empty.
    return {ClampToInt(std::floor(lo - margin), 0, size),
            ClampToInt(std::ceil(hi + margin), -1, size - 1)};
}

struct Bounds {
    float minX, minY, maxX, maxY;
};

// Reads path[0] unconditionally, so the path must not be empty; both callers check the point count
// first. The box is tight, and VisitedSpan adds the margin.
Bounds PathBounds(const tg::Path& path) {
    Bounds b{path[0].x, path[0].y, path[0].x, path[0].y};
    for (const tg::P& p : path) {
        if (p.x < b.minX) b.minX = p.x;
        if (p.x > b.maxX) b.maxX = p.x;
        if (p.y < b.minY) b.minY = p.y;
        if (p.y > b.maxY) b.maxY = p.y;
    }
    return b;
}

// Ring and disc colours: r, g, b in byte scale, opacity 0..1.
constexpr CanvasColor kRingColour{0, 0, 0, 1};  // opacity scaled per pixel
constexpr CanvasColor kDiscColour{255, 255, 255, 0.1f};
constexpr float kRingOpacity = 0.34f;  // body of the ring
constexpr float kRimOpacity = 0.64f;   // outermost band, rim width wide

// Pixel centre offset from the centre of an n x n canvas, one axis.
float CentreOffset(int32_t index, float half) {
    // With n = 4 (half = 2) the indices 0..3 give -1.5, -0.5, 0.5, 1.5, symmetric about the
    // centre.
    return static_cast<float>(index) + 0.5f - half;
}

// Handed to the shared icon and label routines below, so that they fill and stroke with this
// file's plain forms.
const raster::RasterOps kPlainRasterOps{&reference::FillPolygon, &reference::StrokePolyline};

}  // namespace

namespace reference {

// [SECTION] FillPolygon, StrokePolyline

void FillPolygon(Canvas& canvas, const tg::Path& path, const CanvasColor& colour, FillMode mode) {
    if (path.size() < 3) return;
    const Bounds b = PathBounds(path);
    const Span rows = VisitedSpan(b.minY, b.maxY, 2.0f, canvas.height);
    const Span columns = VisitedSpan(b.minX, b.maxX, 2.0f, canvas.width);
    const bool cut = Cuts(mode);
    for (int32_t row = rows.first; row <= rows.last; ++row) {
        for (int32_t column = columns.first; column <= columns.last; ++column) {
            const tg::P centre{static_cast<float>(column) + 0.5f, static_cast<float>(row) + 0.5f};
            // This distance has no sign and does not tell inside from outside, so the even-odd
            // test on the next line supplies the side.
            const float d = tg::DistanceToSegments(path, true, centre);
            const bool inside = tg::InsideEvenOdd(path, centre);
            // Only outside pixels are dropped by distance; deep interior ones must go on, however
            // far they lie from the outline.
            if (d > 1.0f && !inside) continue;
            const float signedDistance = inside ? -d : d;
            const float coverage = tg::EdgeCoverage(-signedDistance);
            if (coverage <= 0.0f) continue;
            if (cut) {
                canvas.Erase(column, row, coverage);
            } else {
                canvas.Blend(column, row, colour, coverage);
            }
        }
    }
}

// Each pixel is blended at most once, from its distance to the whole path, so a translucent stroke
// does not build up where segments meet or cross.
void StrokePolyline(Canvas& canvas, const tg::Path& path, PolylineKind kind,
                    const CanvasColor& colour, float strokeWidth) {
    if (path.size() < 2) return;
    const float h = strokeWidth * 0.5f;
    const float margin = h + 2.0f;
    const Bounds b = PathBounds(path);
    const Span rows = VisitedSpan(b.minY, b.maxY, margin, canvas.height);
    const Span columns = VisitedSpan(b.minX, b.maxX, margin, canvas.width);
    const bool closed = IsClosed(kind);
    for (int32_t row = rows.first; row <= rows.last; ++row) {
        for (int32_t column = columns.first; column <= columns.last; ++column) {
            const tg::P centre{static_cast<float>(column) + 0.5f, static_cast<float>(row) + 0.5f};
            const float d = tg::DistanceToSegments(path, closed, centre);
            // The argument is positive within the stroke: for a width of 4, a centre 1.5 from the
            // path passes 0.5 and one 3 away passes -1.
            const float coverage = tg::EdgeCoverage(h - d);
            if (coverage > 0.0f) canvas.Blend(column, row, colour, coverage);
        }
    }
}

// [SECTION] Ring, wedge

void BuildRingTexture(Canvas& canvas, int32_t n, float outerRadius, float innerRadius,
                      float rimWidth, float lineWidth) {
    const float half = static_cast<float>(n) * 0.5f;
    for (int32_t i = 0; i < n; ++i) {
        const float dy = CentreOffset(i, half);
        for (int32_t j = 0; j < n; ++j) {
            const float dx = CentreOffset(j, half);
            const float d = std::sqrt(dx * dx + dy * dy);
            if (d > outerRadius + 2.0f) continue;

            // Distance to the nearest of the seven boundary rays decides the separators.
            const float e = std::fmod(core::WheelAngle(dx, dy), core::kSectorAngle);
            // Folds the angle past the previous boundary onto the nearer of the two, so delta is
            // at most half a sector.
            const float delta = std::min(e, core::kSectorAngle - e);
            // d * sin(delta) is the perpendicular distance to the boundary ray, which keeps the
            // separator equally wide at every radius. At d = 100 and delta = 0.02 it is about 2
            // pixels; a lineWidth of 2 leaves 1.
            const float separator = tg::EdgeCoverage(d * std::sin(delta) - lineWidth / 2.0f);
            const float outer = tg::EdgeCoverage(outerRadius - d);
            const float inner = tg::EdgeCoverage(d - innerRadius);
            const float ring = outer * separator * inner;
            if (ring > 0.0f) {
                const float rim = tg::EdgeCoverage(d - (outerRadius - rimWidth));
                // Mixes the two opacities across the rim's inner edge; a rim coverage of 0.5 gives
                // 0.49.
                const float opacity = kRingOpacity * (1.0f - rim) + kRimOpacity * rim;
                canvas.Blend(j, i, kRingColour, opacity * ring);
            }

            // The disc ignores the separators. It is blended after the ring, so where both cover a
            // pixel at innerRadius the disc lies on top.
            const float disc = tg::EdgeCoverage(innerRadius - d);
            if (disc > 0.0f) canvas.Blend(j, i, kDiscColour, disc);
        }
    }
}

void FillWedge(Canvas& canvas, int32_t n, const WedgeGeometry& geometry, int32_t k,
               const CanvasColor& colour) {
    canvas.Reset(n, n);
    const float step = core::kTwoPi / static_cast<float>(geometry.sectorCount);
    // With seven sectors, k = 1 spans about 51.4 to 102.9 degrees.
    const float a0 = step * static_cast<float>(k);
    const float a1 = step + a0;
    const float half = static_cast<float>(n) * 0.5f;
    for (int32_t i = 0; i < n; ++i) {
        const float dy = CentreOffset(i, half);
        for (int32_t j = 0; j < n; ++j) {
            const float dx = CentreOffset(j, half);
            const float d = std::sqrt(dx * dx + dy * dy);
            // A hard cut at both radii: the inner edge keeps only the part of its coverage ramp at
            // or beyond innerRadius, while the outer edge fades further in, at outerRadius -
            // rimWidth.
            if (d > geometry.outerRadius || d < geometry.innerRadius) continue;
            const float theta = core::WheelAngle(dx, dy);
            if (theta < a0 || theta >= a1) continue;  // a1 belongs to the next sector

            // Perpendicular distance to the nearer of the two side rays, for sectors of up to 90
            // degrees. Half the gap is then taken off, so with a gapWidth of 4 a pixel 5 from the
            // ray lies 3 inside the wedge.
            const float side = std::min(d * std::sin(theta - a0), d * std::sin(a1 - theta));
            const float edge = tg::EdgeCoverage(side - geometry.gapWidth / 2.0f);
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

// Takes the same route as RenderIcon, so a change to the plain fill or stroke can show in labels
// as well as icons.
void RenderLabel(Canvas& canvas, int32_t w, int32_t h, const char* text, float size) {
    raster::RenderLabelWith(canvas, kPlainRasterOps, w, h, text, size);
}

}  // namespace reference
