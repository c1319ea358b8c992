// The ring and wedge rasterisers.
//
// Each row is split into stretches: pixels near an edge of the picture (a circle
// or a sector boundary, widened by a safety margin) get the full per-pixel
// formula; between them every coverage term is provably 0 or 1, so one
// representative pixel decides the whole stretch and it is written as a run.
//
// [SECTION] Colours
// [SECTION] Classification
// [SECTION] Ring
// [SECTION] Wedge
#include "raster/WheelRaster.h"

#include <algorithm>
#include <cmath>

#include "core/Wheel.h"
#include "raster/Coverage.h"
#include "raster/Pixel.h"
#include "raster/Spans.h"

namespace {

// [SECTION] Colours: r, g, b in byte scale, opacity 0..1.
constexpr CanvasColor kRingColour{0, 0, 0, 1};  // opacity scaled per pixel
constexpr CanvasColor kDiscColour{255, 255, 255, 0.1f};
constexpr float kRingOpacity = 0.34f;  // body of the ring
constexpr float kRimOpacity = 0.64f;   // outermost band, rim width wide

// Pixel centre offset from the centre of an n x n canvas, one axis.
float CentreOffset(int32_t index, float half) {
    return static_cast<float>(index) + 0.5f - half;
}

// [SECTION] Classification

// Far more than the rounding error of the single-precision terms (sqrt, atan2,
// fmod, sin on pictures up to `scale` pixels), so a pixel this far outside an
// edge band has every term exactly 0 or 1.
double SafetyMargin(double scale) {
    return 0.02 + 2e-5 * scale;
}

enum TermClass { kTermZero, kTermOne, kTermFractional };

// Larger canvases take the full formula on every pixel.
constexpr int32_t kMaxFastSide = 1 << 22;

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

// Appends the columns of each ring-on-row piece.
void AddRing(double dy, double lo, double hi, double offset, int32_t last, raster::Columns* out,
             size_t& count) {
    raster::Interval pieces[2];
    const int n = raster::RingOnRow(dy, lo, hi, pieces);
    for (int p = 0; p < n; ++p) {
        const raster::Columns c = raster::ColumnsWithin(pieces[p], offset, 0, last);
        if (!raster::IsEmpty(c)) out[count++] = c;
    }
}

// Appends the columns where lo <= slope x + intercept <= hi within `allowed`.
void AddBand(double slope, double intercept, double lo, double hi, raster::Interval allowed,
             double offset, int32_t last, raster::Columns* out, size_t& count) {
    const raster::Interval v =
        raster::Intersect(raster::LinearBand(slope, intercept, lo, hi), allowed);
    const raster::Columns c = raster::ColumnsWithin(v, offset, 0, last);
    if (!raster::IsEmpty(c)) out[count++] = c;
}

// [SECTION] Ring

// The full formula for one pixel of the ring texture.
void RingPixel(Canvas& canvas, int32_t j, int32_t i, float dy, float half, float outerRadius,
               float innerRadius, float rimWidth, float lineWidth) {
    const float dx = CentreOffset(j, half);
    const float d = std::sqrt(dx * dx + dy * dy);
    if (d > outerRadius + 2.0f) return;

    // Distance to the nearest of the seven boundary rays decides the separators.
    const float e = std::fmod(core::WheelAngle(dx, dy), core::kSectorAngle);
    const float delta = std::min(e, core::kSectorAngle - e);
    const float separator = tg::EdgeCoverage(d * std::sin(delta) - lineWidth / 2.0f);
    const float outer = tg::EdgeCoverage(outerRadius - d);
    const float inner = tg::EdgeCoverage(d - innerRadius);
    const float ring = outer * separator * inner;
    if (ring > 0.0f) {
        const float rim = tg::EdgeCoverage(d - (outerRadius - rimWidth));
        const float opacity = kRingOpacity * (1.0f - rim) + kRimOpacity * rim;
        canvas.Blend(j, i, kRingColour, opacity * ring);
    }

    const float disc = tg::EdgeCoverage(innerRadius - d);
    if (disc > 0.0f) canvas.Blend(j, i, kDiscColour, disc);
}

struct RingShape {
    double outer, inner, rimRadius, halfLine;  // the float values the formula uses
    double rayCos[core::kSectorCount], raySin[core::kSectorCount];
    double margin;
};

// What a stretch of pixels classified at (dx, dy) receives.
struct RingRun {
    bool exact;  // some term may be fractional: evaluate every pixel
    bool ring;   // ring colour at `weight`
    bool disc;   // disc colour at full coverage
    float weight;
};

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

RingRun ClassifyRing(const RingShape& s, double dx, double dy) {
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
        const TermClass separator = SeparatorClass(s, dx, dy);
        const TermClass rim = ClassOf(d - s.rimRadius, s.margin);
        if (separator == kTermFractional || (separator == kTermOne && rim == kTermFractional)) {
            run.exact = true;
            return run;
        }
        if (separator == kTermOne) {
            const float rimTerm = rim == kTermOne ? 1.0f : 0.0f;
            const float opacity = kRingOpacity * (1.0f - rimTerm) + kRimOpacity * rimTerm;
            run.ring = true;
            run.weight = opacity * 1.0f;
        }
    }
    return run;
}

