// The wheel end to end: gestures, what the game sees, the toggle and its
// gesture timing, forced closes, restart, movement cancel and immediate toggles.
#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>

#include "SimTest.h"
#include "tests/MessageLines.h"

namespace {

constexpr int kHatSlot = 16;
constexpr int kHatModelSlot = 8;
constexpr const char* kGetAnimHierarchy = "_Z29GetAnimHierarchyFromSkinClumpP7RpClump";

class WheelTest : public SimTest {
  protected:
    void SetUp() override {
        SimTest::SetUp();
        Load();
        sim::Frames(2);  // the HUD publishes the wheel's geometry once it draws
    }

    void OpenWheel() {
        sim::DoubleTapCentre();
        sim::Frames(12);  // opened on the first tick, fully faded in after ten frames
        ASSERT_TRUE(WheelShown());
    }

    std::vector<sim::ClothesCall> CallsForSlot(int slot) {
        std::vector<sim::ClothesCall> calls;
        const std::vector<sim::ClothesCall> all = sim::ClothesCalls();
        for (size_t i = 0; i < all.size(); ++i) {
            if (all[i].kind == sim::ClothesCall::SetTextureAndModel && all[i].slot == slot) {
                calls.push_back(all[i]);
            }
        }
        return calls;
    }

    // Ticks after the animation's first tick on which the track clock, stepped
    // by 16 ms frames from the first key at 0.22 s, reaches `time`.
    static int TicksUntil(float time) {
        float elapsed = 0.22f;
        int ticks = 0;
        do {
            elapsed += 0.016f;
            ++ticks;
        } while (elapsed < time);
        return ticks - 1;
    }
};

TEST_F(WheelTest, HatComesOffAtItsApplyTimeAndGoesBackWithTheSavedKeys) {
    const uint32_t hatTexture = sim::TextureKey(kHatSlot);
    const uint32_t hatModel = sim::ModelKey(kHatModelSlot);
    OpenWheel();
    sim::Tap(sim::SectorPoint(0));
    const int64_t startTick = sim::TicksDone();
    sim::Frames(60);

    EXPECT_EQ(sim::CountLog(MessageLine(Message::AnimationStarted, 0, 32, 1.0)), 1);
    const std::vector<sim::ClothesCall> calls = sim::ClothesCalls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].kind, sim::ClothesCall::SetTextureAndModel);
    EXPECT_EQ(calls[0].target, sim::PlayerClothesDesc());
    EXPECT_EQ(calls[0].textureKey, 0u);
    EXPECT_EQ(calls[0].modelKey, 0u);
    EXPECT_EQ(calls[0].slot, kHatSlot);
    EXPECT_EQ(calls[0].tick, startTick + TicksUntil(0.817f));
    EXPECT_EQ(calls[1].kind, sim::ClothesCall::RebuildPlayer);
    EXPECT_EQ(calls[1].target, sim::PlayerPed());
    EXPECT_FALSE(calls[1].flag);
    EXPECT_EQ(calls[1].tick, calls[0].tick);
    EXPECT_EQ(sim::TextureKey(kHatSlot), 0u);

    sim::ClearRecords();
    sim::Tap(sim::SectorPoint(0));
    sim::Frames(120);
    const std::vector<sim::ClothesCall> back = CallsForSlot(kHatSlot);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].textureKey, hatTexture);
    EXPECT_EQ(back[0].modelKey, hatModel);
    EXPECT_EQ(sim::TextureKey(kHatSlot), hatTexture);
    EXPECT_EQ(sim::ModelKey(kHatModelSlot), hatModel);
    EXPECT_EQ(sim::ClothesCalls().size(), 2u);
}

