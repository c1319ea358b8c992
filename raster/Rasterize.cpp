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
// [SECTION] Segments by row
// [SECTION] Reaches of a row   what fill and stroke walk (Scan.h's row walk)
// [SECTION] FillPolygon
// [SECTION] StrokePolyline
#include <algorithm>
#include <cmath>
#include <limits>

#include "raster/Canvas.h"
#include "raster/Coverage.h"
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

// The segments (i, i + 1) of a path, and (k - 1, 0) when closed, handed out row
// by row to the rows their capsule of radius `reach` can touch.
class RowSweep {
  public:
    RowSweep(const tg::Path& path, bool closed, double reach, Columns rows)
        : path_(path), count_(closed ? path.size() : path.size() - 1) {
        size_t kept = 0;
        for (size_t s = 0; s < count_; ++s) {
            const tg::P a = path[s];
            const tg::P b = path[s + 1 < path.size() ? s + 1 : 0];
            const raster::Interval ys{std::min<double>(a.y, b.y) - reach,
                                      std::max<double>(a.y, b.y) + reach};
            const Columns r = raster::ColumnsWithin(ys, 0.5, rows.first, rows.last);
            if (raster::IsEmpty(r)) continue;
            order_[kept] = static_cast<uint16_t>(s);
            Geometry& g = geometry_[s];
            g.ax = a.x;
            g.ay = a.y;
            g.bx = b.x;
            g.by = b.y;
            g.ex = g.bx - g.ax;
            g.ey = g.by - g.ay;
            g.lengthSq = g.ex * g.ex + g.ey * g.ey;
            g.length = std::sqrt(g.lengthSq);
            g.invEx = g.ex != 0.0 ? 1.0 / g.ex : 0.0;
            g.invEy = g.ey != 0.0 ? 1.0 / g.ey : 0.0;
            firstRow_[s] = r.first;
            lastRow_[s] = r.last;
            ++kept;
        }
        kept_ = kept;
        std::sort(order_, order_ + kept_,
                  [this](uint16_t a, uint16_t b) { return firstRow_[a] < firstRow_[b]; });
    }