// RingPixel for a pixel near an edge: the same terms, except that the separator
// term, the only one needing atan2, fmod and sin, is taken as 0 or 1 where that
// is certain, and not computed where the ring is 0 anyway.
void RingPixelNear(uint8_t* px, int32_t j, float dy, float half, float outerRadius,
                   float innerRadius, float rimWidth, float lineWidth, const RingShape& s) {
    const float dx = CentreOffset(j, half);
    const float d = std::sqrt(dx * dx + dy * dy);
    if (d > outerRadius + 2.0f) return;

    const float outer = tg::EdgeCoverage(outerRadius - d);
    const float inner = tg::EdgeCoverage(d - innerRadius);
    if (outer > 0.0f && inner > 0.0f) {
        float separator = 0.0f;
        switch (SeparatorClass(s, dx, dy)) {
            case kTermZero:
                break;
            case kTermOne:
                separator = 1.0f;
                break;
            case kTermFractional: {
                const float e = std::fmod(core::WheelAngle(dx, dy), core::kSectorAngle);
                const float delta = std::min(e, core::kSectorAngle - e);
                separator = tg::EdgeCoverage(d * std::sin(delta) - lineWidth / 2.0f);
                break;
            }
        }
        const float ring = outer * separator * inner;
        if (ring > 0.0f) {
            const float rim = tg::EdgeCoverage(d - (outerRadius - rimWidth));
            const float opacity = kRingOpacity * (1.0f - rim) + kRimOpacity * rim;
            raster::BlendPixel(px, kRingColour, opacity * ring);
        }
    }

    const float disc = tg::EdgeCoverage(innerRadius - d);
    if (disc > 0.0f) raster::BlendPixel(px, kDiscColour, disc);
}

}  // namespace

