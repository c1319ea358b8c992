// The two analytic anti-aliasing rasterisers. Coverage comes from the distance
// between each pixel centre and the outline: full half a pixel inside, half on
// the edge, none half a pixel outside.
//
// Row by row, each segment's reach on the row (the capsule around it, widened by
// a safety margin) is an interval. Pixels in no segment's reach are decided
// without a distance: a stroke leaves them alone, a fill covers them fully when
// inside (the even-odd crossings of the row, computed once per row with the
// per-pixel formula's own expression). Pixels deep inside a stroke's reach are
// fully covered. Only the remaining pixels, near an outline, take the distance,
// and only to the segments that reach them: the nearest segment is among those,
// or the pixel is too far from every segment for the distance to matter.
//
// A thin stroke is taken segment by segment instead: each segment writes its
// distance into the pixels its reach can touch, the smallest kept per pixel,
// and each pixel is stroked from that smallest: the nearest segment's distance
// wherever the pixel is within reach of the path, and no coverage elsewhere.
//
// [SECTION] Segments by row
// [SECTION] Reaches of a row   what fill and stroke walk (Scan.h's row walk)
// [SECTION] FillPolygon
// [SECTION] StrokePolyline
// [SECTION] Thin strokes by their segments   StrokePolyline's other form
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

#include "raster/Canvas.h"
#include "raster/Coverage.h"
#include "raster/Lanes.h"
#include "raster/Pixel.h"
#include "raster/Scan.h"

namespace {

using raster::Columns;

// [SECTION] Segments by row

// Paths up to this many points take the fast form (the designs have at most 73;
// the per-row tables below live on the stack);
// longer ones, and coordinates that are not finite or beyond kFarCoordinate,
// take the full formula on every visited pixel.
constexpr size_t kMaxFastPoints = 256;
constexpr float kFarCoordinate = 1e6f;

// The largest magnitude among the path's coordinates and `extra`, or -1 when a
// value is not finite or the path is too long or too far off for the fast form.
double FastScale(const tg::Path& path, float extra) {
    if (path.size() > kMaxFastPoints || !(std::fabs(extra) < kFarCoordinate)) return -1.0;
    double scale = std::fabs(extra);
    for (const tg::P& p : path) {
        if (!(std::fabs(p.x) < kFarCoordinate && std::fabs(p.y) < kFarCoordinate)) return -1.0;
        scale = std::max(scale, static_cast<double>(std::max(std::fabs(p.x), std::fabs(p.y))));
    }
    return scale;
}

// A segment's capsule of radius r (the x within r of the segment) on the row at
// height cy, in double precision: its body, the x within both of two slabs, and
// the discs of radius r around its two ends. The slabs: projected onto the
// segment within its length, x in [alongLo, alongHi] + alongSlope cy; within r of
// its line, x in lineCentre + lineSlope cy -/+ the half width of r. The body
// exists on the rows cy in [top, bottom] of its radius (all of them, unless the
// segment is axis-aligned or a point; an axis-aligned one's slab across its
// direction takes every x there).
struct Segment {
    double ax, ay, bx, by;
    double alongLo, alongHi, alongSlope;
    double lineCentre, lineSlope;
    double reachHalf, coreHalf;    // half widths of the line slab
    double reachTop, reachBottom;  // rows of the body of radius reach
    double coreTop, coreBottom;    // ... and of radius core
    // Single precision: its ends, and its sides as tg::SegmentDistanceSquared computes them.
    tg::P a, b;
    float ex, ey, lengthSq;
};

Segment MakeSegment(tg::P a, tg::P b, double reach, double core) {
    Segment g{};
    g.ax = a.x;
    g.ay = a.y;
    g.bx = b.x;
    g.by = b.y;
    g.a = a;
    g.b = b;
    g.ex = b.x - a.x;
    g.ey = b.y - a.y;
    g.lengthSq = g.ex * g.ex + g.ey * g.ey;
    const double ex = g.bx - g.ax;
    const double ey = g.by - g.ay;
    const double lengthSq = ex * ex + ey * ey;
    const double inf = raster::kInfinity;
    if (!(lengthSq > 0.0)) {  // a point: its discs alone (its line any through it)
        g.reachHalf = inf;
        g.reachTop = g.coreTop = inf;
        g.reachBottom = g.coreBottom = -inf;
        return g;
    }
    g.reachTop = g.coreTop = -inf;
    g.reachBottom = g.coreBottom = inf;
    if (ex != 0.0) {
        // (x - ax) ex + (cy - ay) ey within [0, lengthSq].
        const double base = g.ax + g.ay * ey / ex;
        const double far = base + lengthSq / ex;
        g.alongLo = std::min(base, far);
        g.alongHi = std::max(base, far);
        g.alongSlope = -ey / ex;
    } else {
        g.alongLo = -inf;
        g.alongHi = inf;
        g.reachTop = g.coreTop = std::min(g.ay, g.by);
        g.reachBottom = g.coreBottom = std::max(g.ay, g.by);
    }
    if (ey != 0.0) {
        // |(x - ax) ey - (cy - ay) ex| within r times the length.
        const double length = std::sqrt(lengthSq);
        g.lineCentre = g.ax - g.ay * ex / ey;
        g.lineSlope = ex / ey;
        g.reachHalf = reach * length / std::fabs(ey);
        g.coreHalf = core * length / std::fabs(ey);
    } else {
        g.reachHalf = g.coreHalf = inf;
        g.reachTop = std::max(g.reachTop, g.ay - reach);
        g.reachBottom = std::min(g.reachBottom, g.ay + reach);
        g.coreTop = std::max(g.coreTop, g.ay - core);
        g.coreBottom = std::min(g.coreBottom, g.ay + core);
    }
    return g;
}

// Widens [lo, hi] by the x on a row within a disc around x = centre, w2 its
// radius^2 - dy^2 on the row (nothing when negative). Written as selects: it runs
// for both ends of every segment on every row.
inline void WidenByDisc(double& lo, double& hi, double centre, double w2) {
    const bool onRow = w2 >= 0.0;
    const double w = std::sqrt(onRow ? w2 : 0.0);
    const double discLo = onRow ? centre - w : raster::kInfinity;
    const double discHi = onRow ? centre + w : -raster::kInfinity;
    lo = discLo < lo ? discLo : lo;
    hi = discHi > hi ? discHi : hi;
}

// The x within radius r of a segment on a row: its body [lo, hi] (empty when
// lo > hi, or off the body's rows) widened by the discs at its ends, w2 = r^2 - dy^2
// of each.
inline raster::Interval CapsuleOnRow(double lo, double hi, bool onBodyRows, double ax, double wA,
                                     double bx, double wB) {
    const bool body = onBodyRows && lo <= hi;
    lo = body ? lo : raster::kInfinity;
    hi = body ? hi : -raster::kInfinity;
    WidenByDisc(lo, hi, ax, wA);
    WidenByDisc(lo, hi, bx, wB);
    return {lo, hi};
}

// The segments (i, i + 1) of a path, and (k - 1, 0) when closed, handed out row
// by row to the rows their capsule of radius `reach` can touch.
class RowSweep {
  public:
    RowSweep(const tg::Path& path, bool closed, double reach, double core, Columns rows)
        : count_(closed ? path.size() : path.size() - 1) {
        size_t kept = 0;
        for (size_t s = 0; s < count_; ++s) {
            const tg::P a = path[s];
            const tg::P b = path[s + 1 < path.size() ? s + 1 : 0];
            const raster::Interval ys{std::min<double>(a.y, b.y) - reach,
                                      std::max<double>(a.y, b.y) + reach};
            const Columns r = raster::ColumnsWithin(ys, 0.5, rows.first, rows.last);
            if (raster::IsEmpty(r)) continue;
            order_[kept] = static_cast<uint16_t>(s);
            segments_[s] = MakeSegment(a, b, reach, core);
            firstRow_[s] = r.first;
            lastRow_[s] = r.last;
            ++kept;
        }
        kept_ = kept;
        std::sort(order_, order_ + kept_,
                  [this](uint16_t a, uint16_t b) { return firstRow_[a] < firstRow_[b]; });
    }

