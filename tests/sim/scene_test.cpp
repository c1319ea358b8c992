// The simulator's picture of the player: each garment's shape is drawn, in the
// view from behind and in both corner views, exactly while its slot holds a
// garment, whether the wheel or the game changed it; and the corner views stay
// clear of the open wheel on every screen from 4:3 to 21:9.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "SimTest.h"
#include "clothing/Clothing.h"
#include "sim/Garments.h"
#include "sim/game/SimLayout.h"

namespace {

// Pixels of the garment's own colour (a capsule's inside is drawn with exactly
// that colour) in each view: behind (the screen outside the corner views), front, side.
struct ViewCounts {
    int behind = 0, front = 0, side = 0;
};

bool Inside(const sim::ScreenRect& r, int x, int y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

ViewCounts GarmentPixels(int garment) {
    sim::SetPictures(true);
    sim::RenderScene();
    const std::vector<uint8_t>& fb = sim::Framebuffer();
    const uint8_t* rgb = sim::kGarmentLooks[garment].rgb;
    const sim::ScreenRect front = sim::CornerView(0), side = sim::CornerView(1);
    ViewCounts counts;
    for (int y = 0; y < sim::ScreenHeight(); ++y) {
        for (int x = 0; x < sim::ScreenWidth(); ++x) {
            const uint8_t* p = &fb[(static_cast<size_t>(y) * sim::ScreenWidth() + x) * 4];
            if (p[0] != rgb[0] || p[1] != rgb[1] || p[2] != rgb[2]) continue;
            int& count = Inside(front, x, y)  ? counts.front
                         : Inside(side, x, y) ? counts.side
                                              : counts.behind;
            ++count;
        }
    }
    sim::SetPictures(false);
    return counts;
}

int SectorOf(int garment) {
    for (int k = 0; k < kWheelItemCount; ++k) {
        if (std::strcmp(kWheelItems[k].label, sim::kGarmentLooks[garment].name) == 0) return k;
    }
    return -1;
}

void ExpectDrawnInEveryView(int garment, const char* when) {
    const ViewCounts counts = GarmentPixels(garment);
    EXPECT_GT(counts.behind, 0) << sim::kGarmentLooks[garment].name << " from behind " << when;
    EXPECT_GT(counts.front, 0) << sim::kGarmentLooks[garment].name << " from the front " << when;
    EXPECT_GT(counts.side, 0) << sim::kGarmentLooks[garment].name << " from the side " << when;
}

void ExpectNotDrawn(int garment, const char* when) {
    const ViewCounts counts = GarmentPixels(garment);
    EXPECT_EQ(counts.behind + counts.front + counts.side, 0)
        << sim::kGarmentLooks[garment].name << " " << when;
}

class GarmentSceneTest : public SimTest, public ::testing::WithParamInterface<int> {
  protected:
    void SetUp() override {
        SimTest::SetUp();
        Load();
        sim::Frames(2);
    }

    // A press on the garment's sector with the wheel open, the gesture played out,
    // the wheel closed again.
    static void ToggleThroughTheWheel(int garment) {
        sim::DoubleTapCentre();
        sim::Frames(12);
        sim::Tap(sim::SectorPoint(SectorOf(garment)));
        sim::Frames(200);
        sim::Tap(sim::WheelCentre());
        sim::Frames(20);
    }
};

TEST_P(GarmentSceneTest, DrawnInEveryViewExactlyWhileItsSlotHoldsAGarment) {
    const int garment = GetParam();
    const int slot = sim::kGarmentLooks[garment].textureSlot;
    ASSERT_GE(SectorOf(garment), 0);
    ExpectDrawnInEveryView(garment, "as the game starts");

    ToggleThroughTheWheel(garment);
    ASSERT_EQ(sim::TextureKey(slot), 0u);
    ExpectNotDrawn(garment, "after the wheel took it off");
    for (int other = 0; other < sim::kGarmentCount; ++other) {
        if (other != garment) ExpectDrawnInEveryView(other, "while another is off");
    }

    ToggleThroughTheWheel(garment);
    ASSERT_NE(sim::TextureKey(slot), 0u);
    ExpectDrawnInEveryView(garment, "after the wheel put it back");

    // Through the game, as a clothes shop changes it: a texture alone is a garment.
    const uint32_t texture = sim::TextureKey(slot);
    sim::SetTextureKey(slot, 0);
    const int modelSlot = sim::kModelSlotOfTextureSlot[slot];
    if (modelSlot >= 0) sim::SetModelKey(modelSlot, 0);
    sim::Frames(1);
    ExpectNotDrawn(garment, "after the game emptied its slot");
    sim::SetTextureKey(slot, texture);
    sim::Frames(1);
    ExpectDrawnInEveryView(garment, "after the game put a texture in its slot");
}

std::string GarmentName(const ::testing::TestParamInfo<int>& param) {
    return sim::kGarmentLooks[param.param].name;
}

INSTANTIATE_TEST_SUITE_P(Garments, GarmentSceneTest, ::testing::Range(0, int{sim::kGarmentCount}),
                         GarmentName);

// [SECTION] Corner views and the wheel
struct Screen {
    const char* name;
    int width, height;
};
constexpr Screen kScreens[] = {
    {"Tablet4x3", 2048, 1536}, {"Wide16x9", 1920, 1080}, {"Wide21x9", 2520, 1080}};

class CornerViewTest : public SimTest, public ::testing::WithParamInterface<Screen> {};

TEST_P(CornerViewTest, NoCornerViewPixelLiesInsideTheOpenWheel) {
    const Screen screen = GetParam();
    sim::SetScreenSize(screen.width, screen.height);
    Load();
    sim::Frames(2);
    sim::DoubleTapCentre();
    sim::Frames(12);
    ASSERT_TRUE(WheelShown());

    // The open wheel's screenshot with the corner views and without them, at the
    // same moment: the pixels that differ are the corner views' in the picture.
    sim::SetPictures(true);
    sim::RenderScene();
    sim::DrawHud();
    ASSERT_FALSE(sim::DrawsOfLastFrame().empty());
    const std::vector<uint8_t> with = sim::Framebuffer();
    sim::SetCornerViews(false);
    sim::RenderScene();
    sim::DrawHud();
    const std::vector<uint8_t>& without = sim::Framebuffer();

    const double cx = 0.65 * screen.width, cy = 0.5016 * screen.height;
    const double radius = 0.232 * screen.height;
    int cornerPixels = 0, insideWheel = 0;
    for (int y = 0; y < screen.height; ++y) {
        for (int x = 0; x < screen.width; ++x) {
            const size_t at = (static_cast<size_t>(y) * screen.width + x) * 4;
            if (std::memcmp(&with[at], &without[at], 4) == 0) continue;
            ++cornerPixels;
            if (std::hypot(x + 0.5 - cx, y + 0.5 - cy) <= radius) ++insideWheel;
        }
    }
    EXPECT_GT(cornerPixels, 0);
    EXPECT_EQ(insideWheel, 0);
    // Nor does any view's rectangle reach into the wheel, under it or not.
    for (int k = 0; k < 2; ++k) {
        const sim::ScreenRect r = sim::CornerView(k);
        const double nearestX =
            std::clamp(cx, static_cast<double>(r.left), static_cast<double>(r.right));
        const double nearestY =
            std::clamp(cy, static_cast<double>(r.top), static_cast<double>(r.bottom));
        EXPECT_GT(std::hypot(nearestX - cx, nearestY - cy), radius) << "corner view " << k;
    }
}

std::string ScreenName(const ::testing::TestParamInfo<Screen>& param) {
    return param.param.name;
}

INSTANTIATE_TEST_SUITE_P(Screens, CornerViewTest, ::testing::ValuesIn(kScreens), ScreenName);

}  // namespace