void BuildRingTexture(Canvas& canvas, int32_t n, float outerRadius, float innerRadius,
                      float rimWidth, float lineWidth) {
    // Pixels beyond the canvas are ignored by Blend: only the part both cover is visited.
    const int32_t rowsEnd = std::min(n, canvas.height);
    const int32_t columnsEnd = std::min(n, canvas.width);
    if (rowsEnd <= 0 || columnsEnd <= 0) return;
    const float half = static_cast<float>(n) * 0.5f;

    // Up to kMaxFastSide the pixel offsets are exact in float, as the bands assume.
    const bool ordinary = n <= kMaxFastSide &&
                          AllFinite({outerRadius, innerRadius, rimWidth, lineWidth}) &&
                          innerRadius >= 0.0f && innerRadius <= outerRadius && rimWidth >= 0.0f &&
                          lineWidth >= 0.0f && outerRadius < 1e6f;
    if (!ordinary) {
        for (int32_t i = 0; i < rowsEnd; ++i) {
            const float dy = CentreOffset(i, half);
            for (int32_t j = 0; j < columnsEnd; ++j) {
                RingPixel(canvas, j, i, dy, half, outerRadius, innerRadius, rimWidth, lineWidth);
            }
        }
        return;
    }

    RingShape s{};
    s.outer = outerRadius;
    s.inner = innerRadius;
    s.rimRadius = outerRadius - rimWidth;
    s.halfLine = lineWidth / 2.0f;
    for (int k = 0; k < core::kSectorCount; ++k) {
        const double angle = static_cast<double>(core::kSectorAngle) * k;
        s.rayCos[k] = std::cos(angle);
        s.raySin[k] = std::sin(angle);
    }
    s.margin = SafetyMargin(std::max(static_cast<double>(n), s.outer));
    const double m = s.margin;
    const double offset = 0.5 - static_cast<double>(half);  // dx of column j is j + offset
    const int32_t lastColumn = columnsEnd - 1;

    for (int32_t i = 0; i < rowsEnd; ++i) {
        const float dyFloat = CentreOffset(i, half);
        const double dy = dyFloat;
        if (std::fabs(dy) > s.outer + 0.5 + m) continue;  // outer and disc terms 0 throughout

        // Stretches near an edge: the three circles, both sides of every separator. Each
        // band is more than a pixel wide, so no run of pixels steps over one: a stretch
        // between bands lies on one side of every edge.
        raster::Columns exact[6 + 4 * core::kSectorCount];
        size_t count = 0;
        for (const double radius : {s.outer, s.rimRadius, s.inner}) {
            AddRing(dy, radius - 0.5 - m, radius + 0.5 + m, offset, lastColumn, exact, count);
        }
        const double sepLo = s.halfLine - 0.5 - m;
        const double sepHi = s.halfLine + 0.5 + m;
        for (int k = 0; k < core::kSectorCount; ++k) {
            const double c = s.rayCos[k];
            const double sn = s.raySin[k];
            // The ray's own side (along the ray >= -1): the other half of its line is no separator.
            const raster::Interval side = raster::LinearBand(sn, -dy * c, -1.0, raster::kInfinity);
            if (sepLo > 0.0) {
                AddBand(c, dy * sn, sepLo, sepHi, side, offset, lastColumn, exact, count);
                AddBand(c, dy * sn, -sepHi, -sepLo, side, offset, lastColumn, exact, count);
            } else {
                AddBand(c, dy * sn, -sepHi, sepHi, side, offset, lastColumn, exact, count);
            }
        }
        count = raster::MergeColumns(exact, count);

        uint8_t* row =
            canvas.pixels.data() + static_cast<size_t>(i) * static_cast<size_t>(canvas.width) * 4u;
        auto evaluate = [&](int32_t first, int32_t last) {
            for (int32_t j = first; j <= last; ++j) {
                RingPixelNear(row + static_cast<size_t>(j) * 4u, j, dyFloat, half, outerRadius,
                              innerRadius, rimWidth, lineWidth, s);
            }
        };
        auto stretch = [&](int32_t first, int32_t last) {
            if (first > last) return;
            const RingRun run = ClassifyRing(s, static_cast<double>(first) + offset, dy);
            if (run.exact) {
                evaluate(first, last);
                return;
            }
            if (!run.ring && !run.disc) return;
            raster::ApplyToRun(row, first, last, [&run](uint8_t* px) {
                if (run.ring) raster::BlendPixel(px, kRingColour, run.weight);
                if (run.disc) raster::BlendPixel(px, kDiscColour, 1.0f);
            });
        };
        int32_t next = 0;
        for (size_t e = 0; e < count; ++e) {
            stretch(next, exact[e].first - 1);
            evaluate(exact[e].first, exact[e].last);
            next = exact[e].last + 1;
        }
        stretch(next, lastColumn);
    }
}

// [SECTION] Wedge

