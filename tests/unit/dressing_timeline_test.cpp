// The dressing timeline driven tick by tick with a fake player and fake game
// functions.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "anim/Dressing.h"
#include "anim/Skeleton.h"
#include "clothing/Clothing.h"
#include "input/WheelInput.h"
#include "platform/Clock.h"
#include "sim/Log.h"
#include "skeleton_fixture.h"
#include "tests/MessageLines.h"
#include "tests/support/Restored.h"

namespace {

// [SECTION] Frame clock.

TEST(FrameClock, StepIsClampedAndStartsAt16Ms) {
    // A lastMs of 0 stands for no earlier tick, which is why 123456 gives 16 ms and not the 0.1 s
    // limit. The last row needs the subtraction done in 64-bit integers: near 5000000000
    // neighbouring floats are 512 apart, so converting to float first would lose the 17 ms.
    const struct {
        int64_t lastMs, nowMs;
        float dt;
    } cases[] = {
        {0, 123456, 0.016f},   // first tick
        {1000, 1016, 0.016f},  // one frame
        {1000, 1033, 0.033f},  //
        {1000, 1100, 0.1f},    // the limit itself
        {1000, 3000, 0.1f},    // a 2-second stall
        {1000, 1000, 0.0f},    //
        {1000, 900, 0.0f},     // clock stepped back
        {5000000000, 5000000017, 0.017f},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TickStepSeconds(c.lastMs, c.nowMs), c.dt) << c.lastMs << " -> " << c.nowMs;
    }
}

// The clock is real here, so the stored time can only be bracketed by readings taken before and
// after. The second step depends on how fast the test runs, hence a range instead of a value.
TEST(FrameClock, TickReadsTheSteadyClock) {
    const Restored<FrameClock> clock(frameClock);
    frameClock.lastMs = 0;
    const int64_t before = platform::SteadyClockMs();
    EXPECT_EQ(FrameClockTick(), 0.016f);
    const int64_t after = platform::SteadyClockMs();
    EXPECT_GE(frameClock.lastMs, before);
    EXPECT_LE(frameClock.lastMs, after);
    const float dt = FrameClockTick();
    EXPECT_GE(dt, 0.0f);
    EXPECT_LE(dt, 0.1f);
}

// [SECTION] Pose evaluation.

DressingKey Key(float time, float body0, HandKey hand) {
    // Body value 7 mirrors value 0 and hand B's target is one above hand A's, so a mix-up of
    // channels or hands changes the results. The remaining body values stay 0.
    DressingKey key{};
    key.time = time;
    key.body[0] = body0;
    key.body[7] = -body0;
    key.handA = hand;
    key.handB = hand;
    key.handB.target = hand.target + 1;
    return key;
}

