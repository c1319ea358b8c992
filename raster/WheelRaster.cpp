// The ring and wedge rasterisers.
//
// Each row is split into stretches: pixels near an edge of the picture (a circle
// or a sector boundary, widened by a safety margin) get the full per-pixel
// formula; between them every coverage term is provably 0 or 1, so one
// representative pixel decides the whole stretch and it is written as a run
// (without reading the canvas when nothing was drawn on it before). A wedge is
// drawn only within its box; on a fresh canvas the ring's right half is the
// mirror image of its left, but for the pixels near a separator line.
//
// [SECTION] Classification
// [SECTION] Row bands         the columns of a row near an edge (Scan.h walks them)
// [SECTION] Ring
// [SECTION] Wedge
#include "raster/WheelRaster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "core/Wheel.h"
#include "raster/Coverage.h"
#include "raster/Pixel.h"
#include "raster/Scan.h"

namespace {

// Pixel centre offset from the centre of an n x n canvas, one axis.
float CentreOffset(int32_t index, float half) {
    return static_cast<float>(index) + 0.5f - half;
}

// [SECTION] Classification

enum TermClass { kTermZero, kTermOne, kTermFractional };

// Larger canvases take the full formula on every pixel: up to this side the
// pixel offsets are exact in float, as the bands assume.
constexpr int32_t kMaxFastSide = 1 << 22;
// Radii beyond this take the full formula too (the margins assume less).
constexpr float kMaxFastRadius = 1e6f;

// The class of clamp(v + 0.5), the coverage of an edge v pixels away.
TermClass ClassOf(double v, double margin) {
    if (v >= 0.5 + margin) return kTermOne;
    if (v <= -0.5 - margin) return kTermZero;
    return kTermFractional;
}

bool AllFinite(std::initializer_list<float> values) {
    for (float v : values) {
        if (!std::isfinite(v)) return false;
    }
    return true;
}

// [SECTION] Row bands

// The stretches of one row that take the full formula: a ring has three circles
// (two pieces each on a row) and four bands per separator ray; a wedge fewer.
// Every band is more than a pixel wide, so no stretch between two steps over one:
// a stretch lies on one side of every edge, and its first pixel decides it.
constexpr size_t kMaxRowBands = 3 * 2 + 4 * core::kSectorCount;

struct RowBands {
    raster::Columns columns[kMaxRowBands];
    size_t count = 0;
    double offset;           // dx of column j is j + offset
    raster::Columns within;  // the row's columns drawn
};

// Adds the columns where lo <= distance from the centre <= hi on the row at dy.
void AddCircleBand(RowBands& bands, double dy, double lo, double hi) {
    raster::Interval pieces[2];
    const int n = raster::RingOnRow(dy, lo, hi, pieces);
    for (int p = 0; p < n; ++p) {
        const raster::Columns c =
            raster::ColumnsWithin(pieces[p], bands.offset, bands.within.first, bands.within.last);
        if (!raster::IsEmpty(c)) bands.columns[bands.count++] = c;
    }
}

// Adds the columns where lo <= slope dx + intercept <= hi, within `allowed` (dx).
void AddLineBand(RowBands& bands, double slope, double intercept, double lo, double hi,
                 raster::Interval allowed) {
    const raster::Interval v =
        raster::Intersect(raster::LinearBand(slope, intercept, lo, hi), allowed);
    const raster::Columns c =
        raster::ColumnsWithin(v, bands.offset, bands.within.first, bands.within.last);
    if (!raster::IsEmpty(c)) bands.columns[bands.count++] = c;
}

// [SECTION] Ring

// The ring's lengths: as the formula takes them (floats, pixels), the same values
// in double for classifying stretches, and the seven boundary rays.
struct RingShape {
    raster::Paint ring, disc;  // kRingColour and kDiscColour
    float outerRadius, innerRadius, rimWidth, lineWidth;
    double outer, inner, rimRadius, halfLine;
    double rayCos[core::kSectorCount], raySin[core::kSectorCount];
    double margin;
    // Within `discInside` of the centre the inner term is 0 whatever the separator
    // term; a separator band starts `bandStart` along its ray (-1 when the disc
    // takes none of it), where it leaves that circle by a pixel.
    double discInside, bandStart;
};

RingShape MakeRingShape(int32_t n, float outerRadius, float innerRadius, float rimWidth,
                        float lineWidth) {
    RingShape s{};
    s.ring = raster::PaintOf(kRingColour);
    s.disc = raster::PaintOf(kDiscColour);
    s.outerRadius = outerRadius;
    s.innerRadius = innerRadius;
    s.rimWidth = rimWidth;
    s.lineWidth = lineWidth;
    s.outer = outerRadius;
    s.inner = innerRadius;
    s.rimRadius = outerRadius - rimWidth;
    s.halfLine = lineWidth / 2.0f;
    for (int k = 0; k < core::kSectorCount; ++k) {
        const double angle = static_cast<double>(core::kSectorAngle) * k;
        s.rayCos[k] = std::cos(angle);
        s.raySin[k] = std::sin(angle);
    }
    s.margin = raster::SafetyMargin(std::max(static_cast<double>(n), s.outer));
    s.discInside = s.inner - 0.5 - s.margin;
    // A band pixel less than bandStart along its ray lies within discInside - 1.
    const double across = s.halfLine + 0.5 + s.margin;
    const double within = s.discInside - 1.0;
    s.bandStart = -1.0;
    if (within > across) s.bandStart = std::max(-1.0, std::sqrt(within * within - across * across));
    return s;
}

bool RingIsOrdinary(int32_t n, const RingShape& s) {
    return n <= kMaxFastSide &&
           AllFinite({s.outerRadius, s.innerRadius, s.rimWidth, s.lineWidth}) &&
           s.innerRadius >= 0.0f && s.innerRadius <= s.outerRadius && s.rimWidth >= 0.0f &&
           s.lineWidth >= 0.0f && s.outerRadius < kMaxFastRadius;
}

// The separator term, clamp(D sin(delta) - line width / 2 + 0.5): delta is the
// angle to the nearest of the seven boundary rays.
float SeparatorTerm(float dx, float dy, float d, float lineWidth) {
    const float e = std::fmod(core::WheelAngle(dx, dy), core::kSectorAngle);
    const float delta = std::min(e, core::kSectorAngle - e);
    return tg::EdgeCoverage(d * std::sin(delta) - lineWidth / 2.0f);
}

// The ring colour's weight for a pixel at distance d whose ring coverage is `ring`.
float RingWeight(const RingShape& s, float d, float ring) {
    const float rim = tg::EdgeCoverage(d - (s.outerRadius - s.rimWidth));
    const float opacity = kRingOpacity * (1.0f - rim) + kRimOpacity * rim;
    return opacity * ring;
}

// The full formula for one pixel of the ring texture.
void RingPixel(Canvas& canvas, int32_t j, int32_t i, float dy, float half, const RingShape& s) {
    const float dx = CentreOffset(j, half);
    const float d = std::sqrt(dx * dx + dy * dy);
    if (d > s.outerRadius + 2.0f) return;

    const float separator = SeparatorTerm(dx, dy, d, s.lineWidth);
    const float outer = tg::EdgeCoverage(s.outerRadius - d);
    const float inner = tg::EdgeCoverage(d - s.innerRadius);
    const float ring = outer * separator * inner;
    if (ring > 0.0f) canvas.Blend(j, i, kRingColour, RingWeight(s, d, ring));

    const float disc = tg::EdgeCoverage(s.innerRadius - d);
    if (disc > 0.0f) canvas.Blend(j, i, kDiscColour, disc);
}

// The separator term's class at (dx, dy). Only rays on the pixel's side can be
// nearest: their distance from the pixel grows with the angle up to a quarter turn.
TermClass SeparatorClass(const RingShape& s, double dx, double dy) {
    double distance = std::sqrt(dx * dx + dy * dy);
    for (int k = 0; k < core::kSectorCount; ++k) {
        if (dx * s.raySin[k] - dy * s.rayCos[k] > 0.0) {
            distance = std::min(distance, std::fabs(dx * s.rayCos[k] + dy * s.raySin[k]));
        }
    }
    return ClassOf(distance - s.halfLine, s.margin);
}

// RingPixel for a pixel near an edge, given the separator term's class there:
// the term, the only one needing atan2, fmod and sin, is computed only where it
// may be fractional and the ring is not 0 anyway.
void RingPixelNear(uint8_t* px, float dx, float dy, const RingShape& s, TermClass separator) {
    const float d = std::sqrt(dx * dx + dy * dy);
    if (d > s.outerRadius + 2.0f) return;

    const float outer = tg::EdgeCoverage(s.outerRadius - d);
    const float inner = tg::EdgeCoverage(d - s.innerRadius);
    if (outer > 0.0f && inner > 0.0f && separator != kTermZero) {
        const float term = separator == kTermOne ? 1.0f : SeparatorTerm(dx, dy, d, s.lineWidth);
        const float ring = outer * term * inner;
        if (ring > 0.0f) raster::BlendPixel(px, s.ring, RingWeight(s, d, ring));
    }

    const float disc = tg::EdgeCoverage(s.innerRadius - d);
    if (disc > 0.0f) raster::BlendPixel(px, s.disc, disc);
}

// What a stretch of pixels classified at (dx, dy) receives.
struct RingRun {
    bool exact;  // some term may be fractional: evaluate every pixel
    bool ring;   // ring colour at `weight`
    bool disc;   // disc colour at full coverage
    float weight;
};

RingRun ClassifyRing(const RingShape& s, double dx, double dy, TermClass separator) {
    RingRun run{false, false, false, 0.0f};
    const double d = std::sqrt(dx * dx + dy * dy);
    const TermClass outer = ClassOf(s.outer - d, s.margin);
    const TermClass inner = ClassOf(d - s.inner, s.margin);
    const TermClass disc = ClassOf(s.inner - d, s.margin);
    if (outer == kTermFractional || inner == kTermFractional || disc == kTermFractional) {
        run.exact = true;
        return run;
    }
    run.disc = disc == kTermOne;
    if (outer == kTermOne && inner == kTermOne) {
        const TermClass rim = ClassOf(d - s.rimRadius, s.margin);
        if (separator == kTermFractional || (separator == kTermOne && rim == kTermFractional)) {
            run.exact = true;
            return run;
        }
        if (separator == kTermOne) {
            const float rimTerm = rim == kTermOne ? 1.0f : 0.0f;
            run.ring = true;
            run.weight = kRingOpacity * (1.0f - rimTerm) + kRimOpacity * rimTerm;
        }
    }
    return run;
}

// The columns of the row at dy near an edge of the ring: the three circles and
// both sides of every separator line outside the disc's inside; the separators'
// alone as well.
void RingBands(const RingShape& s, double dy, RowBands& bands, RowBands& separators) {
    const double m = s.margin;
    separators.count = 0;
    const double lo = s.halfLine - 0.5 - m;
    const double hi = s.halfLine + 0.5 + m;
    for (int k = 0; k < core::kSectorCount; ++k) {
        const double c = s.rayCos[k];
        const double sn = s.raySin[k];
        // The ray's own side (along the ray >= bandStart): the other half of its line is no
        // separator, and nearer the centre the disc's inside takes it.
        const raster::Interval side =
            raster::LinearBand(sn, -dy * c, s.bandStart, raster::kInfinity);
        if (lo > 0.0) {
            AddLineBand(separators, c, dy * sn, lo, hi, side);
            AddLineBand(separators, c, dy * sn, -hi, -lo, side);
        } else {
            AddLineBand(separators, c, dy * sn, -hi, hi, side);
        }
    }
    separators.count = raster::MergeColumns(separators.columns, separators.count);
    bands.count = 0;
    for (size_t b = 0; b < separators.count; ++b) {  // within the columns `bands` covers
        const raster::Columns c{std::max(separators.columns[b].first, bands.within.first),
                                std::min(separators.columns[b].last, bands.within.last)};
        if (!raster::IsEmpty(c)) bands.columns[bands.count++] = c;
    }
    for (const double radius : {s.outer, s.rimRadius, s.inner}) {
        AddCircleBand(bands, dy, radius - 0.5 - m, radius + 0.5 + m);
    }
    bands.count = raster::MergeColumns(bands.columns, bands.count);
}

// The ring's bands of one row.
struct RingRowBands {
    RowBands all;         // near any edge
    RowBands separators;  // near a separator line
};

// The separator term's class along one row, left to right: fractional within a
// separator band; between two bands 0 or 1 throughout (a gap lies on one side of
// every separator edge), decided by one pixel, once per gap. Within the disc's
// inside (`disc`, the columns of the row within discInside of the centre, where
// the bands leave off) the term plays no part: taken as 0, and a gap ends there.
class SeparatorWalk {
  public:
    SeparatorWalk(const RingShape& s, const RowBands& separators, double dy, raster::Columns disc)
        : s_(s), bands_(separators), dy_(dy), disc_(disc) {}