    // The segments whose capsule can touch `row`; rows must come in increasing order.
    // The caller may reorder them: the next row keeps that order.
    uint16_t* Active(int32_t row, size_t& count) {
        size_t out = 0;
        for (size_t i = 0; i < activeCount_; ++i) {
            if (lastRow_[active_[i]] >= row) active_[out++] = active_[i];
        }
        while (next_ < kept_ && firstRow_[order_[next_]] <= row) {
            if (lastRow_[order_[next_]] >= row) active_[out++] = order_[next_];
            ++next_;
        }
        activeCount_ = out;
        count = out;
        return active_;
    }

    const Segment& Of(size_t s) const { return segments_[s]; }

  private:
    size_t count_;
    size_t kept_ = 0;
    size_t next_ = 0;
    size_t activeCount_ = 0;
    uint16_t order_[kMaxFastPoints];
    uint16_t active_[kMaxFastPoints];
    int32_t firstRow_[kMaxFastPoints];
    int32_t lastRow_[kMaxFastPoints];
    Segment segments_[kMaxFastPoints];
};

// [SECTION] Reaches of a row

// One segment's reach on the current row: the pixel centres x in [lo, hi] it may
// affect, and what the distance of a pixel centre on the row needs of it.
struct Reach {
    double lo, hi;
    uint16_t segment;
    float ax, ex, ey, lengthSq;  // as tg::SegmentDistanceSquared takes the segment
    float dy, dyEy;              // the row's part: cy - ay, and (cy - ay) ey
};

// Squared distance from the pixel centre (cx, the reach's row) to the segment:
// tg::SegmentDistanceSquared's value, the row's part computed once per row.
inline float SquaredDistance(const Reach& r, float cx) {
    const float dx = cx - r.ax;
    float t = 0.0f;
    if (r.lengthSq > 1e-9f) {
        t = (dx * r.ex + r.dyEy) / r.lengthSq;
        if (t < 0.0f) t = 0.0f;
        if (t > 1.0f) t = 1.0f;
    }
    const float fx = dx - t * r.ex;
    const float fy = r.dy - t * r.ey;
    return fx * fx + fy * fy;
}

// The segments that reach one row, sorted by where their reach starts; the
// columns they reach and (strokes) cover fully, each sorted and merged.
struct RowReaches {
    Reach reaches[kMaxFastPoints];
    size_t reachCount;
    raster::Interval fullX[kMaxFastPoints];
    size_t fullXCount;
    Columns near[kMaxFastPoints];
    size_t nearCount;
    Columns full[kMaxFastPoints];
    size_t fullCount;
};

// Sorts intervals by lo (insertion: they come nearly sorted) and writes the
// columns of their union, merged, within `columns`; returns how many.
template <typename Item, typename IntervalOf>
size_t MergedColumns(Item* items, size_t count, IntervalOf&& of, Columns columns, Columns* out) {
    for (size_t i = 1; i < count; ++i) {
        if (!(of(items[i - 1]).lo > of(items[i]).lo)) continue;  // in order already
        const Item moving = items[i];
        size_t j = i;
        for (; j > 0 && of(items[j - 1]).lo > of(moving).lo; --j) items[j] = items[j - 1];
        items[j] = moving;
    }
    size_t merged = 0;
    raster::Interval run = raster::kEmptyInterval;
    auto flush = [&] {
        const Columns c = raster::ColumnsWithin(run, 0.5, columns.first, columns.last);
        if (raster::IsEmpty(c)) return;
        if (merged > 0 && c.first <= out[merged - 1].last + 1) {
            out[merged - 1].last = std::max(out[merged - 1].last, c.last);
        } else {
            out[merged++] = c;
        }
    };
    for (size_t i = 0; i < count; ++i) {
        const raster::Interval v = of(items[i]);
        if (!raster::IsEmpty(run) && v.lo <= run.hi) {
            run.hi = std::max(run.hi, v.hi);
            continue;
        }
        flush();
        run = v;
    }
    flush();
    return merged;
}

// Fills `out` with the reaches on the row of the segments active there: the x
// within `reach` of a segment (its body and end discs), and, when core > 0,
// within `core`. With `Boxed` (a fill's thin reach) a reach is taken as the x
// within `reach` of the segment's line and of its bounding box, which hold its
// capsule: a few more pixels measured about its ends, none of the discs'
// arithmetic. Puts `active` in the order of the reaches for the next row (the
// segments that reach nothing after them), so that they come nearly sorted. Kept
// out of line: inlined into a rasteriser's row loop it made the loop dearer.
template <bool Boxed>
[[gnu::noinline]] void GatherReaches(const RowSweep& sweep, uint16_t* active, size_t activeCount,
                                     int32_t row, double reach, double core, Columns columns,
                                     RowReaches& out) {
    const float fcy = static_cast<float>(row) + 0.5f;
    const double cy = fcy;
    const double reachSq = reach * reach;
    const double coreGap = reachSq - core * core;  // core^2 - dy^2 = reach^2 - dy^2 - coreGap
    // Centres beyond these lie outside the visited columns.
    const double leftmost = columns.first + 0.5;
    const double rightmost = columns.last + 0.5;
    uint16_t missed[kMaxFastPoints];
    size_t missedCount = 0;
    out.reachCount = 0;
    out.fullXCount = 0;
    for (size_t i = 0; i < activeCount; ++i) {
        const Segment& g = sweep.Of(active[i]);
        const double alongShift = g.alongSlope * cy;
        const double alongLo = g.alongLo + alongShift;
        const double alongHi = g.alongHi + alongShift;
        const double centre = g.lineCentre + g.lineSlope * cy;
        const double dyA = cy - g.ay;
        const double dyB = cy - g.by;
        const double wA = reachSq - dyA * dyA;
        const double wB = reachSq - dyB * dyB;
        const raster::Interval nearX =
            Boxed ? raster::Interval{std::max(std::min(g.ax, g.bx) - reach, centre - g.reachHalf),
                                     std::min(std::max(g.ax, g.bx) + reach, centre + g.reachHalf)}
                  : CapsuleOnRow(std::max(alongLo, centre - g.reachHalf),
                                 std::min(alongHi, centre + g.reachHalf),
                                 cy >= g.reachTop && cy <= g.reachBottom, g.ax, wA, g.bx, wB);
        if (!(nearX.lo <= nearX.hi && nearX.hi >= leftmost && nearX.lo <= rightmost)) {
            missed[missedCount++] = active[i];
            continue;
        }
        Reach& r = out.reaches[out.reachCount++];
        r.lo = nearX.lo;
        r.hi = nearX.hi;
        r.segment = active[i];
        r.ax = g.a.x;
        r.ex = g.ex;
        r.ey = g.ey;
        r.lengthSq = g.lengthSq;
        r.dy = fcy - g.a.y;
        r.dyEy = r.dy * g.ey;
        if (!(core > 0.0)) continue;
        const raster::Interval fullX = CapsuleOnRow(
            std::max(alongLo, centre - g.coreHalf), std::min(alongHi, centre + g.coreHalf),
            cy >= g.coreTop && cy <= g.coreBottom, g.ax, wA - coreGap, g.bx, wB - coreGap);
        if (fullX.lo <= fullX.hi) out.fullX[out.fullXCount++] = fullX;
    }
    if (out.reachCount <= 1) {  // most rows of a straight stroke: nothing to sort or merge
        out.nearCount = 0;
        out.fullCount = 0;
        if (out.reachCount == 1) {
            active[0] = out.reaches[0].segment;
            const Columns c = raster::ColumnsWithin({out.reaches[0].lo, out.reaches[0].hi}, 0.5,
                                                    columns.first, columns.last);
            if (!raster::IsEmpty(c)) out.near[out.nearCount++] = c;
        }
        if (out.fullXCount == 1) {
            const Columns c = raster::ColumnsWithin(out.fullX[0], 0.5, columns.first, columns.last);
            if (!raster::IsEmpty(c)) out.full[out.fullCount++] = c;
        }
        std::copy(missed, missed + missedCount, active + out.reachCount);
        return;
    }
    out.nearCount = MergedColumns(
        out.reaches, out.reachCount,
        [](const Reach& r) {
            return raster::Interval{r.lo, r.hi};
        },
        columns, out.near);
    out.fullCount = MergedColumns(
        out.fullX, out.fullXCount, [](const raster::Interval& v) { return v; }, columns, out.full);
    for (size_t i = 0; i < out.reachCount; ++i) active[i] = out.reaches[i].segment;
    std::copy(missed, missed + missedCount, active + out.reachCount);
}

// Squared distance from the pixel centre cx to the nearest of the segments that
// reach it (the reaches come sorted by where they start): the value
// tg::DistanceToSegments squares, whenever it matters.
inline float NearestSquared(const RowReaches& row, float cx) {
    const double x = cx;
    float best = std::numeric_limits<float>::infinity();
    for (size_t r = 0; r < row.reachCount && row.reaches[r].lo <= x; ++r) {
        const Reach& reach = row.reaches[r];
        if (x > reach.hi) continue;
        const float d = SquaredDistance(reach, cx);
        if (d < best) best = d;
    }
    return best;
}

// [SECTION] FillPolygon

// The full formula for one pixel of a fill, at distance d from the outline.
void FillPixel(uint8_t* px, float d, bool inside, bool cut, const raster::Paint& paint) {
    if (d > 1.0f && !inside) return;
    const float signedDistance = inside ? -d : d;
    const float coverage = tg::EdgeCoverage(-signedDistance);
    if (coverage <= 0.0f) return;
    if (cut) {
        raster::ErasePixel(px, coverage);
    } else {
        raster::BlendPixel(px, paint, coverage);
    }
}

void PlainFill(Canvas& canvas, const tg::Path& path, Columns rows, Columns columns, bool cut,
               const raster::Paint& paint) {
    for (int32_t row = rows.first; row <= rows.last; ++row) {
        uint8_t* rowPixels = raster::RowOf(canvas, row);
        for (int32_t column = columns.first; column <= columns.last; ++column) {
            const tg::P centre{static_cast<float>(column) + 0.5f, static_cast<float>(row) + 0.5f};
            FillPixel(raster::PixelIn(rowPixels, column),
                      tg::DistanceToSegments(path, true, centre), tg::InsideEvenOdd(path, centre),
                      cut, paint);
        }
    }
}

// The even-odd crossings of row cy with the active edges, sorted, each by the
// inside test's own expression (p the earlier point of the edge): a pixel is
// inside when an odd number lie to the right of its centre.
size_t RowCrossings(const RowSweep& sweep, const uint16_t* active, size_t activeCount, float cy,
                    float* crossings) {
    size_t count = 0;
    for (size_t i = 0; i < activeCount; ++i) {
        const Segment& g = sweep.Of(active[i]);
        const tg::P p = g.a;
        const tg::P q = g.b;
        if ((q.y > cy) != (p.y > cy)) {
            const float xi = q.x + (cy - q.y) * (p.x - q.x) / (p.y - q.y);
            if (!std::isnan(xi)) crossings[count++] = xi;  // NaN never toggles
        }
    }
    std::sort(crossings, crossings + count);
    return count;
}

// Paints (or cuts) the inside pixels of columns [first, last], none of which any
// segment reaches: between crossings t - 1 and t the centres are inside when
// count - t is odd.
void FillInsideRuns(uint8_t* row, const float* crossings, size_t count, int32_t first, int32_t last,
                    bool cut, const raster::Paint& paint) {
    for (size_t t = 0; t <= count; ++t) {
        if (((count - t) & 1u) == 0) continue;
        const double from = t == 0 ? -raster::kInfinity : static_cast<double>(crossings[t - 1]);
        const double to = t == count ? raster::kInfinity : static_cast<double>(crossings[t]);
        // Centres cx with from <= cx < to.
        double firstColumn = std::ceil(from - 0.5);
        double lastColumn = std::ceil(to - 0.5) - 1.0;
        if (!(firstColumn >= first)) firstColumn = first;
        if (!(lastColumn <= last)) lastColumn = last;
        if (!(firstColumn <= lastColumn)) continue;
        const auto x0 = static_cast<int32_t>(firstColumn);
        const auto x1 = static_cast<int32_t>(lastColumn);
        if (cut) {
            raster::ApplyToRun(row, x0, x1, [](uint8_t* px) { raster::ErasePixel(px, 1.0f); });
        } else {
            raster::ApplyToRun(row, x0, x1,
                               [&paint](uint8_t* px) { raster::BlendPixel(px, paint, 1.0f); });
        }
    }
}

}  // namespace

