// The bone-matrix hook called directly, with poseTargets set by hand: the lean
// and leg-planting thresholds, all-or-nothing write-back, the untouched flags and
// pad words, the skeletons it must leave alone, and the game's result on every path.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "anim/BoneHook.h"
#include "anim/PoseSolver.h"
#include "anim/PoseTargets.h"
#include "skeleton_fixture.h"
#include "tests/support/Restored.h"

namespace {

using core::Vec3;

constexpr float kPlaceX = 2488.5f, kPlaceY = -1666.25f, kPlaceZ = 13.4f;
constexpr float kHeading = 37.0f * 3.14159265f / 180.0f;

// The game's side: a skeleton, what its matrix update computes, and its result.
struct Game {
    std::vector<fixture::Node> pose;  // the game's matrices, written by every update
    fixture::Hierarchy hierarchy;
    int result = 0x5eed;
};
Game* theGame = nullptr;

int GameUpdateMatrices(RpHAnimHierarchy* hierarchy) {
    if (theGame != nullptr && hierarchy == theGame->hierarchy.get()) {
        for (size_t i = 0; i < theGame->pose.size(); ++i) {
            const BoneMatrix& m = theGame->pose[i].m;
            for (int v = 0; v < 12; ++v) {
                theGame->hierarchy.SetValue(static_cast<int>(i), v, (&m.right[0])[v]);
            }
        }
    }
    return theGame != nullptr ? theGame->result : -1;
}

// The ped skeleton `size` times the reference, far from the origin, turned by 37 degrees.
std::vector<fixture::Node> PlacedSkeleton(float size) {
    std::vector<fixture::Node> nodes = fixture::LoadPedSkeleton();
    for (fixture::Node& node : nodes) {
        for (float& v : node.m.pos) v *= size;
    }
    fixture::Place(nodes, kPlaceX, kPlaceY, kPlaceZ, kHeading);
    return nodes;
}

class GestureHookTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetUpGame(1.0f);
        VT_UpdateMatrices = GameUpdateMatrices;
        playerPlacement = {-std::sin(kHeading), std::cos(kHeading), kPlaceX, kPlaceY, kPlaceZ};
        poseTargets = PoseTargets{};
        poseActive.store(true);
    }
    void TearDown() override {
        poseTargets = PoseTargets{};
        poseActive.store(false);
        currentHierarchy = nullptr;
        theGame = nullptr;
    }

    void SetUpGame(float size) {
        game.pose = PlacedSkeleton(size);
        game.hierarchy = fixture::BuildHierarchy(game.pose);
        theGame = &game;
        currentHierarchy = game.hierarchy.get();
    }

    int Update() { return HookOf_VT_UpdateMatrices(game.hierarchy.get()); }

    // A node's matrix as the hierarchy holds it now.
    BoneMatrix Record(int node) {
        BoneMatrix m;
        for (int v = 0; v < 12; ++v) {
            (&m.right[0])[v] = game::ReadField<float>(game.hierarchy.MatrixRecord(node),
                                                      (v / 3) * 16 + (v % 3) * 4);
        }
        return m;
    }
    Vec3 Position(int node) { return core::Load(Record(node).pos); }
    Vec3 GamePosition(int node) { return core::Load(game.pose[node].m.pos); }
    int Node(int32_t id) { return fixture::IndexOf(game.pose, id); }

    // The hierarchy holds exactly the game's matrices.
    void ExpectGamePose(const char* what) {
        for (size_t i = 0; i < game.pose.size(); ++i) {
            const BoneMatrix m = Record(static_cast<int>(i));
            EXPECT_EQ(std::memcmp(&m, &game.pose[i].m, sizeof m), 0) << what << " node " << i;
        }
    }
    int ChangedNodes() {
        int changed = 0;
        for (size_t i = 0; i < game.pose.size(); ++i) changed += poseBuffer.changed[i];
        return changed;
    }

    Game game;
    const Restored<game::UpdateMatricesFn> update{VT_UpdateMatrices};
    const Restored<PlayerPlacement> placement{playerPlacement};
};