    // The class at column j (not left of an earlier call's), and in `stop` the
    // last column up to `last` that shares it.
    TermClass At(int32_t j, int32_t last, int32_t& stop) {
        if (j >= disc_.first && j <= disc_.last) {
            stop = std::min(last, disc_.last);
            gap_ = SIZE_MAX;
            return kTermZero;
        }
        if (!raster::IsEmpty(disc_) && j < disc_.first) last = std::min(last, disc_.first - 1);
        while (next_ < bands_.count && bands_.columns[next_].last < j) ++next_;
        if (next_ < bands_.count && bands_.columns[next_].first <= j) {
            stop = std::min(last, bands_.columns[next_].last);
            return kTermFractional;
        }
        stop = next_ < bands_.count ? std::min(last, bands_.columns[next_].first - 1) : last;
        if (gap_ != next_) {  // the gap before band next_
            gap_ = next_;
            gapClass_ = SeparatorClass(s_, static_cast<double>(j) + bands_.offset, dy_);
        }
        return gapClass_;
    }

  private:
    const RingShape& s_;
    const RowBands& bands_;
    double dy_;
    raster::Columns disc_;
    size_t next_ = 0;
    size_t gap_ = SIZE_MAX;
    TermClass gapClass_ = kTermZero;
};

// The pixels [first, last] of a row at dy, all near an edge.
void RingExactPixels(uint8_t* row, int32_t first, int32_t last, float dy, float half,
                     const RingShape& s, SeparatorWalk& separators) {
    for (int32_t j = first; j <= last;) {
        int32_t stop = last;
        const TermClass separator = separators.At(j, last, stop);
        for (; j <= stop; ++j) {
            RingPixelNear(raster::PixelIn(row, j), CentreOffset(j, half), dy, s, separator);
        }
    }
}

// What the walk along the left half of a row wrote, for its mirror image: runs
// of one value, and stretches of pixels computed one by one.
struct RowPieces {
    struct Piece {
        raster::Columns columns;
        bool run;
        uint32_t value;  // a run's pixel value
    };
    Piece pieces[2 * kMaxRowBands + 1];  // a band or a stretch each
    size_t count = 0;
};

// The right half of a row, its columns `right`, as the mirror image of its left
// half (pixel j from pixel n - 1 - j), over a row that was transparent black. The
// ring is symmetric about the vertical line through the centre in everything
// but the rounding of its separator term (atan2, fmod, sin): the pixels of the
// separator bands are computed again, the rest copied.
void MirrorRightHalf(uint8_t* row, raster::Columns right, int32_t n, const RowPieces& left,
                     float dy, float half, const RingShape& s, const RowBands& separators) {
    for (size_t p = 0; p < left.count; ++p) {
        const RowPieces::Piece& piece = left.pieces[p];
        const int32_t first = std::max(n - 1 - piece.columns.last, right.first);
        const int32_t last = std::min(n - 1 - piece.columns.first, right.last);
        if (piece.run) {
            raster::FillRun(row, first, last, piece.value);
            continue;
        }
        for (int32_t j = first; j <= last; ++j) {
            std::memcpy(raster::PixelIn(row, j), raster::PixelIn(row, n - 1 - j), 4);
        }
    }
    for (size_t b = 0; b < separators.count; ++b) {
        const int32_t first = std::max(separators.columns[b].first, right.first);
        const int32_t last = std::min(separators.columns[b].last, right.last);
        for (int32_t j = first; j <= last; ++j) {
            uint8_t* px = raster::PixelIn(row, j);
            std::memset(px, 0, 4);
            RingPixelNear(px, CentreOffset(j, half), dy, s, kTermFractional);
        }
    }
}

// The columns of a row within discInside of the centre: those between the
// columns beyond it on either side.
raster::Columns DiscInsideOnRow(const RingShape& s, double dy, const RowBands& bands) {
    const double w2 = s.discInside * s.discInside - dy * dy;
    if (!(s.discInside > 0.0 && w2 > 0.0)) return {1, 0};
    const double w = std::sqrt(w2);
    const int32_t first = bands.within.first, last = bands.within.last;
    const raster::Columns left =
        raster::ColumnsWithin({-raster::kInfinity, -w}, bands.offset, first, last);
    const raster::Columns right =
        raster::ColumnsWithin({w, raster::kInfinity}, bands.offset, first, last);
    return {raster::IsEmpty(left) ? first : left.last + 1,
            raster::IsEmpty(right) ? last : right.first - 1};
}

// `fresh`: the row is transparent black (nothing was drawn on the canvas before).
// `mirrored`: columns beyond bands.all.within, up to mirrored.last, are the mirror
// image of the rest (needs `fresh`).
void RingRow(uint8_t* row, float dy, float half, const RingShape& s, RingRowBands& bands,
             bool fresh, raster::Columns mirrored, int32_t n) {
    RingBands(s, dy, bands.all, bands.separators);
    SeparatorWalk separators(s, bands.separators, dy, DiscInsideOnRow(s, dy, bands.all));
    RowPieces left;
    auto exact = [&](int32_t first, int32_t last) {
        RingExactPixels(row, first, last, dy, half, s, separators);
        left.pieces[left.count++] = {{first, last}, false, 0};
    };
    auto stretch = [&](int32_t first, int32_t last) {
        int32_t stop = last;  // the stretch lies outside every band: one class throughout
        const RingRun run = ClassifyRing(s, static_cast<double>(first) + bands.all.offset, dy,
                                         separators.At(first, last, stop));
        if (run.exact) {
            exact(first, last);
            return;
        }
        if (!run.ring && !run.disc) return;
        auto paint = [&run, &s](uint8_t* px) {
            if (run.ring) raster::BlendPixel(px, s.ring, run.weight);
            if (run.disc) raster::BlendPixel(px, s.disc, 1.0f);
        };
        if (!fresh) {
            raster::ApplyToRun(row, first, last, paint);
            return;
        }
        uint8_t bytes[4] = {0, 0, 0, 0};  // over transparent black
        paint(bytes);
        uint32_t value;
        std::memcpy(&value, bytes, 4);
        raster::FillRun(row, first, last, value);
        left.pieces[left.count++] = {{first, last}, true, value};
    };
    raster::WalkRow(bands.all.within, bands.all.columns, bands.all.count, exact, stretch);
    if (!raster::IsEmpty(mirrored)) {
        MirrorRightHalf(row, mirrored, n, left, dy, half, s, bands.separators);
    }
}

}  // namespace