void Canvas::FillPolygon(const tg::Path& path, const CanvasColor& colour, FillMode mode) {
    if (path.size() < 3) return;
    const raster::Bounds b = raster::PathBounds(path);
    const Columns rows = raster::VisitedRange(b.minY, b.maxY, 2.0f, height);
    const Columns columns = raster::VisitedRange(b.minX, b.maxX, 2.0f, width);
    if (raster::IsEmpty(rows) || raster::IsEmpty(columns)) return;
    const bool cut = Cuts(mode);
    const raster::Paint paint = raster::PaintOf(colour);
    if (!cut) MarkDrawn({columns.first, rows.first, columns.last, rows.last});

    const double scale = FastScale(path, static_cast<float>(std::max(width, height)));
    if (scale < 0.0) {
        PlainFill(*this, path, rows, columns, cut, paint);
        return;
    }

    // Beyond this from every segment the pixel is fully covered inside and untouched outside.
    const double reach = 0.5 + raster::SafetyMargin(scale);
    RowSweep sweep(path, true, reach, 0.0, rows);
    RowReaches reaches;
    float crossings[kMaxFastPoints];
    for (int32_t row = rows.first; row <= rows.last; ++row) {
        const float cy = static_cast<float>(row) + 0.5f;
        size_t activeCount = 0;
        uint16_t* active = sweep.Active(row, activeCount);
        const size_t crossingCount = RowCrossings(sweep, active, activeCount, cy, crossings);
        GatherReaches<true>(sweep, active, activeCount, row, reach, 0.0, columns, reaches);
        uint8_t* rowPixels = raster::RowOf(*this, row);
        auto inside = [&](int32_t first, int32_t last) {
            FillInsideRuns(rowPixels, crossings, crossingCount, first, last, cut, paint);
        };
        // Near an outline: the full formula, with the distance to the reaching segments.
        auto near = [&](int32_t first, int32_t last) {
            for (int32_t column = first; column <= last; ++column) {
                const float cx = static_cast<float>(column) + 0.5f;
                const float best = NearestSquared(reaches, cx);
                bool isInside = false;
                for (size_t t = 0; t < crossingCount; ++t) {
                    if (cx < crossings[t]) isInside = !isInside;
                }
                FillPixel(raster::PixelIn(rowPixels, column), std::sqrt(best), isInside, cut,
                          paint);
            }
        };
        raster::WalkRow(columns, reaches.near, reaches.nearCount, near, inside);
    }
}

