// The wheel's textures: sizes per screen height, the rebuild test and the
// release order.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "anim/PoseTargets.h"
#include "input/WheelInput.h"
#include "mod/Lifecycle.h"
#include "overlay/OverlayLayout.h"
#include "overlay/WheelTextures.h"
#include "raster/Canvas.h"
#include "tests/support/Restored.h"

namespace {

// [SECTION] Sizes

TEST(WheelTextureSizes, PowersOfTwoNotBelowSixteen) {
    // The result is the smallest power of two that holds the bound, so 64 stays 64 and 65 goes to
    // 128. Zero and negative bounds fall to the minimum of 16.
    const struct {
        int32_t bound, side;
    } cases[] = {{-5, 16}, {0, 16}, {1, 16}, {16, 16}, {17, 32}, {53, 64}, {64, 64}, {65, 128}};
    for (const auto& c : cases) EXPECT_EQ(TextureSideFor(c.bound), c.side) << c.bound;
}

// The separator is 0.66 % of the height: 4.752 at 720, but only 0.66 at 100, where the minimum of
// 2 takes over.
TEST(WheelTextureSizes, FollowTheScreenHeight) {
    const struct {
        int height;
        float separator;
        WheelTextureSizes sizes;
    } cases[] = {
        // 100: R 23.2 (bound 53), separator held at 2, icon size 8.2 (bound 13).
        {100, 2.0f, {64, 32, 16, 64, 16}},
        // 720: icon size 59.04, bound exactly 64, which stays 64.
        {720, 4.752f, {512, 256, 64, 256, 64}},
        {1080, 7.128f, {512, 256, 128, 512, 128}},
    };
    for (const auto& c : cases) {
        const OverlayLayout layout = ComputeOverlayLayout(c.height * 16 / 9, c.height);
        const WheelTextureSizes sizes = WheelTextureSizesFor(layout);
        EXPECT_FLOAT_EQ(layout.separatorWidth, c.separator) << c.height;
        EXPECT_EQ(sizes.ringSize, c.sizes.ringSize) << c.height;
        EXPECT_EQ(sizes.wedgeSize, c.sizes.wedgeSize) << c.height;
        EXPECT_EQ(sizes.iconTextureSize, c.sizes.iconTextureSize) << c.height;
        EXPECT_EQ(sizes.labelWidth, c.sizes.labelWidth) << c.height;
        EXPECT_EQ(sizes.labelHeight, c.sizes.labelHeight) << c.height;
    }
    // The icon size is 8.2 % of the height, and at 720 that leaves its texture bound right on a
    // power of two.
    EXPECT_NEAR(ComputeOverlayLayout(1280, 720).iconSize, 59.04f, 1e-4f);
    EXPECT_NEAR(ComputeOverlayLayout(178, 100).iconSize, 8.2f, 1e-5f);
}

// [SECTION] Release

class ReleaseTest : public ::testing::Test {
  protected:
    // The fake destroy only notes the pointer, so the made-up addresses are never followed by it.
    void SetUp() override {
        game::fn.rwTextureDestroy = &RecordDestroy;
        destroyed().clear();
    }
    // The shutdown test also sets the pose flag and the skeleton pointer, so these are reset along
    // with the textures.
    void TearDown() override {
        wheelTextures = WheelTextures{};
        poseActive.store(false);
        currentHierarchy = nullptr;
    }
    static std::vector<const RwTexture*>& destroyed() {
        static std::vector<const RwTexture*> list;
        return list;
    }
    static int RecordDestroy(RwTexture* texture) {
        destroyed().push_back(texture);
        return 1;
    }
    // Fake textures, numbered in the order they must be destroyed.
    static RwTexture* Fake(int i) { return reinterpret_cast<RwTexture*>(&storage[i]); }
    // Hover, state and both icons are numbered sector by sector: sector k takes 1 + 4k to 4 + 4k,
    // so sector 6 ends at 28 and the labels take 29 to 36.
    static void FillAll() {
        WheelTextures& t = wheelTextures;
        int i = 0;
        t.ringTexture = Fake(i++);
        for (int k = 0; k < 7; ++k) {
            t.hoverWedges[k] = Fake(i++);
            t.stateWedges[k] = Fake(i++);
            t.icons[k][0] = Fake(i++);
            t.icons[k][1] = Fake(i++);
        }
        for (RwTexture*& label : t.labels) label = Fake(i++);
        t.builtWidth = 1280;
        t.builtHeight = 720;
        t.built = true;
    }
    static inline uint64_t storage[kWheelTextureCount];
    const Restored<game::Functions> functions{game::fn};
};

// The exact list is compared, so a texture left out, destroyed twice or out of turn fails.
TEST_F(ReleaseTest, DestroysEachTextureOnceInOrder) {
    FillAll();
    wheelTextures.labels[3] = nullptr;  // a texture whose creation failed
    ReleaseWheelTextures();
    std::vector<const RwTexture*> expected;
    for (int i = 0; i < kWheelTextureCount; ++i) {
        // Label 3 has number 32 and is null here; a null slot must be skipped without ending the
        // release.
        if (i != 29 + 3) expected.push_back(Fake(i));
    }
    EXPECT_EQ(destroyed(), expected);
    EXPECT_FALSE(wheelTextures.built);
    EXPECT_EQ(wheelTextures.ringTexture, nullptr);
    EXPECT_EQ(wheelTextures.icons[6][1], nullptr);
    EXPECT_EQ(wheelTextures.labels[7], nullptr);
    // The built screen size is kept.
    EXPECT_EQ(wheelTextures.builtWidth, 1280.0f);

    ReleaseWheelTextures();  // nothing left: nothing destroyed twice
    EXPECT_EQ(destroyed().size(), expected.size());
    // The kept size still matches, so the rebuild is due because `built` is false.
    EXPECT_TRUE(WheelTexturesNeedRebuild(1280, 720));
}

// A set marked as built but without textures must not pass null to the destroy function.
TEST_F(ReleaseTest, EmptySetOnlyClearsBuilt) {
    wheelTextures.built = true;
    ReleaseWheelTextures();
    EXPECT_TRUE(destroyed().empty());
    EXPECT_FALSE(wheelTextures.built);
}

// One shutdown call has to do both jobs: free all 37 textures and drop the pose state, whose
// skeleton pointer must not outlive the game's objects.
TEST_F(ReleaseTest, ShutdownReleasesAndForgetsTheAnimationSkeleton) {
    FillAll();
    poseActive.store(true);
    // Any non-null address will do; the test only checks that it's forgotten.
    currentHierarchy = reinterpret_cast<RpHAnimHierarchy*>(&storage[0]);
    OnShutdownRw();
    EXPECT_EQ(destroyed().size(), static_cast<size_t>(kWheelTextureCount));
    EXPECT_FALSE(poseActive.load());
    EXPECT_EQ(currentHierarchy, nullptr);
}

// A difference of exactly half a pixel, 1280.5 against 1280, is still the same size; a whole pixel
// either way is not.
TEST_F(ReleaseTest, RebuildIsDueOnlyWhenUnbuiltOrMovedByMoreThanHalfAPixel) {
    FillAll();
    const struct {
        float w, h;
        bool due;
    } cases[] = {{1280, 720, false}, {1280.5f, 719.5f, false}, {1281, 720, true},
                 {1280, 721, true},  {1279, 720, true},        {1280, 719, true}};
    for (const auto& c : cases) EXPECT_EQ(WheelTexturesNeedRebuild(c.w, c.h), c.due) << c.w << c.h;
    wheelTextures.built = false;
    EXPECT_TRUE(WheelTexturesNeedRebuild(1280, 720));
}

}  // namespace
