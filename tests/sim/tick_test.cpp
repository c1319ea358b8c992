// The per-tick driver end to end: what the wheel shows as taken off while a
// gesture runs, gestures and queued presses dropped when the player can no
// longer use the wheel or the game restarts, and an item with nothing worn
// skipped within the tick.
#include <bit>

#include "SimTest.h"
#include "tests/MessageLines.h"

namespace {

class TickTest : public SimTest {
  protected:
    void SetUp() override {
        SimTest::SetUp();
        Load();
    }

    void OpenWheel() {
        sim::DoubleTapCentre();
        sim::Frames(12);
        if (wornIcons[0] == nullptr) {
            const std::vector<sim::DrawRecord> draws = sim::DrawsOfLastFrame();
            ASSERT_EQ(draws.size(), 9u) << "ring, seven icons, label";
            for (int k = 0; k < 7; ++k) wornIcons[k] = draws[1 + k].texture;
        }
    }

    // The items the latest HUD frame showed as taken off: a dimmed icon and a
    // state wedge each (ring, wedges, seven icons, label; no press held).
    uint32_t ShownTakenOff() {
        const std::vector<sim::DrawRecord> draws = sim::DrawsOfLastFrame();
        if (draws.size() < 9) {
            ADD_FAILURE() << "the wheel was not drawn";
            return 0;
        }
        uint32_t shown = 0;
        for (int k = 0; k < 7; ++k) {
            if (draws[draws.size() - 8 + k].texture != wornIcons[k]) shown |= 1u << k;
        }
        EXPECT_EQ(draws.size() - 9, static_cast<size_t>(std::popcount(shown))) << "state wedges";
        return shown;
    }

    const RwTexture* wornIcons[7] = {};  // the icons as drawn while nothing is taken off
};

// An item shows its new state from the tick its gesture starts, whichever way
// the toggle goes, and keeps it after the change.
TEST_F(TickTest, TheWheelShowsTheNewStateForTheWholeGesture) {
    OpenWheel();
    for (const uint32_t shownAfter : {1u, 0u}) {  // the hat comes off, then goes back
        sim::Tap(sim::SectorPoint(0));
        int wrongFrames = 0;
        for (int frame = 0; frame < 110; ++frame) {
            sim::Frame();
            wrongFrames += ShownTakenOff() != shownAfter ? 1 : 0;
        }
        EXPECT_EQ(wrongFrames, 0) << shownAfter;
        EXPECT_EQ(sim::TextureKey(16) == 0, shownAfter == 1u);
    }
}

// A player who can no longer use the wheel loses the running gesture, with its
// change not made, and every queued press; nothing happens once they can again.
TEST_F(TickTest, APlayerNoLongerEligibleDropsTheGestureAndTheQueue) {
    const struct {
        const char* what;
        void (*set)(bool);
    } cases[] = {
        {"paused", [](bool on) { sim::SetUserPause(on); }},
        {"vehicle", [](bool on) { sim::SetInVehicle(on); }},
        {"other model", [](bool on) { sim::SetModelIndex(on ? 7 : 0); }},
    };
    for (const auto& c : cases) {
        OpenWheel();
        sim::Tap(sim::SectorPoint(0));  // HAT: its gesture starts
        sim::Frame();
        sim::Tap(sim::SectorPoint(1));  // MASK waits in the queue
        sim::Frames(10);                // the hat changes only at 0.817 s
        c.set(true);
        sim::Frame();
        c.set(false);
        sim::Frames(150);
        EXPECT_TRUE(sim::ClothesCalls().empty()) << c.what;
        if (WheelShown()) {
            EXPECT_EQ(ShownTakenOff(), 0u) << c.what << ": the hat shows as worn again";
            sim::Tap(sim::WheelCentre());
        }
        sim::AdvanceMs(1000);
    }
}

// A restart forgets the running gesture, the queue and presses not yet taken by a tick.
TEST_F(TickTest, ARestartDropsEveryPendingPress) {
    OpenWheel();
    sim::Tap(sim::SectorPoint(0));  // HAT: its gesture starts
    sim::Frame();
    sim::Tap(sim::SectorPoint(1));  // MASK: queued
    sim::Frame();
    sim::Tap(sim::SectorPoint(2));  // SHIRT: pressed, not yet taken
    sim::Restart();
    sim::Frames(150);
    EXPECT_TRUE(sim::ClothesCalls().empty());
}

// A queued item with nothing worn is dropped silently and the next one is
// tried in the same tick.
TEST_F(TickTest, AnItemWithNothingWornLetsTheNextStartInTheSameTick) {
    sim::SetTextureKey(16, 0);  // no hat
    sim::SetModelKey(8, 0);
    OpenWheel();
    sim::Tap(sim::SectorPoint(0));
    sim::Tap(sim::SectorPoint(1));
    sim::GameProcess();
    EXPECT_EQ(LogTexts(),
              std::vector<std::string>{MessageLine(Message::kAnimationStarted, 1, 32, 1.0)});
}

}  // namespace
