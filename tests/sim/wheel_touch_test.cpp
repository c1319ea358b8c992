// What the game sees of touches, end to end: the open wheel takes them all, an
// open wheel that is not drawn none; presses bound by the drawn wheel's radii; a
// move of a finger that is not down counts as its press; a finger held when the
// game closes the wheel starts afresh; touches from another thread.
#include <atomic>
#include <cmath>
#include <thread>

#include "WheelTest.h"

namespace {

TEST_F(WheelTest, WhatTheGameSeesOfTouches) {
    sim::ClearRecords();
    sim::DoubleTapCentre();
    EXPECT_EQ(sim::TouchesSeen().size(), 4u) << "both taps of the double tap reach the game";
    sim::Frames(12);

    sim::ClearRecords();
    sim::Tap(sim::SectorPoint(2));
    sim::Touch(sim::kPress, 1, 5, 5);
    sim::Touch(sim::kMove, 1, 6, 6);
    EXPECT_TRUE(sim::TouchesSeen().empty()) << "the open wheel swallows everything";

    // The press that closes the wheel from its centre is not seen; that finger's
    // later move and release are, since the wheel is closed by then.
    const sim::ScreenPoint centre = sim::WheelCentre();
    sim::Touch(sim::kPress, 2, centre.x, centre.y);
    EXPECT_TRUE(sim::TouchesSeen().empty());
    sim::Touch(sim::kMove, 2, centre.x + 3, centre.y);
    sim::Touch(sim::kRelease, 2, centre.x + 3, centre.y);
    const std::vector<sim::TouchRecord> seen = sim::TouchesSeen();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].kind, sim::kMove);
    EXPECT_EQ(seen[1].kind, sim::kRelease);
}

// Paused (or on a screen the wheel cannot be drawn on) the open wheel is not on
// screen: every touch reaches the game (its pause menu keeps working) and presses
// nothing on the wheel; unpaused, the wheel is open and shown again.
TEST_F(WheelTest, AnOpenWheelThatIsNotDrawnLeavesTouchesToTheGame) {
    OpenWheel();
    sim::SetUserPause(true);
    sim::Frame();
    sim::ClearRecords();
    const sim::ScreenPoint hat = sim::SectorPoint(0);
    sim::Touch(sim::kPress, 0, hat.x, hat.y);
    sim::Touch(sim::kMove, 0, hat.x + 5, hat.y);
    sim::Touch(sim::kRelease, 0, hat.x + 5, hat.y);
    sim::Tap(sim::WheelCentre());  // the centre disc does not close an unseen wheel
    EXPECT_EQ(sim::TouchesSeen().size(), 5u);
    sim::Frames(5);

    sim::SetUserPause(false);
    sim::Frames(80);
    EXPECT_TRUE(WheelShown()) << "still open, and on screen again";
    EXPECT_TRUE(sim::ClothesCalls().empty()) << "nothing was pressed";

    // The same on a screen too small to draw on: open, but the game keeps its touches.
    sim::Tap(sim::WheelCentre());
    sim::SetScreenSize(200, 99);
    sim::AdvanceMs(1000);
    sim::DoubleTapCentre();
    sim::Frames(12);
    sim::ClearRecords();
    sim::Tap(sim::SectorPoint(0));
    sim::Frames(80);
    EXPECT_EQ(sim::TouchesSeen().size(), 2u);
    EXPECT_TRUE(sim::ClothesCalls().empty());
}

// Presses straight up from the centre the HUD drew the wheel at: the centre
// disc (0.118 of the screen height) closes the wheel, sector 0 reaches out to
// 1.15 x 0.232 of the height, and beyond it a press misses.
TEST_F(WheelTest, TheDrawnWheelsRadiiBoundThePresses) {
    OpenWheel();
    const double centreY = 0.5016 * sim::ScreenHeight();
    const double inner = 0.118 * sim::ScreenHeight();
    const double reach = 1.15 * 0.232 * sim::ScreenHeight();
    const struct {
        double distance;
        int draws;  // ring, hover wedge (when a sector is hit), seven icons, label
    } cases[] = {{reach + 1, 9}, {reach - 1, 10}, {inner + 1, 10}};
    // Only HUD frames from here: the sector bits are never taken, nothing toggles.
    for (const auto& c : cases) {
        const int y = static_cast<int>(std::lround(centreY - c.distance));
        sim::Touch(sim::kPress, 0, sim::WheelCentre().x, y);
        sim::AdvanceMs(16);
        sim::DrawHud();
        EXPECT_EQ(sim::DrawsOfLastFrame().size(), static_cast<size_t>(c.draws)) << c.distance;
        sim::Touch(sim::kRelease, 0, sim::WheelCentre().x, y);
        EXPECT_TRUE(WheelShown()) << c.distance;
    }
    sim::Touch(sim::kPress, 0, sim::WheelCentre().x,
               static_cast<int>(std::lround(centreY - (inner - 1))));
    EXPECT_FALSE(WheelShown()) << "the centre disc closes the wheel";
}

