// Coverage helpers shared by the rasterisers.
#include "raster/Coverage.h"

#include <cmath>
#include <limits>

namespace tg {

float DistanceToSegments(const Path& path, bool closed, P c) {
    // Infinity survives when the path gives no segment (fewer than two points), so such a path is
    // infinitely far away.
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
    // Squared distances order the same way, so one root at the end is enough.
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
        // One end counts as strictly below c and the other does not, so a shared vertex toggles
        // once and horizontal edges never reach the division.
        if ((q.y > c.y) != (p.y > c.y)) {
            const float xi = q.x + (c.y - q.y) * (p.x - q.x) / (p.y - q.y);
            if (c.x < xi) inside = !inside;
        }
        previous = i;
    }
    return inside;
}

}  // namespace tg