// Compares bytes, so even 0 and -0 differ. That is strict enough to show that the pose carries the
// key's hand over unchanged instead of recomputing it.
bool SameHand(const HandKey& a, const HandKey& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(DressingPose, SegmentsEaseAndWeight) {
    const HandKey h0{0.0f, 6, {1, 2, 3}, {4, 5, 6}};
    const HandKey h1{1.0f, 0, {-1, -2, -3}, {-4, -5, -6}};
    const HandKey h2{0.5f, 8, {7, 8, 9}, {1, 1, 1}};
    const HandKey h3{0.0f, 3, {0, 0, 0}, {0, 0, 0}};
    const DressingKey keys[] = {Key(1.0f, 0, h0), Key(2.0f, 10, h1), Key(3.0f, 20, h2),
                                Key(3.0000003f, 40, h3), Key(4.0f, 0, h0)};
    // The float after 3.0 is about 0.00000024 higher, and that is what 3.0000003 rounds to. These
    // two checks make sure the fourth key stays distinct from the third yet within the 1e-6 s that
    // the 3.0 case below relies on.
    ASSERT_LT(keys[3].time - keys[2].time, 0.000001f);
    ASSERT_GT(keys[3].time, keys[2].time);
    const DressingTrack track{keys, 5, 2.5f};

    const struct {
        float t, weight;
        int from;  // the segment's first key
        // The easing is R * R * (3 - 2R), with R the linear fraction of the segment: R = 0.25
        // gives 0.0625 * 2.5 = 0.15625, and R = 0.75 gives 0.5625 * 1.5 = 0.84375.
        float s;   // eased fraction
    } cases[] = {
        {0.0f, 1.0f, 0, 0.0f},       // before the first key
        {1.0f, 1.0f, 0, 0.0f},       // at the first key
        {1.25f, 1.0f, 0, 0.15625f},  // R = 0.25
        {1.5f, 0.5f, 0, 0.5f},       // R = 0.5, half weight
        {2.0f, 1.0f, 1, 0.0f},       // exactly at a key: the segment starting there
        {2.75f, 1.0f, 1, 0.84375f},  // R = 0.75
        {3.0f, 1.0f, 2, 1.0f},       // keys less than 1e-6 s apart: R = 1
        {5.0f, 0.25f, 3, 1.0f},      // after the last key
    };
    for (const auto& c : cases) {
        PoseTargets out{};
        EvaluateDressingPose(track, c.t, c.weight, out);
        const DressingKey& a = keys[c.from];
        const DressingKey& b = keys[c.from + 1];
        SCOPED_TRACE(c.t);
        // The blend is not scaled by the pose weight: the case at 5.0 has weight 0.25 and still
        // expects a blend of 1.
        EXPECT_EQ(out.handA.blend, c.s);
        EXPECT_EQ(out.handB.blend, c.s);
        // The weight scales the interpolated value. At t = 1.5 with weight 0.5, body[0] is 0.5 *
        // (0 + 10 * 0.5) = 2.5, and the hand weight checked below is 0.5 * (0 + 1 * 0.5) = 0.25.
        EXPECT_FLOAT_EQ(out.body[0], c.weight * (a.body[0] + (b.body[0] - a.body[0]) * c.s));
        EXPECT_FLOAT_EQ(out.body[7], -out.body[0]);
        EXPECT_EQ(out.body[3], 0.0f);
        EXPECT_TRUE(SameHand(out.handA.from, a.handA));
        EXPECT_TRUE(SameHand(out.handA.to, b.handA));
        EXPECT_TRUE(SameHand(out.handB.from, a.handB));
        EXPECT_TRUE(SameHand(out.handB.to, b.handB));
        EXPECT_FLOAT_EQ(out.handA.weight,
                        c.weight * (a.handA.weight + (b.handA.weight - a.handA.weight) * c.s));
        EXPECT_EQ(out.handB.weight, out.handA.weight);
    }
}

TEST(DressingPose, HatAtItsKeysAndAfterItsEnd) {
    const DressingTrack& hat = kDressingTracks[kItemHat];
    PoseTargets out{};
    EvaluateDressingPose(hat, 0.82f, 1.0f, out);
    EXPECT_EQ(out.body[0], 6.0f);
    EXPECT_EQ(out.body[3], 26.0f);
    EXPECT_EQ(out.handB.from.offset[0], 0.07f);
    EXPECT_EQ(out.handB.to.offset[0], -0.2f);
    EXPECT_EQ(out.handA.weight, 1.0f);

    EvaluateDressingPose(hat, 1.66f, 1.0f, out);  // between the last key and the end
    // The same `out` still held 6 and 26 from the call above, so zeros here also show that the
    // evaluation overwrites old values instead of adding to them.
    for (float v : out.body) EXPECT_EQ(v, 0.0f);
    EXPECT_EQ(out.handA.blend, 1.0f);
    // The hands are fully released before the gesture ends, so dropping the pose at the end causes
    // no jump.
    EXPECT_EQ(out.handA.weight, 0.0f);
    EXPECT_EQ(out.handB.weight, 0.0f);
    EXPECT_TRUE(SameHand(out.handA.to, kRestHand));
}

// [SECTION] Start, step, cancel, end.

struct ClothesCall {
    uint32_t textureKey, modelKey;
    int slot;
};
// Filled by FakeSetTextureAndModel alone. Rebuilds are not recorded, so a size of 1 in the tests
// means one garment change.
std::vector<ClothesCall> clothesCalls;
// These pointers are at file level because the fakes are plain functions and have no other way to
// reach the fixture. They own nothing: SetUp points them into the current fixture.
RpClump* playerClump = nullptr;
RpHAnimHierarchy* playerHierarchy = nullptr;
CPad* pad0 = nullptr;

// Besides recording the call, it writes the texture key into the clothes descriptor, so that later
// reads of the ped's slot see the change. The model key is only recorded.
void FakeSetTextureAndModel(void* desc, uint32_t textureKey, uint32_t modelKey, int slot) {
    clothesCalls.push_back({textureKey, modelKey, slot});
    game::WriteField<uint32_t>(desc, game::Offset(game::kLayout.clothesTextureKeys) + 4 * slot,
                               textureKey);
}
void FakeRebuildPlayer(CPed*, bool) {}
RpHAnimHierarchy* FakeGetHierarchy(RpClump* clump) {
    return clump == playerClump ? playerHierarchy : nullptr;
}
CPad* FakeGetPad(int player) {
    return player == 0 ? pad0 : nullptr;
}

constexpr float kTick = 1.0f / 60.0f;
constexpr int kHatSlot = 16;

// Drives the timeline without the game: the game functions are replaced by the fakes above, and a
// fake ped, skeleton and pad supply the data they return. The timeline, the clothing backups and
// the wheel state are globals shared between tests, so SetUp brings them to a known start and
// TearDown clears the timeline and the backups again.
class DressingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        playerPlacement = PlayerPlacement{0.0f, 1.0f, 0.0f, 0.0f, 0.0f};
        game::fn.setTextureAndModel = FakeSetTextureAndModel;
        game::fn.rebuildPlayer = FakeRebuildPlayer;
        game::fn.getAnimHierarchyFromSkinClump = FakeGetHierarchy;
        game::fn.getPad = FakeGetPad;
        skeleton = fixture::BuildHierarchy(fixture::LoadPedSkeleton());
        playerHierarchy = skeleton.get();
        playerClump = ped.Clump();
        std::memset(pad, 0, sizeof pad);
        pad0 = reinterpret_cast<CPad*>(pad);
        // A key other than 0 means the hat is worn, so the first toggle takes it off and leaves 0
        // in the slot.
        ped.SetTextureKey(kHatSlot, 0x4841u);
        clothesCalls.clear();
        ForgetClothingBackups();
        ResetDressing();
        wheelInput.isOpen.store(false);
        sim::ClearLog();
    }
    void TearDown() override {
        ResetDressing();
        ForgetClothingBackups();
    }

    // The two axes are adjacent 16-bit values, with y two bytes after x.
    void SetStick(int16_t x, int16_t y) {
        game::WriteField<int16_t>(pad, game::kLayout.padMoveStick, x);
        game::WriteField<int16_t>(pad, game::Offset(game::kLayout.padMoveStick) + 2, y);
    }
    // One tick of the caller: step (making the change when told), then publish.
    void Tick(float dt = kTick) {
        // The timeline does not touch the clothes itself. It reports through applyNow that the
        // moment has come, and the caller makes the change before finishing the step and
        // publishing.
        const DressingStep step = AdvanceDressing(dt, wheelInput.isOpen.load());
        if (step.applyNow) ToggleClothing(ped.get(), step.item);
        FinishDressingStep(ped.get(), step);
        PublishPoseActive();
    }

    fixture::FakePed ped;
    fixture::Hierarchy skeleton;
    // Raw bytes posing as a CPad. The array must reach at least four bytes past padMoveStick,
    // since SetStick writes both axes there.
    alignas(8) uint8_t pad[0x40];
    // Members are constructed before SetUp runs, so these two see the values from before the fakes
    // and the test placement go in.
    const Restored<game::Functions> functions{game::fn};
    const Restored<PlayerPlacement> placement{playerPlacement};
};