namespace {

// The full formula for one pixel of a wedge.
void WedgePixel(Canvas& canvas, int32_t j, int32_t i, float dy, float half,
                const WedgeGeometry& geometry, float a0, float a1, const CanvasColor& colour) {
    const float dx = CentreOffset(j, half);
    const float d = std::sqrt(dx * dx + dy * dy);
    if (d > geometry.outerRadius || d < geometry.innerRadius) return;
    const float theta = core::WheelAngle(dx, dy);
    if (theta < a0 || theta >= a1) return;  // a1 belongs to the next sector

    const float side = std::min(d * std::sin(theta - a0), d * std::sin(a1 - theta));
    const float edge = tg::EdgeCoverage(side - geometry.gapWidth / 2.0f);
    const float outer = tg::EdgeCoverage((geometry.outerRadius - geometry.rimWidth) - d);
    const float inner = tg::EdgeCoverage(d - geometry.innerRadius);
    const float coverage = edge * inner * outer;
    if (coverage > 0.0f) canvas.Blend(j, i, colour, coverage);
}

struct WedgeShape {
    double outer, inner, rimRadius, halfGap;  // the float values the formula uses
    double cos0, sin0, cos1, sin1;            // the boundary rays at a0 and a1
    double margin;
};

enum class WedgeRun { kNothing, kFull, kExact };

// side0 = d sin(theta - a0) and side1 = d sin(a1 - theta), signed distances to
// the two boundary lines, positive inside the sector.
// WedgePixel for a pixel near an edge: the angle (atan2) and the edge term (two
// sines) are computed only where the sector test or the edge term is not
// certain from the pixel's distances to the boundary lines.
void WedgePixelNear(uint8_t* px, int32_t j, float dy, float half, const WedgeGeometry& geometry,
                    float a0, float a1, const CanvasColor& colour, const WedgeShape& s) {
    const float dx = CentreOffset(j, half);
    const float d = std::sqrt(dx * dx + dy * dy);
    if (d > geometry.outerRadius || d < geometry.innerRadius) return;
    const double m = s.margin;
    const double side0 = static_cast<double>(dx) * s.cos0 + static_cast<double>(dy) * s.sin0;
    const double side1 = -(static_cast<double>(dx) * s.cos1 + static_cast<double>(dy) * s.sin1);
    if (side0 < -m || side1 < -m) return;  // clearly another sector
    float theta = 0.0f;
    const bool certainlyInside = side0 > m && side1 > m;
    if (!certainlyInside) {
        theta = core::WheelAngle(dx, dy);
        if (theta < a0 || theta >= a1) return;  // a1 belongs to the next sector
    }

    float edge = 1.0f;
    switch (ClassOf(std::min(side0, side1) - s.halfGap, m)) {
        case kTermZero:
            return;  // no coverage
        case kTermOne:
            break;
        case kTermFractional: {
            if (certainlyInside) theta = core::WheelAngle(dx, dy);
            const float side = std::min(d * std::sin(theta - a0), d * std::sin(a1 - theta));
            edge = tg::EdgeCoverage(side - geometry.gapWidth / 2.0f);
            break;
        }
    }
    const float outer = tg::EdgeCoverage((geometry.outerRadius - geometry.rimWidth) - d);
    const float inner = tg::EdgeCoverage(d - geometry.innerRadius);
    const float coverage = edge * inner * outer;
    if (coverage > 0.0f) raster::BlendPixel(px, colour, coverage);
}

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

}  // namespace

