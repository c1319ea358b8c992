// Path building: transform, quadratic curves, ellipses.
//
// [SECTION] Transform
// [SECTION] Path builders
#include "raster/Path.h"

#include <cmath>

#include "core/Maths.h"

namespace tg {

// [SECTION] Transform

Path Xf::V(const Path& path) const {
    Path out;
    out.reserve(path.size());
    for (const P& p : path) out.push_back({offsetX + scale * p.x, offsetY + scale * p.y});
    return out;
}

void Xf::VInto(const Path& path, Path& out) const {
    // Empties the target before the source is read, so `path` and `out` must be different objects.
    // Callers can therefore pass a used buffer without clearing it.
    out.clear();
    for (const P& p : path) out.push_back({offsetX + scale * p.x, offsetY + scale * p.y});
}

Path Xf::L(std::initializer_list<P> points) const {
    Path out;
    out.reserve(points.size());
    for (const P& p : points) out.push_back({offsetX + scale * p.x, offsetY + scale * p.y});
    return out;
}

}  // namespace tg

// [SECTION] Path builders

void AppendQuad(tg::Path& path, uint32_t n, float x0, float y0, float cx, float cy, float x1,
                float y1) {
    const float segments = static_cast<float>(n);
    // Starts at 1 because the start point is left to the caller; n = 0 appends nothing.
    for (uint32_t h = 1; h <= n; ++h) {
        const float t = static_cast<float>(h) / segments;
        // At h = n, t is exactly 1 and m is 0, which makes the last point exact.
        const float m = 1.0f - t;
        // Weight of the control point, 2t(1 - t). At t = 0.5 the start, control and end weigh
        // 0.25, 0.5 and 0.25.
        const float o = t * (m + m);
        const float x = t * t * x1 + (m * m * x0 + o * cx);
        const float y = t * t * y1 + (m * m * y0 + o * cy);
        path.push_back({x, y});
    }
}

tg::Path EllipsePoints(uint32_t n, float cx, float cy, float rx, float ry, float rotationDegrees) {
    const float r = rotationDegrees * core::kPi / 180.0f;
    const float sinR = std::sin(r);
    const float cosR = std::cos(r);
    tg::Path out;
    out.reserve(n);
    for (uint32_t i = 0; i < n; ++i) {
        // Divides the turn by n, not n - 1, so the last point stops one step short of the first.
        const float theta = static_cast<float>(i) * core::kTwoPi / static_cast<float>(n);
        const float u = rx * std::cos(theta);
        const float v = ry * std::sin(theta);
        out.push_back({cx + u * cosR - v * sinR, cy + u * sinR + v * cosR});
    }
    return out;
}

void AppendQuadFromLast(tg::Path& path, uint32_t n, float cx, float cy, float x1, float y1) {
    // Copied, not referenced: appending can reallocate the path and would leave a reference
    // dangling.
    const tg::P start = path.back();
    AppendQuad(path, n, start.x, start.y, cx, cy, x1, y1);
}

void AppendEllipse(tg::Path& path, uint32_t n, float cx, float cy, float rx, float ry,
                   float rotationDegrees) {
    // Built apart, then added at the end, so points already in the path stay.
    const tg::Path ring = EllipsePoints(n, cx, cy, rx, ry, rotationDegrees);
    path.insert(path.end(), ring.begin(), ring.end());
}