void BuildRingTexture(Canvas& canvas, int32_t n, float outerRadius, float innerRadius,
                      float rimWidth, float lineWidth) {
    // Pixels beyond the canvas are ignored by Blend: only the part both cover is visited.
    const int32_t rowsEnd = std::min(n, canvas.height);
    const int32_t columnsEnd = std::min(n, canvas.width);
    if (rowsEnd <= 0 || columnsEnd <= 0) return;
    const float half = static_cast<float>(n) * 0.5f;
    const RingShape s = MakeRingShape(n, outerRadius, innerRadius, rimWidth, lineWidth);

    if (!RingIsOrdinary(n, s)) {
        for (int32_t i = 0; i < rowsEnd; ++i) {
            const float dy = CentreOffset(i, half);
            for (int32_t j = 0; j < columnsEnd; ++j) RingPixel(canvas, j, i, dy, half, s);
        }
        return;
    }

    RingRowBands bands;
    bands.all.offset = 0.5 - static_cast<double>(half);
    bands.all.within = {0, columnsEnd - 1};
    const bool fresh = IsEmpty(canvas.drawn);  // every pixel transparent black
    // Nothing is drawn farther than outerRadius + 2 from the centre (RingPixel).
    const raster::Interval reach{-(s.outer + 3.0), s.outer + 3.0};
    const raster::Columns drawnRows =
        raster::ColumnsWithin(reach, bands.all.offset, 0, rowsEnd - 1);
    const raster::Columns drawnColumns =
        raster::ColumnsWithin(reach, bands.all.offset, 0, columnsEnd - 1);
    canvas.MarkDrawn({drawnColumns.first, drawnRows.first, drawnColumns.last, drawnRows.last});
    bands.separators.offset = bands.all.offset;
    bands.separators.within = bands.all.within;
    // On a fresh canvas holding the whole row, the right half is the left's mirror image.
    raster::Columns mirrored{1, 0};
    if (fresh && columnsEnd == n) {
        bands.all.within.last = (n - 1) / 2;
        mirrored = {bands.all.within.last + 1, drawnColumns.last};
    }
    for (int32_t i = 0; i < rowsEnd; ++i) {
        const float dy = CentreOffset(i, half);
        // Outer and disc terms are 0 throughout rows this far off.
        if (std::fabs(static_cast<double>(dy)) > s.outer + 0.5 + s.margin) continue;
        RingRow(raster::RowOf(canvas, i), dy, half, s, bands, fresh, mirrored, n);
    }
}

