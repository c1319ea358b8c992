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
// (squared length <= 1e-9) counts as the point a.
float SegmentDistanceSquared(P c, P a, P b);
// Distance from c to the segments (0,1), (1,2), ..., and (k-1, 0) when `closed`.
// Needs at least 2 points.
float DistanceToSegments(const Path& path, bool closed, P c);

// [SECTION] Inside test
// Even-odd crossing test of c against the polygon (closing edge included).
bool InsideEvenOdd(const Path& polygon, P c);

// [SECTION] Coverage of an edge
// Clamps a coverage value to [0, 1]; NaN counts as 0.
float ClampCoverage(float value);
// Coverage of a pixel whose centre lies `insideDistance` pixels inside an edge
// (negative: outside): clamp(insideDistance + 0.5).
inline float EdgeCoverage(float insideDistance) {
    return ClampCoverage(insideDistance + 0.5f);
}

}  // namespace tg
