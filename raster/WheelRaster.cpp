// The ring and wedge rasterisers.
//
// [SECTION] Colours
// [SECTION] Ring
// [SECTION] Wedge
#include "raster/WheelRaster.h"

#include <algorithm>
#include <cmath>

#include "core/Wheel.h"
#include "raster/Coverage.h"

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

}  // namespace

// [SECTION] Ring
void BuildRingTexture(Canvas& canvas, int32_t n, float outerRadius, float innerRadius,
                      float rimWidth, float lineWidth) {
    const float half = static_cast<float>(n) * 0.5f;
    for (int32_t i = 0; i < n; ++i) {
        const float dy = CentreOffset(i, half);
        for (int32_t j = 0; j < n; ++j) {
            const float dx = CentreOffset(j, half);
            const float d = std::sqrt(dx * dx + dy * dy);
            if (d > outerRadius + 2.0f) continue;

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
    }
}

// [SECTION] Wedge
void Canvas::FillWedge(int32_t n, const WedgeGeometry& geometry, int32_t k,
                       const CanvasColor& colour) {
    Reset(n, n);
    const float step = core::kTwoPi / static_cast<float>(geometry.sectorCount);
    const float a0 = step * static_cast<float>(k);
    const float a1 = step + a0;
    const float half = static_cast<float>(n) * 0.5f;
    for (int32_t i = 0; i < n; ++i) {
        const float dy = CentreOffset(i, half);
        for (int32_t j = 0; j < n; ++j) {
            const float dx = CentreOffset(j, half);
            const float d = std::sqrt(dx * dx + dy * dy);
            if (d > geometry.outerRadius || d < geometry.innerRadius) continue;
            const float theta = core::WheelAngle(dx, dy);
            if (theta < a0 || theta >= a1) continue;  // a1 belongs to the next sector

            const float side = std::min(d * std::sin(theta - a0), d * std::sin(a1 - theta));
            const float edge = tg::EdgeCoverage(side - geometry.gapWidth / 2.0f);
            const float outer = tg::EdgeCoverage((geometry.outerRadius - geometry.rimWidth) - d);
            const float inner = tg::EdgeCoverage(d - geometry.innerRadius);
            const float coverage = edge * inner * outer;
            if (coverage > 0.0f) Blend(j, i, colour, coverage);
        }
    }
}