// A garment put on through the game (a clothes shop) while the mod held the old
// one is the player's: the wheel shows the slot as worn, the next press takes
// the new garment off, and the one after puts back the new one, not the old.
// A garment counts as worn when either of its keys is set: one with a model and
// no texture of its own is worn too.
TEST_F(WheelTest, AGarmentPutOnThroughTheGameIsNeverOverwritten) {
    const struct {
        const char* what;
        uint32_t texture, model;
    } kShopHats[] = {
        {"texture and model", 0x51a70e16u, 0x51a70d08u},
        {"texture only", 0x51a70e17u, 0},
        {"model only", 0, 0x51a70d09u},
    };
    const size_t wornDraws = 9;  // ring, icons, label: no state wedge
    OpenWheel();
    for (const auto& hat : kShopHats) {
        SCOPED_TRACE(hat.what);
        sim::Tap(sim::SectorPoint(0));
        sim::Frames(120);  // the gesture plays to its end
        ASSERT_EQ(sim::TextureKey(kHatSlot), 0u);
        ASSERT_EQ(sim::ModelKey(kHatModelSlot), 0u);
        EXPECT_EQ(sim::DrawsOfLastFrame().size(), wornDraws + 1) << "the hat shown taken off";

        sim::SetTextureKey(kHatSlot, hat.texture);  // the shop puts a new hat on
        sim::SetModelKey(kHatModelSlot, hat.model);
        sim::Frame();
        EXPECT_EQ(sim::DrawsOfLastFrame().size(), wornDraws) << "the wheel follows the slot";

        sim::ClearRecords();
        sim::Tap(sim::SectorPoint(0));
        sim::Frames(120);
        std::vector<sim::ClothesCall> calls = CallsForSlot(kHatSlot);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].textureKey, 0u) << "the new hat comes off";
        EXPECT_EQ(calls[0].modelKey, 0u);

        sim::ClearRecords();
        sim::Tap(sim::SectorPoint(0));
        sim::Frames(120);
        calls = CallsForSlot(kHatSlot);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].textureKey, hat.texture) << "and the new hat goes back";
        EXPECT_EQ(calls[0].modelKey, hat.model);
        EXPECT_EQ(sim::TextureKey(kHatSlot), hat.texture);
        EXPECT_EQ(sim::ModelKey(kHatModelSlot), hat.model);
    }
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

TEST_F(WheelTest, DoubleTapOpensWithinFiveHundredMilliseconds) {
    sim::Tap(sim::ScreenCentre());
    sim::AdvanceMs(500);
    sim::Tap(sim::ScreenCentre());
    sim::Frame();
    EXPECT_TRUE(WheelShown());
}

TEST_F(WheelTest, DoubleTapFiveHundredAndOneMillisecondsApartStartsANewPair) {
    sim::Tap(sim::ScreenCentre());
    sim::AdvanceMs(501);
    sim::Tap(sim::ScreenCentre());
    sim::Frame();
    EXPECT_FALSE(WheelShown());
    // The second tap became the first of a new pair.
    sim::AdvanceMs(400);
    sim::Tap(sim::ScreenCentre());
    sim::Frame();
    EXPECT_TRUE(WheelShown());
}

TEST_F(WheelTest, APressOutsideTheCentreCellBreaksTheDoubleTap) {
    sim::Tap(sim::ScreenCentre());
    sim::Tap({10, 10});
    sim::Tap(sim::ScreenCentre());
    sim::Frame();
    EXPECT_FALSE(WheelShown());
}

TEST_F(WheelTest, AfterADoubleTapTheDetectorStartsOver) {
    sim::DoubleTapCentre();
    sim::Frame();
    ASSERT_TRUE(WheelShown());
    sim::Tap(sim::WheelCentre());  // closed again from the centre disc
    // 200 ms after the second tap of the pair: a single tap is only a first tap.
    sim::AdvanceMs(100);
    sim::Tap(sim::ScreenCentre());
    sim::Frame();
    EXPECT_FALSE(WheelShown());
    sim::AdvanceMs(100);
    sim::Tap(sim::ScreenCentre());
    sim::Frame();
    EXPECT_TRUE(WheelShown());
}