// [SECTION] Wedge

namespace {

// A wedge's lengths and angles: as the formula takes them (floats), the same
// values in double for classifying stretches, and its two boundary rays.
struct WedgeShape {
    WedgeGeometry geometry;
    float step, a0, a1;                       // its angles, [a0, a1), a1 = a0 + step
    double outer, inner, rimRadius, halfGap;  // the float values the formula uses
    double cos0, sin0, cos1, sin1;            // the boundary rays at a0 and a1
    double margin;
};

WedgeShape MakeWedgeShape(int32_t n, const WedgeGeometry& geometry, int32_t k) {
    WedgeShape s{};
    s.geometry = geometry;
    s.step = core::kTwoPi / static_cast<float>(geometry.sectorCount);
    s.a0 = s.step * static_cast<float>(k);
    s.a1 = s.step + s.a0;
    s.outer = geometry.outerRadius;
    s.inner = geometry.innerRadius;
    s.rimRadius = geometry.outerRadius - geometry.rimWidth;
    s.halfGap = geometry.gapWidth / 2.0f;
    s.cos0 = std::cos(static_cast<double>(s.a0));
    s.sin0 = std::sin(static_cast<double>(s.a0));
    s.cos1 = std::cos(static_cast<double>(s.a1));
    s.sin1 = std::sin(static_cast<double>(s.a1));
    s.margin = raster::SafetyMargin(std::max(static_cast<double>(n), s.outer));
    return s;
}

// The sector is the cone between its two boundary lines only when it is
// narrower than a half turn; odd geometries take the full formula everywhere.
bool WedgeIsOrdinary(int32_t n, const WedgeGeometry& g, int32_t k) {
    return n <= kMaxFastSide && g.sectorCount >= 3 && k >= 0 && k < g.sectorCount &&
           AllFinite({g.outerRadius, g.innerRadius, g.rimWidth, g.gapWidth}) &&
           g.innerRadius >= 0.0f && g.innerRadius <= g.outerRadius && g.rimWidth >= 0.0f &&
           g.gapWidth >= 0.0f && g.outerRadius < kMaxFastRadius;
}

// The edge term, clamp(min(D sin(theta - a0), D sin(a1 - theta)) - gap / 2 + 0.5).
float WedgeEdgeTerm(const WedgeShape& s, float d, float theta) {
    const float side = std::min(d * std::sin(theta - s.a0), d * std::sin(s.a1 - theta));
    return tg::EdgeCoverage(side - s.geometry.gapWidth / 2.0f);
}

// The coverage of a wedge pixel at distance d with edge term `edge`: times its
// inner and outer terms.
float WedgeCoverageWithEdge(const WedgeShape& s, float d, float edge) {
    const WedgeGeometry& g = s.geometry;
    const float outer = tg::EdgeCoverage((g.outerRadius - g.rimWidth) - d);
    const float inner = tg::EdgeCoverage(d - g.innerRadius);
    return edge * inner * outer;
}

// The full formula for one pixel of a wedge: its coverage, 0 outside.
float WedgeCoverage(const WedgeShape& s, float dx, float dy) {
    const float d = std::sqrt(dx * dx + dy * dy);
    if (d > s.geometry.outerRadius || d < s.geometry.innerRadius) return 0.0f;
    const float theta = core::WheelAngle(dx, dy);
    if (theta < s.a0 || theta >= s.a1) return 0.0f;  // a1 belongs to the next sector
    return WedgeCoverageWithEdge(s, d, WedgeEdgeTerm(s, d, theta));
}

// WedgeCoverage for a pixel near an edge. side0 = d sin(theta - a0) and side1 =
// d sin(a1 - theta) are the signed distances to the two boundary lines, positive
// inside the sector: the angle (atan2) and the edge term (two sines) are computed
// only where the sector test or the edge term is not certain from them.
float WedgeCoverageNear(const WedgeShape& s, float dx, float dy) {
    const float d = std::sqrt(dx * dx + dy * dy);
    if (d > s.geometry.outerRadius || d < s.geometry.innerRadius) return 0.0f;
    const double m = s.margin;
    const double side0 = static_cast<double>(dx) * s.cos0 + static_cast<double>(dy) * s.sin0;
    const double side1 = -(static_cast<double>(dx) * s.cos1 + static_cast<double>(dy) * s.sin1);
    if (side0 < -m || side1 < -m) return 0.0f;  // clearly another sector
    float theta = 0.0f;
    const bool certainlyInside = side0 > m && side1 > m;
    if (!certainlyInside) {
        theta = core::WheelAngle(dx, dy);
        if (theta < s.a0 || theta >= s.a1) return 0.0f;  // a1 belongs to the next sector
    }

    float edge = 1.0f;
    switch (ClassOf(std::min(side0, side1) - s.halfGap, m)) {
        case kTermZero:
            return 0.0f;
        case kTermOne:
            break;
        case kTermFractional:
            if (certainlyInside) theta = core::WheelAngle(dx, dy);
            edge = WedgeEdgeTerm(s, d, theta);
            break;
    }
    return WedgeCoverageWithEdge(s, d, edge);
}

enum class WedgeRun { kNothing, kFull, kExact };

// What a stretch of pixels classified at (dx, dy) receives.
WedgeRun ClassifyWedge(const WedgeShape& s, double dx, double dy) {
    const double m = s.margin;
    const double d = std::sqrt(dx * dx + dy * dy);
    if (d > s.outer + 0.5 + m || d < s.inner - 0.5 - m) return WedgeRun::kNothing;
    const TermClass outer = ClassOf(s.rimRadius - d, m);
    if (outer == kTermZero) return WedgeRun::kNothing;
    if (outer == kTermFractional || d > s.outer - 0.5 - m) return WedgeRun::kExact;
    if (d < s.inner + 0.5 + m) return WedgeRun::kExact;
    const double side0 = dx * s.cos0 + dy * s.sin0;
    const double side1 = -(dx * s.cos1 + dy * s.sin1);
    if (side0 < -m || side1 < -m) return WedgeRun::kNothing;  // clearly another sector
    if (!(side0 > m && side1 > m)) return WedgeRun::kExact;
    switch (ClassOf(std::min(side0, side1) - s.halfGap, m)) {
        case kTermZero:
            return WedgeRun::kNothing;
        case kTermOne:
            return WedgeRun::kFull;
        default:
            return WedgeRun::kExact;
    }
}

// A sector narrower than this (radians; a quarter turn is 1.571) is cut off by
// its other boundary line close behind the centre.
constexpr double kNarrowSector = 1.5;

// How far past the centre, against a boundary ray's direction, its line still
// matters. Farther back, and near the line, a pixel is clearly outside the other
// boundary line, so the line changes nothing there; wider sectors keep whole lines.
double LineReachBehindCentre(const WedgeShape& s) {
    const double step = static_cast<double>(s.step);
    if (step >= kNarrowSector) return raster::kInfinity;
    return 1.0 + (0.5 + 2.0 * s.margin) / std::sin(step);
}

// The columns of the row at dy near an edge of the wedge: its circles, the centre
// where the rays meet, and each boundary line (where a pixel changes sector, and
// where the edge term rises from 0 to 1).
void WedgeBands(const WedgeShape& s, double dy, double behind, RowBands& bands) {
    const double m = s.margin;
    bands.count = 0;
    AddCircleBand(bands, dy, s.rimRadius - 0.5 - m, s.rimRadius + 0.5 + m);
    AddCircleBand(bands, dy, s.inner - 0.5 - m, s.inner + 0.5 + m);
    AddCircleBand(bands, dy, 0.0, 1.0 + m);
    // Near the outer circle only if the outer term can still be above 0 there.
    if (s.rimRadius + 0.5 + m >= s.outer - 0.5 - m) {
        AddCircleBand(bands, dy, s.outer - 0.5 - m, s.outer + 0.5 + m);
    }
    const raster::Interval side0 =
        raster::LinearBand(s.sin0, -dy * s.cos0, -behind, raster::kInfinity);
    const raster::Interval side1 =
        raster::LinearBand(s.sin1, -dy * s.cos1, -behind, raster::kInfinity);
    const double edgeLo = s.halfGap - 0.5 - m;
    const double edgeHi = s.halfGap + 0.5 + m;
    AddLineBand(bands, s.cos0, dy * s.sin0, -0.5 - m, 0.5 + m, side0);
    AddLineBand(bands, s.cos0, dy * s.sin0, edgeLo, edgeHi, side0);
    AddLineBand(bands, -s.cos1, -dy * s.sin1, -0.5 - m, 0.5 + m, side1);
    AddLineBand(bands, -s.cos1, -dy * s.sin1, edgeLo, edgeHi, side1);
    bands.count = raster::MergeColumns(bands.columns, bands.count);
}

// The canvases one pass of the wedge rasteriser draws into, each with its colour:
// the coverage of a pixel is computed once for all of them.
struct WedgeTargets {
    Canvas* canvases[2];
    raster::Paint paints[2];
    int count;
};

void WedgeRow(int32_t i, float dy, float half, double behind, const WedgeShape& s,
              const WedgeTargets& targets, RowBands& bands) {
    uint8_t* rows[2] = {};
    for (int t = 0; t < targets.count; ++t) rows[t] = raster::RowOf(*targets.canvases[t], i);
    WedgeBands(s, dy, behind, bands);
    auto exact = [&](int32_t first, int32_t last) {
        for (int32_t j = first; j <= last; ++j) {
            const float coverage = WedgeCoverageNear(s, CentreOffset(j, half), dy);
            if (!(coverage > 0.0f)) continue;
            for (int t = 0; t < targets.count; ++t) {
                raster::BlendPixel(raster::PixelIn(rows[t], j), targets.paints[t], coverage);
            }
        }
    };
    auto stretch = [&](int32_t first, int32_t last) {
        switch (ClassifyWedge(s, static_cast<double>(first) + bands.offset, dy)) {
            case WedgeRun::kNothing:
                return;
            case WedgeRun::kExact:
                exact(first, last);
                return;
            case WedgeRun::kFull:
                for (int t = 0; t < targets.count; ++t) {  // the targets were just reset
                    const raster::Paint& paint = targets.paints[t];
                    raster::ApplyToFreshRun(rows[t], first, last, [&paint](uint8_t* px) {
                        raster::BlendPixel(px, paint, 1.0f);
                    });
                }
                return;
        }
    };
    raster::WalkRow(bands.within, bands.columns, bands.count, exact, stretch);
}

// The box (in offsets from the centre) that holds every pixel the wedge can
// cover: the ends of its two arcs, and its outer arc's points straight up, right,
// down and left where they lie within the sector.
raster::Interval WedgeBox(const WedgeShape& s, raster::Interval& dyRange) {
    raster::Interval dxRange = raster::kEmptyInterval;
    dyRange = raster::kEmptyInterval;
    auto add = [&](double radius, double angle) {
        const double x = radius * std::sin(angle);
        const double y = -radius * std::cos(angle);
        dxRange = raster::Hull(dxRange, {x, x});
        dyRange = raster::Hull(dyRange, {y, y});
    };
    const double a0 = s.a0;
    const double a1 = s.a1;
    for (const double radius : {s.inner, s.outer}) {
        add(radius, a0);
        add(radius, a1);
    }
    constexpr double kQuarterTurn = 1.5707963267948966;
    for (int quarter = 0; quarter <= 4; ++quarter) {
        const double angle = quarter * kQuarterTurn;
        if (angle > a0 && angle < a1) add(s.outer, angle);
    }
    // Far more than the float rounding of a pixel's distance and angle.
    constexpr double kBoxMargin = 2.0;
    dyRange = {dyRange.lo - kBoxMargin, dyRange.hi + kBoxMargin};
    return {dxRange.lo - kBoxMargin, dxRange.hi + kBoxMargin};
}

// Resets every target to n x n and rasterises sector k's wedge into each.
void FillWedges(int32_t n, const WedgeGeometry& geometry, int32_t k, const WedgeTargets& targets) {
    for (int t = 0; t < targets.count; ++t) targets.canvases[t]->Reset(n, n);
    const float half = static_cast<float>(n) * 0.5f;
    const WedgeShape s = MakeWedgeShape(n, geometry, k);

    if (!WedgeIsOrdinary(n, geometry, k)) {
        for (int32_t i = 0; i < n; ++i) {
            const float dy = CentreOffset(i, half);
            for (int32_t j = 0; j < n; ++j) {
                const float coverage = WedgeCoverage(s, CentreOffset(j, half), dy);
                if (!(coverage > 0.0f)) continue;
                for (int t = 0; t < targets.count; ++t) {
                    targets.canvases[t]->Blend(j, i, targets.paints[t].colour, coverage);
                }
            }
        }
        return;
    }

    // Only the rows and columns of the wedge's box can be covered.
    RowBands bands;
    bands.offset = 0.5 - static_cast<double>(half);
    raster::Interval dyRange;
    bands.within = raster::ColumnsWithin(WedgeBox(s, dyRange), bands.offset, 0, n - 1);
    const raster::Columns rows = raster::ColumnsWithin(dyRange, bands.offset, 0, n - 1);
    if (raster::IsEmpty(bands.within) || raster::IsEmpty(rows)) return;
    for (int t = 0; t < targets.count; ++t) {
        targets.canvases[t]->MarkDrawn(
            {bands.within.first, rows.first, bands.within.last, rows.last});
    }
    const double behind = LineReachBehindCentre(s);
    for (int32_t i = rows.first; i <= rows.last; ++i) {
        WedgeRow(i, CentreOffset(i, half), half, behind, s, targets, bands);
    }
}

}  // namespace

void Canvas::FillWedge(int32_t n, const WedgeGeometry& geometry, int32_t k,
                       const CanvasColor& colour) {
    FillWedges(n, geometry, k, WedgeTargets{{this, nullptr}, {raster::PaintOf(colour), {}}, 1});
}

void FillWedgePair(Canvas& first, Canvas& second, int32_t n, const WedgeGeometry& geometry,
                   int32_t k, const CanvasColor& firstColour, const CanvasColor& secondColour) {
    FillWedges(
        n, geometry, k,
        WedgeTargets{
            {&first, &second}, {raster::PaintOf(firstColour), raster::PaintOf(secondColour)}, 2});
}