// A hand held at full weight on the neck, in front and to the side.
HandTarget HoldAtNeck() {
    const HandKey key{1.0f, 0, {0.12f, 0.1f, 0.05f}, {1.0f, 0.2f, -0.5f}};
    return HandTarget{key, key, 0.0f, 1.0f};
}

TEST_F(GestureHookTest, AllZeroTargetsAndTinyLeansWriteNothing) {
    struct Case {
        const char* name;
        float size;
        float body6;
        float handWeight;
    };
    const Case cases[] = {
        {"all zero", 1.0f, 0.0f, 0.0f},
        {"hands at 0.002", 1.0f, 0.0f, 0.002f},
        // No lean (0.0001 not exceeded), no planting (weight below 0.01 at any scale).
        {"lean 0.00005, scale 0.31", 0.31f, 0.00005f, 0.0f},
        {"lean 0.00005, scale 1", 1.0f, 0.00005f, 0.0f},
        {"lean 0.00005, scale 3", 3.0f, 0.00005f, 0.0f},
    };
    for (const Case& c : cases) {
        SetUpGame(c.size);
        poseTargets = PoseTargets{};
        poseTargets.body[6] = c.body6;
        poseTargets.handA = HoldAtNeck();
        poseTargets.handB = HoldAtNeck();
        poseTargets.handA.weight = poseTargets.handB.weight = c.handWeight;
        game.result = 17;
        EXPECT_EQ(Update(), 17) << c.name;
        EXPECT_EQ(skeletonMap.errorCode, 0) << c.name;
        EXPECT_NEAR(skeletonMap.scale, c.size, 1e-4f) << c.name;
        EXPECT_EQ(ChangedNodes(), 0) << c.name;
        ExpectGamePose(c.name);
    }
}

TEST_F(GestureHookTest, LeanDownFourHundredthsDropsTheHipsAndPlantsTheFeet) {
    poseTargets.body[7] = 0.04f;
    EXPECT_EQ(Update(), 0x5eed);
    const int root = Node(1);
    const Vec3 drop = core::Sub(GamePosition(root), Position(root));
    EXPECT_NEAR(drop.x, 0.0f, 1e-5f);
    EXPECT_NEAR(drop.y, 0.0f, 1e-5f);
    EXPECT_NEAR(drop.z, 0.04f, 2e-5f);
    const Vec3 forward{-std::sin(kHeading), std::cos(kHeading), 0.0f};
    for (int32_t foot : {43, 53}) {
        EXPECT_LT(core::Length(core::Sub(Position(Node(foot)), GamePosition(Node(foot)))), 0.001f)
            << foot;
        // The knee bends forward to let the hips down.
        const int knee = Node(foot - 1);
        EXPECT_GT(core::Dot(core::Sub(Position(knee), GamePosition(knee)), forward), 0.01f) << foot;
    }
}

TEST_F(GestureHookTest, LeanDownTwoThousandthsPlantsOnlyFivePercent) {
    poseTargets.body[7] = 0.002f;
    EXPECT_EQ(Update(), 0x5eed);
    const Vec3 hookFoot[2] = {Position(Node(43)), Position(Node(53))};

    // The same hips moved, then the legs planted by the solver at a chosen weight.
    auto footAfterPlanting = [&](float weight, int side) {
        PreparePoseBuffer();
        const int root = skeletonMap.boneIndex[Root];
        poseBuffer.posed[root].pos[2] -= 0.002f * skeletonMap.scale;
        PropagatePose(root);
        PlantLeg(0, weight);
        PlantLeg(1, weight);
        return core::Load(
            poseBuffer.posed[skeletonMap.boneIndex[side == 0 ? RightFoot : LeftFoot]].pos);
    };
    for (int side = 0; side < 2; ++side) {
        const Vec3 atFivePercent = footAfterPlanting(0.05f, side);
        const Vec3 atFull = footAfterPlanting(1.0f, side);
        const Vec3 unplanted = footAfterPlanting(0.0f, side);
        EXPECT_LT(core::Length(core::Sub(hookFoot[side], atFivePercent)), 1e-5f) << side;
        EXPECT_GT(core::Length(core::Sub(hookFoot[side], atFull)), 0.0015f) << side;
        EXPECT_GT(core::Length(core::Sub(hookFoot[side], unplanted)), 5e-4f) << side;
    }
}