TEST_F(WheelTest, ARestartForgetsTheFirstTapOfADoubleTap) {
    sim::Tap(sim::ScreenCentre());
    sim::Restart();
    sim::AdvanceMs(100);
    sim::Tap(sim::ScreenCentre());
    sim::Frame();
    EXPECT_FALSE(WheelShown());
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

TEST_F(WheelTest, VehicleDeathCutsceneAndAbsenceCloseTheWheelButAPauseDoesNot) {
    const struct {
        const char* what;
        void (*set)(bool);
        bool closes;
    } cases[] = {
        {"vehicle", [](bool on) { sim::SetInVehicle(on); }, true},
        {"dead", [](bool on) { sim::SetHealth(on ? -1.0f : 100.0f); }, true},
        {"cutscene", [](bool on) { sim::SetCutscene(on); }, true},
        {"no player", [](bool on) { sim::SetPlayerPresent(!on); }, true},
        {"paused", [](bool on) { sim::SetUserPause(on); }, false},
    };
    for (const auto& c : cases) {
        OpenWheel();
        c.set(true);
        sim::Tap(sim::SectorPoint(0));  // taken during the tick and discarded
        sim::Frame();
        c.set(false);
        sim::Frame();  // a paused wheel is not on screen: it shows again now
        EXPECT_EQ(WheelShown(), !c.closes) << c.what;
        sim::Frames(80);
        EXPECT_TRUE(sim::ClothesCalls().empty()) << c.what;
        if (WheelShown()) sim::Tap(sim::WheelCentre());
        sim::AdvanceMs(1000);
    }
}

TEST_F(WheelTest, CameraIsHeldWhileTheWheelIsOpen) {
    sim::SetCameraStick(300, -200);
    sim::Frame();
    EXPECT_NE(sim::CameraStickWord(), 0u);
    OpenWheel();
    sim::SetCameraStick(300, -200);
    sim::GameProcess();
    EXPECT_EQ(sim::CameraStickWord(), 0u);
    EXPECT_EQ(sim::PreviousCameraStickWord(), 0u);
}

TEST_F(WheelTest, RestartForgetsEverythingWithoutTouchingTheClothes) {
    OpenWheel();
    sim::Tap(sim::SectorPoint(0));
    sim::Frames(60);
    ASSERT_EQ(sim::TextureKey(kHatSlot), 0u);
    sim::ClearRecords();

    sim::Restart();
    EXPECT_TRUE(sim::ClothesCalls().empty());
    EXPECT_FALSE(WheelShown());
    // The mod no longer holds the hat's keys, and the slot is empty: nothing to toggle.
    OpenWheel();
    sim::Tap(sim::SectorPoint(0));
    sim::Frames(60);
    EXPECT_TRUE(sim::ClothesCalls().empty());
    sim::ReInitialise();
    EXPECT_FALSE(WheelShown());
}

TEST_F(WheelTest, MovingTheStickCancelsTheGestureAboveFifty) {
    const struct {
        int16_t x, y;
        bool cancels;
    } cases[] = {{25, -25, false}, {26, -25, true}, {-51, 0, true}};
    for (const auto& c : cases) {
        mod.reset();
        sim::ResetWorld();
        sim::ClearLog();
        Load();
        sim::Frames(2);
        OpenWheel();
        sim::Tap(sim::SectorPoint(0));
        sim::Frame();                  // the gesture starts
        sim::Tap(sim::WheelCentre());  // close: only a closed wheel lets movement cancel
        sim::Frames(5);
        sim::SetMoveStick(c.x, c.y);
        const int64_t moveTick = sim::TicksDone();
        sim::Frames(80);
        const std::vector<sim::ClothesCall> calls = CallsForSlot(kHatSlot);
        ASSERT_EQ(calls.size(), 1u) << c.x;
        if (c.cancels) {
            EXPECT_EQ(calls[0].tick, moveTick) << "a cancel makes the change at once";
        } else {
            EXPECT_GT(calls[0].tick, moveTick + 20);
        }
        mod.reset();
    }
}

TEST_F(WheelTest, WithoutTheSkeletonGetterEveryToggleIsImmediate) {
    mod.reset();
    sim::ResetWorld();
    sim::ClearLog();
    sim::HideSymbol(kGetAnimHierarchy);
    Load();
    sim::Frames(2);
    OpenWheel();
    sim::Tap(sim::SectorPoint(0));
    const int64_t tick = sim::TicksDone();
    sim::Frame();
    const std::vector<sim::ClothesCall> calls = CallsForSlot(kHatSlot);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].tick, tick);
    EXPECT_EQ(sim::CountLog(MessageLine(Message::SkeletonNotRecognised, 0, nullptr)), 1);
}

TEST_F(WheelTest, AnUnrecognisedSkeletonTogglesAtOnceAndLogsItsCode) {
    OpenWheel();
    sim::Tap(sim::SectorPoint(0));
    // A matrix the game computed with a NaN in it: recognition fails with code 2.
    const float nan = std::nanf("");
    RpHAnimHierarchy* skeleton = sim::PlayerHierarchy();
    std::memcpy(sim::MutableMatrixRecord(skeleton, 3) + 48, &nan, 4);
    const int64_t tick = sim::TicksDone();
    sim::GameProcess();
    const std::vector<sim::ClothesCall> calls = CallsForSlot(kHatSlot);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].tick, tick);
    EXPECT_EQ(
        sim::CountLog(MessageLine(Message::SkeletonNotRecognised, 2, static_cast<void*>(skeleton))),
        1);
}

// A second thread delivers touches while the game thread ticks and draws. Each
// sector press waits until the game has taken it, so every press must end up
// as exactly one toggle (immediate, since the animation is off here).
TEST_F(WheelTest, TouchesFromAnotherThreadAreNeverLostOrCountedTwice) {
    mod.reset();
    sim::ResetWorld();
    sim::ClearLog();
    sim::HideSymbol(kGetAnimHierarchy);
    Load();
    sim::Frames(2);
    OpenWheel();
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
