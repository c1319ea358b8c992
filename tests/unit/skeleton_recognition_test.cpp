/*
 * Checks how a skeleton hierarchy is turned into body slots, parent links, axes and a scale, or
 * refused with an error code. Most cases copy the rest pose, edit the node list, lay it out as a
 * hierarchy and recognise it, then read the outcome from the global skeletonMap. The global
 * playerPlacement is the second input: it decides which way the body faces and so which limbs
 * count as right. The parent-link cases skip the hierarchy and write positions straight into
 * skeletonMap before linking. The last case fills playerPlacement from a fake ped.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

#include "anim/Skeleton.h"
#include "skeleton_fixture.h"
#include "tests/support/Restored.h"

namespace {

using fixture::BuildHierarchy;
using fixture::Hierarchy;
using fixture::IndexOf;
using fixture::Node;

// Gives each test a fresh rest pose and a player at the origin facing +y, so that +x is the body's
// right unless the test says otherwise.
class SkeletonTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Saved before anything can fail: a fatal failure further down skips the test body, but
        // TearDown still runs and writes this value back.
        savedPlacement = playerPlacement;
        playerPlacement = PlayerPlacement{0.0f, 1.0f, 0.0f, 0.0f, 0.0f};
        rest = fixture::LoadPedSkeleton();
        ASSERT_EQ(rest.size(), 32u);
    }
    void TearDown() override { playerPlacement = savedPlacement; }

    // Recognises `nodes`; the hierarchy stays alive until the next call.
    bool Recognize(const std::vector<Node>& nodes) {
        // The hierarchy must be in its final place before get(), which writes the addresses of the
        // matrix and node arrays into the header.
        hierarchy = BuildHierarchy(nodes);
        return RecognizeSkeleton(hierarchy.get());
    }

    std::vector<Node> rest;
    Hierarchy hierarchy;
    PlayerPlacement savedPlacement{};
};

void ExpectVec(const float* v, float x, float y, float z, const char* what) {
    EXPECT_NEAR(v[0], x, 1e-6f) << what;
    EXPECT_NEAR(v[1], y, 1e-6f) << what;
    EXPECT_NEAR(v[2], z, 1e-6f) << what;
}

// 32 unlisted nodes after the rest pose: 64 in all.
void PadTo(std::vector<Node>& nodes, size_t count) {
    // Copies the last node, so the list must not be empty. ID 100 has no entry in the parent
    // table, which makes the added nodes legal filler that takes no body slot.
    Node extra = nodes.back();
    extra.id = 100;
    while (nodes.size() < count) {
        extra.m.pos[2] += 0.01f;
        nodes.push_back(extra);
    }
}

TEST_F(SkeletonTest, RestPoseFillsEverySlotParentAndSnapshot) {
    ASSERT_TRUE(Recognize(rest));
    const SkeletonMap& map = skeletonMap;
    EXPECT_EQ(map.errorCode, 0);
    EXPECT_EQ(map.nodeCount, 32);

    // Indexed by slot: the centre line first, then right arm, left arm, right leg, left leg. IDs
    // 22 and 41 come out as right because they lie towards +x while the player faces +y.
    const int32_t slotIds[kBoneSlotCount] = {1,  2,  3,  4,  5,  22, 23, 24, 32,
                                             33, 34, 41, 42, 43, 51, 52, 53};
    for (int s = 0; s < kBoneSlotCount; ++s) {
        EXPECT_EQ(map.boneIndex[s], IndexOf(rest, slotIds[s])) << "slot " << s;
    }
    for (int j = 0; j < 32; ++j) {
        // A negative result means there is no parent to look up. IndexOf finds the expected parent
        // only because the rest pose holds the direct parent of each node that has one.
        const int32_t parentId = ParentNodeId(rest[j].id);
        EXPECT_EQ(map.parent[j], parentId < 0 ? -1 : IndexOf(rest, parentId)) << "node " << j;
        // A byte comparison is stricter than comparing floats: even the sign of a zero must
        // survive the copy into the snapshot.
        EXPECT_EQ(std::memcmp(&map.world[j], &rest[j].m, sizeof(BoneMatrix)), 0) << "node " << j;
    }
    ExpectVec(map.forward, 0, 1, 0, "forward");
    ExpectVec(map.right, 1, 0, 0, "right");
    ExpectVec(map.up, 0, 0, 1, "up");
    EXPECT_NEAR(map.scale, 1.0f, 1e-5f);
}

TEST_F(SkeletonTest, HierarchyIsNeverWritten) {
    Hierarchy h = BuildHierarchy(rest);
    RpHAnimHierarchy* hier = h.get();
    // The copies are taken after get(), since get() itself writes the header. The matrix copy
    // includes the marked flag and pad words, so a stray write there is noticed as well.
    const std::vector<uint64_t> header = h.header;
    const std::vector<uint64_t> matrices = h.matrices;
    const std::vector<uint64_t> info = h.nodeInfo;
    ASSERT_TRUE(RecognizeSkeleton(hier));
    EXPECT_EQ(h.header, header);
    EXPECT_EQ(h.matrices, matrices);
    EXPECT_EQ(h.nodeInfo, info);
}

// edit changes the node list before the hierarchy is built; editHierarchy changes the finished
// memory, for faults a node list cannot express, such as a null array.
struct FailureCase {
    const char* name;
    int32_t code;
    std::function<void(std::vector<Node>&)> edit;
    std::function<void(Hierarchy&)> editHierarchy;
};

// SetValue counts a node's values from 0 to 11, so value 11 is pos[2] and value 7 is at[1]. The
// bad numbers are spread over different nodes and rows to show that the whole matrix is checked,
// not just the position.
TEST_F(SkeletonTest, EachFailureGivesItsCode) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const auto none = [](std::vector<Node>&) {};
    const auto noHier = [](Hierarchy&) {};
    // clang-format off
    const FailureCase cases[] = {
        {"7 nodes", 1, [](std::vector<Node>& n) { n.resize(7); }, noHier},
        {"65 nodes", 1, [](std::vector<Node>& n) { PadTo(n, 65); }, noHier},
        {"no matrices", 1, none, [](Hierarchy& h) { h.withMatrices = false; }},
        {"no node records", 1, none, [](Hierarchy& h) { h.withNodeInfo = false; }},
        {"NaN", 2, none, [nan](Hierarchy& h) { h.SetValue(31, 4, nan); }},
        {"infinity", 2, none, [inf](Hierarchy& h) { h.SetValue(0, 0, -inf); }},
        {"1e7", 2, none, [](Hierarchy& h) { h.SetValue(12, 11, 10000000.0f); }},
        {"-1e7", 2, none, [](Hierarchy& h) { h.SetValue(5, 7, -10000000.0f); }},
        {"23 before 22", 3, [](std::vector<Node>& n) { fixture::MoveBefore(n, 23, 22); }, noHier},
        {"no 1, 2, 3", 4, [](std::vector<Node>& n) { fixture::RemoveIds(n, {1, 2, 3}); }, noHier},
        {"no 5", 5, [](std::vector<Node>& n) { fixture::RemoveIds(n, {5}); }, noHier},
        {"no 22", 6, [](std::vector<Node>& n) { fixture::RemoveIds(n, {22}); }, noHier},
        {"no 32", 6, [](std::vector<Node>& n) { fixture::RemoveIds(n, {32}); }, noHier},
        {"no 24", 7, [](std::vector<Node>& n) { fixture::RemoveIds(n, {24}); }, noHier},
        {"no 33", 7, [](std::vector<Node>& n) { fixture::RemoveIds(n, {33}); }, noHier},
    };
    // clang-format on
    for (const FailureCase& c : cases) {
        // A fresh copy for each case, so that one case's removals do not carry over into the next.
        std::vector<Node> nodes = rest;
        c.edit(nodes);
        Hierarchy h = BuildHierarchy(nodes);
        // Must come between building and get(): get() reads the withMatrices and withNodeInfo
        // flags when it fills in the header.
        c.editHierarchy(h);
        EXPECT_FALSE(RecognizeSkeleton(h.get())) << c.name;
        EXPECT_EQ(skeletonMap.errorCode, c.code) << c.name;
    }
    EXPECT_FALSE(RecognizeSkeleton(nullptr));
    EXPECT_EQ(skeletonMap.errorCode, 1);
}

// The code lives in the global map, so a success has to reset it to 0; otherwise the old 5 would
// still be read after a good skeleton.
TEST_F(SkeletonTest, CodeStaysUntilTheNextRecognition) {
    std::vector<Node> noNeck = rest;
    fixture::RemoveIds(noNeck, {5});
    EXPECT_FALSE(Recognize(noNeck));
    EXPECT_EQ(skeletonMap.errorCode, 5);
    EXPECT_TRUE(Recognize(rest));
    EXPECT_EQ(skeletonMap.errorCode, 0);
}

TEST_F(SkeletonTest, NodeCountBoundsAndValueBoundAreInclusiveWhereTheyShouldBe) {
    // The smallest usable skeleton: pelvis, neck and two arms.
    std::vector<Node> eight;
    // Taken in an order that keeps parents ahead of their children. Eight is the lower limit, as
    // seven nodes give code 1 above; 64 is the upper one, as 65 do.
    for (int32_t id : {2, 5, 22, 23, 24, 32, 33, 34}) eight.push_back(rest[IndexOf(rest, id)]);
    EXPECT_TRUE(Recognize(eight));
    EXPECT_EQ(skeletonMap.nodeCount, 8);

    std::vector<Node> sixtyFour = rest;
    PadTo(sixtyFour, 64);
    EXPECT_TRUE(Recognize(sixtyFour));
    EXPECT_EQ(skeletonMap.nodeCount, 64);

    Hierarchy h = BuildHierarchy(rest);
    // Value 6 is at[0]. The limit itself is excluded: 9999999 passes here, while 1e7 of either
    // sign gives code 2.
    h.SetValue(IndexOf(rest, 8), 6, 9999999.0f);  // an `at` value just inside the bound
    EXPECT_TRUE(RecognizeSkeleton(h.get()));
}

TEST_F(SkeletonTest, PelvisAndSpineFallBack) {
    std::vector<Node> onlyRoot = rest;
    fixture::RemoveIds(onlyRoot, {2, 3});
    ASSERT_TRUE(Recognize(onlyRoot));
    const int root = IndexOf(onlyRoot, 1);
    EXPECT_EQ(skeletonMap.boneIndex[Root], root);
    EXPECT_EQ(skeletonMap.boneIndex[Pelvis], root);
    EXPECT_EQ(skeletonMap.boneIndex[Spine], root);

    std::vector<Node> onlySpine = rest;
    fixture::RemoveIds(onlySpine, {1, 2});
    ASSERT_TRUE(Recognize(onlySpine));
    EXPECT_EQ(skeletonMap.boneIndex[Root], -1);
    EXPECT_EQ(skeletonMap.boneIndex[Pelvis], IndexOf(onlySpine, 3));
    EXPECT_EQ(skeletonMap.boneIndex[Spine], IndexOf(onlySpine, 3));
}

// Mirroring moves the nodes but keeps their IDs, so the sides have to come from positions. Node 32
// now lies towards +x and must fill the right arm.
TEST_F(SkeletonTest, MirroredSkeletonSwapsArmAndLegSlots) {
    std::vector<Node> mirrored = rest;
    fixture::Mirror(mirrored);
    ASSERT_TRUE(Recognize(mirrored));
    const int32_t slotIds[] = {32, 33, 34, 22, 23, 24, 51, 52, 53, 41, 42, 43};
    for (int s = RightUpperArm; s <= LeftFoot; ++s) {
        EXPECT_EQ(skeletonMap.boneIndex[s], IndexOf(mirrored, slotIds[s - RightUpperArm]))
            << "slot " << s;
    }
}

TEST_F(SkeletonTest, SidesFollowThePlayersHeading) {
    // Turned to face -x: the body's right is +y, where the fixture's left side now lies.
    const float heading = 1.5707964f;
    for (bool mirrored : {false, true}) {
        std::vector<Node> nodes = rest;
        if (mirrored) fixture::Mirror(nodes);
        // Placed after mirroring, because Mirror reflects about x = 0 and would throw a body
        // standing at x = 100 to the other side. The quarter turn takes +x to +y, so node 22 stays
        // on the body's right.
        fixture::Place(nodes, 100.0f, -50.0f, 10.0f, heading);
        playerPlacement = PlayerPlacement{-2.0f, 0.0f, 100.0f, -50.0f, 10.0f};  // not unit
        ASSERT_TRUE(Recognize(nodes));
        ExpectVec(skeletonMap.forward, -1, 0, 0, "forward");
        ExpectVec(skeletonMap.right, 0, 1, 0, "right");
        EXPECT_EQ(skeletonMap.boneIndex[RightUpperArm], IndexOf(nodes, mirrored ? 32 : 22));
        EXPECT_EQ(skeletonMap.boneIndex[RightThigh], IndexOf(nodes, mirrored ? 51 : 41));
    }
}

// The two ties resolve in opposite ways: the arm goes to the lower ID, the leg to the higher. Code
// shared between arms and legs must keep that difference.
TEST_F(SkeletonTest, SideTiesGiveArm22AndLeg51TheRight) {
    std::vector<Node> nodes = rest;
    fixture::SetPos(nodes, 32, 0.18f, -0.01f, 0.47f);  // level with ID 22
    fixture::SetPos(nodes, 51, 0.09f, 0.0f, -0.03f);   // level with ID 41
    ASSERT_TRUE(Recognize(nodes));
    EXPECT_EQ(skeletonMap.boneIndex[RightUpperArm], IndexOf(nodes, 22));
    EXPECT_EQ(skeletonMap.boneIndex[LeftUpperArm], IndexOf(nodes, 32));
    EXPECT_EQ(skeletonMap.boneIndex[RightThigh], IndexOf(nodes, 51));
    EXPECT_EQ(skeletonMap.boneIndex[LeftThigh], IndexOf(nodes, 41));
}

// Without node 51 there is nothing to compare node 41 with, so both legs stay empty although 41 to
// 43 are present. A missing calf empties only its own slot, and the foot then links past it to the
// thigh.
TEST_F(SkeletonTest, MissingLegsLeaveOnlyTheirSlotsEmpty) {
    std::vector<Node> noLeft = rest;
    fixture::RemoveIds(noLeft, {51});
    ASSERT_TRUE(Recognize(noLeft));
    for (int s = RightThigh; s <= LeftFoot; ++s) EXPECT_EQ(skeletonMap.boneIndex[s], -1) << s;

    std::vector<Node> noCalf = rest;
    fixture::RemoveIds(noCalf, {42});
    ASSERT_TRUE(Recognize(noCalf));
    EXPECT_EQ(skeletonMap.boneIndex[RightThigh], IndexOf(noCalf, 41));
    EXPECT_EQ(skeletonMap.boneIndex[RightCalf], -1);
    EXPECT_EQ(skeletonMap.boneIndex[RightFoot], IndexOf(noCalf, 43));
    EXPECT_EQ(skeletonMap.parent[IndexOf(noCalf, 43)], IndexOf(noCalf, 41));
    EXPECT_EQ(skeletonMap.boneIndex[LeftCalf], IndexOf(noCalf, 52));
}

struct AxesCase {
    const char* name;
    PlayerPlacement placement;
    float fx, fy;
};

// An unusable placement falls back to forward (0, 1). The rejected directions differ from that, so
// the fallback is visible. (3, 4) has length 5 and gives (0.6, 0.8) at distance 7.9, but is
// ignored at 8. NaN must land in the fallback too, though comparisons with it are false.
TEST_F(SkeletonTest, BodyAxesComeFromANearbyPlacement) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const AxesCase cases[] = {
        {"near, normalised", {3.0f, 4.0f, 0.0f, 7.9f, 0.0f}, 0.6f, 0.8f},
        {"8 units away", {3.0f, 4.0f, 0.0f, 8.0f, 0.0f}, 0.0f, 1.0f},
        {"far below", {3.0f, 4.0f, 0.0f, 0.0f, -20.0f}, 0.0f, 1.0f},
        {"zero forward", {0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, 0.0f, 1.0f},
        {"tiny forward", {0.0000005f, 0.0f, 0.0f, 0.0f, 0.0f}, 0.0f, 1.0f},
        {"NaN forward", {nan, 1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, 1.0f},
        {"NaN position", {1.0f, 0.0f, nan, 0.0f, 0.0f}, 0.0f, 1.0f},
        {"backward", {0.0f, -0.5f, 1.0f, 1.0f, 1.0f}, 0.0f, -1.0f},
    };
    for (const AxesCase& c : cases) {
        playerPlacement = c.placement;
        ASSERT_TRUE(Recognize(rest)) << c.name;
        ExpectVec(skeletonMap.forward, c.fx, c.fy, 0, c.name);
        // Right is forward turned a quarter clockwise seen from above: (0.6, 0.8) gives (0.8,
        // -0.6).
        ExpectVec(skeletonMap.right, c.fy, -c.fx, 0, c.name);
        ExpectVec(skeletonMap.up, 0, 0, 1, c.name);
    }
}

// The reference height is 0.52, so 1.04 gives 2. The two ends differ: 2.0 / 0.52 is about 3.85 and
// is cut to 3, while 0.1 is too small to believe and gives 1, not a lower limit.
TEST_F(SkeletonTest, ScaleIsNeckHeightOverReferenceWithinLimits) {
    const struct {
        float neckAbovePelvis;
        float scale;
    } cases[] = {{0.52f, 1.0f}, {1.04f, 2.0f}, {0.26f, 0.5f}, {0.1f, 1.0f}, {2.0f, 3.0f}};
    const float pelvisZ = rest[IndexOf(rest, 2)].m.pos[2];
    for (const auto& c : cases) {
        std::vector<Node> nodes = rest;
        fixture::SetPos(nodes, 5, 0.0f, 0.0f, pelvisZ + c.neckAbovePelvis);
        ASSERT_TRUE(Recognize(nodes));
        EXPECT_NEAR(skeletonMap.scale, c.scale, 1e-5f) << c.neckAbovePelvis;
    }
}

// [SECTION] Parent links on small node sets.

void SetPositions(std::initializer_list<std::array<float, 3>> positions) {
    // Linking reads positions from skeletonMap.world, so this must run first. The positions stay
    // in place for further link calls in the same test.
    int i = 0;
    for (const auto& p : positions) {
        std::memcpy(skeletonMap.world[i].pos, p.data(), sizeof(float) * 3);
        ++i;
    }
}

// -1 marks the top of the tree and -2 an ID the table does not hold. They must stay distinct,
// since an unknown ID is attached by distance and the top is not.
TEST(SkeletonParents, ParentTableMatchesThePedSkeleton) {
    const struct {
        int32_t id, parent;
    } cases[] = {
        // clang-format off
        // root and spine
        {0, -1}, {1, 0}, {2, 1}, {3, 2}, {201, 2}, {4, 3}, {5, 4}, {6, 5}, {7, 5}, {8, 5},
        // shoulders and arms
        {21, 3}, {31, 3}, {301, 3}, {302, 3}, {22, 21}, {26, 25}, {32, 31}, {36, 35},
        // legs
        {41, 1}, {51, 1}, {42, 41}, {44, 43}, {52, 51}, {54, 53},
        // not in the table
        {9, -2}, {20, -2}, {27, -2}, {37, -2}, {45, -2}, {55, -2}, {100, -2}, {202, -2},
        {-1, -2}, {303, -2},
        // clang-format on
    };
    for (const auto& c : cases) EXPECT_EQ(ParentNodeId(c.id), c.parent) << c.id;
}

TEST(SkeletonParents, MissingParentsAreReplacedByTheNearestListedAncestor) {
    SetPositions({{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 0, 3}, {0, 0, 4}});
    const int32_t withClavicle[] = {0, 1, 3, 21, 23};
    ASSERT_TRUE(LinkSkeletonParents(withClavicle, 5));
    EXPECT_EQ(skeletonMap.parent[4], 3);  // 23 -> 21
    EXPECT_EQ(skeletonMap.parent[2], 1);  // 3 -> 1 (no 2)

    const int32_t withoutClavicle[] = {0, 1, 3, 8, 23};
    ASSERT_TRUE(LinkSkeletonParents(withoutClavicle, 5));
    // Node 3 is closer to node 4 than node 2 is, so this result shows that a listed ancestor wins
    // over distance.
    EXPECT_EQ(skeletonMap.parent[4], 2);  // 23 -> 3
    EXPECT_EQ(skeletonMap.parent[3], 2);  // 8 -> 3
}

TEST(SkeletonParents, OnlyEightAncestorsAreSearched) {
    // ID 26's ninth ancestor is ID 0: not searched, so the nearer node 100 wins.
    SetPositions({{0, 0, 5}, {0, 0, 1}, {0, 0, 0}});
    const int32_t ids[] = {0, 100, 26};
    ASSERT_TRUE(LinkSkeletonParents(ids, 3));
    EXPECT_EQ(skeletonMap.parent[2], 1);
    // ID 54 reaches ID 0 within eight searches.
    const int32_t leg[] = {0, 100, 54};
    ASSERT_TRUE(LinkSkeletonParents(leg, 3));
    // The positions are unchanged, so node 1 is still the nearer one, at distance 1 against 5. The
    // ancestor wins because it is within reach.
    EXPECT_EQ(skeletonMap.parent[2], 0);
}

TEST(SkeletonParents, UnlistedIdsAttachToTheNearestEarlierNode) {
    // Node 3 is equally far from nodes 1 and 2: the lower index wins.
    SetPositions({{9, 9, 9}, {0, 0, 1}, {0, 0, -1}, {0, 0, 0}, {9, 9, 9.5f}});
    const int32_t ids[] = {100, 0, 1, 250, 100};
    ASSERT_TRUE(LinkSkeletonParents(ids, 5));
    EXPECT_EQ(skeletonMap.parent[0], -1);  // nothing before it
    EXPECT_EQ(skeletonMap.parent[1], -1);  // ID 0 is the top, wherever it is
    EXPECT_EQ(skeletonMap.parent[2], 1);
    EXPECT_EQ(skeletonMap.parent[3], 1);
    // Node 0 is 0.5 away. Only earlier nodes are candidates, which keeps a parent's index below
    // its child's.
    EXPECT_EQ(skeletonMap.parent[4], 0);
}

TEST(SkeletonParents, AnAncestorAfterItsNodeIsRejected) {
    SetPositions({{0, 0, 0}, {0, 0, 1}, {0, 0, 2}});
    const int32_t ids[] = {0, 23, 22};
    // Node 22 is present but comes after its child 23, so linking fails outright instead of
    // climbing further or falling back to distance. Recognition reports this as code 3.
    EXPECT_FALSE(LinkSkeletonParents(ids, 3));
    const int32_t twice[] = {0, 3, 3};  // the first ID 3 is not an ancestor of the second
    EXPECT_TRUE(LinkSkeletonParents(twice, 3));
    // The search starts at the parent ID, 2, and not at the node's own ID, so the other node 3 is
    // passed over although it is nearer.
    EXPECT_EQ(skeletonMap.parent[2], 0);  // 3 -> 2 -> 1 -> 0
}

// [SECTION] Player placement.

TEST(PlayerPlacementCapture, ReadsTheMatrixElseHeadingAndPlacement) {
    const Restored<PlayerPlacement> placement(playerPlacement);
    fixture::FakePed ped;
    ped.SetMatrix(0.5f, -2.0f, 10.0f, 20.0f, 30.0f);
    CapturePlayerPlacement(ped.get());
    EXPECT_EQ(playerPlacement.forwardX, 0.5f);  // as read, not normalised
    EXPECT_EQ(playerPlacement.forwardY, -2.0f);
    EXPECT_EQ(playerPlacement.posX, 10.0f);
    EXPECT_EQ(playerPlacement.posY, 20.0f);
    EXPECT_EQ(playerPlacement.posZ, 30.0f);

    // SetPlacement also clears the ped's matrix pointer, which is what sends the second capture to
    // the heading. Forward is (-sin h, cos h), here (-1, 0), compared with a tolerance because the
    // float heading is not exactly a quarter turn.
    ped.SetPlacement(1.5707964f, -1.0f, -2.0f, -3.0f);
    CapturePlayerPlacement(ped.get());
    EXPECT_NEAR(playerPlacement.forwardX, -1.0f, 1e-6f);
    EXPECT_NEAR(playerPlacement.forwardY, 0.0f, 1e-6f);
    EXPECT_EQ(playerPlacement.posX, -1.0f);
    EXPECT_EQ(playerPlacement.posY, -2.0f);
    EXPECT_EQ(playerPlacement.posZ, -3.0f);
}

}  // namespace