std::string NotRecognisedLine(int code, const void* hierarchy) {
    return MessageLine(Message::kSkeletonNotRecognised, code, hierarchy);
}

TEST_F(DressingTest, StartRecognisesLogsAndMarksTheItem) {
    ASSERT_TRUE(TryStartDressing(ped.get(), kItemShoes));
    EXPECT_EQ(sim::CountLog(MessageLine(Message::kAnimationStarted, 4, 32, 1.0)), 1);
    EXPECT_TRUE(dressing.active);
    EXPECT_EQ(dressing.item, kItemShoes);
    // The track clock starts at the gesture's first key, not at 0.
    EXPECT_EQ(dressing.elapsed, 0.42f);
    EXPECT_FALSE(dressing.applied);
    EXPECT_FALSE(dressing.cancelRequested);
    EXPECT_EQ(dressing.weight, 1.0f);
    EXPECT_EQ(dressing.pendingItemMask, 1u << kItemShoes);
    EXPECT_EQ(currentHierarchy, playerHierarchy);

    // The start tick also steps.
    Tick(0.016f);
    EXPECT_EQ(dressing.elapsed, 0.42f + 0.016f);
    EXPECT_TRUE(poseActive.load());
}

TEST_F(DressingTest, StartFailsWithoutARecognisedSkeleton) {
    // Recognition fails: its code and the skeleton in the line.
    std::vector<fixture::Node> noNeck = fixture::LoadPedSkeleton();
    fixture::RemoveIds(noNeck, {5});
    fixture::Hierarchy bad = fixture::BuildHierarchy(noNeck);
    // `bad` has to outlive the attempts that use it, because playerHierarchy only borrows the
    // pointer.
    playerHierarchy = bad.get();
    EXPECT_FALSE(TryStartDressing(ped.get(), kItemHat));
    EXPECT_EQ(sim::CountLog(NotRecognisedLine(5, playerHierarchy)), 1);

    // No skeleton for the clump, no clump, no function: hier is null.
    playerHierarchy = nullptr;
    // The causes pile up from here: each attempt keeps the earlier ones in place and adds one
    // more, so every step along the lookup is cut in turn.
    EXPECT_FALSE(TryStartDressing(ped.get(), kItemHat));
    game::WriteField<void*>(ped.ped, game::kLayout.pedClump, nullptr);
    EXPECT_FALSE(TryStartDressing(ped.get(), kItemHat));
    game::fn.getAnimHierarchyFromSkinClump = nullptr;
    EXPECT_FALSE(TryStartDressing(ped.get(), kItemHat));
    // The first attempt logged a different skeleton pointer, so its line is not among these three.
    EXPECT_EQ(sim::CountLog(NotRecognisedLine(5, nullptr)), 3);  // the latest code stays

    EXPECT_FALSE(dressing.active);
    EXPECT_EQ(dressing.pendingItemMask, 0u);
    EXPECT_EQ(currentHierarchy, nullptr);
    EXPECT_TRUE(clothesCalls.empty());  // the caller toggles, not the timeline
}

