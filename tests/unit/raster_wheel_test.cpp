// The wheel's rasterisers, pixel by pixel: the ring with its separators and
// centre disc, and the sector wedges, at the sizes of real screens.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "core/Wheel.h"
#include "overlay/OverlayLayout.h"
#include "overlay/WheelTextures.h"
#include "raster/Canvas.h"
#include "raster/WheelRaster.h"

namespace {

using Rgba = std::array<uint8_t, 4>;

Rgba PixelAt(const Canvas& canvas, int x, int y) {
    const size_t i = (static_cast<size_t>(y) * canvas.width + x) * 4;
    return {canvas.pixels[i], canvas.pixels[i + 1], canvas.pixels[i + 2], canvas.pixels[i + 3]};
}

// Pixel (column, row) whose centre is nearest to the point at `distance` and
// `angle` (clockwise from up) from the centre of an n x n canvas.
struct PixelIndex {
    int column, row;
};
PixelIndex PixelAtPolar(int n, float distance, float angle) {
    const float x = n * 0.5f + distance * std::sin(angle);
    const float y = n * 0.5f - distance * std::cos(angle);
    return {static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y))};
}

// [SECTION] Ring

struct RingCase {
    int height;
};

class RingTexture : public ::testing::TestWithParam<RingCase> {
  protected:
    void SetUp() override {
        layout = ComputeOverlayLayout(GetParam().height * 16 / 9, GetParam().height);
        n = WheelTextureSizesFor(layout).ringSize;
        canvas.Reset(n, n);
        BuildRingTexture(canvas, n, layout.outerRadius, layout.innerRadius, layout.rimWidth,
                         layout.separatorWidth);
    }
    OverlayLayout layout{};
    int n = 0;
    Canvas canvas;
};

TEST_P(RingTexture, SeparatorAboveTheCentreIsClear) {
    const float r = layout.innerRadius, R = layout.outerRadius;
    int rowsChecked = 0;
    for (int row = 0; row < n / 2; ++row) {
        const float dy = row + 0.5f - n / 2.0f;
        if (-dy < r + 1.0f || -dy > R - 1.0f) continue;  // between disc and outer edge
        ++rowsChecked;
        // The columns half a pixel either side of the vertical line.
        EXPECT_EQ(PixelAt(canvas, n / 2 - 1, row)[3], 0) << "row " << row;
        EXPECT_EQ(PixelAt(canvas, n / 2, row)[3], 0) << "row " << row;
        // Well clear of the line the ring is there.
        const int beside = n / 2 + static_cast<int>(std::ceil(layout.separatorWidth)) + 2;
        EXPECT_GT(PixelAt(canvas, beside, row)[3], 0) << "row " << row;
    }
    EXPECT_GT(rowsChecked, 5);
}

TEST_P(RingTexture, OpacityAcrossTheRadius) {
    const float r = layout.innerRadius, R = layout.outerRadius;
    const float middle = 3.1415927f / 7.0f;  // bisector of sector 0
    const struct {
        const char* where;
        float distance;
        Rgba pixel;
    } cases[] = {
        {"sector centre: black at 0.34", (R + r) / 2.0f, {0, 0, 0, 87}},
        {"centre disc: white at 0.1", 0.0f, {255, 255, 255, 26}},
        {"outside R + 2: untouched", R + 4.0f, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        const PixelIndex p = PixelAtPolar(n, c.distance, middle);
        EXPECT_EQ(PixelAt(canvas, p.column, p.row), c.pixel) << c.where;
    }
    if (layout.rimWidth >= 4.0f) {  // a rim band wide enough to hold whole pixels
        const PixelIndex p = PixelAtPolar(n, R - layout.rimWidth / 2.0f, middle);
        EXPECT_EQ(PixelAt(canvas, p.column, p.row), (Rgba{0, 0, 0, 163})) << "rim at 0.64";
    }
}

INSTANTIATE_TEST_SUITE_P(Heights, RingTexture, ::testing::Values(RingCase{100}, RingCase{1080}),
                         [](const auto& test) { return std::to_string(test.param.height); });

// [SECTION] Wedge

// 8 sectors: the diagonal pixel centres lie exactly on the boundary ray at pi/4.
constexpr int kWedgeSide = 64;
constexpr PixelIndex kOnBoundary{42, 21};     // offset (10.5, -10.5)
constexpr PixelIndex kInsideSector1{52, 26};  // offset (20.5, -5.5): 75 degrees, D 21.2
constexpr CanvasColor kOpaqueRed{255, 0, 0, 1};

TEST(Wedge, PixelExactlyOnABoundaryBelongsToTheLaterSector) {
    ASSERT_EQ(core::WheelAngle(10.5f, -10.5f), core::kTwoPi / 8.0f)
        << "the test needs an exact boundary";
    const struct {
        const char* name;
        float gap;
        int sector;
        uint8_t boundaryAlpha;
        uint8_t insideAlpha;
    } cases[] = {
        {"at a1: not this sector's", 0.0f, 0, 0, 0},
        {"at a0: this sector's, edge term one half", 0.0f, 1, 128, 255},
        {"at a0 with a gap: edge term 0", 2.0f, 1, 0, 255},
        {"at a0 with the narrowest gap", 1.0f, 1, 0, 255},
    };
    Canvas canvas;
    for (const auto& c : cases) {
        canvas.Reset(3, 5);  // FillWedge sizes and clears the canvas itself
        canvas.Blend(1, 1, kOpaqueRed, 1);
        canvas.FillWedge(kWedgeSide, {30.0f, 5.0f, 2.0f, c.gap, 8}, c.sector, kOpaqueRed);
        ASSERT_EQ(canvas.width, kWedgeSide);
        ASSERT_EQ(canvas.height, kWedgeSide);
        EXPECT_EQ(PixelAt(canvas, kOnBoundary.column, kOnBoundary.row)[3], c.boundaryAlpha)
            << c.name;
        EXPECT_EQ(PixelAt(canvas, kInsideSector1.column, kInsideSector1.row)[3], c.insideAlpha)
            << c.name;
        EXPECT_EQ(PixelAt(canvas, 1, 1)[3], 0) << c.name;
    }
}

TEST(Wedge, StaysInsideItsSectorAndOffTheRim) {
    const OverlayLayout layout = ComputeOverlayLayout(1920, 1080);
    const int n = WheelTextureSizesFor(layout).wedgeSize;
    const WedgeGeometry wedge{layout.outerRadius / 2, layout.innerRadius / 2, layout.rimWidth / 2,
                              layout.separatorWidth / 2, 7};
    Canvas canvas;
    for (int k = 0; k < 7; ++k) {
        canvas.FillWedge(n, wedge, k, kOpaqueRed);
        int covered = 0, strays = 0;
        for (int row = 0; row < n; ++row) {
            for (int column = 0; column < n; ++column) {
                if (PixelAt(canvas, column, row)[3] == 0) continue;
                ++covered;
                const float dx = column + 0.5f - n / 2.0f, dy = row + 0.5f - n / 2.0f;
                const float d = std::sqrt(dx * dx + dy * dy);
                const float theta = core::WheelAngle(dx, dy);
                const bool inSector =
                    theta >= k * core::kSectorAngle && theta < (k + 1) * core::kSectorAngle;
                const bool inBand =
                    d >= wedge.innerRadius && d < wedge.outerRadius - wedge.rimWidth + 0.5f;
                if (!inSector || !inBand) ++strays;
            }
        }
        EXPECT_GT(covered, 1000) << "sector " << k;
        EXPECT_EQ(strays, 0) << "sector " << k;
    }
}

}  // namespace
