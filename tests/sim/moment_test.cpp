// The timed rules at their exact moments, through the game's tick and HUD frame
// with the library loaded as on a phone: each test times its ticks so that one
// lands exactly on the rule's boundary (not only across it), and checks that the
// rule acts on that very tick. The game's clock moves in whole milliseconds and
// the gesture's clock sums each tick's step as a float, so the steps are chosen
// for sums that are exact; each case checks its own sum first.
//
// The fade's visibility threshold (0.002) is the one timed rule no frame can land
// on: a frame of at least 1 ms moves the fade by at least 0.00625, so the value
// before the step and the step are both at least 2^-8, their difference is a
// multiple of 2^-31, and 0.002f is an odd multiple of 2^-32. The double tap's
// 500 ms window has its exact case in wheel_open_test.cpp.
#include <vector>

#include "SimTest.h"
#include "overlay/TextureTable.h"
#include "tests/MessageLines.h"

namespace {

// The gesture's clock after ticks of these steps (ms), from `start` (seconds):
// each step a float of whole milliseconds, at most 0.1 s, added one by one.
float ClockAfter(float start, const std::vector<int>& stepsMs) {
    float t = start;
    for (const int ms : stepsMs) t += static_cast<float>(ms < 100 ? ms : 100) / 1000.0f;
    return t;
}

std::vector<int> Steps(int count, int ms, std::vector<int> then = {}) {
    std::vector<int> steps(static_cast<size_t>(count), ms);
    steps.insert(steps.end(), then.begin(), then.end());
    return steps;
}

std::string GestureStarted(int item) {
    return MessageLine(Message::kAnimationStarted, item, 32, 1.0);
}

class MomentTest : public SimTest {
  protected:
    // A fresh game with the library loaded and the wheel open, fully shown (on a
    // small screen: quick to build textures for).
    void FreshGameWithTheWheelOpen() {
        mod.reset();
        sim::ResetWorld();
        sim::ClearLog();
        sim::SetScreenSize(320, 180);
        Load();
        sim::Frames(2);
        sim::DoubleTapCentre();
        sim::Frames(12);
        ASSERT_TRUE(WheelShown());
        sim::ClearRecords();
    }

    // Frames of these steps; the number of the first after which the game had
    // clothing calls (1 for the first frame), 0 for none.
    static size_t FrameOfTheChange(const std::vector<int>& stepsMs) {
        for (size_t i = 0; i < stepsMs.size(); ++i) {
            sim::Frame(stepsMs[i]);
            if (!sim::ClothesCalls().empty()) return i + 1;
        }
        return 0;
    }
};

// [SECTION] The apply time

struct ApplyMoment {
    const char* name;
    int item;
    float firstKey, applyTime;  // seconds on the gesture's clock
    std::vector<int> tickMs;    // the gesture's ticks, its start tick first; the last lands
                                // exactly on the apply time
};

const ApplyMoment kApplyMoments[] = {
    {"HAT", 0, 0.22f, 0.817f, Steps(5, 100, {81, 16})},
    {"MASK", 1, 0.1f, 0.52f, Steps(4, 100, {20})},
    {"SHIRT", 2, 0.22f, 0.75f, Steps(4, 100, {30, 100})},
    {"PANTS", 3, 0.4f, 1.0f, Steps(13, 32, {84, 100})},
    {"SHOES", 4, 0.42f, 1.0f, Steps(4, 100, {80, 100})},
    {"CHAIN", 5, 1.4f, 2.0f, Steps(6, 100)},
    {"WATCH", 6, 0.02f, 1.067f, Steps(9, 100, {47, 100})},
};

TEST_F(MomentTest, EachGarmentChangesOnTheTickThatLandsExactlyOnItsApplyTime) {
    for (const ApplyMoment& c : kApplyMoments) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(ClockAfter(c.firstKey, c.tickMs), c.applyTime);
        std::vector<int> beforeIt = c.tickMs;
        beforeIt.pop_back();
        ASSERT_LT(ClockAfter(c.firstKey, beforeIt), c.applyTime);

        FreshGameWithTheWheelOpen();
        sim::Tap(sim::SectorPoint(c.item));
        EXPECT_EQ(FrameOfTheChange(c.tickMs), c.tickMs.size());
        EXPECT_EQ(sim::CountLog(GestureStarted(c.item)), 1) << "played as a gesture";
    }
}