// The lean is in units of the skeleton's scale, and so is the lean that plants
// the legs fully: 0.04 x scale.
TEST_F(GestureHookTest, LeanAndLegPlantingFollowTheSkeletonsScale) {
    const struct {
        float size, back, down;
        float plant;  // the legs' planting weight
    } cases[] = {
        {2.0f, 0.0f, 0.04f, 0.5f},
        {0.5f, 0.01f, 0.005f, 0.75f},
        {2.0f, 0.06f, 0.04f, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        SetUpGame(c.size);
        poseTargets = PoseTargets{};
        poseTargets.body[6] = c.back;
        poseTargets.body[7] = c.down;
        EXPECT_EQ(Update(), 0x5eed);
        ASSERT_NEAR(skeletonMap.scale, c.size, 1e-4f);
        // Positions far from the origin hold about 0.0002 in single precision.
        const float scale = skeletonMap.scale;
        const Vec3 move = core::Sub(Position(Node(1)), GamePosition(Node(1)));
        const float moved[3] = {move.x, move.y, move.z};
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(moved[k],
                        -scale * (c.back * skeletonMap.forward[k] + c.down * skeletonMap.up[k]),
                        3e-4f)
                << k;
        }

        // The feet as the solver plants them at the expected weight after the same lean.
        PreparePoseBuffer();
        const int root = skeletonMap.boneIndex[Root];
        for (int k = 0; k < 3; ++k) {
            poseBuffer.posed[root].pos[k] -=
                scale * c.back * skeletonMap.forward[k] + scale * c.down * skeletonMap.up[k];
        }
        PropagatePose(root);
        PlantLeg(0, c.plant);
        PlantLeg(1, c.plant);
        for (const BoneSlot foot : {RightFoot, LeftFoot}) {
            const int node = skeletonMap.boneIndex[foot];
            EXPECT_LT(
                core::Length(core::Sub(Position(node), core::Load(poseBuffer.posed[node].pos))),
                5e-4f)
                << foot;
            if (c.plant == 1.0f) {
                EXPECT_LT(core::Length(core::Sub(Position(node), GamePosition(node))), 0.001f)
                    << foot;
            }
        }
    }
}

// The rotation that turns the game's rotation of a node into the posed one, as
// a rotation vector in degrees (axis times angle; rows of the posed rotation are
// the game's rows turned by it).
Vec3 TurnDegrees(const BoneMatrix& game, const BoneMatrix& posed) {
    // q = game^T * posed: the game's rotation is orthonormal.
    const float* g[3] = {game.right, game.up, game.at};
    const float* p[3] = {posed.right, posed.up, posed.at};
    float q[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            q[i][j] = g[0][i] * p[0][j] + g[1][i] * p[1][j] + g[2][i] * p[2][j];
    }
    const float cosine =
        std::fmax(-1.0f, std::fmin(1.0f, (q[0][0] + q[1][1] + q[2][2] - 1.0f) / 2.0f));
    const float angle = std::acos(cosine);
    if (angle < 1e-6f) return {0, 0, 0};
    const Vec3 axis{q[1][2] - q[2][1], q[2][0] - q[0][2], q[0][1] - q[1][0]};
    return core::Scaled(axis, angle / (2.0f * std::sin(angle)) * 180.0f / 3.14159265f);
}