    // The segments whose capsule can touch `row`; rows must come in increasing order.
    const uint16_t* Active(int32_t row, size_t& count) {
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

    tg::P From(size_t s) const { return path_[s]; }
    tg::P To(size_t s) const { return path_[s + 1 < path_.size() ? s + 1 : 0]; }

    // A segment in double precision, for the row intervals.
    struct Geometry {
        double ax, ay, bx, by, ex, ey, lengthSq, length, invEx, invEy;
    };
    const Geometry& Of(size_t s) const { return geometry_[s]; }

  private:
    const tg::Path& path_;
    size_t count_;
    size_t kept_ = 0;
    size_t next_ = 0;
    size_t activeCount_ = 0;
    uint16_t order_[kMaxFastPoints];
    uint16_t active_[kMaxFastPoints];
    int32_t firstRow_[kMaxFastPoints];
    int32_t lastRow_[kMaxFastPoints];
    Geometry geometry_[kMaxFastPoints];
};

// [SECTION] Reaches of a row

// The x where the distance to a segment's line is at most halfWidth: |ey x + c2|
// <= halfWidth length, c2 the row's term of the line equation.
raster::Interval WithinOfLine(const RowSweep::Geometry& g, double c2, double halfWidth) {
    const double w = halfWidth * g.length;
    if (g.ey != 0.0) {
        const double x0 = (-w - c2) * g.invEy;
        const double x1 = (w - c2) * g.invEy;
        return {std::min(x0, x1), std::max(x0, x1)};
    }
    if (c2 >= -w && c2 <= w) return {-raster::kInfinity, raster::kInfinity};
    return raster::kEmptyInterval;
}

// The x on the row within `radius` of the point (px, py) dy above or below it.
raster::Interval WithinOfPoint(double px, double dy, double radius) {
    const double w2 = radius * radius - dy * dy;
    if (!(w2 >= 0.0)) return raster::kEmptyInterval;
    const double w = std::sqrt(w2);
    return {px - w, px + w};
}

// A segment's reach on the row y = cy: the x within `reach` of it, and within
// `core` (its body and its two end discs; empty unless core > 0).
void ReachOnRow(const RowSweep::Geometry& g, double cy, double reach, double core,
                raster::Interval& nearX, raster::Interval& fullX) {
    const double dyA = cy - g.ay;
    const double dyB = cy - g.by;
    nearX = raster::kEmptyInterval;
    fullX = raster::kEmptyInterval;
    if (g.lengthSq > 0.0) {
        // Projection onto the segment within [0, lengthSq]: ex x + c.
        const double c = dyA * g.ey - g.ax * g.ex;
        raster::Interval along{-raster::kInfinity, raster::kInfinity};
        if (g.ex != 0.0) {
            const double x0 = -c * g.invEx;
            const double x1 = (g.lengthSq - c) * g.invEx;
            along = {std::min(x0, x1), std::max(x0, x1)};
        } else if (!(c >= 0.0 && c <= g.lengthSq)) {
            along = raster::kEmptyInterval;
        }
        if (!raster::IsEmpty(along)) {
            // Distance to the line times the length: ey x + c2.
            const double c2 = -g.ax * g.ey - dyA * g.ex;
            nearX = raster::Intersect(along, WithinOfLine(g, c2, reach));
            if (core > 0.0) fullX = raster::Intersect(along, WithinOfLine(g, c2, core));
        }
    }
    nearX = raster::Hull(nearX, WithinOfPoint(g.ax, dyA, reach));
    nearX = raster::Hull(nearX, WithinOfPoint(g.bx, dyB, reach));
    if (core > 0.0) {
        fullX = raster::Hull(fullX, WithinOfPoint(g.ax, dyA, core));
        fullX = raster::Hull(fullX, WithinOfPoint(g.bx, dyB, core));
    }
}

// One segment's reach on the current row.
struct Reach {
    uint16_t segment;
    Columns near;  // may affect the pixel
};

// The segments that reach one row, and the columns they reach and (strokes)
// cover fully, each sorted and merged.
struct RowReaches {
    Reach reaches[kMaxFastPoints];
    size_t reachCount;
    Columns near[kMaxFastPoints];
    size_t nearCount;
    Columns full[kMaxFastPoints];
    size_t fullCount;
};

// Fills `out` with the reaches on row cy of the segments active there.
void GatherReaches(const RowSweep& sweep, const uint16_t* active, size_t activeCount, double cy,
                   double reach, double core, Columns columns, RowReaches& out) {
    out.reachCount = 0;
    out.fullCount = 0;
    for (size_t i = 0; i < activeCount; ++i) {
        raster::Interval nearX;
        raster::Interval fullX;
        ReachOnRow(sweep.Of(active[i]), cy, reach, core, nearX, fullX);
        const Columns c = raster::ColumnsWithin(nearX, 0.5, columns.first, columns.last);
        if (raster::IsEmpty(c)) continue;
        out.reaches[out.reachCount] = {active[i], c};
        out.near[out.reachCount] = c;
        ++out.reachCount;
        const Columns f = raster::ColumnsWithin(fullX, 0.5, columns.first, columns.last);
        if (!raster::IsEmpty(f)) out.full[out.fullCount++] = f;
    }
    out.nearCount = raster::MergeColumns(out.near, out.reachCount);
    out.fullCount = raster::MergeColumns(out.full, out.fullCount);
}

// Squared distance from the pixel centre to the nearest of the segments that
// reach `column`: the value tg::DistanceToSegments squares, whenever it matters.
float NearestSquared(const RowSweep& sweep, const RowReaches& row, int32_t column, tg::P centre) {
    float best = std::numeric_limits<float>::infinity();
    for (size_t r = 0; r < row.reachCount; ++r) {
        const Columns& near = row.reaches[r].near;
        if (column < near.first || column > near.last) continue;
        const size_t s = row.reaches[r].segment;
        const float d = tg::SegmentDistanceSquared(centre, sweep.From(s), sweep.To(s));
        if (d < best) best = d;
    }
    return best;
}

// [SECTION] FillPolygon

// The full formula for one pixel of a fill.
void FillPixel(Canvas& canvas, int32_t column, int32_t row, float d, bool inside, bool cut,
               const CanvasColor& colour) {
    if (d > 1.0f && !inside) return;
    const float signedDistance = inside ? -d : d;
    const float coverage = tg::EdgeCoverage(-signedDistance);
    if (coverage <= 0.0f) return;
    if (cut) {
        canvas.Erase(column, row, coverage);
    } else {
        canvas.Blend(column, row, colour, coverage);
    }
}

void PlainFill(Canvas& canvas, const tg::Path& path, Columns rows, Columns columns, bool cut,
               const CanvasColor& colour) {
    for (int32_t row = rows.first; row <= rows.last; ++row) {
        for (int32_t column = columns.first; column <= columns.last; ++column) {
            const tg::P centre{static_cast<float>(column) + 0.5f, static_cast<float>(row) + 0.5f};
            FillPixel(canvas, column, row, tg::DistanceToSegments(path, true, centre),
                      tg::InsideEvenOdd(path, centre), cut, colour);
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
        const tg::P p = sweep.From(active[i]);
        const tg::P q = sweep.To(active[i]);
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
                    bool cut, const CanvasColor& colour) {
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
                               [&colour](uint8_t* px) { raster::BlendPixel(px, colour, 1.0f); });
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

    const double scale = FastScale(path, static_cast<float>(std::max(width, height)));
    if (scale < 0.0) {
        PlainFill(*this, path, rows, columns, cut, colour);
        return;
    }

    // Beyond this from every segment the pixel is fully covered inside and untouched outside.
    const double reach = 0.5 + raster::SafetyMargin(scale);
    RowSweep sweep(path, true, reach, rows);
    RowReaches reaches;
    float crossings[kMaxFastPoints];
    for (int32_t row = rows.first; row <= rows.last; ++row) {
        const float cy = static_cast<float>(row) + 0.5f;
        size_t activeCount = 0;
        const uint16_t* active = sweep.Active(row, activeCount);
        const size_t crossingCount = RowCrossings(sweep, active, activeCount, cy, crossings);
        GatherReaches(sweep, active, activeCount, cy, reach, 0.0, columns, reaches);
        uint8_t* rowPixels = raster::RowOf(*this, row);
        auto inside = [&](int32_t first, int32_t last) {
            FillInsideRuns(rowPixels, crossings, crossingCount, first, last, cut, colour);
        };
        // Near an outline: the full formula, with the distance to the reaching segments.
        auto near = [&](int32_t first, int32_t last) {
            for (int32_t column = first; column <= last; ++column) {
                const float cx = static_cast<float>(column) + 0.5f;
                const float best = NearestSquared(sweep, reaches, column, {cx, cy});
                bool isInside = false;
                for (size_t t = 0; t < crossingCount; ++t) {
                    if (cx < crossings[t]) isInside = !isInside;
                }
                FillPixel(*this, column, row, std::sqrt(best), isInside, cut, colour);
            }
        };
        raster::WalkRow(columns, reaches.near, reaches.nearCount, near, inside);
    }
}

// [SECTION] StrokePolyline

namespace {

void PlainStroke(Canvas& canvas, const tg::Path& path, bool closed, Columns rows, Columns columns,
                 float h, const CanvasColor& colour) {
    for (int32_t row = rows.first; row <= rows.last; ++row) {
        for (int32_t column = columns.first; column <= columns.last; ++column) {
            const tg::P centre{static_cast<float>(column) + 0.5f, static_cast<float>(row) + 0.5f};
            const float d = tg::DistanceToSegments(path, closed, centre);
            const float coverage = tg::EdgeCoverage(h - d);
            if (coverage > 0.0f) canvas.Blend(column, row, colour, coverage);
        }
    }
}

// Strokes columns [first, last] of a row, all within some segment's reach: runs
// where a segment covers them fully, the exact distance elsewhere.
void StrokeNearColumns(uint8_t* row, const RowSweep& sweep, const RowReaches& reaches,
                       int32_t first, int32_t last, float cy, float h, const CanvasColor& colour) {
    size_t fullIndex = 0;
    int32_t x = first;
    while (x <= last) {
        while (fullIndex < reaches.fullCount && reaches.full[fullIndex].last < x) ++fullIndex;
        const bool inFull = fullIndex < reaches.fullCount && reaches.full[fullIndex].first <= x;
        if (inFull) {
            const int32_t stop = std::min(last, reaches.full[fullIndex].last);
            raster::ApplyToRun(row, x, stop,
                               [&colour](uint8_t* px) { raster::BlendPixel(px, colour, 1.0f); });
            x = stop + 1;
            continue;
        }
        const int32_t stop = fullIndex < reaches.fullCount
                                 ? std::min(last, reaches.full[fullIndex].first - 1)
                                 : last;
        for (; x <= stop; ++x) {
            const tg::P centre{static_cast<float>(x) + 0.5f, cy};
            const float best = NearestSquared(sweep, reaches, x, centre);
            const float coverage = tg::EdgeCoverage(h - std::sqrt(best));
            if (coverage > 0.0f) raster::BlendPixel(raster::PixelIn(row, x), colour, coverage);
        }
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

    const double scale =
        FastScale(path, std::max(std::fabs(h), static_cast<float>(std::max(width, height))));
    if (scale < 0.0) {
        PlainStroke(*this, path, closed, rows, columns, h, colour);
        return;
    }
    if (!(static_cast<double>(h) + 0.5 > 0.0)) return;  // no distance gives coverage

    const double m = raster::SafetyMargin(scale);
    const double reach = static_cast<double>(h) + 0.5 + m;  // beyond: coverage 0
    const double core = static_cast<double>(h) - 0.5 - m;   // within: coverage 1
    RowSweep sweep(path, closed, reach, rows);
    RowReaches reaches;
    for (int32_t row = rows.first; row <= rows.last; ++row) {
        const float cy = static_cast<float>(row) + 0.5f;
        size_t activeCount = 0;
        const uint16_t* active = sweep.Active(row, activeCount);
        GatherReaches(sweep, active, activeCount, cy, reach, core, columns, reaches);
        uint8_t* rowPixels = raster::RowOf(*this, row);
        auto outside = [](int32_t, int32_t) {};  // beyond every segment's reach
        auto near = [&](int32_t first, int32_t last) {
            StrokeNearColumns(rowPixels, sweep, reaches, first, last, cy, h, colour);
        };
        raster::WalkRow(columns, reaches.near, reaches.nearCount, near, outside);
    }
}
