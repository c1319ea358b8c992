// A press on a sector toggles its garment, end to end: the change at the
// gesture's apply time and the saved keys put back; garments the game changes
// (put on while the wheel holds the old one, taken off after a put-back); and the
// change made at once when moving cuts the gesture short or the player's
// skeleton cannot be had or recognised.
#include <cmath>
#include <cstring>

#include "WheelTest.h"
#include "tests/MessageLines.h"

namespace {

// Ticks after the animation's first tick on which the track clock, stepped by
// 16 ms frames from the first key at 0.22 s, reaches `time`.
int TicksUntil(float time) {
    float elapsed = 0.22f;
    int ticks = 0;
    do {
        elapsed += 0.016f;
        ++ticks;
    } while (elapsed < time);
    return ticks - 1;
}

TEST_F(WheelTest, HatComesOffAtItsApplyTimeAndGoesBackWithTheSavedKeys) {
    const uint32_t hatTexture = sim::TextureKey(kHatSlot);
    const uint32_t hatModel = sim::ModelKey(kHatModelSlot);
    OpenWheel();
    sim::Tap(sim::SectorPoint(0));
    const int64_t startTick = sim::TicksDone();
    sim::Frames(60);

    EXPECT_EQ(sim::CountLog(MessageLine(Message::kAnimationStarted, 0, 32, 1.0)), 1);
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

// A put-back ends the wheel's hold on the garment. When the game takes the hat
// off afterwards (through its clothes descriptor), the wheel holds nothing: the
// hat's sector shows no state wedge and an undimmed icon, and a press finds
// nothing to put back and nothing to take off.
TEST_F(WheelTest, AfterAPutBackAGarmentTheGameTakesOffIsNotHeldByTheWheel) {
    OpenWheel();
    const RwTexture* wornHatIcon = sim::DrawsOfLastFrame().at(1).texture;  // after the ring
    sim::Tap(sim::SectorPoint(0));
    sim::Frames(120);  // off
    ASSERT_EQ(sim::TextureKey(kHatSlot), 0u);
    ASSERT_EQ(sim::DrawsOfLastFrame().size(), 10u) << "the hat shown taken off";
    sim::Tap(sim::SectorPoint(0));
    sim::Frames(120);  // and back
    ASSERT_NE(sim::TextureKey(kHatSlot), 0u);
    ASSERT_EQ(sim::DrawsOfLastFrame().size(), 9u) << "the hat shown worn";

    sim::SetTextureKey(kHatSlot, 0);  // the game takes the hat off
    sim::SetModelKey(kHatModelSlot, 0);
    sim::Frame();
    const std::vector<sim::DrawRecord> draws = sim::DrawsOfLastFrame();
    EXPECT_EQ(draws.size(), 9u) << "ring, seven icons, label: no state wedge";
    EXPECT_EQ(draws.at(1).texture, wornHatIcon) << "the hat's icon undimmed";

    sim::ClearRecords();
    sim::Tap(sim::SectorPoint(0));
    sim::Frames(120);
    EXPECT_TRUE(sim::ClothesCalls().empty()) << "no garment changed, no rebuild";
    EXPECT_EQ(sim::TextureKey(kHatSlot), 0u);
    EXPECT_EQ(sim::ModelKey(kHatModelSlot), 0u);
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
    OpenWheelWithoutAnimation();
    sim::Tap(sim::SectorPoint(0));
    const int64_t tick = sim::TicksDone();
    sim::Frame();
    const std::vector<sim::ClothesCall> calls = CallsForSlot(kHatSlot);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].tick, tick);
    EXPECT_EQ(sim::CountLog(MessageLine(Message::kSkeletonNotRecognised, 0, nullptr)), 1);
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
    EXPECT_EQ(sim::CountLog(
                  MessageLine(Message::kSkeletonNotRecognised, 2, static_cast<void*>(skeleton))),
              1);
}

}  // namespace