// One torso value at a time: the lower three bend the pelvis by 0.45 (pitch) or
// 0.4 (twist, side bend) of the angle and the spine by the rest, the upper three
// the chest by 0.35 or 0.4 and the neck by the rest; each bone carries the ones
// above it. Pitch turns about -right, twist about up, side bend about forward.
TEST_F(GestureHookTest, TorsoValuesSplitAcrossPelvisSpineChestAndNeck) {
    const struct {
        const char* name;
        int body;
        int axis;         // 0 -right, 1 up, 2 forward
        float turned[4];  // degrees turned in all: pelvis, spine, chest, neck
    } cases[] = {
        {"lower pitch", 0, 0, {4.5f, 10, 10, 10}},  {"lower twist", 1, 1, {4, 10, 10, 10}},
        {"lower side bend", 2, 2, {4, 10, 10, 10}}, {"upper pitch", 3, 0, {0, 0, 3.5f, 10}},
        {"upper twist", 4, 1, {0, 0, 4, 10}},       {"upper side bend", 5, 2, {0, 0, 4, 10}},
    };
    for (const auto& c : cases) {
        poseTargets = PoseTargets{};
        poseTargets.body[c.body] = 10.0f;
        EXPECT_EQ(Update(), 0x5eed) << c.name;
        const Vec3 axes[3] = {core::Scaled(core::Load(skeletonMap.right), -1.0f),
                              core::Load(skeletonMap.up), core::Load(skeletonMap.forward)};
        const BoneSlot slots[4] = {Pelvis, Spine, Chest, Neck};
        for (int s = 0; s < 4; ++s) {
            const int node = skeletonMap.boneIndex[slots[s]];
            const Vec3 turn = TurnDegrees(game.pose[node].m, Record(node));
            const Vec3 expected = core::Scaled(axes[c.axis], c.turned[s]);
            EXPECT_LT(core::Length(core::Sub(turn, expected)), 0.01f)
                << c.name << " slot " << slots[s] << ": " << turn.x << ", " << turn.y << ", "
                << turn.z;
        }
    }
}

// A valid pose: spine bent, both hands at the neck, hips lowered (legs planted).
PoseTargets ValidPose() {
    PoseTargets t{};
    t.body[0] = 8.0f;
    t.body[3] = 12.0f;
    t.body[7] = 0.03f;
    t.handA = HoldAtNeck();
    t.handB = HoldAtNeck();
    return t;
}

TEST_F(GestureHookTest, ANonFiniteMatrixWritesNothingThatUpdate) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* name;
        int body;
        float value;
    };
    const Case cases[] = {
        {"huge lean down", 7, 2e7f},         // positions beyond 1e7
        {"NaN lower-spine pitch", 0, kNaN},  // the upper body; the planted legs stay valid
    };
    for (const Case& c : cases) {
        poseTargets = ValidPose();
        game.result = 0x600d;
        EXPECT_EQ(Update(), 0x600d) << c.name;
        const BoneMatrix posedNeck = Record(Node(5));
        EXPECT_NE(std::memcmp(&posedNeck, &game.pose[Node(5)].m, sizeof posedNeck), 0) << c.name;

        poseTargets.body[c.body] = c.value;
        game.result = 0xbad;
        EXPECT_EQ(Update(), 0xbad) << c.name;
        EXPECT_GT(ChangedNodes(), 4) << c.name;
        ExpectGamePose(c.name);
    }
}

// A lean that is not a number is not above the threshold: the hips stay, the legs
// are not planted, and the rest of the pose is still written.
TEST_F(GestureHookTest, ANaNLeanMovesNothingAndTheRestOfThePoseIsWritten) {
    poseTargets = ValidPose();
    poseTargets.body[6] = std::numeric_limits<float>::quiet_NaN();
    game.result = 0x1ea;
    EXPECT_EQ(Update(), 0x1ea);
    for (const int32_t id : {1, 41, 42, 43, 51, 52, 53}) {  // root and both legs untouched
        const BoneMatrix m = Record(Node(id));
        EXPECT_EQ(std::memcmp(&m, &game.pose[Node(id)].m, sizeof m), 0) << "bone " << id;
    }
    const BoneMatrix neck = Record(Node(5));
    EXPECT_NE(std::memcmp(&neck, &game.pose[Node(5)].m, sizeof neck), 0);
    for (const float v : neck.pos) EXPECT_TRUE(std::isfinite(v));
}