TEST_F(DressingTest, HatChangesAtItsApplyTimeAndEndsAfterItsLastKey) {
    ASSERT_TRUE(TryStartDressing(ped.get(), kItemHat));
    int ticks = 0;
    int applyTick = -1;
    float elapsedAtApply = 0.0f;
    float lastElapsed = 0.0f;
    while (dressing.active && ticks < 1000) {
        const float before = dressing.elapsed;
        // The hat is item 0, so its bit is 1. It stays set up to the tick that makes the change
        // and is clear from then on.
        EXPECT_EQ(dressing.pendingItemMask, clothesCalls.empty() ? 1u : 0u);
        Tick();
        ++ticks;
        if (applyTick < 0 && !clothesCalls.empty()) {
            applyTick = ticks;
            elapsedAtApply = dressing.elapsed;
            // With the check after the loop that elapsed has reached 0.817, this pins the change
            // to the very tick that crosses the apply time.
            EXPECT_LT(before, 0.817f);
            EXPECT_TRUE(dressing.applied);
            EXPECT_EQ(dressing.pendingItemMask, 0u);
        }
        if (dressing.active) {
            EXPECT_TRUE(poseActive.load()) << ticks;
            lastElapsed = dressing.elapsed;
        } else {
            // Ending resets elapsed to 0, so the crossing of 1.67 has to be worked out from the
            // value before the tick.
            EXPECT_LT(before, 1.67f);
            EXPECT_GE(before + kTick, 1.67f);
            EXPECT_FALSE(poseActive.load());
        }
    }
    EXPECT_GE(elapsedAtApply, 0.817f);
    // The clock runs from 0.22 to 0.817, and 0.597 * 60 = 35.8, so the 36th tick is the first to
    // reach it.
    EXPECT_EQ(applyTick, 36);  // about 0.6 s after the start
    EXPECT_LT(lastElapsed, 1.67f);
    EXPECT_GE(ticks, 87);  // (1.67 - 0.22) * 60, give or take the float sums
    EXPECT_LE(ticks, 88);
    ASSERT_EQ(clothesCalls.size(), 1u);
    EXPECT_EQ(clothesCalls[0].slot, kHatSlot);
    EXPECT_EQ(clothesCalls[0].textureKey, 0u);
    EXPECT_EQ(dressing.item, -1);
    EXPECT_EQ(dressing.elapsed, 0.0f);
    EXPECT_EQ(dressing.pendingItemMask, 0u);
}

