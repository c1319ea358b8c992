// Coverage: how much of a pixel a shape covers, from the distance between the
// pixel's centre and the shape's outline. A pixel is fully covered half a pixel
// inside an edge, half covered on it and untouched half a pixel outside it. The
// rasterisers (fill, stroke, ring, wedge) all use these helpers.
//
// [SECTION] Distance to an outline
// [SECTION] Inside test
// [SECTION] Coverage of an edge
#pragma once

#include "raster/Path.h"

namespace tg {

// [SECTION] Distance to an outline
// Squared distance from c to the segment a-b; a segment shorter than about 3e-5
// (squared length <= 1e-9) counts as the point a. Inline: the rasterisers call it
// for every pixel near an outline.
inline float SegmentDistanceSquared(P c, P a, P b) {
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
// Distance from c to the segments (0,1), (1,2), ..., and (k-1, 0) when `closed`.
// Needs at least 2 points.
float DistanceToSegments(const Path& path, bool closed, P c);

// [SECTION] Inside test
// Even-odd crossing test of c against the polygon (closing edge included).
bool InsideEvenOdd(const Path& polygon, P c);

// [SECTION] Coverage of an edge
// Clamps a coverage value to [0, 1]; NaN counts as 0.
inline float ClampCoverage(float value) {
    if (!(value > 0.0f)) return 0.0f;
    if (value > 1.0f) return 1.0f;
    return value;
}
// Coverage of a pixel whose centre lies `insideDistance` pixels inside an edge
// (negative: outside): clamp(insideDistance + 0.5).
inline float EdgeCoverage(float insideDistance) {
    return ClampCoverage(insideDistance + 0.5f);
}

}  // namespace tg
