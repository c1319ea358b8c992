// The overlay frame's fade: one step, and whole fades over the frame clock.
#include <gtest/gtest.h>

#include "core/Maths.h"
#include "overlay/OverlayFrame.h"

namespace {

// The fade moves 6.25 per second: 0.016 s gives 0.1, and 2 s is cut to 0.1 s and gives 0.625.
TEST(StepFade, MovesTowardTheTargetAndStopsThere) {
    const struct {
        float fade, target, seconds, expected;
    } cases[] = {
        {0.0f, 1.0f, 0.016f, 0.1f},  {1.0f, 0.0f, 0.016f, 0.9f},
        {0.0f, 1.0f, 2.0f, 0.625f},  {1.0f, 0.0f, 2.0f, 0.375f},   // long frames count as 0.1 s
        {0.95f, 1.0f, 0.016f, 1.0f}, {0.05f, 0.0f, 0.016f, 0.0f},  // no overshoot
        {1.0f, 1.0f, 0.016f, 1.0f},  {0.0f, 0.0f, 0.5f, 0.0f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(StepFade(c.fade, c.target, c.seconds), c.expected, 1e-6f)
            << c.fade << " -> " << c.target << " in " << c.seconds;
    }
}

TEST(StepFade, TenSixteenMillisecondFramesMakeAFullFade) {
    // A previous time of 0 means there was no earlier frame: the step is then about 0.016 s, not
    // 777 ms.
    float fade = StepFade(0.0f, 1.0f, core::FrameStepSeconds(0, 777));
    for (int frame = 2; frame <= 9; ++frame)
        fade = StepFade(fade, 1.0f, core::FrameStepSeconds(0 + 1, 17));
    EXPECT_LT(fade, 1.0f) << "ninth frame";
    fade = StepFade(fade, 1.0f, 0.016f);
    EXPECT_EQ(fade, 1.0f) << "tenth frame";

    int drawn = 0;
    // Ten steps of 0.1 would do in exact arithmetic; the eleventh takes up what float rounding may
    // leave.
    for (int frame = 1; frame <= 11; ++frame) {
        fade = StepFade(fade, 0.0f, 0.016f);
        if (fade > kVisibleFade) ++drawn;
    }
    EXPECT_EQ(fade, 0.0f);
    EXPECT_EQ(drawn, 9) << "the tenth frame of the fade-out draws nothing";
}

}  // namespace