void Canvas::FillWedge(int32_t n, const WedgeGeometry& geometry, int32_t k,
                       const CanvasColor& colour) {
    Reset(n, n);
    const float step = core::kTwoPi / static_cast<float>(geometry.sectorCount);
    const float a0 = step * static_cast<float>(k);
    const float a1 = step + a0;
    const float half = static_cast<float>(n) * 0.5f;

    // The sector is the cone between its two boundary lines only when it is
    // narrower than a half turn; odd geometries take the full formula everywhere.
    const bool ordinary =
        n <= kMaxFastSide && geometry.sectorCount >= 3 && k >= 0 && k < geometry.sectorCount &&
        AllFinite(
            {geometry.outerRadius, geometry.innerRadius, geometry.rimWidth, geometry.gapWidth}) &&
        geometry.innerRadius >= 0.0f && geometry.innerRadius <= geometry.outerRadius &&
        geometry.rimWidth >= 0.0f && geometry.gapWidth >= 0.0f && geometry.outerRadius < 1e6f;
    if (!ordinary) {
        for (int32_t i = 0; i < n; ++i) {
            const float dy = CentreOffset(i, half);
            for (int32_t j = 0; j < n; ++j)
                WedgePixel(*this, j, i, dy, half, geometry, a0, a1, colour);
        }
        return;
    }

    WedgeShape s{};
    s.outer = geometry.outerRadius;
    s.inner = geometry.innerRadius;
    s.rimRadius = geometry.outerRadius - geometry.rimWidth;
    s.halfGap = geometry.gapWidth / 2.0f;
    s.cos0 = std::cos(static_cast<double>(a0));
    s.sin0 = std::sin(static_cast<double>(a0));
    s.cos1 = std::cos(static_cast<double>(a1));
    s.sin1 = std::sin(static_cast<double>(a1));
    s.margin = SafetyMargin(std::max(static_cast<double>(n), s.outer));
    const double m = s.margin;
    const double offset = 0.5 - static_cast<double>(half);
    const int32_t lastColumn = n - 1;
    // Near the outer circle only if the outer term can still be above 0 there.
    const bool outerBand = s.rimRadius + 0.5 + m >= s.outer - 0.5 - m;
    // A boundary line matters only on its ray's side. Farther than `behind` past the
    // centre along the ray's opposite direction, and near the line, a pixel is
    // clearly outside the other boundary line, so the line changes nothing there
    // (the sector is narrower than a quarter turn; wider ones keep whole lines).
    const double step64 = static_cast<double>(step);
    const double behind =
        step64 < 1.5 ? 1.0 + (0.5 + 2.0 * m) / std::sin(step64) : raster::kInfinity;

    for (int32_t i = 0; i < n; ++i) {
        const float dyFloat = CentreOffset(i, half);
        const double dy = dyFloat;
        if (std::fabs(dy) > s.outer + m) continue;  // beyond the outer radius throughout

        // Every band is more than a pixel wide, so no run of pixels steps over one: a
        // stretch between bands lies on one side of each edge.
        raster::Columns exact[16];
        size_t count = 0;
        AddRing(dy, s.rimRadius - 0.5 - m, s.rimRadius + 0.5 + m, offset, lastColumn, exact, count);
        AddRing(dy, s.inner - 0.5 - m, s.inner + 0.5 + m, offset, lastColumn, exact, count);
        AddRing(dy, 0.0, 1.0 + m, offset, lastColumn, exact, count);  // the centre, where rays meet
        if (outerBand) {
            AddRing(dy, s.outer - 0.5 - m, s.outer + 0.5 + m, offset, lastColumn, exact, count);
        }
        // Each boundary line: where the pixel changes sector, and where the edge term
        // rises from 0 to 1.
        const raster::Interval side0 =
            raster::LinearBand(s.sin0, -dy * s.cos0, -behind, raster::kInfinity);
        const raster::Interval side1 =
            raster::LinearBand(s.sin1, -dy * s.cos1, -behind, raster::kInfinity);
        const double edgeLo = s.halfGap - 0.5 - m;
        const double edgeHi = s.halfGap + 0.5 + m;
        AddBand(s.cos0, dy * s.sin0, -0.5 - m, 0.5 + m, side0, offset, lastColumn, exact, count);
        AddBand(s.cos0, dy * s.sin0, edgeLo, edgeHi, side0, offset, lastColumn, exact, count);
        AddBand(-s.cos1, -dy * s.sin1, -0.5 - m, 0.5 + m, side1, offset, lastColumn, exact, count);
        AddBand(-s.cos1, -dy * s.sin1, edgeLo, edgeHi, side1, offset, lastColumn, exact, count);
        count = raster::MergeColumns(exact, count);

        uint8_t* row = pixels.data() + static_cast<size_t>(i) * static_cast<size_t>(n) * 4u;
        auto evaluate = [&](int32_t first, int32_t last) {
            for (int32_t j = first; j <= last; ++j) {
                WedgePixelNear(row + static_cast<size_t>(j) * 4u, j, dyFloat, half, geometry, a0,
                               a1, colour, s);
            }
        };
        auto stretch = [&](int32_t first, int32_t last) {
            if (first > last) return;
            switch (ClassifyWedge(s, static_cast<double>(first) + offset, dy)) {
                case WedgeRun::kNothing:
                    return;
                case WedgeRun::kExact:
                    evaluate(first, last);
                    return;
                case WedgeRun::kFull:
                    raster::ApplyToRun(row, first, last, [&colour](uint8_t* px) {
                        raster::BlendPixel(px, colour, 1.0f);
                    });
                    return;
            }
        };
        int32_t next = 0;
        for (size_t e = 0; e < count; ++e) {
            stretch(next, exact[e].first - 1);
            evaluate(exact[e].first, exact[e].last);
            next = exact[e].last + 1;
        }
        stretch(next, lastColumn);
    }
}
