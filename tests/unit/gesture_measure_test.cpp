// The seven dressing gestures, played through the library's timeline and bone
// hook on the ped skeleton far from the origin: full-weight hands land on their
// targets, hands keep clear of the spine, planted feet stay where the game put them,
// hands and elbows move without jumps and forearms stay outside the torso.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "anim/BoneHook.h"
#include "anim/Dressing.h"
#include "anim/PoseTargets.h"
#include "anim/Skeleton.h"
#include "clothing/Clothing.h"
#include "tools/gesture/GestureMeasure.h"

namespace {

using gesture::ItemMeasure;
using gesture::Stage;

const std::vector<sim::SkeletonRow>& Rest() {
    static const std::vector<sim::SkeletonRow> rest = sim::ReadRestSkeleton().rows;
    return rest;
}

TEST(GestureMeasure, SegmentDistance) {
    struct Case {
        core::Vec3 p, a, b;
        float expected;
    };
    const Case cases[] = {
        {{1, 2, 0}, {0, 0, 0}, {0, 4, 0}, 1.0f},              // beside the middle
        {{0, -3, 4}, {0, 0, 0}, {0, 4, 0}, 5.0f},             // beyond a: distance to a
        {{0, 7, 0}, {0, 0, 0}, {0, 4, 0}, 3.0f},              // beyond b: distance to b
        {{3, 4, 0}, {1, 1, 1}, {1, 1, 1}, std::sqrt(14.0f)},  // a point segment
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(gesture::SegmentDistance(c.p, c.a, c.b), c.expected, 1e-6f);
    }
}

TEST(GestureMeasure, SegmentsDistance) {
    struct Case {
        core::Vec3 a0, a1, b0, b1;
        float expected;
    };
    const Case cases[] = {
        {{-1, 0, 2}, {1, 0, 2}, {0, -1, 0}, {0, 1, 0}, 2.0f},  // crossing, inside both
        {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, 0.0f},  // intersecting
        {{3, 0, 0}, {5, 0, 0}, {0, -1, 0}, {0, 1, 0}, 3.0f},   // an end against the inside
        {{1, 1, 0}, {2, 2, 0}, {0, 0, 0}, {-1, 0, 0}, std::sqrt(2.0f)},  // end to end
        {{0, 1, 0}, {4, 1, 0}, {2, 0, 0}, {6, 0, 0}, 1.0f},              // parallel, overlapping
        {{0, 1, 0}, {1, 1, 0}, {3, 0, 0}, {6, 0, 0}, std::sqrt(5.0f)},   // parallel, apart
        {{1, 2, 2}, {1, 2, 2}, {0, 0, 0}, {0, 4, 0}, std::sqrt(5.0f)},   // a point segment
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(gesture::SegmentsDistance(c.a0, c.a1, c.b0, c.b1), c.expected, 1e-6f);
        EXPECT_NEAR(gesture::SegmentsDistance(c.b1, c.b0, c.a0, c.a1), c.expected, 1e-6f);
    }
}

// Full-weight hand keys of each track (all within reach), whether the legs are
// planted at full weight somewhere in it, and whether its motion is held to the
// tick step and arm clearance limits (the hat's track is given as it is).
struct ItemExpectation {
    int item;
    int fullWeightHandKeys;
    bool planted;
    bool smoothAndOutside;
};
constexpr ItemExpectation kItems[] = {
    {kItemHat, 18, false, false},  {kItemMask, 4, false, true},  {kItemShirt, 14, false, true},
    {kItemPants, 10, true, true},  {kItemShoes, 10, true, true}, {kItemChain, 10, false, true},
    {kItemWatch, 12, false, true},
};

TEST(GestureMeasure, EveryGestureReachesClearsTheBodyKeepsItsFeetAndMovesSmoothly) {
    ASSERT_FALSE(Rest().empty());
    const Stage stages[] = {gesture::kFarStage, gesture::kTurnedLargeStage};
    for (const Stage& stage : stages) {
        gesture::GestureRig rig(Rest(), stage);
        for (const ItemExpectation& e : kItems) {
            SCOPED_TRACE(testing::Message()
                         << kWheelItems[e.item].label << " heading " << stage.headingDegrees);
            const ItemMeasure m = gesture::MeasureItem(rig, e.item);
            EXPECT_NEAR(m.scale, stage.size, 1e-3f);
            EXPECT_GT(m.frames, 50);
            EXPECT_EQ(m.framesDiscarded, 0);

            // (a) every full-weight hand key is within reach and lands on its target.
            EXPECT_EQ(m.reachKeys, e.fullWeightHandKeys);
            EXPECT_EQ(m.outOfReachKeys, 0);
            EXPECT_LE(m.reach.value, gesture::kReachTolerance) << "at " << m.reach.time;
            // (b) hands never come near the pelvis-neck segment.
            EXPECT_GE(m.handClearance.value, gesture::kHandClearance)
                << "at " << m.handClearance.time;
            // (c) fully planted feet stay on the game's feet.
            if (e.planted) {
                EXPECT_GT(m.plantedFrames, 20);
                EXPECT_LE(m.foot.value, gesture::kFootTolerance) << "at " << m.foot.time;
            } else {
                EXPECT_EQ(m.plantedFrames, 0);
            }
            if (e.smoothAndOutside) {
                // (d) no hand or elbow jumps from one tick to the next.
                const gesture::Extreme step = gesture::LargestStep(m);
                EXPECT_LE(step.value, gesture::kTickStepLimit) << "at " << step.time;
                // (e) forearms and hands stay outside the torso.
                const gesture::Extreme arm = gesture::ArmClearance(m);
                EXPECT_GE(arm.value, gesture::kArmClearance) << "at " << arm.time;
            }
        }
    }
}

TEST(GestureMeasure, PosesAsTheHookDoesAndLeavesTheLibrarysStateAlone) {
    gesture::GestureRig rig(Rest(), gesture::kFarStage);
    VT_UpdateMatrices = nullptr;
    currentHierarchy = nullptr;
    poseActive.store(false);
    const PlayerPlacement placement = playerPlacement;

    // At the first key every track is at rest: the game's pose, nothing written.
    gesture::PosedFrame frame;
    ASSERT_TRUE(gesture::PoseFrame(rig, kItemHat, 0.22f, frame));
    EXPECT_FALSE(frame.changed);
    for (int i = 0; i < rig.nodeCount; ++i) {
        EXPECT_EQ(std::memcmp(&frame.bones[i], &rig.game[i], sizeof(BoneMatrix)), 0) << i;
    }

    // Hands at the neck: written back, the right hand on its target.
    ASSERT_TRUE(gesture::PoseFrame(rig, kItemHat, 0.52f, frame));
    EXPECT_TRUE(frame.written);
    EXPECT_EQ(frame.handWeight[0], 1.0f);
    const core::Vec3 hand = core::Load(frame.bones[frame.boneIndex[RightHand]].pos);
    EXPECT_LT(core::Length(core::Sub(hand, frame.handTarget[0])), 0.001f);

    EXPECT_EQ(VT_UpdateMatrices, nullptr);
    EXPECT_EQ(currentHierarchy, nullptr);
    EXPECT_FALSE(poseActive.load());
    EXPECT_EQ(std::memcmp(&playerPlacement, &placement, sizeof placement), 0);
}

// The skeletons the gestures can be measured on: those the library recognises and
// measures at their own size. Bodies scaled from the ped's, and one without a neck.
TEST(GestureMeasure, ASkeletonIsMeasuredOnlyWhereTheLibraryTakesItAsItIs) {
    const auto scaled = [](float by) {
        std::vector<sim::SkeletonRow> rows = Rest();
        for (sim::SkeletonRow& row : rows) {
            for (float& v : row.pos) v *= by;
        }
        return rows;
    };
    std::vector<sim::SkeletonRow> neckless = Rest();
    for (sim::SkeletonRow& row : neckless) {
        if (row.boneId == kBoneIdNeck) row.boneId = 77;
    }
    const struct {
        const char* what;
        std::vector<sim::SkeletonRow> rows;
        Stage stage;
        const char* problem;
    } cases[] = {
        {"the ped", Rest(), gesture::kFarStage, ""},
        {"the ped, larger", Rest(), gesture::kTurnedLargeStage, ""},
        {"twice the ped", scaled(2.0f), gesture::kFarStage, ""},
        {"every bone at the origin", scaled(0.0f), gesture::kFarStage,
         "the library measures its body (neck to pelvis) as 1 times the ped's size, not the 0 it "
         "is"},
        {"a tenth of the ped", scaled(0.1f), gesture::kFarStage,
         "the library measures its body (neck to pelvis) as 1 times the ped's size, not the 0.1 "
         "it is"},
        {"2.5 times the ped on the larger stage", scaled(2.5f), gesture::kTurnedLargeStage,
         "the library measures its body (neck to pelvis) as 2.22 times the ped's size, not the "
         "2.5 it is"},
        {"no neck", neckless, gesture::kFarStage,
         "the library does not recognise it as a ped skeleton (code 5: no neck bone (ID 5))"},
    };
    for (const auto& c : cases) {
        const gesture::GestureRig rig(c.rows, c.stage);
        EXPECT_EQ(gesture::RigProblem(rig, gesture::GestureRig(Rest(), c.stage)), c.problem)
            << c.what;
    }
}

TEST(GestureMeasure, AMeasureThatIsNotFiniteIsSeen) {
    ItemMeasure measure;
    EXPECT_TRUE(gesture::MeasuresFinite(measure));
    measure.elbowStep.value = std::numeric_limits<float>::infinity();
    EXPECT_FALSE(gesture::MeasuresFinite(measure));
    measure = ItemMeasure{};
    measure.scale = std::nanf("");
    EXPECT_FALSE(gesture::MeasuresFinite(measure));
}

}  // namespace