// The stick cancels a gesture only while the wheel is closed, and only past
// |x| + |y| = 50; the tick passes the wheel's own state. Uncancelled, the hat
// changes on the seventh tick, exactly at its apply time; cancelled, on the tick
// that takes the push.
TEST_F(MomentTest, TheStickCutsAGestureShortOnlyWithTheWheelClosed) {
    const ApplyMoment& hat = kApplyMoments[0];
    const struct {
        const char* what;
        bool closeTheWheel;
        int16_t x, y;
        size_t changeFrame;
    } cases[] = {
        {"wheel open, pushed past the threshold", false, 51, 0, 7},
        {"wheel open, pushed all the way", false, -128, 127, 7},
        {"wheel closed, pushed to the threshold", true, 30, -20, 7},
        {"wheel closed, pushed past it", true, -30, 21, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FreshGameWithTheWheelOpen();
        sim::Tap(sim::SectorPoint(hat.item));
        const std::vector<int> firstTwo(hat.tickMs.begin(), hat.tickMs.begin() + 2);
        const std::vector<int> rest(hat.tickMs.begin() + 2, hat.tickMs.end());
        ASSERT_EQ(FrameOfTheChange(firstTwo), 0u);
        if (c.closeTheWheel) sim::Tap(sim::WheelCentre());
        ASSERT_EQ(WheelShown(), !c.closeTheWheel);
        sim::SetMoveStick(c.x, c.y);
        const size_t change = FrameOfTheChange(rest);
        EXPECT_EQ(change == 0 ? 0 : change + 2, c.changeFrame);
        EXPECT_EQ(sim::TextureKey(16), 0u) << "the hat is off";
    }
}

// [SECTION] The gesture's end and the cancel's fade

// A gesture ends on the tick that lands exactly on its end (its last key +
// 0.03 s): the garment queued behind it starts on the very next tick.
TEST_F(MomentTest, AGestureEndsOnTheTickThatLandsExactlyOnItsEnd) {
    const struct {
        const char* name;
        int item, next;
        float firstKey, end;
        std::vector<int> tickMs;  // the last lands exactly on the end
    } cases[] = {
        {"MASK", 1, 2, 0.1f, 1.12f + 0.03f, Steps(21, 50)},
        {"CHAIN", 5, 6, 1.4f, 2.54f + 0.03f, Steps(34, 32, {82})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(ClockAfter(c.firstKey, c.tickMs), c.end);
        FreshGameWithTheWheelOpen();
        sim::Tap(sim::SectorPoint(c.item));
        sim::Tap(sim::SectorPoint(c.next));  // queued behind it (ascending order)
        for (const int ms : c.tickMs) sim::Frame(ms);
        EXPECT_EQ(sim::CountLog(GestureStarted(c.item)), 1);
        EXPECT_EQ(sim::CountLog(GestureStarted(c.next)), 0) << "still playing on its last tick";
        sim::Frame(16);
        EXPECT_EQ(sim::CountLog(GestureStarted(c.next)), 1) << "started on the tick after";
    }
}

// A cancelled gesture fades over 0.15 s and ends on the tick that takes its
// weight exactly to 0 (ticks of 20, 20, 20 and 90 ms: 1 - 3 x 0.02 / 0.15 = 0.6,
// then 0.6 - 0.09 / 0.15 = 0 exactly); the garment queued behind it starts on
// the next tick.
TEST_F(MomentTest, ACancelledGestureEndsOnTheTickItsWeightReachesZero) {
    const std::vector<int> fadeMs = {20, 20, 20, 90};  // the cancel's tick first
    float weight = 1.0f;
    for (const int ms : fadeMs) weight -= static_cast<float>(ms) / 1000.0f / 0.15f;
    ASSERT_EQ(weight, 0.0f);

    FreshGameWithTheWheelOpen();
    sim::Tap(sim::SectorPoint(0));  // HAT
    sim::Tap(sim::SectorPoint(1));  // MASK, queued behind it
    sim::Frame(16);                 // the hat's gesture starts
    sim::Tap(sim::WheelCentre());   // closed: the stick may cancel
    sim::SetMoveStick(60, 0);
    sim::Frame(fadeMs[0]);
    ASSERT_EQ(sim::TextureKey(16), 0u) << "the cancel makes the change at once";
    sim::SetMoveStick(0, 0);
    for (size_t i = 1; i < fadeMs.size(); ++i) sim::Frame(fadeMs[i]);
    EXPECT_EQ(sim::CountLog(GestureStarted(1)), 0) << "the hat still fading on its last tick";
    sim::Frame(16);
    EXPECT_EQ(sim::CountLog(GestureStarted(1)), 1) << "the mask starts on the tick after";
}

// [SECTION] The texture build's retry

// After a failed build the next attempt comes in the first frame a whole second
// (1000 ms, not 999) after it.
TEST_F(MomentTest, AFailedBuildIsTriedAgainExactlyASecondLater) {
    sim::SetScreenSize(320, 180);
    sim::SetTextureFailure(sim::TextureFailure::Raster);
    Load();
    sim::DoubleTapCentre();
    sim::Frame(16);
    const std::string failed = MessageLine(Message::kTextureBuildFailed);
    ASSERT_EQ(sim::CountLog(failed), 1);
    sim::SetTextureFailure(sim::TextureFailure::None);
    sim::Frame(999);
    EXPECT_EQ(sim::TexturesCreated(), 0) << "999 ms after the failure";
    EXPECT_TRUE(sim::DrawsOfLastFrame().empty());
    sim::Frame(1);
    EXPECT_EQ(sim::TexturesCreated(), kWheelTextureCount) << "1000 ms after it";
    EXPECT_FALSE(sim::DrawsOfLastFrame().empty());
    EXPECT_EQ(sim::CountLog(failed), 1);
}

}  // namespace
