// The scan layer every rasteriser stands on: the rows and columns a shape can
// touch, the stretch of one pixel row within a band of a line or a ring around a
// point (in double precision), and the one walk along a row that splits it into
// the columns near an edge and the stretches between them.
//
// The fast rasterisers widen every band by a safety margin larger than the
// rounding error of their single-precision per-pixel formulas, so a pixel left
// outside every band provably has coverage terms of exactly 0 or 1. The plain
// forms the tests compare against use the visited range and the bounds only.
// Internal to raster/ and its tests.
//
// [SECTION] Safety margin
// [SECTION] Intervals of the real line
// [SECTION] Pixel columns
// [SECTION] Visited range
// [SECTION] Rows
// [SECTION] Row walk
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "raster/Canvas.h"
#include "raster/Path.h"

namespace raster {

// [SECTION] Safety margin

// Far more than the rounding error of the single-precision per-pixel terms (a
// few units in the last place of the largest coordinate involved, `scale`), so a
// pixel this far outside an edge band has every term exactly 0 or 1.
inline double SafetyMargin(double scale) {
    return 0.02 + 2e-5 * scale;
}

// [SECTION] Intervals of the real line

struct Interval {
    double lo, hi;  // empty when !(lo <= hi)
};

inline constexpr Interval kEmptyInterval{1.0, 0.0};
inline constexpr double kInfinity = std::numeric_limits<double>::infinity();

inline bool IsEmpty(Interval v) {
    return !(v.lo <= v.hi);
}

inline Interval Intersect(Interval a, Interval b) {
    return {std::max(a.lo, b.lo), std::min(a.hi, b.hi)};
}

// The smallest interval holding both (an empty one adds nothing).
inline Interval Hull(Interval a, Interval b) {
    if (IsEmpty(a)) return b;
    if (IsEmpty(b)) return a;
    return {std::min(a.lo, b.lo), std::max(a.hi, b.hi)};
}

// The x with lo <= slope * x + offset <= hi.
inline Interval LinearBand(double slope, double offset, double lo, double hi) {
    if (slope > 0.0) return {(lo - offset) / slope, (hi - offset) / slope};
    if (slope < 0.0) return {(hi - offset) / slope, (lo - offset) / slope};
    return offset >= lo && offset <= hi ? Interval{-kInfinity, kInfinity} : kEmptyInterval;
}

// The x on the line y = dy whose distance from the origin lies in [lo, hi]: up
// to two intervals, written to out; returns how many.
inline int RingOnRow(double dy, double lo, double hi, Interval out[2]) {
    if (hi < 0.0) return 0;
    const double outer = hi * hi - dy * dy;
    if (outer < 0.0) return 0;
    const double xo = std::sqrt(outer);
    const double inner = lo > 0.0 ? lo * lo - dy * dy : -1.0;
    if (inner <= 0.0) {
        out[0] = {-xo, xo};
        return 1;
    }
    const double xi = std::sqrt(inner);
    out[0] = {-xo, -xi};
    out[1] = {xi, xo};
    return 2;
}

// [SECTION] Pixel columns

// Inclusive column range; empty when first > last.
struct Columns {
    int32_t first, last;
};

inline bool IsEmpty(Columns c) {
    return c.first > c.last;
}

// The columns j in [lo, hi] whose centre coordinate j + offset lies in v.
// Clamped to [lo, hi] before rounding, so the conversions to int cannot overflow
// (and need no library call for ceil and floor).
inline Columns ColumnsWithin(Interval v, double offset, int32_t lo, int32_t hi) {
    double first = v.lo - offset;
    double last = v.hi - offset;
    if (!(first <= last)) return {1, 0};
    if (first < lo) first = lo;
    if (last > hi) last = hi;
    if (!(first <= last)) return {1, 0};
    int32_t firstColumn = static_cast<int32_t>(first);  // toward zero
    if (static_cast<double>(firstColumn) < first) ++firstColumn;
    int32_t lastColumn = static_cast<int32_t>(last);
    if (static_cast<double>(lastColumn) > last) --lastColumn;
    return {firstColumn, lastColumn};
}

// Sorts ranges by their first column and merges the overlapping and adjacent
// ones in place; returns the new count.
inline size_t MergeColumns(Columns* ranges, size_t count) {
    // Insertion sort: a row has a few dozen ranges at most, mostly in order already.
    for (size_t i = 1; i < count; ++i) {
        if (ranges[i - 1].first <= ranges[i].first) continue;  // in order already
        const Columns moving = ranges[i];
        size_t j = i;
        for (; j > 0 && ranges[j - 1].first > moving.first; --j) ranges[j] = ranges[j - 1];
        ranges[j] = moving;
    }
    size_t out = 0;
    for (size_t i = 0; i < count; ++i) {
        if (IsEmpty(ranges[i])) continue;
        if (out > 0 && ranges[i].first <= ranges[out - 1].last + 1) {
            ranges[out - 1].last = std::max(ranges[out - 1].last, ranges[i].last);
        } else {
            ranges[out++] = ranges[i];
        }
    }
    return out;
}

// [SECTION] Visited range

// Clamps in float before converting, so far-off or non-finite coordinates
// cannot overflow the conversion to int.
inline int32_t ClampToInt(float value, int32_t lo, int32_t hi) {
    if (!(value > static_cast<float>(lo))) return lo;
    if (value >= static_cast<float>(hi)) return hi;
    return static_cast<int32_t>(value);
}

// Pixels from floor(lo - margin) to ceil(hi + margin), clipped to [0, size - 1].
inline Columns VisitedRange(float lo, float hi, float margin, int32_t size) {
    return {ClampToInt(std::floor(lo - margin), 0, size),
            ClampToInt(std::ceil(hi + margin), -1, size - 1)};
}

struct Bounds {
    float minX, minY, maxX, maxY;
};

// The bounding box of a path of at least one point.
inline Bounds PathBounds(const tg::Path& path) {
    Bounds b{path[0].x, path[0].y, path[0].x, path[0].y};
    for (const tg::P& p : path) {
        if (p.x < b.minX) b.minX = p.x;
        if (p.x > b.maxX) b.maxX = p.x;
        if (p.y < b.minY) b.minY = p.y;
        if (p.y > b.maxY) b.maxY = p.y;
    }
    return b;
}

// [SECTION] Rows

// The first byte of row `row` (0 .. height - 1) of the canvas.
inline uint8_t* RowOf(Canvas& canvas, int32_t row) {
    return canvas.pixels.data() + static_cast<size_t>(row) * static_cast<size_t>(canvas.width) * 4u;
}

// Pixel `column` of a row RowOf gave.
inline uint8_t* PixelIn(uint8_t* row, int32_t column) {
    return row + static_cast<size_t>(column) * 4u;
}

// [SECTION] Row walk

// Walks the columns of `row`: near(first, last) for each of the bands (sorted
// and merged, MergeColumns, within `row`) and between(first, last) for each
// non-empty stretch of `row` that no band holds, left to right.
template <typename Near, typename Between>
void WalkRow(Columns row, const Columns* bands, size_t bandCount, Near&& near, Between&& between) {
    int32_t next = row.first;
    for (size_t b = 0; b < bandCount; ++b) {
        if (next < bands[b].first) between(next, bands[b].first - 1);
        near(bands[b].first, bands[b].last);
        next = bands[b].last + 1;
    }
    if (next <= row.last) between(next, row.last);
}

}  // namespace raster