// A NaN in a hand key does not reach the game either: the solver takes the
// undefined direction for straight up, so the update is written, all finite.
TEST_F(GestureHookTest, ANaNInAHandKeyNeverReachesTheGame) {
    struct Case {
        const char* name;
        void (*spoil)(PoseTargets&);
    };
    const Case cases[] = {
        {"offset of the right hand",
         [](PoseTargets& t) { t.handA.from.offset[0] = std::numeric_limits<float>::quiet_NaN(); }},
        {"pole of the left hand's next key",
         [](PoseTargets& t) {
             t.handB.to.pole[1] = std::numeric_limits<float>::quiet_NaN();
             t.handB.blend = 0.5f;
         }},
        {"blend of the right hand",
         [](PoseTargets& t) { t.handA.blend = std::numeric_limits<float>::quiet_NaN(); }},
    };
    for (const Case& c : cases) {
        poseTargets = ValidPose();
        c.spoil(poseTargets);
        EXPECT_EQ(Update(), 0x5eed) << c.name;
        for (size_t i = 0; i < game.pose.size(); ++i) {
            const BoneMatrix m = Record(static_cast<int>(i));
            for (int v = 0; v < 12; ++v) {
                EXPECT_TRUE(std::isfinite((&m.right[0])[v])) << c.name << " node " << i;
            }
        }
    }
}

TEST_F(GestureHookTest, WritesOnlyTheMatrixRowsOfChangedNodes) {
    poseTargets.body[3] = 20.0f;
    poseTargets.handA = HoldAtNeck();
    EXPECT_EQ(Update(), 0x5eed);
    int written = 0;
    for (size_t i = 0; i < game.pose.size(); ++i) {
        const int node = static_cast<int>(i);
        for (int word : {12, 28, 44, 60}) {
            EXPECT_EQ(game::ReadField<uint32_t>(game.hierarchy.MatrixRecord(node), word),
                      fixture::kPadMarker)
                << "node " << i << " word " << word;
        }
        const BoneMatrix m = Record(node);
        const bool differs = std::memcmp(&m, &game.pose[i].m, sizeof m) != 0;
        EXPECT_EQ(differs, poseBuffer.changed[i] != 0) << "node " << i;
        written += differs ? 1 : 0;
    }
    EXPECT_GT(written, 5);
    // The legs and the left arm were not posed.
    for (int32_t id : {41, 42, 43, 51, 52, 53, 32, 33, 34})
        EXPECT_EQ(poseBuffer.changed[Node(id)], 0) << id;
}

TEST_F(GestureHookTest, OtherSkeletonsAndIdleUpdatesPassThroughWithTheGamesResult) {
    poseTargets.body[3] = 20.0f;
    poseTargets.body[7] = 0.05f;
    poseTargets.handA = HoldAtNeck();
    poseTargets.handB = HoldAtNeck();

    struct Case {
        const char* name;
        bool otherIsCurrent;  // currentHierarchy names another skeleton
        bool active;
        bool nullArgument;
        int nodeCount;  // the hierarchy's node count (7: recognition fails)
    };
    const Case cases[] = {
        {"another skeleton is the player's", true, true, false, 0},
        {"no animation", false, false, false, 0},
        {"null skeleton", false, true, true, 0},
        {"unrecognised skeleton", false, true, false, 7},
    };
    int result = 100;
    for (const Case& c : cases) {
        SetUpGame(1.0f);
        fixture::Hierarchy other = fixture::BuildHierarchy(game.pose);
        if (c.otherIsCurrent) currentHierarchy = other.get();
        poseActive.store(c.active);
        if (c.nodeCount > 0) game.hierarchy.nodeCount = c.nodeCount;
        game.result = ++result;
        RpHAnimHierarchy* argument = c.nullArgument ? nullptr : game.hierarchy.get();
        EXPECT_EQ(HookOf_VT_UpdateMatrices(argument), result) << c.name;
        game.hierarchy.nodeCount = static_cast<int>(game.pose.size());
        ExpectGamePose(c.name);
    }
}

}  // namespace
