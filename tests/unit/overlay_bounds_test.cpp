// Which screen sizes the wheel is drawn on, the largest texture a build may
// make, and when a failed build is tried again.
#include <gtest/gtest.h>

#include <limits>

#include "mod/Lifecycle.h"
#include "overlay/OverlayFrame.h"
#include "overlay/OverlayLayout.h"
#include "overlay/WheelTextures.h"

namespace {

// The extremes of int stand for garbage sizes: they have to be refused by the range test before
// arithmetic on them can overflow.
constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();

// Both refusals are told apart: a side below 100 or above 16384 is out of range, while a size
// inside that range can still need a texture above the limit.
TEST(ScreenRefusal, SidesOutsideTheRangeOrTexturesAboveTheLimitAreRefused) {
    const struct {
        int width, height;
        ScreenRefusal refusal;
    } cases[] = {
        {1280, 720, ScreenRefusal::kNone},
        {100, 100, ScreenRefusal::kNone},
        {7680, 4320, ScreenRefusal::kNone},
        {16384, 8814, ScreenRefusal::kNone},  // the highest screen whose ring fits 4096
        {16384, 8815, ScreenRefusal::kTextureTooLarge},
        {8815, 16384, ScreenRefusal::kTextureTooLarge},
        {99, 720, ScreenRefusal::kOutOfRange},
        {1280, 99, ScreenRefusal::kOutOfRange},
        {0, 0, ScreenRefusal::kOutOfRange},
        {-1280, 720, ScreenRefusal::kOutOfRange},
        {1280, -720, ScreenRefusal::kOutOfRange},
        {16385, 720, ScreenRefusal::kOutOfRange},
        {1280, 16385, ScreenRefusal::kOutOfRange},
        {100000, 50000, ScreenRefusal::kOutOfRange},
        {kIntMax, kIntMax, ScreenRefusal::kOutOfRange},
        {kIntMin, kIntMin, ScreenRefusal::kOutOfRange},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ScreenFrameFor(c.width, c.height).refusal, c.refusal)
            << c.width << " x " << c.height;
    }
}

// One more pixel of height, 8814 to 8815, doubles the largest side from 4096 to 8192, because
// sides are powers of two.
TEST(ScreenRefusal, TheLargestTextureIsTheRingUpToTheLimit) {
    const struct {
        int height;
        int32_t largest;
    } cases[] = {{100, 64}, {720, 512}, {1080, 512}, {4320, 2048}, {8814, 4096}, {8815, 8192}};
    for (const auto& c : cases) {
        // The 16:9 width stays in range even for the tallest case (8815 * 16 / 9 = 15671), so a
        // refusal here can only come from the texture side.
        const ScreenFrame screen = ScreenFrameFor(c.height * 16 / 9, c.height);
        EXPECT_EQ(LargestTextureSide(screen.sizes), c.largest) << c.height;
        // A side equal to the limit is still accepted.
        EXPECT_EQ(screen.refusal == ScreenRefusal::kNone, c.largest <= kMaxTextureSide) << c.height;
    }
}

// The comparison is exact: without a floor at zero, a step of -0.016 s would push 0.5 away from
// its target by 0.1.
TEST(FadeBounds, AClockThatWentBackMovesTheFadeNowhere) {
    const struct {
        float fade, target, seconds;
    } cases[] = {
        {0.5f, 1.0f, -0.016f}, {0.5f, 0.0f, -0.016f}, {0.3f, 1.0f, -1e13f},
        {1.0f, 0.0f, -1e13f},  {0.0f, 1.0f, -1e13f},  {1.0f, 1.0f, -1e13f},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StepFade(c.fade, c.target, c.seconds), c.fade)
            << c.fade << " -> " << c.target << " in " << c.seconds;
    }
}

// The tests write the global wheelTextures directly, so each one has to leave it empty for the
// next.
class BuildRetryTest : public ::testing::Test {
  protected:
    void TearDown() override { wheelTextures = WheelTextures{}; }
    // A build for 1280 x 720 that failed at `failedAtMs`.
    static void FailedAt(int64_t failedAtMs) {
        // Starting from an empty record leaves `built` false, so a build is wanted anyway and only
        // the wait after the failure can hold it back.
        wheelTextures = WheelTextures{};
        wheelTextures.builtWidth = 1280;
        wheelTextures.builtHeight = 720;
        wheelTextures.buildFailed = true;
        wheelTextures.failedAtMs = failedAtMs;
    }
};

// The wait ends at exactly 1000 ms: at 5999 only 999 ms have passed, at 6000 the build is due.
// 1280.4 x 720.4 still counts as the failed size.
TEST_F(BuildRetryTest, AFailedBuildWaitsASecondUnlessTheSizeChanges) {
    const struct {
        float w, h;
        int64_t now;
        bool due;
    } cases[] = {
        {1280, 720, 5000, false},       {1280, 720, 5999, false}, {1280, 720, 6000, true},
        {1280, 720, 90000, true},       {1280, 720, 4999, true},  // the clock went back
        {1281, 720, 5001, true},        {1280, 719, 5001, true},  // a new size: at once
        {1280.4f, 720.4f, 5001, false},
    };
    for (const auto& c : cases) {
        FailedAt(5000);
        EXPECT_EQ(WheelBuildDue(c.w, c.h, c.now), c.due) << c.w << " x " << c.h << " at " << c.now;
    }
}

// The time is 1 ms throughout, so no wait may apply when no build has failed.
TEST_F(BuildRetryTest, WithoutAFailureOnlyTheRebuildTestDecides) {
    wheelTextures = WheelTextures{};
    EXPECT_TRUE(WheelBuildDue(1280, 720, 1)) << "nothing built yet";
    wheelTextures.builtWidth = 1280;
    wheelTextures.builtHeight = 720;
    wheelTextures.built = true;
    EXPECT_FALSE(WheelBuildDue(1280, 720, 1)) << "built for this size";
    EXPECT_TRUE(WheelBuildDue(1280, 721, 1)) << "a new size";
}

// 5001 is 1 ms after the failure and the size is the same, so the build is due only if the
// shutdown ended the wait.
TEST_F(BuildRetryTest, ShutdownLetsTheNextBuildTryAtOnce) {
    FailedAt(5000);
    OnShutdownRw();
    EXPECT_TRUE(WheelBuildDue(1280, 720, 5001));
}

}  // namespace
