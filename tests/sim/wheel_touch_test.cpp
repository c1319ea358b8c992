// What the game sees of touches, end to end: the open wheel takes them all, an
// open wheel that is not drawn none; presses bound by the drawn wheel's radii; a
// move of a finger that is not down counts as its press; a finger held when the
// game closes the wheel starts afresh; touches from another thread.
#include <cmath>

#include "GameLoop.h"
#include "WheelTest.h"

namespace {

constexpr int kItemSlots[7] = {16, 15, 0, 2, 3, 13, 14};  // texture slot of each item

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

// The screen's centre cell is where the player stands and where the opening
// double tap lands. There a press counts only on the drawn ring; elsewhere the
// slack out to 1.15 x the outer radius stays. On every common aspect ratio:
// the screen's centre, points just inside and just outside the drawn ring on
// both sides of the centre cell's top and bottom edges (which cross the ring
// left of its centre), and presses in the slack outside the cell.
TEST_F(WheelTest, InTheCentreCellOnlyTheDrawnRingCounts) {
    const struct {
        int width, height;
    } screens[] = {{1440, 1080}, {1728, 1080}, {1920, 1080},
                   {1280, 720},  {2400, 1080}, {2520, 1080}};
    for (const auto& screen : screens) {
        SCOPED_TRACE(testing::Message() << screen.width << " x " << screen.height);
        mod.reset();  // a fresh game on this screen
        sim::ResetWorld();
        sim::SetScreenSize(screen.width, screen.height);
        Load();
        sim::Frames(2);
        OpenWheel();
        const double w = screen.width, h = screen.height;
        const double cx = 0.65 * w, cy = 0.5016 * h, outer = 0.232 * h;
        // The hover wedge a press shows in the next HUD frame, null for none.
        auto hoverOfPress = [](int x, int y) -> const RwTexture* {
            sim::Touch(sim::kPress, 0, x, y);
            sim::AdvanceMs(16);
            sim::DrawHud();
            const std::vector<sim::DrawRecord> draws = sim::DrawsOfLastFrame();
            sim::Touch(sim::kRelease, 0, x, y);
            return draws.size() == 10u ? draws[1].texture : nullptr;  // after the ring
        };
        const RwTexture* hoverWedge[7] = {};
        for (int k = 0; k < 7; ++k) {
            const sim::ScreenPoint middle = sim::SectorPoint(k);
            hoverWedge[k] = hoverOfPress(middle.x, middle.y);
            ASSERT_NE(hoverWedge[k], nullptr);
        }
        // The sector a press hovers, -1 for none.
        auto pressed = [&](int x, int y) {
            const RwTexture* hover = hoverOfPress(x, y);
            for (int k = 0; k < 7; ++k) {
                if (hover == hoverWedge[k]) return k;
            }
            return -1;
        };
        // A point at `distance` from the wheel's centre, left of it, on row y.
        auto onRowLeft = [&](double y, double distance) {
            const double dy = y - cy;
            return static_cast<int>(std::lround(cx - std::sqrt(distance * distance - dy * dy)));
        };
        // Out in the slack, 1.1 x the outer radius, on sector k's middle line.
        auto slack = [&](int k) {
            const double angle = (k + 0.5) * 2 * 3.14159265358979 / 7;
            return sim::ScreenPoint{
                static_cast<int>(std::lround(cx + 1.1 * outer * std::sin(angle))),
                static_cast<int>(std::lround(cy - 1.1 * outer * std::cos(angle)))};
        };
        const int topIn = static_cast<int>(std::ceil(h / 3)) + 1;    // the cell's first rows
        const int topOut = static_cast<int>(std::floor(h / 3)) - 2;  // a row above it
        const int bottomIn = static_cast<int>(std::ceil(2 * h / 3)) - 2;
        const int bottomOut = static_cast<int>(std::ceil(2 * h / 3)) + 1;
        const double inside = outer - 2.5, outside = outer + 2.5;
        const struct {
            const char* where;
            int x, y;
            int sector;  // -1: a miss
        } cases[] = {
            {"inside the ring, top edge, in the cell", onRowLeft(topIn, inside), topIn, 6},
            {"outside the ring, top edge, in the cell", onRowLeft(topIn, outside), topIn, -1},
            {"inside the ring, top edge, above the cell", onRowLeft(topOut, inside), topOut, 6},
            {"outside the ring, top edge, above the cell", onRowLeft(topOut, outside), topOut, 6},
            {"inside the ring, bottom edge, in the cell", onRowLeft(bottomIn, inside), bottomIn, 4},
            {"outside the ring, bottom edge, in the cell", onRowLeft(bottomIn, outside), bottomIn,
             -1},
            {"inside the ring, bottom edge, below the cell", onRowLeft(bottomOut, inside),
             bottomOut, 4},
            {"outside the ring, bottom edge, below the cell", onRowLeft(bottomOut, outside),
             bottomOut, 4},
            {"1.1 x the outer radius on HAT's middle line", slack(0).x, slack(0).y, 0},
            {"1.1 x the outer radius on MASK's middle line", slack(1).x, slack(1).y, 1},
        };
        for (const auto& c : cases) {
            EXPECT_EQ(pressed(c.x, c.y), c.sector) << c.where << " (" << c.x << ", " << c.y << ")";
        }
        // The screen's centre, where the player stands: on a 4:3 screen it lies on
        // the drawn CHAIN sector; on wider ones off the ring, so it presses nothing.
        const bool onTheRing = w / h < 1.4;
        EXPECT_EQ(pressed(screen.width / 2, screen.height / 2), onTheRing ? 5 : -1);
        EXPECT_TRUE(WheelShown());
    }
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

// A game thread plays frames while this thread delivers touches. The two meet
// only at the game loop's hand-shakes: each sector press is taken by a tick
// within two frames of being sent, so after those frames it must have toggled
// its item exactly once (immediate, since the animation is off here); the wheel
// is closed from its centre and opened again with the game held, so the double
// tap's two taps are never more than 500 ms apart on the game's clock. Frames
// of 16 ms: the first HUD frame after the open then fades the wheel in far
// enough to draw it, however far it had faded out.
TEST_F(WheelTest, TouchesFromAnotherThreadAreNeverLostOrCountedTwice) {
    OpenWheelWithoutAnimation();
    sim::ClearRecords();

    constexpr int kRounds = 300;
    int presses[7] = {};
    GameLoop game(16);
    for (int round = 0; round < kRounds; ++round) {
        const int sector = (round * 5) % 7;
        const sim::ScreenPoint at = sim::SectorPoint(sector);
        sim::Touch(sim::kPress, round % 3, at.x, at.y);
        ++presses[sector];
        const int64_t sent = game.FramesDone();
        sim::Touch(sim::kMove, round % 3, at.x + 40, at.y);  // slides never count
        sim::Touch(sim::kPress, 5, 1, 1);                    // a miss on another finger
        sim::Touch(sim::kRelease, round % 3, at.x, at.y);
        sim::Touch(sim::kRelease, 5, 1, 1);
        sim::Touch(sim::kPress, 20, at.x, at.y);  // untracked index
        game.AwaitFrames(sent + 2);
        ASSERT_EQ(sim::SlotChanges(kItemSlots[sector]), presses[sector]) << "round " << round;
        if (round % 50 == 49) {
            // Close from the centre and open again with a double tap.
            const sim::ScreenPoint centre = sim::WheelCentre();
            sim::Touch(sim::kPress, 4, centre.x, centre.y);
            sim::Touch(sim::kRelease, 4, centre.x, centre.y);
            if (round % 100 == 99) game.AwaitFrames(game.FramesDone() + 12);  // faded out
            game.Hold();
            ASSERT_FALSE(WheelShown()) << "round " << round;
            sim::Tap(sim::ScreenCentre(), 4);
            sim::Tap(sim::ScreenCentre(), 4);
            game.StepTo(game.FramesDone() + 1);  // the next tick opens, its HUD draws
            ASSERT_TRUE(WheelShown()) << "round " << round;
            game.Release();
        }
    }
    game.Stop();
    sim::Frames(2);

    for (int item = 0; item < 7; ++item) {
        EXPECT_EQ(static_cast<int>(CallsForSlot(kItemSlots[item]).size()), presses[item])
            << "item " << item;
    }
}

}  // namespace