TEST_F(DressingTest, PoseTargetsFollowTheTrackClock) {
    ASSERT_TRUE(TryStartDressing(ped.get(), kItemHat));
    Tick(0.1f);
    Tick(0.1f);
    PoseTargets expected{};
    EvaluateDressingPose(kDressingTracks[kItemHat], dressing.elapsed, 1.0f, expected);
    EXPECT_EQ(std::memcmp(&poseTargets, &expected, sizeof expected), 0);
    // Keeps the comparison above from passing on two empty poses.
    EXPECT_GT(poseTargets.body[3], 0.0f);
}

struct StickCase {
    int16_t x, y;
    bool wheelOpen;
    bool padBound;
    bool cancels;
};

// The stick cancels when |x| + |y| exceeds 50, so 50 itself does not. The -32768 row needs the sum
// in a type wider than 16 bits, where its absolute value does not fit.
TEST_F(DressingTest, MovingTheStickCancelsOnlyWithTheWheelClosed) {
    const StickCase cases[] = {
        {30, -20, false, true, false},   // |x| + |y| = 50
        {-30, 21, false, true, true},    // 51
        {0, -51, false, true, true},     //
        {-32768, 0, false, true, true},  //
        {100, 100, true, true, false},   // wheel open
        {100, 100, false, false, false},
    };
    for (const StickCase& c : cases) {
        ResetDressing();
        ASSERT_TRUE(TryStartDressing(ped.get(), kItemHat));
        SetStick(c.x, c.y);
        wheelInput.isOpen.store(c.wheelOpen);
        game::fn.getPad = c.padBound ? FakeGetPad : nullptr;
        Tick();
        EXPECT_EQ(dressing.cancelRequested, c.cancels) << c.x << "," << c.y;
    }
    // A null pad cancels nothing either.
    ResetDressing();
    ASSERT_TRUE(TryStartDressing(ped.get(), kItemHat));
    wheelInput.isOpen.store(false);
    game::fn.getPad = FakeGetPad;
    // The stick bytes still hold 100, 100 from the last case, so a pad that could be read would
    // have cancelled here.
    pad0 = nullptr;
    Tick();
    EXPECT_FALSE(dressing.cancelRequested);
}

TEST_F(DressingTest, CancelBeforeApplyChangesAtOnceThenFades) {
    ASSERT_TRUE(TryStartDressing(ped.get(), kItemHat));
    // Ten ticks bring the clock to about 0.22 + 0.167 = 0.387, well short of the apply time.
    for (int i = 0; i < 10; ++i) Tick();
    const float frozen = dressing.elapsed;
    ASSERT_LT(frozen, kDressingTracks[kItemHat].applyTime);
    ASSERT_TRUE(clothesCalls.empty());

    SetStick(60, 0);
    Tick();
    EXPECT_TRUE(dressing.cancelRequested);
    EXPECT_EQ(clothesCalls.size(), 1u);  // made on the cancel tick
    EXPECT_TRUE(dressing.applied);
    EXPECT_EQ(dressing.pendingItemMask, 0u);
    // The fade lasts 0.15 s and begins on the cancel tick itself: 1 - 0.0167 / 0.15 is about
    // 0.889.
    EXPECT_EQ(dressing.weight, 1.0f - kTick / 0.15f);
    EXPECT_TRUE(poseActive.load());
    PoseTargets expected{};
    EvaluateDressingPose(kDressingTracks[kItemHat], frozen, dressing.weight, expected);
    EXPECT_EQ(std::memcmp(&poseTargets, &expected, sizeof expected), 0);

    // Letting go of the stick does not take the cancel back: the clock stays frozen and the fade
    // runs on.
    SetStick(0, 0);
    int fadeTicks = 1;
    while (dressing.active && fadeTicks < 100) {
        EXPECT_EQ(dressing.elapsed, frozen);
        Tick();
        ++fadeTicks;
    }
    // 0.15 s is nine ticks at 60 per second, counting the cancel tick. Rounding in the repeated
    // subtraction may leave a sliver of weight for a tenth.
    EXPECT_TRUE(fadeTicks == 9 || fadeTicks == 10) << fadeTicks;
    EXPECT_FALSE(poseActive.load());
    EXPECT_EQ(clothesCalls.size(), 1u);
}

