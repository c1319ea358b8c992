// The game's side of the open wheel, end to end: what closes it (a vehicle,
// death, a cutscene, the player gone; a pause does not), the camera held while
// it is open, and a restart that forgets it all without touching the clothes.
#include "WheelTest.h"

namespace {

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

}  // namespace
