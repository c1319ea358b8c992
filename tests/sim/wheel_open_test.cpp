// Opening the wheel, end to end: the double tap (its timing, what breaks a pair,
// a restart between its taps), the centre cell both taps must land in, and the
// states of the player that refuse an opening.
//
// [SECTION] The double tap
// [SECTION] Where the taps land, and who may open the wheel
#include <ostream>
#include <string>
#include <vector>

#include "WheelTest.h"

namespace {

// [SECTION] The double tap
// One row per sequence of taps, each in a fresh game.

// One step of a double-tap row.
enum TapStep {
    kTapCentre,  // a tap in the middle of the screen (the centre cell)
    kTapCorner,  // a tap at (10, 10), in the top left cell
    // The clock moves on by that many milliseconds, no frame drawn.
    kWait100,
    kWait400,
    kWait500,
    kWait501,
    kRestart,             // the game restarts
    kCloseAtWheelCentre,  // a tap on the open wheel's centre disc
    kFrameThenShown,      // one frame; the wheel is then shown
    kFrameThenNotShown,   // one frame; the wheel is then not shown
};

struct DoubleTapRow {
    const char* name;
    std::vector<TapStep> steps;
};

const DoubleTapRow kDoubleTapRows[] = {
    {"OpensWithinFiveHundredMilliseconds", {kTapCentre, kWait500, kTapCentre, kFrameThenShown}},
    // The second tap became the first of a new pair.
    {"FiveHundredAndOneMillisecondsApartStartsANewPair",
     {kTapCentre, kWait501, kTapCentre, kFrameThenNotShown, kWait400, kTapCentre, kFrameThenShown}},
    {"APressOutsideTheCentreCellBreaksIt",
     {kTapCentre, kTapCorner, kTapCentre, kFrameThenNotShown}},
    // Open, closed again from the centre disc; 200 ms after the second tap of the
    // pair a single tap is only a first tap.
    {"AfterADoubleTapTheDetectorStartsOver",
     {kTapCentre, kWait100, kTapCentre, kFrameThenShown, kCloseAtWheelCentre, kWait100, kTapCentre,
      kFrameThenNotShown, kWait100, kTapCentre, kFrameThenShown}},
    {"ARestartForgetsTheFirstTap",
     {kTapCentre, kRestart, kWait100, kTapCentre, kFrameThenNotShown}},
};

void PrintTo(const DoubleTapRow& row, std::ostream* out) {
    *out << row.name;
}

class DoubleTapTest : public WheelTest, public ::testing::WithParamInterface<DoubleTapRow> {};

TEST_P(DoubleTapTest, Taps) {
    const std::vector<TapStep>& steps = GetParam().steps;
    for (size_t i = 0; i < steps.size(); ++i) {
        switch (steps[i]) {
            case kTapCentre:
                sim::Tap(sim::ScreenCentre());
                break;
            case kTapCorner:
                sim::Tap({10, 10});
                break;
            case kWait100:
                sim::AdvanceMs(100);
                break;
            case kWait400:
                sim::AdvanceMs(400);
                break;
            case kWait500:
                sim::AdvanceMs(500);
                break;
            case kWait501:
                sim::AdvanceMs(501);
                break;
            case kRestart:
                sim::Restart();
                break;
            case kCloseAtWheelCentre:
                sim::Tap(sim::WheelCentre());
                break;
            case kFrameThenShown:
            case kFrameThenNotShown:
                sim::Frame();
                ASSERT_EQ(WheelShown(), steps[i] == kFrameThenShown) << "step " << i;
                break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, DoubleTapTest, ::testing::ValuesIn(kDoubleTapRows),
                         [](const auto& row) { return std::string(row.param.name); });

// [SECTION] Where the taps land, and who may open the wheel

// The centre cell includes its left and top borders (x = W/3, y = H/3) and
// excludes its right and bottom ones (x = 2W/3, y = 2H/3).
TEST_F(WheelTest, CentreCellBordersAtThirdsOfTheScreen) {
    sim::SetScreenSize(1200, 900);
    const struct {
        int x, y;
        bool opens;
    } cases[] = {
        {399, 450, false}, {400, 300, true},  {799, 599, true},
        {800, 450, false}, {600, 299, false}, {600, 600, false},
    };
    for (const auto& c : cases) {
        sim::Tap({c.x, c.y});
        sim::AdvanceMs(100);
        sim::Tap({c.x, c.y});
        sim::Frame();
        EXPECT_EQ(WheelShown(), c.opens) << c.x << "," << c.y;
        if (WheelShown()) sim::Tap(sim::WheelCentre());
        sim::AdvanceMs(1000);
    }
}

TEST_F(WheelTest, OpeningIsRefusedWhenThePlayerCannotUseTheWheel) {
    const struct {
        const char* what;
        void (*set)(bool);
    } cases[] = {
        {"paused", [](bool on) { sim::SetUserPause(on); }},
        {"code pause", [](bool on) { sim::SetCodePause(on); }},
        {"cutscene", [](bool on) { sim::SetCutscene(on); }},
        {"vehicle", [](bool on) { sim::SetInVehicle(on); }},
        {"dead", [](bool on) { sim::SetHealth(on ? 0.0f : 100.0f); }},
        {"other model", [](bool on) { sim::SetModelIndex(on ? 7 : 0); }},
        {"no player", [](bool on) { sim::SetPlayerPresent(!on); }},
    };
    for (const auto& c : cases) {
        c.set(true);
        sim::DoubleTapCentre();
        sim::Frame();
        c.set(false);
        sim::Frame();  // the request was consumed: nothing opens later
        EXPECT_FALSE(WheelShown()) << c.what;
        sim::AdvanceMs(1000);
    }
}

}  // namespace