// A move of a finger the wheel does not know as down is its press.
TEST_F(WheelTest, AMoveOfAFingerThatIsNotDownIsAPress) {
    const sim::ScreenPoint centre = sim::ScreenCentre();
    sim::Touch(sim::kMove, 3, centre.x, centre.y);
    sim::Touch(sim::kRelease, 3, centre.x, centre.y);
    sim::AdvanceMs(100);
    sim::Touch(sim::kMove, 4, centre.x, centre.y);
    sim::Frames(12);
    ASSERT_TRUE(WheelShown()) << "two such moves in the centre cell are a double tap";

    const sim::ScreenPoint shirt = sim::SectorPoint(2);
    sim::Touch(sim::kMove, 5, shirt.x, shirt.y);
    sim::Frames(120);
    EXPECT_EQ(CallsForSlot(0).size(), 1u) << "on the open wheel it presses the sector";
}

// When the game closes the wheel it lets go of every finger: one still held on
// the screen starts afresh, so its next move is a press (here the first tap of a
// double tap).
TEST_F(WheelTest, AFingerHeldWhenTheGameClosesTheWheelStartsAfresh) {
    OpenWheel();
    sim::Touch(sim::kPress, 2, 10, 10);  // held beside the wheel
    sim::SetInVehicle(true);
    sim::Frame();
    sim::SetInVehicle(false);
    ASSERT_FALSE(WheelShown());
    const sim::ScreenPoint centre = sim::ScreenCentre();
    sim::Touch(sim::kMove, 2, centre.x, centre.y);
    sim::AdvanceMs(100);
    sim::Tap(centre);
    sim::Frame();
    EXPECT_TRUE(WheelShown());
}

// A second thread delivers touches while the game thread ticks and draws. Each
// sector press waits until the game has taken it, so every press must end up
// as exactly one toggle (immediate, since the animation is off here).
TEST_F(WheelTest, TouchesFromAnotherThreadAreNeverLostOrCountedTwice) {
    OpenWheelWithoutAnimation();
    sim::ClearRecords();

    constexpr int kRounds = 300;
    std::atomic<bool> done{false};
    int presses[7] = {};
    std::thread touches([&] {
        auto waitTicks = [](int n) {
            const int64_t until = sim::TicksDone() + n;
            while (sim::TicksDone() < until) std::this_thread::yield();
        };
        for (int round = 0; round < kRounds; ++round) {
            const int sector = (round * 5) % 7;
            const sim::ScreenPoint at = sim::SectorPoint(sector);
            sim::Touch(sim::kPress, round % 3, at.x, at.y);
            ++presses[sector];
            sim::Touch(sim::kMove, round % 3, at.x + 40, at.y);  // slides never count
            sim::Touch(sim::kPress, 5, 1, 1);                    // a miss on another finger
            sim::Touch(sim::kRelease, round % 3, at.x, at.y);
            sim::Touch(sim::kRelease, 5, 1, 1);
            sim::Touch(sim::kPress, 20, at.x, at.y);  // untracked index
            waitTicks(2);
            if (round % 50 == 49) {
                // Close from the centre and open again with a double tap.
                const sim::ScreenPoint centre = sim::WheelCentre();
                sim::Touch(sim::kPress, 4, centre.x, centre.y);
                sim::Touch(sim::kRelease, 4, centre.x, centre.y);
                sim::Tap(sim::ScreenCentre(), 4);
                sim::Tap(sim::ScreenCentre(), 4);
                waitTicks(2);
            }
        }
        done.store(true);
    });
    while (!done.load()) {
        sim::AdvanceMs(1);
        sim::GameProcess();
        sim::DrawHud();
        std::this_thread::yield();
    }
    touches.join();
    sim::Frames(2);

    for (int item = 0; item < 7; ++item) {
        static constexpr int kSlots[7] = {16, 15, 0, 2, 3, 13, 14};
        EXPECT_EQ(static_cast<int>(CallsForSlot(kSlots[item]).size()), presses[item])
            << "item " << item;
    }
}

}  // namespace
