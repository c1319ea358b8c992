// Path building and the coverage maths shared by the rasterisers.
//
// [SECTION] Transform
// [SECTION] Path builders
// [SECTION] Coverage maths
#include "raster/Path.h"

#include <cmath>
#include <limits>

namespace tg {

// [SECTION] Transform

Path Xf::V(const Path& path) const {
    Path out;
    out.reserve(path.size());
    for (const P& p : path) out.push_back({offsetX + scale * p.x, offsetY + scale * p.y});
    return out;
}

Path Xf::L(std::initializer_list<P> points) const {
    Path out;
    out.reserve(points.size());
    for (const P& p : points) out.push_back({offsetX + scale * p.x, offsetY + scale * p.y});
    return out;
}

// [SECTION] Coverage maths

float SegmentDistanceSquared(P c, P a, P b) {
    const float ex = b.x - a.x;
    const float ey = b.y - a.y;
    const float lengthSq = ex * ex + ey * ey;
    float t = 0.0f;
    if (lengthSq > 1e-9f) {
        t = ((c.x - a.x) * ex + (c.y - a.y) * ey) / lengthSq;
        if (t < 0.0f) t = 0.0f;
        if (t > 1.0f) t = 1.0f;
    }
    const float dx = c.x - a.x - t * ex;
    const float dy = c.y - a.y - t * ey;
    return dx * dx + dy * dy;
}

float DistanceToSegments(const Path& path, bool closed, P c) {
    float best = std::numeric_limits<float>::infinity();
    const size_t k = path.size();
    for (size_t i = 0; i + 1 < k; ++i) {
        const float d = SegmentDistanceSquared(c, path[i], path[i + 1]);
        if (d < best) best = d;
    }
    if (closed && k >= 2) {
        const float d = SegmentDistanceSquared(c, path[k - 1], path[0]);
        if (d < best) best = d;
    }
    return std::sqrt(best);
}

bool InsideEvenOdd(const Path& polygon, P c) {
    bool inside = false;
    const size_t k = polygon.size();
    if (k == 0) return false;
    size_t previous = k - 1;
    for (size_t i = 0; i < k; ++i) {
        const P p = polygon[previous];  // the earlier point of the edge
        const P q = polygon[i];
        if ((q.y > c.y) != (p.y > c.y)) {
            const float xi = q.x + (c.y - q.y) * (p.x - q.x) / (p.y - q.y);
            if (c.x < xi) inside = !inside;
        }
        previous = i;
    }
    return inside;
}

float ClampCoverage(float value) {
    if (!(value > 0.0f)) return 0.0f;
    if (value > 1.0f) return 1.0f;
    return value;
}

}  // namespace tg

// [SECTION] Path builders

void AppendQuad(tg::Path& path, uint32_t n, float x0, float y0, float cx, float cy, float x1,
                float y1) {
    const float segments = static_cast<float>(n);
    for (uint32_t h = 1; h <= n; ++h) {
        const float t = static_cast<float>(h) / segments;
        const float m = 1.0f - t;
        const float o = t * (m + m);
        const float x = t * t * x1 + (m * m * x0 + o * cx);
        const float y = t * t * y1 + (m * m * y0 + o * cy);
        path.push_back({x, y});
    }
}

tg::Path EllipsePoints(uint32_t n, float cx, float cy, float rx, float ry, float rotationDegrees) {
    const float r = rotationDegrees * 3.1415927f / 180.0f;
    const float sinR = std::sin(r);
    const float cosR = std::cos(r);
    tg::Path out;
    out.reserve(n);
    for (uint32_t i = 0; i < n; ++i) {
        const float theta = static_cast<float>(i) * 6.2831855f / static_cast<float>(n);
        const float u = rx * std::cos(theta);
        const float v = ry * std::sin(theta);
        out.push_back({cx + u * cosR - v * sinR, cy + u * sinR + v * cosR});
    }
    return out;
}

void AppendQuadFromLast(tg::Path& path, uint32_t n, float cx, float cy, float x1, float y1) {
    const tg::P start = path.back();
    AppendQuad(path, n, start.x, start.y, cx, cy, x1, y1);
}

void AppendEllipse(tg::Path& path, uint32_t n, float cx, float cy, float rx, float ry,
                   float rotationDegrees) {
    const tg::Path ring = EllipsePoints(n, cx, cy, rx, ry, rotationDegrees);
    path.insert(path.end(), ring.begin(), ring.end());
}