// [SECTION] StrokePolyline

namespace {

void PlainStroke(Canvas& canvas, const tg::Path& path, bool closed, Columns rows, Columns columns,
                 float h, const raster::Paint& paint) {
    for (int32_t row = rows.first; row <= rows.last; ++row) {
        uint8_t* rowPixels = raster::RowOf(canvas, row);
        for (int32_t column = columns.first; column <= columns.last; ++column) {
            const tg::P centre{static_cast<float>(column) + 0.5f, static_cast<float>(row) + 0.5f};
            const float d = tg::DistanceToSegments(path, closed, centre);
            const float coverage = tg::EdgeCoverage(h - d);
            if (coverage > 0.0f)
                raster::BlendPixel(raster::PixelIn(rowPixels, column), paint, coverage);
        }
    }
}

// Strokes columns [first, last] of a row, all within some segment's reach: runs
// where a segment covers them fully, the exact distance elsewhere.
void StrokeNearColumns(uint8_t* row, const RowReaches& reaches, int32_t first, int32_t last,
                       float h, const raster::Paint& paint) {
    size_t fullIndex = 0;
    int32_t x = first;
    while (x <= last) {
        while (fullIndex < reaches.fullCount && reaches.full[fullIndex].last < x) ++fullIndex;
        const bool inFull = fullIndex < reaches.fullCount && reaches.full[fullIndex].first <= x;
        if (inFull) {
            const int32_t stop = std::min(last, reaches.full[fullIndex].last);
            raster::ApplyToRun(row, x, stop,
                               [&paint](uint8_t* px) { raster::BlendPixel(px, paint, 1.0f); });
            x = stop + 1;
            continue;
        }
        const int32_t stop = fullIndex < reaches.fullCount
                                 ? std::min(last, reaches.full[fullIndex].first - 1)
                                 : last;
        for (; x <= stop; ++x) {
            const float best = NearestSquared(reaches, static_cast<float>(x) + 0.5f);
            const float coverage = tg::EdgeCoverage(h - std::sqrt(best));
            if (coverage > 0.0f) raster::BlendPixel(raster::PixelIn(row, x), paint, coverage);
        }
    }
}

// [SECTION] Thin strokes by their segments

// A stroke taken segment by segment is taken in bands of its visited box of at
// most this many pixels and rows: the smallest squared distance of each pixel, as
// its float's bits (non-negative floats order as their bits), kept on the stack.
constexpr size_t kMaxBandPixels = 16384;
constexpr size_t kMaxBandRows = 512;
// Strokes up to this reach (pixels) are taken segment by segment: a segment then
// measures few pixels besides those near the outline, where the row by row form
// pays for its reach on every row it spans. Wider strokes cover each pixel with
// the reaches of too many short segments. Measured: where a row's pixels are
// measured four at a time, up to a reach of 10 (on screens up to about 3500
// lines every line of an icon and a label's ink, up to about 2000 its halo too;
// the halo at 2160 lines is cheaper row by row); one at a time, up to 5 (up to
// about 1650 lines and 950; the halo at 1080 lines, the ink at 2160, are cheaper
// row by row).
constexpr double kBySegmentsReach = raster::lanes::kFourAtOnce ? 10.0 : 5.0;
// No segment reached the pixel: above the bits of every distance (the float
// 3.4e38; the squares of distances within a fast path's coordinates stay below
// 1e14), and the value of four bytes 0x7f, so that a band is cleared by memset.
constexpr int32_t kNoDistance = 0x7f7f7f7f;

// The bits of a squared distance below which a pixel is fully covered: within
// `core` of a segment (0: none, when core <= 0). Rounded down, the float square
// below core^2.
inline int32_t FullCoverBits(double core) {
    if (!(core > 0.0)) return 0;
    float square = static_cast<float>(core * core);
    if (static_cast<double>(square) > core * core) {
        square = std::nextafter(square, 0.0f);
    }
    return std::bit_cast<int32_t>(square);
}

// The columns of one row WriteSegmentDistances wrote, as up to kMaxPieces runs: a row
// crossing an outline twice leaves the inside between unwritten, and unread.
constexpr int kMaxPieces = 4;
struct RowPieces {
    Columns pieces[kMaxPieces];  // in no order; they may overlap
    int count;
};

// Adds columns c to a row's pieces: into one they touch or come within 3
// columns of, else as a new one, else into the nearest.
inline void AddPiece(RowPieces& row, Columns c) {
    int nearest = 0;
    int32_t nearestGap = INT32_MAX;
    for (int i = 0; i < row.count; ++i) {
        Columns& p = row.pieces[i];
        const int32_t gap = std::max(c.first - p.last, p.first - c.last);
        if (gap <= 3) {
            p = {std::min(p.first, c.first), std::max(p.last, c.last)};
            return;
        }
        if (gap < nearestGap) {
            nearestGap = gap;
            nearest = i;
        }
    }
    if (row.count < kMaxPieces) {
        row.pieces[row.count++] = c;
        return;
    }
    Columns& p = row.pieces[nearest];
    p = {std::min(p.first, c.first), std::max(p.last, c.last)};
}

// Lowers out[column], for the columns c of a row, to the squared distance of each
// pixel centre to the segment from `ax` (dy = cy - ay; ex, ey, lengthSq as
// tg::SegmentDistanceSquared computes them): its value, the row's part once. Four
// pixels at a time where the target computes them at once: the last four are then
// taken within the row's columns `row` (at least four), so up to three columns
// beside c get this segment's distance too (a pixel's value is the smallest over
// segments of the path all the same). One by one elsewhere, skipping the pixels
// already fully covered (below fullBits) whatever is nearer.
inline void MinSquaredDistances(int32_t* out, Columns c, Columns row, float ax, float dy, float ex,
                                float ey, float lengthSq, int32_t fullBits) {
    using raster::lanes::F4;
    using raster::lanes::I4;
    using raster::lanes::Select;
    using raster::lanes::Splat;
    const float dyEy = dy * ey;
    if (!raster::lanes::kFourAtOnce || !(lengthSq > 1e-9f) || row.last - row.first < 3) {
        for (int32_t column = c.first; column <= c.last; ++column) {
            if (out[column] < fullBits) continue;  // fully covered whatever is nearer
            const float dx = static_cast<float>(column) + 0.5f - ax;
            float t = 0.0f;
            if (lengthSq > 1e-9f) {
                t = (dx * ex + dyEy) / lengthSq;
                if (t < 0.0f) t = 0.0f;
                if (t > 1.0f) t = 1.0f;
            }
            const float fx = dx - t * ex;
            const float fy = dy - t * ey;
            const auto bits = std::bit_cast<int32_t>(fx * fx + fy * fy);
            if (bits < out[column]) out[column] = bits;
        }
        return;
    }
    const F4 vax = Splat(ax), vex = Splat(ex), vey = Splat(ey), vdy = Splat(dy);
    const F4 vdyEy = Splat(dyEy), vlengthSq = Splat(lengthSq);
    const F4 zero = Splat(0.0f), unit = Splat(1.0f), lanes{0.0f, 1.0f, 2.0f, 3.0f};
    const int32_t lastFour = std::max(c.last - 3, row.first);
    for (int32_t column = c.first;; column += 4) {
        if (column > lastFour) column = lastFour;
        // Pixel centres, exact in float (columns below 2^22).
        const F4 dx = (Splat(static_cast<float>(column) + 0.5f) + lanes) - vax;
        F4 t = (dx * vex + vdyEy) / vlengthSq;
        t = Select(t < zero, zero, t);
        t = Select(t > unit, unit, t);
        const F4 fx = dx - t * vex;
        const F4 fy = vdy - t * vey;
        const I4 bits = std::bit_cast<I4>(fx * fx + fy * fy);
        const I4 old = raster::lanes::LoadI4(out + column);
        raster::lanes::Store(out + column, Select(bits < old, bits, old));
        if (column == lastFour) return;
    }
}

// The smallest squared distances to a path's segments, in the pixels of `box`
// each segment's reach can touch: those within its reach's bounding box and
// within `reach` of its line. Every pixel within `reach` of the path holds the
// smallest over all segments (its nearest segment reached it); `written` gets, per
// row of the box, pieces holding every column written.
void WriteSegmentDistances(const tg::Path& path, bool closed, double reach, Columns rows,
                           Columns columns, int32_t fullBits, int32_t* best, RowPieces* written) {
    const size_t width = static_cast<size_t>(columns.last - columns.first + 1);
    for (int32_t row = rows.first; row <= rows.last; ++row) written[row - rows.first].count = 0;
    const size_t k = path.size();
    for (size_t i = 0; i < (closed ? k : k - 1); ++i) {
        const tg::P a = path[i];
        const tg::P b = path[i + 1 < k ? i + 1 : 0];
        const float ex = b.x - a.x;
        const float ey = b.y - a.y;
        const float lengthSq = ex * ex + ey * ey;
        const double dex = static_cast<double>(b.x) - a.x;
        const double dey = static_cast<double>(b.y) - a.y;
        // Within `reach` of the line: x in lineCentre + lineSlope cy -/+ half.
        const double half = dey != 0.0 ? reach * std::sqrt(dex * dex + dey * dey) / std::fabs(dey)
                                       : raster::kInfinity;
        const double lineSlope = dey != 0.0 ? dex / dey : 0.0;
        const double lineCentre = static_cast<double>(a.x) - a.y * lineSlope;
        const raster::Interval xs{std::min<double>(a.x, b.x) - reach,
                                  std::max<double>(a.x, b.x) + reach};
        const Columns segmentRows = raster::ColumnsWithin(
            {std::min<double>(a.y, b.y) - reach, std::max<double>(a.y, b.y) + reach}, 0.5,
            rows.first, rows.last);
        for (int32_t row = segmentRows.first; row <= segmentRows.last; ++row) {
            const float cy = static_cast<float>(row) + 0.5f;
            const double centre = lineCentre + lineSlope * cy;
            const Columns c =
                raster::ColumnsWithin(raster::Intersect(xs, {centre - half, centre + half}), 0.5,
                                      columns.first, columns.last);
            if (raster::IsEmpty(c)) continue;
            int32_t* out = best + static_cast<size_t>(row - rows.first) * width -
                           static_cast<ptrdiff_t>(columns.first);
            AddPiece(written[row - rows.first], c);
            MinSquaredDistances(out, c, columns, a.x, cy - a.y, ex, ey, lengthSq, fullBits);
        }
    }
}

// Strokes the pixels [span.first, span.last] of one row from their smallest
// squared distances: each from its own, runs where it is fully covered. A pixel
// within reach of the path holds its nearest segment's distance (that segment
// reached it); a pixel no segment reached, or whose value is not its nearest
// segment's, is beyond reach of the path: neither gets coverage.
void StrokeSpan(uint8_t* rowPixels, const int32_t* distances, Columns span, float h,
                int32_t fullBits, const raster::Paint& paint) {
    auto full = [&paint](uint8_t* px) { raster::BlendPixel(px, paint, 1.0f); };
    int32_t run = span.last + 1;  // the first column of a fully covered run, if any
    for (int32_t column = span.first; column <= span.last; ++column) {
        const int32_t bits = distances[column];
        float coverage = 1.0f;  // within the core of a segment: fully covered
        if (bits >= fullBits) {
            coverage = 0.0f;
            if (bits != kNoDistance) {
                coverage = tg::EdgeCoverage(h - std::sqrt(std::bit_cast<float>(bits)));
            }
        }
        if (coverage >= 1.0f) {
            if (run > column) run = column;
            continue;
        }
        if (run < column) raster::ApplyToRun(rowPixels, run, column - 1, full);
        run = span.last + 1;
        if (coverage > 0.0f) {
            raster::BlendPixel(raster::PixelIn(rowPixels, column), paint, coverage);
        }
    }
    if (run <= span.last) raster::ApplyToRun(rowPixels, run, span.last, full);
}

// Strokes the rows `rows` from their smallest squared distances (WriteSegmentDistances),
// each row's pieces left to right, the columns two pieces share once.
void StrokeFromDistances(Canvas& canvas, Columns rows, Columns columns, const int32_t* best,
                         const RowPieces* written, float h, int32_t fullBits,
                         const raster::Paint& paint) {
    const size_t width = static_cast<size_t>(columns.last - columns.first + 1);
    for (int32_t row = rows.first; row <= rows.last; ++row) {
        RowPieces pieces = written[row - rows.first];
        for (int i = 1; i < pieces.count; ++i) {  // a few: insertion
            const Columns moving = pieces.pieces[i];
            int j = i;
            for (; j > 0 && pieces.pieces[j - 1].first > moving.first; --j) {
                pieces.pieces[j] = pieces.pieces[j - 1];
            }
            pieces.pieces[j] = moving;
        }
        const int32_t* distances = best + static_cast<size_t>(row - rows.first) * width -
                                   static_cast<ptrdiff_t>(columns.first);
        uint8_t* rowPixels = raster::RowOf(canvas, row);
        int32_t done = INT32_MIN;  // the columns up to here are stroked
        for (int p = 0; p < pieces.count; ++p) {
            const Columns span{done == INT32_MIN ? pieces.pieces[p].first
                                                 : std::max(pieces.pieces[p].first, done + 1),
                               pieces.pieces[p].last};
            if (span.first > span.last) continue;
            StrokeSpan(rowPixels, distances, span, h, fullBits, paint);
            done = span.last;
        }
    }
}

// StrokePolyline segment by segment, for a visited box at most kMaxBandPixels
// wide: in bands of rows whose distances fit on the stack.
void StrokeBySegments(Canvas& canvas, const tg::Path& path, bool closed, Columns rows,
                      Columns columns, float h, double reach, double core,
                      const raster::Paint& paint) {
    int32_t best[kMaxBandPixels];
    RowPieces pieces[kMaxBandRows];  // the columns WriteSegmentDistances wrote, per row
    const size_t width = static_cast<size_t>(columns.last - columns.first + 1);
    const auto bandRows = static_cast<int32_t>(std::min(kMaxBandPixels / width, kMaxBandRows));
    for (int32_t top = rows.first; top <= rows.last; top += bandRows) {
        const Columns band{top, std::min(rows.last, top + bandRows - 1)};
        std::memset(best, 0x7f, width * static_cast<size_t>(band.last - band.first + 1) * 4u);
        WriteSegmentDistances(path, closed, reach, band, columns, FullCoverBits(core), best,
                              pieces);
        StrokeFromDistances(canvas, band, columns, best, pieces, h, FullCoverBits(core), paint);
    }
}

}  // namespace

