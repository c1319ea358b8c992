// The two analytic anti-aliasing rasterisers. Coverage comes from the distance
// between each pixel centre and the outline: full half a pixel inside, half on
// the edge, none half a pixel outside.
//
// [SECTION] Visited range
// [SECTION] FillPolygon
// [SECTION] StrokePolyline
#include <cmath>

#include "raster/Canvas.h"
#include "raster/Coverage.h"

namespace {

// [SECTION] Visited range

// Inclusive pixel range [first, last]; empty when first > last.
struct Span {
    int32_t first, last;
};

// Clamps in float before converting, so far-off or non-finite coordinates
// cannot overflow the conversion to int.
int32_t ClampToInt(float value, int32_t lo, int32_t hi) {
    if (!(value > static_cast<float>(lo))) return lo;
    if (value >= static_cast<float>(hi)) return hi;
    return static_cast<int32_t>(value);
}

// Pixels from floor(lo - margin) to ceil(hi + margin), clipped to [0, size - 1].
Span VisitedSpan(float lo, float hi, float margin, int32_t size) {
    return {ClampToInt(std::floor(lo - margin), 0, size),
            ClampToInt(std::ceil(hi + margin), -1, size - 1)};
}

struct Bounds {
    float minX, minY, maxX, maxY;
};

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

}  // namespace

// [SECTION] FillPolygon

void Canvas::FillPolygon(const tg::Path& path, const CanvasColor& colour, int32_t mode) {
    if (path.size() < 3) return;
    const Bounds b = PathBounds(path);
    const Span rows = VisitedSpan(b.minY, b.maxY, 2.0f, height);
    const Span columns = VisitedSpan(b.minX, b.maxX, 2.0f, width);
    const bool cut = (mode & kFillCut) != 0;
    for (int32_t row = rows.first; row <= rows.last; ++row) {
        for (int32_t column = columns.first; column <= columns.last; ++column) {
            const tg::P centre{static_cast<float>(column) + 0.5f, static_cast<float>(row) + 0.5f};
            const float d = tg::DistanceToSegments(path, true, centre);
            const bool inside = tg::InsideEvenOdd(path, centre);
            if (d > 1.0f && !inside) continue;
            const float signedDistance = inside ? -d : d;
            const float coverage = tg::EdgeCoverage(-signedDistance);
            if (coverage <= 0.0f) continue;
            if (cut) {
                Erase(column, row, coverage);
            } else {
                Blend(column, row, colour, coverage);
            }
        }
    }
}

// [SECTION] StrokePolyline

void Canvas::StrokePolyline(const tg::Path& path, uint32_t flags, const CanvasColor& colour,
                            float strokeWidth) {
    if (path.size() < 2) return;
    const float h = strokeWidth * 0.5f;
    const float margin = h + 2.0f;
    const Bounds b = PathBounds(path);
    const Span rows = VisitedSpan(b.minY, b.maxY, margin, height);
    const Span columns = VisitedSpan(b.minX, b.maxX, margin, width);
    const bool closed = (flags & kStrokeClosed) != 0;
    for (int32_t row = rows.first; row <= rows.last; ++row) {
        for (int32_t column = columns.first; column <= columns.last; ++column) {
            const tg::P centre{static_cast<float>(column) + 0.5f, static_cast<float>(row) + 0.5f};
            const float d = tg::DistanceToSegments(path, closed, centre);
            const float coverage = tg::EdgeCoverage(h - d);
            if (coverage > 0.0f) Blend(column, row, colour, coverage);
        }
    }
}