TEST_F(DressingTest, CancelAfterApplyOnlyFades) {
    ASSERT_TRUE(TryStartDressing(ped.get(), kItemHat));
    while (clothesCalls.empty() && dressing.active) Tick();
    ASSERT_TRUE(dressing.applied);
    SetStick(0, 80);
    Tick();
    EXPECT_TRUE(dressing.cancelRequested);
    while (dressing.active) Tick();
    // Still one call: a cancel makes the change only if the gesture has not made it yet.
    EXPECT_EQ(clothesCalls.size(), 1u);
    EXPECT_EQ(ped.TextureKey(kHatSlot), 0u);
}

// Unlike a cancel, which makes the outstanding change at once, a lost skeleton ends the gesture
// with the hat still on.
TEST_F(DressingTest, LosingTheSkeletonDropsTheChange) {
    ASSERT_TRUE(TryStartDressing(ped.get(), kItemHat));
    Tick();
    playerHierarchy = nullptr;
    Tick();
    EXPECT_FALSE(dressing.active);
    EXPECT_FALSE(poseActive.load());
    EXPECT_EQ(dressing.pendingItemMask, 0u);
    EXPECT_EQ(currentHierarchy, nullptr);
    EXPECT_TRUE(clothesCalls.empty());
    EXPECT_EQ(ped.TextureKey(kHatSlot), 0x4841u);
}

TEST_F(DressingTest, AbortAndResetReturnToIdle) {
    ASSERT_TRUE(TryStartDressing(ped.get(), kItemWatch));
    Tick();
    ASSERT_TRUE(poseActive.load());
    AbortDressing();
    EXPECT_FALSE(poseActive.load());
    EXPECT_FALSE(dressing.active);
    EXPECT_EQ(dressing.item, -1);
    EXPECT_EQ(dressing.pendingItemMask, 0u);  // the overlay flips the item back
    // The abort must also drop the mark left by the last step, or this publish would turn the pose
    // on again.
    PublishPoseActive();
    EXPECT_FALSE(poseActive.load());
    EXPECT_TRUE(clothesCalls.empty());

    ASSERT_TRUE(TryStartDressing(ped.get(), kItemHat));
    Tick();
    ResetDressing();
    EXPECT_FALSE(poseActive.load());
    EXPECT_FALSE(dressing.active);
    EXPECT_EQ(dressing.pendingItemMask, 0u);
    EXPECT_EQ(currentHierarchy, nullptr);
    EXPECT_EQ(dressing.weight, 1.0f);
    EXPECT_EQ(dressing.elapsed, 0.0f);
}

TEST_F(DressingTest, TickWithoutAnAnimationPublishesFalse) {
    ASSERT_TRUE(TryStartDressing(ped.get(), kItemHat));
    Tick();
    ASSERT_TRUE(poseActive.load());
    // Set by hand in place of a step. Publishing consumes the mark, so the second publish gives
    // false although the gesture was not ended.
    dressingPoseActiveThisTick = true;
    PublishPoseActive();
    EXPECT_TRUE(poseActive.load());
    PublishPoseActive();  // the next tick did not step
    EXPECT_FALSE(poseActive.load());
}

}  // namespace