void Canvas::StrokePolyline(const tg::Path& path, PolylineKind kind, const CanvasColor& colour,
                            float strokeWidth) {
    if (path.size() < 2) return;
    const float h = strokeWidth * 0.5f;
    const float margin = h + 2.0f;
    const raster::Bounds b = raster::PathBounds(path);
    const Columns rows = raster::VisitedRange(b.minY, b.maxY, margin, height);
    const Columns columns = raster::VisitedRange(b.minX, b.maxX, margin, width);
    if (raster::IsEmpty(rows) || raster::IsEmpty(columns)) return;
    const bool closed = IsClosed(kind);
    const raster::Paint paint = raster::PaintOf(colour);
    MarkDrawn({columns.first, rows.first, columns.last, rows.last});

    const double scale =
        FastScale(path, std::max(std::fabs(h), static_cast<float>(std::max(width, height))));
    if (scale < 0.0) {
        PlainStroke(*this, path, closed, rows, columns, h, paint);
        return;
    }
    if (!(static_cast<double>(h) + 0.5 > 0.0)) return;  // no distance gives coverage

    const double m = raster::SafetyMargin(scale);
    const double reach = static_cast<double>(h) + 0.5 + m;  // beyond: coverage 0
    const double core = static_cast<double>(h) - 0.5 - m;   // within: coverage 1
    if (reach <= kBySegmentsReach &&
        static_cast<size_t>(columns.last - columns.first + 1) <= kMaxBandPixels) {
        StrokeBySegments(*this, path, closed, rows, columns, h, reach, core, paint);
        return;
    }
    RowSweep sweep(path, closed, reach, core, rows);
    RowReaches reaches;
    for (int32_t row = rows.first; row <= rows.last; ++row) {
        size_t activeCount = 0;
        uint16_t* active = sweep.Active(row, activeCount);
        GatherReaches<false>(sweep, active, activeCount, row, reach, core, columns, reaches);
        uint8_t* rowPixels = raster::RowOf(*this, row);
        auto outside = [](int32_t, int32_t) {};  // beyond every segment's reach
        auto near = [&](int32_t first, int32_t last) {
            StrokeNearColumns(rowPixels, reaches, first, last, h, paint);
        };
        raster::WalkRow(columns, reaches.near, reaches.nearCount, near, outside);
    }
}
