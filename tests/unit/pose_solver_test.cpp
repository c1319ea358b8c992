// Pose solver: maths helpers, rotation between directions, the two-bone solver,
// the working buffer, body landmarks and the limb routines.
//
// [SECTION] Skeleton builders
// [SECTION] Maths helpers
// [SECTION] RotationBetween
// [SECTION] SolveTwoBone
// [SECTION] PreparePoseBuffer, PropagatePose, ApplyBoneRotation
// [SECTION] BodyPoint
// [SECTION] BendBone
// [SECTION] PlantLeg
// [SECTION] ReachArm
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "anim/PoseSolver.h"
#include "sim/SkeletonFile.h"

namespace {

using core::Vec3;
using pose::Mat3;

constexpr float kPi = 3.14159265f;
// Degrees to radians: 90 * kDeg is about 1.5708. The helpers below and pose::AxisRotation take
// radians, while BendBone takes its angles in degrees.
constexpr float kDeg = kPi / 180.0f;

// [SECTION] Skeleton builders

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance, const char* what = "") {
    // EXPECT_NEAR accepts a difference equal to the tolerance, so a tolerance of 0 demands equal
    // values. Tests pass 0 where a position must be copied or left alone rather than recomputed.
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// Compares with EXPECT_EQ, not with a tolerance: a call that should not turn anything has to give
// the identity itself, not a matrix that rounding has left close to it.
void ExpectIdentity(const Mat3& m) {
    const Mat3 id = pose::Identity();
    for (int k = 0; k < 9; ++k) EXPECT_EQ(m.m[k], id.m[k]) << "element " << k;
}

// The vector must not have zero length, as there is no guard before the division. The tests that
// feed zero vectors to the solver spell out the expected direction instead of calling this.
Vec3 Normalized(Vec3 v) {
    return core::DividedBy(v, core::Length(v));
}

float AngleBetween(Vec3 a, Vec3 b) {
    float c = core::Dot(Normalized(a), Normalized(b));
    // Rounding can lift the cosine of two parallel unit vectors slightly above 1, where acos gives
    // NaN. A NaN would fail every EXPECT_NEAR built on the angle, so the value is held within -1
    // to 1 first.
    c = c > 1.0f ? 1.0f : (c < -1.0f ? -1.0f : c);
    return std::acos(c);
}

// Reads the rotation relative to the parent, which PreparePoseBuffer fills in, so that call has to
// come first. The nine values are in row order, the same as in Mat3.
Mat3 LocalRotation(int node) {
    Mat3 m;
    for (int k = 0; k < 9; ++k) m.m[k] = poseBuffer.localRotation[node][k];
    return m;
}

// Position in the working pose, which the pose routines change. World() below reads the same node
// from skeletonMap, which they leave as it was, so a test can compare after with before without
// keeping a copy.
Vec3 Posed(int node) {
    return pose::PositionOf(poseBuffer.posed[node]);
}
Vec3 World(int node) {
    return pose::PositionOf(skeletonMap.world[node]);
}
Vec3 Right() {
    return core::Load(skeletonMap.right);
}
Vec3 Forward() {
    return core::Load(skeletonMap.forward);
}
Vec3 Up() {
    return core::Load(skeletonMap.up);
}

// An empty skeleton: no nodes, no slots, world-aligned body axes, scale 1.
void ResetSkeleton() {
    // skeletonMap and poseBuffer are globals that outlive a single test. Both are cleared here so
    // that nodes, slots or changed flags from an earlier test cannot leak into the next one.
    std::memset(&skeletonMap, 0, sizeof skeletonMap);
    std::memset(&poseBuffer, 0, sizeof poseBuffer);
    // Zero is a valid node index, so after the memset each node would look like a child of node 0
    // and each slot would point at node 0. The -1 fill has to follow the clearing to mark them as
    // absent.
    for (int i = 0; i < kMaxSkeletonNodes; ++i) skeletonMap.parent[i] = -1;
    for (int s = 0; s < kBoneSlotCount; ++s) skeletonMap.boneIndex[s] = -1;
    core::Store({1, 0, 0}, skeletonMap.right);
    core::Store({0, 1, 0}, skeletonMap.forward);
    core::Store({0, 0, 1}, skeletonMap.up);
    skeletonMap.scale = 1.0f;
}

// Appends a node and gives its index.
int AddNode(int parent, const Mat3& rotation, Vec3 pos) {
    // The old count becomes the new index, so nodes are numbered in the order they are added. Add
    // a parent before its children and pass the index it returned. The matrix goes into
    // skeletonMap alone; the working pose knows nothing of the node until PreparePoseBuffer runs.
    const int i = skeletonMap.nodeCount++;
    pose::SetRotation(skeletonMap.world[i], rotation);
    core::Store(pos, skeletonMap.world[i].pos);
    skeletonMap.parent[i] = parent;
    return i;
}

// Body axes turned by heading (radians) about up, as recognition derives them.
void SetHeading(float heading) {
    // Heading 0 gives forward (0,1,0) and right (1,0,0). Heading 90 degrees gives forward (-1,0,0)
    // and right (0,1,0), a turn to the left seen from above. Right is forward turned a quarter
    // clockwise, which keeps right x forward = up.
    const float fx = -std::sin(heading), fy = std::cos(heading);
    core::Store({fx, fy, 0}, skeletonMap.forward);
    core::Store({fy, -fx, 0}, skeletonMap.right);
    core::Store({0, 0, 1}, skeletonMap.up);
}

// Moves the whole skeleton rigidly: every matrix and the body axes turn by r,
// then shift by t.
void TransformSkeleton(const Mat3& r, Vec3 t) {
    for (int i = 0; i < skeletonMap.nodeCount; ++i) {
        BoneMatrix& b = skeletonMap.world[i];
        // Vectors are rows here, so the left factor acts first: the bone's own rotation, then r.
        // Swapping the factors would turn the bone about its own axes instead of turning it with
        // the skeleton.
        pose::SetRotation(b, pose::MatrixProduct(pose::RotationOf(b), r));
        // The position turns about the world origin before the shift is added. Adding t first
        // would turn the shift as well.
        core::Store(core::Add(pose::RowTimes(pose::PositionOf(b), r), t), b.pos);
    }
    // The body axes are directions, so they take the rotation but not the shift. The scale stays
    // as it is. The working buffer is not touched, so call PreparePoseBuffer after this.
    core::Store(pose::RowTimes(Right(), r), skeletonMap.right);
    core::Store(pose::RowTimes(Forward(), r), skeletonMap.forward);
    core::Store(pose::RowTimes(Up(), r), skeletonMap.up);
}

// Bone ID of each slot in the fixture (its right arm and leg are IDs 22.., 41..).
constexpr int kFixtureSlotIds[kBoneSlotCount] = {1,  2,  3,  4,  5,  22, 23, 24, 32,
                                                 33, 34, 41, 42, 43, 51, 52, 53};

// The humanoid rest pose of the simulator's skeleton file: x right, y forward,
// z up, scale 1.
void LoadFixture() {
    // Clears first because the loop below appends from nodeCount. The ASSERT macros return from
    // the function they stand in, which is why the loader returns void.
    ResetSkeleton();
    const sim::SkeletonFile file = sim::ReadRestSkeleton();
    ASSERT_EQ(file.failure, "");
    ASSERT_LE(file.rows.size(), static_cast<size_t>(kMaxSkeletonNodes));
    // Bone ID of each node, parallel to skeletonMap.world. The skeleton itself stores node
    // indices, so this table is needed just to translate parents and slots from IDs.
    int ids[kMaxSkeletonNodes] = {};
    for (const sim::SkeletonRow& row : file.rows) {
        const int i = skeletonMap.nodeCount++;
        ids[i] = row.boneId;
        sim::CopyRowMatrix(row, skeletonMap.world[i]);
    }
    const int n = skeletonMap.nodeCount;
    ASSERT_EQ(n, 32);
    // Linear search from bone ID to node index. It gives -1 for an ID that no row has, which is
    // also the mark for a node without a parent.
    auto nodeOf = [&](int id) {
        for (int i = 0; i < n; ++i) {
            if (ids[i] == id) return i;
        }
        return -1;
    };
    // A second pass, because nodeOf can find a parent only once the IDs have been read.
    for (int i = 0; i < n; ++i) {
        skeletonMap.parent[i] = nodeOf(ParentNodeId(ids[i]));
        // A parent has to stand before its children, so that one forward walk over the nodes meets
        // a parent's finished matrix before it is needed. A top node passes as well, since -1 is
        // less than its index.
        ASSERT_LT(skeletonMap.parent[i], i);
    }
    for (int s = 0; s < kBoneSlotCount; ++s) {
        skeletonMap.boneIndex[s] = nodeOf(kFixtureSlotIds[s]);
        // Unlike a parent, a slot may not be -1 here. Tests that use the fixture index arrays with
        // Slot() directly and rely on this check.
        ASSERT_GE(skeletonMap.boneIndex[s], 0);
    }
}

// Gives -1 for a slot without a bone, so use the result as an index only when the skeleton is
// known to have that slot.
int Slot(BoneSlot s) {
    return skeletonMap.boneIndex[s];
}

// The lean of the bone-matrix hook: hips moved against forward and up.
void MoveHips(float back, float down) {
    // Works on the posed root, so PreparePoseBuffer must have run. Distances are in scale units
    // and are subtracted: back 0 and down 0.04 at scale 1 put the hips 0.04 lower along up.
    const int root = Slot(Root);
    BoneMatrix& b = poseBuffer.posed[root];
    const Vec3 shift = core::Add(core::Scaled(Forward(), skeletonMap.scale * back),
                                 core::Scaled(Up(), skeletonMap.scale * down));
    core::Store(core::Sub(pose::PositionOf(b), shift), b.pos);
    // PropagatePose marks the descendants but not the node it starts from, so the root's flag is
    // set by hand, just as its position was.
    poseBuffer.changed[root] = 1;
    PropagatePose(root);
}

bool PoseBufferEquals(const PoseBuffer& a, const PoseBuffer& b) {
    // Compares bytes, so one changed flag or the last bit of one float is enough to make the
    // buffers differ. This is how tests show that a rejected call wrote nothing.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// [SECTION] Maths helpers

TEST(PoseMath, VectorHelpers) {
    EXPECT_FLOAT_EQ(core::Dot({1, 2, 3}, {4, -5, 6}), 12.0f);
    ExpectNear(core::Cross({1, 0, 0}, {0, 1, 0}), {0, 0, 1}, 0);
    ExpectNear(core::Cross({0, 1, 0}, {0, 0, 1}), {1, 0, 0}, 0);
    // Mixed components catch a swapped term that unit axes would hide: 3*7 - 4*6 = -3, 4*5 - 2*7 =
    // 6 and 2*6 - 3*5 = -3.
    ExpectNear(core::Cross({2, 3, 4}, {5, 6, 7}), {-3, 6, -3}, 0);
    EXPECT_FLOAT_EQ(core::Length({3, 4, 12}), 13.0f);
}

TEST(PoseMath, RowVectorTimesMatrixUsesRows) {
    const Mat3 m{{1, 2, 3, 4, 5, 6, 7, 8, 9}};
    ExpectNear(pose::RowTimes({1, 0, 0}, m), {1, 2, 3}, 0);
    // The first component is 1*1 + 2*4 + 3*7 = 30. Treating the vector as a column would give 1*1
    // + 2*2 + 3*3 = 14, so the test fixes the convention that the products and rotations below
    // depend on.
    ExpectNear(pose::RowTimes({1, 2, 3}, m), {30, 36, 42}, 0);
}

TEST(PoseMath, AxisRotationFollowsRightHandRule) {
    // The three checks go round the cycle x to y, y to z, z to x, one for each axis. A flipped
    // sign in one axis would land on the negative direction and fail there.
    const float quarter = 90 * kDeg;
    ExpectNear(pose::RowTimes({1, 0, 0}, pose::AxisRotation({0, 0, 1}, quarter)), {0, 1, 0}, 1e-6f);
    ExpectNear(pose::RowTimes({0, 1, 0}, pose::AxisRotation({1, 0, 0}, quarter)), {0, 0, 1}, 1e-6f);
    ExpectNear(pose::RowTimes({0, 0, 1}, pose::AxisRotation({0, 1, 0}, quarter)), {1, 0, 0}, 1e-6f);
}

TEST(PoseMath, MatrixProductAppliesLeftFactorFirst) {
    // The two quarter turns do not commute, so the same input vector tells the two orders apart.
    // Code that chains rotations, such as bone times turn, depends on this order.
    const Mat3 aboutZ = pose::AxisRotation({0, 0, 1}, 90 * kDeg);
    const Mat3 aboutX = pose::AxisRotation({1, 0, 0}, 90 * kDeg);
    // x -> y (about z) -> z (about x); the other order would leave y.
    ExpectNear(pose::RowTimes({1, 0, 0}, pose::MatrixProduct(aboutZ, aboutX)), {0, 0, 1}, 1e-6f);
    ExpectNear(pose::RowTimes({1, 0, 0}, pose::MatrixProduct(aboutX, aboutZ)), {0, 1, 0}, 1e-6f);
}

// [SECTION] RotationBetween

TEST(RotationBetween, NoTurnGivesExactIdentity) {
    // Covers the ways to end up with no turn: a fraction of zero or less, directions that are
    // parallel whatever their lengths, directions almost parallel, and zero vectors whose
    // replacement (0,0,1) matches the other side.
    struct Case {
        Vec3 from, to;
        float fraction;
    };
    const Case cases[] = {
        {{1, 0, 0}, {0, 1, 0}, 0.0f},       {{1, 0, 0}, {0, 1, 0}, -0.5f},
        {{0, 2, 0}, {0, 5, 0}, 1.0f},       {{1, 2, 3}, {1, 2, 3}, 0.7f},
        {{1, 0, 0}, {1, 0.0001f, 0}, 1.0f},  // within the 0.999999 cosine
        {{0, 0, 0}, {0, 0, 3}, 1.0f},        // zero counts as (0,0,1)
        {{0, 0, 0}, {0, 0, 0}, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.from.x << "," << c.from.y << "," << c.from.z << " f=" << c.fraction);
        ExpectIdentity(RotationBetween(c.from, c.to, c.fraction));
    }
}

TEST(RotationBetween, OppositeDirectionsTurnAboutAPerpendicularAxis) {
    // Opposite vectors have a zero cross product, so they define no axis and the routine has to
    // choose one. The checks pin down that choice, because a different perpendicular axis would
    // swing a limb through another side.
    const Mat3 q = RotationBetween({1, 0, 0}, {-1, 0, 0}, 1.0f);
    // 180 degrees about (1,0,0) x (0,1,0) = (0,0,1).
    ExpectNear(pose::RowTimes({1, 0, 0}, q), {-1, 0, 0}, 1e-6f);
    // y lies across the axis and flips too, while z is the axis and stays. A mirror that merely
    // negated x would pass the check above but leave y in place and fail here.
    ExpectNear(pose::RowTimes({0, 1, 0}, q), {0, -1, 0}, 1e-6f);
    ExpectNear(pose::RowTimes({0, 0, 1}, q), {0, 0, 1}, 1e-6f);
    // Half way turns x toward +y: the sign of the chosen axis.
    ExpectNear(pose::RowTimes({1, 0, 0}, RotationBetween({2, 0, 0}, {-3, 0, 0}, 0.5f)), {0, 1, 0},
               1e-6f);
    // u with a small x component uses (1,0,0): y x x = -z.
    const Mat3 aboutMinusZ = RotationBetween({0, 1, 0}, {0, -1, 0}, 0.5f);
    // A quarter turn about -z takes y to +x; about +z it would take y to -x. The half fraction is
    // needed to see this, since the full half-turn looks the same with either sign of the axis.
    ExpectNear(pose::RowTimes({0, 1, 0}, aboutMinusZ), {1, 0, 0}, 1e-6f);
}

TEST(RotationBetween, ZeroVectorCountsAsUp) {
    ExpectNear(pose::RowTimes({0, 0, 1}, RotationBetween({0, 0, 0}, {1, 0, 0}, 1.0f)), {1, 0, 0},
               1e-6f);
    // A vector of length 1e-7 is treated as zero and replaced by (0,0,1). Had it been normalised
    // instead, both directions would be x and nothing would turn.
    ExpectNear(pose::RowTimes({1, 0, 0}, RotationBetween({1, 0, 0}, {1e-7f, 0, 0}, 1.0f)),
               {0, 0, 1}, 1e-6f);
}

TEST(RotationBetween, TurnsFromOntoToAndStaysARotation) {
    struct Case {
        Vec3 from, to;
    };
    const Case cases[] = {
        {{1, 0, 0}, {0, 1, 0}},          {{0.3f, -2, 0.5f}, {1, 1, 1}},
        {{0, 0, 5}, {0, 0.2f, -1}},      {{1, 2, 3}, {-1, -2, -2.9f}},  // nearly opposite
        {{-4, 0.1f, 0}, {0, 0, -0.01f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.to.x << "," << c.to.y << "," << c.to.z);
        const Mat3 q = RotationBetween(c.from, c.to, 1.0f);
        // Both sides are normalised because a rotation keeps length: the inputs differ in length
        // and just their directions can be made to meet.
        ExpectNear(pose::RowTimes(Normalized(c.from), q), Normalized(c.to), 2e-6f);
        // Orthonormal rows, determinant +1.
        const Vec3 r0{q.m[0], q.m[1], q.m[2]}, r1{q.m[3], q.m[4], q.m[5]},
            r2{q.m[6], q.m[7], q.m[8]};
        EXPECT_NEAR(core::Length(r0), 1.0f, 1e-6f);
        EXPECT_NEAR(core::Length(r1), 1.0f, 1e-6f);
        EXPECT_NEAR(core::Dot(r0, r1), 0.0f, 1e-6f);
        // Unit rows at right angles also fit a mirror. The triple product is +1 for a rotation and
        // -1 for a mirror, which tells them apart.
        EXPECT_NEAR(core::Dot(core::Cross(r0, r1), r2), 1.0f, 1e-6f);
        // A fraction turns that part of the angle, in the same plane.
        const Vec3 part = pose::RowTimes(Normalized(c.from), RotationBetween(c.from, c.to, 0.25f));
        // The two angle checks work together. A quarter from one end and three quarters from the
        // other add up to the whole angle only when the part-way direction lies on the shortest
        // arc between them. A direction off that plane would have a larger sum.
        EXPECT_NEAR(AngleBetween(c.from, part), 0.25f * AngleBetween(c.from, c.to), 2e-5f);
        EXPECT_NEAR(AngleBetween(part, c.to), 0.75f * AngleBetween(c.from, c.to), 2e-5f);
    }
}

// [SECTION] SolveTwoBone

constexpr float kL1 = 0.3f, kL2 = 0.25f;

// With lengths 0.3 and 0.25 the end can be placed between 0.05 and 0.55 from the start. The
// targets here lie at 0.4, about 0.374, 0.5 and 0.06, all inside that range, so the end must land
// on them without clamping.
TEST(SolveTwoBone, ReachableTargetKeepsBothLengthsAndBendsTowardPole) {
    struct Case {
        Vec3 start, target, pole;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0.4f, 0, 0}, {0, 0, 1}},
        {{1, 2, 3}, {1.1f, 2.2f, 2.7f}, {1, 0, 0}},
        {{-1, 0, 0.5f}, {-1, 0.5f, 0.5f}, {0.3f, 0.4f, -1}},  // pole not perpendicular
        {{0, 0, 0}, {0.06f, 0, 0}, {0, 1, 0}},                // folded nearly shut
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.target.x << "," << c.target.y << "," << c.target.z);
        const TwoBoneSolution s = SolveTwoBone(c.start, c.target, c.pole, {0, 0, -1}, kL1, kL2);
        ExpectNear(s.end, c.target, 1e-6f);
        EXPECT_NEAR(core::Length(core::Sub(s.joint, c.start)), kL1, 1e-5f);
        EXPECT_NEAR(core::Length(core::Sub(s.end, s.joint)), kL2, 1e-5f);
        const Vec3 dir = Normalized(core::Sub(c.target, c.start));
        // Takes away the part of the pole that runs along the line from start to target, leaving
        // the side it points to. In the third case the line is +y, so (0.3, 0.4, -1) becomes (0.3,
        // 0, -1). Comparing with the raw pole could pass or fail because of the joint's distance
        // along the line.
        const Vec3 poleSide = core::Sub(c.pole, core::Scaled(dir, core::Dot(c.pole, dir)));
        EXPECT_GT(core::Dot(core::Sub(s.joint, c.start), poleSide), 0.0f);
    }
}

TEST(SolveTwoBone, TargetOutOfReachStopsJustShortOnTheLine) {
    const TwoBoneSolution s = SolveTwoBone({0, 0, 0}, {2, 0, 0}, {0, 0, 1}, {0, 1, 0}, kL1, kL2);
    // The target is 2 away but the bones reach 0.55, so the end stops at 0.549. The 0.001 margin
    // keeps the triangle from going flat, which would leave no bend side.
    ExpectNear(s.end, {kL1 + kL2 - 0.001f, 0, 0}, 1e-6f);
    EXPECT_NEAR(core::Length(s.joint), kL1, 1e-5f);
    EXPECT_GT(s.joint.z, 0.0f);  // still bent toward the pole, barely
    // At distance 0.549 the joint sits about 0.2995 along the line, and sqrt(0.09 - 0.2995^2) puts
    // it about 0.0165 off it, just under this limit.
    EXPECT_LT(s.joint.z, 0.02f);
    // The fallback passed in is (0,1,0). With a usable pole it must have no influence, so the
    // joint has no y component at all.
    EXPECT_EQ(s.joint.y, 0.0f);
}

TEST(SolveTwoBone, TargetTooCloseIsPushedOut) {
    const TwoBoneSolution s =
        SolveTwoBone({0, 0, 0}, {0.01f, 0, 0}, {0, 0, 1}, {0, 1, 0}, kL1, kL2);
    // The target is 0.01 away, closer than the 0.05 difference of the two lengths, so no triangle
    // fits. The end is moved out along the same direction to 0.051.
    ExpectNear(s.end, {kL1 - kL2 + 0.001f, 0, 0}, 1e-6f);
    EXPECT_NEAR(core::Length(s.joint), kL1, 1e-5f);
}

// With start and target in one place there is no direction to solve along. The fallback supplies
// it after normalising, so (0,0,2) acts as (0,0,1), and a zero fallback becomes (0,1,0). The end
// then stands at the minimum distance of 0.051.
TEST(SolveTwoBone, TargetOnStartUsesFallbackDirection) {
    struct Case {
        Vec3 fallback, expectedDir;
    };
    const Case cases[] = {
        {{0, 0, 2}, {0, 0, 1}},
        {{0, 0, 0}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        const Vec3 start{1, 1, 1};
        const TwoBoneSolution s = SolveTwoBone(start, start, {1, 0, 0}, c.fallback, kL1, kL2);
        ExpectNear(core::Sub(s.end, start), core::Scaled(c.expectedDir, kL1 - kL2 + 0.001f), 1e-6f);
        EXPECT_NEAR(core::Length(core::Sub(s.joint, start)), kL1, 1e-5f);
        EXPECT_GT(s.joint.x - start.x, 0.0f);  // bent toward the pole
    }
}

// Walks down the chain of choices for the bend side: the pole, then the fallback, then the line's
// direction crossed with (1,0,0), then (0,0,1) when that product is zero too. A candidate counts
// by its part across the line, so fallback (0.5, 1, 0) on a line along x bends toward (0,1,0).
TEST(SolveTwoBone, BendSideFallsBackWhenPoleIsParallel) {
    struct Case {
        const char* name;
        Vec3 target, pole, fallback, bendSide;
    };
    const Case cases[] = {
        {"pole parallel, fallback down", {0.4f, 0, 0}, {1, 0, 0}, {0, 0, -1}, {0, 0, -1}},
        {"pole parallel, fallback forward", {0.4f, 0, 0}, {-2, 0, 0}, {0.5f, 1, 0}, {0, 1, 0}},
        {"pole zero", {0, 0.4f, 0}, {0, 0, 0}, {1, 0, 0}, {1, 0, 0}},
        {"both parallel: dir x (1,0,0)", {0, 0.4f, 0}, {0, 2, 0}, {0, -1, 0}, {0, 0, -1}},
        {"both parallel along x: (0,0,1)", {0.4f, 0, 0}, {1, 0, 0}, {3, 0, 0}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TwoBoneSolution s = SolveTwoBone({0, 0, 0}, c.target, c.pole, c.fallback, kL1, kL2);
        const Vec3 dir = Normalized(c.target);
        // The joint's offset from the line between start and target. It is nonzero here because
        // the target, at 0.4, leaves the limb clearly bent, so it can be normalised.
        const Vec3 off = core::Sub(s.joint, core::Scaled(dir, core::Dot(s.joint, dir)));
        ExpectNear(Normalized(off), c.bendSide, 1e-5f);
    }
}

// [SECTION] PreparePoseBuffer, PropagatePose, ApplyBoneRotation

TEST(PreparePoseBuffer, CopiesWorldAndPropagationReproducesIt) {
    LoadFixture();
    TransformSkeleton(pose::AxisRotation(Normalized({1, 2, 3}), 40 * kDeg), {5, -3, 2});
    // Fills the buffer with junk so that the checks below depend on what PreparePoseBuffer writes.
    // After the zero fill in ResetSkeleton, a changed flag or top-node translation that was never
    // set would look correct.
    std::memset(&poseBuffer, 0xAB, sizeof poseBuffer);
    PreparePoseBuffer();
    const int n = skeletonMap.nodeCount;
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(std::memcmp(&poseBuffer.posed[i], &skeletonMap.world[i], sizeof(BoneMatrix)), 0);
        EXPECT_EQ(poseBuffer.changed[i], 0);
    }
    // The top node has no parent to be relative to, so its local transform stays neutral. Its
    // matrix in the buffer is the starting point from which the rest is rebuilt.
    ExpectIdentity(LocalRotation(0));
    ExpectNear(core::Load(poseBuffer.localTranslation[0]), {0, 0, 0}, 0);

    // Forget everything below the top node and rebuild it from the local transforms.
    for (int i = 1; i < n; ++i) std::memset(&poseBuffer.posed[i], 0, sizeof(BoneMatrix));
    PropagatePose(0);
    // The start node is taken as given and keeps its flag. A caller that moved it has to mark it
    // itself, as MoveHips does.
    EXPECT_EQ(poseBuffer.changed[0], 0);
    for (int i = 1; i < n; ++i) {
        SCOPED_TRACE(testing::Message() << "node " << i);
        EXPECT_EQ(poseBuffer.changed[i], 1);
        // Reads the matrix as 12 consecutive floats starting at right, which ties this check to
        // the member layout of BoneMatrix. A tolerance is needed because the values went through
        // an inverse and back.
        const float* got = &poseBuffer.posed[i].right[0];
        const float* want = &skeletonMap.world[i].right[0];
        for (int k = 0; k < 12; ++k) EXPECT_NEAR(got[k], want[k], 2e-5f) << "value " << k;
    }
}

TEST(PreparePoseBuffer, InvertsSkewedParentsAndTreatsSingularOnesAsIdentity) {
    ResetSkeleton();
    // A parent that is not orthonormal: its inverse is not its transpose.
    const int skewed = AddNode(-1, {{2, 0.5f, 0, 0, 1, 0.3f, 0.1f, 0, 0.5f}}, {1, 2, 3});
    const int child =
        AddNode(skewed, pose::AxisRotation(Normalized({0, 1, 1}), 0.7f), {1.5f, 2.5f, 2});
    // An all-zero rotation has no inverse. Treating it as the identity keeps infinities and NaN
    // out of the child's local transform.
    const int singular = AddNode(-1, {{0, 0, 0, 0, 0, 0, 0, 0, 0}}, {4, 0, 0});
    const Mat3 childRotation{{0, 1, 0, -1, 0, 0, 0, 0, 1}};
    const int orphan = AddNode(singular, childRotation, {4, 1, 2});
    PreparePoseBuffer();

    // Wipes the child so that it must be rebuilt from its local transform. If the parent had been
    // inverted by transposing, multiplying by the skewed parent again would not give back the
    // original matrix.
    std::memset(&poseBuffer.posed[child], 0, sizeof(BoneMatrix));
    PropagatePose(skewed);
    const float* got = &poseBuffer.posed[child].right[0];
    const float* want = &skeletonMap.world[child].right[0];
    for (int k = 0; k < 12; ++k) EXPECT_NEAR(got[k], want[k], 1e-5f) << "value " << k;

    // With the identity in place of the missing inverse, the child keeps its world rotation as its
    // local one, and its translation is the plain difference (4,1,2) - (4,0,0) = (0,1,2). Whole
    // numbers make exact comparison possible.
    for (int k = 0; k < 9; ++k) EXPECT_EQ(poseBuffer.localRotation[orphan][k], childRotation.m[k]);
    ExpectNear(core::Load(poseBuffer.localTranslation[orphan]), {0, 1, 2}, 0);
}

TEST(PropagatePose, TouchesOnlyDescendantsOfTheStart) {
    LoadFixture();
    PreparePoseBuffer();
    const int upper = Slot(RightUpperArm);
    // Swing the right upper arm by hand, then propagate from it.
    pose::SetRotation(poseBuffer.posed[upper],
                      pose::MatrixProduct(pose::RotationOf(poseBuffer.posed[upper]),
                                          pose::AxisRotation({0, 1, 0}, 0.5f)));
    // Taken after the arm was turned by hand, so that the start node itself counts as untouched
    // when PropagatePose leaves it alone.
    const PoseBuffer before = poseBuffer;
    PropagatePose(upper);
    for (int i = 0; i < skeletonMap.nodeCount; ++i) {
        bool below = false;
        // Climbs from the parent to the top, so the start node does not count as below itself,
        // while a hand two levels down does.
        for (int p = skeletonMap.parent[i]; p >= 0; p = skeletonMap.parent[p]) below |= p == upper;
        SCOPED_TRACE(testing::Message() << "node " << i);
        EXPECT_EQ(poseBuffer.changed[i], below ? 1 : 0);
        if (!below) {
            EXPECT_EQ(std::memcmp(&poseBuffer.posed[i], &before.posed[i], sizeof(BoneMatrix)), 0);
        }
    }
    // The hand moved with the arm, rigidly.
    const int hand = Slot(RightHand);
    EXPECT_NEAR(core::Length(core::Sub(Posed(hand), Posed(upper))),
                core::Length(core::Sub(World(hand), World(upper))), 1e-5f);
    // The length check above would also pass if nothing had moved. This one proves that the swing
    // did reach the hand.
    EXPECT_GT(core::Length(core::Sub(Posed(hand), World(hand))), 0.1f);

    // One index below the range, the first one without a node, and one past the end of the arrays.
    // Each must return before it reads or writes the buffer.
    for (const int bad : {-1, skeletonMap.nodeCount, kMaxSkeletonNodes}) {
        const PoseBuffer untouched = poseBuffer;
        PropagatePose(bad);
        EXPECT_TRUE(PoseBufferEquals(poseBuffer, untouched)) << bad;
    }
}

TEST(ApplyBoneRotation, TurnsAboutTheBoneOriginAndCarriesDescendants) {
    LoadFixture();
    PreparePoseBuffer();
    const int upper = Slot(LeftUpperArm), forearm = Slot(LeftForearm), hand = Slot(LeftHand);
    const Mat3 q = pose::AxisRotation(Normalized({1, -1, 0.5f}), 0.8f);
    ApplyBoneRotation(upper, q);
    // The bone turns about its own origin, so its position must come through without even a
    // rounding change.
    ExpectNear(Posed(upper), World(upper), 0);
    EXPECT_EQ(poseBuffer.changed[upper], 1);
    EXPECT_EQ(poseBuffer.changed[forearm], 1);
    EXPECT_EQ(poseBuffer.changed[hand], 1);
    EXPECT_EQ(poseBuffer.changed[Slot(RightUpperArm)], 0);
    const Mat3 turned = pose::MatrixProduct(pose::RotationOf(skeletonMap.world[upper]), q);
    const Mat3 got = pose::RotationOf(poseBuffer.posed[upper]);
    // The new rotation is one product, the old rotation times q, so it can be compared exactly.
    // The descendants below pass through their local transforms and need a tolerance.
    for (int k = 0; k < 9; ++k) EXPECT_EQ(got.m[k], turned.m[k]);
    for (const int node : {forearm, hand}) {
        // What turns is the offset from the pivot, not the world position. Turning the position
        // itself would swing the arm about the world origin.
        ExpectNear(core::Sub(Posed(node), Posed(upper)),
                   pose::RowTimes(core::Sub(World(node), World(upper)), q), 1e-5f);
    }
}

// [SECTION] BodyPoint

// One node per slot, node i = slot i at a distinct position, body axes turned and
// scaled so that a mix-up of axes, sides or scale shows.
Vec3 SlotPosition(int slot) {
    // Slot 3, for example, sits at (4, 40, 400). The different size of each component shows which
    // slot an answer came from and whether two components were exchanged.
    return {float(slot + 1), 10.0f * (slot + 1), 100.0f * (slot + 1)};
}

void BuildSlotSkeleton() {
    ResetSkeleton();
    for (int s = 0; s < kBoneSlotCount; ++s) {
        // The nodes are all top nodes, with no hierarchy between them. BodyPoint needs positions
        // and slots, so removing a slot affects nothing else.
        skeletonMap.boneIndex[s] = AddNode(-1, pose::Identity(), SlotPosition(s));
    }
    SetHeading(30 * kDeg);
    skeletonMap.scale = 1.3f;
}

TEST(BodyPoint, NamesTheSlotOfEachCodeAndSide) {
    LoadFixture();
    SetHeading(20 * kDeg);
    PreparePoseBuffer();
    struct Case {
        int code, side;
        BoneSlot slot;
    };
    // The side matters from code 5 on: 0 is right and 1 is left. Codes 1 and 3 are tried with side
    // 1 to show that it has no effect there. Codes outside the range, such as 9, -1 and 1000, are
    // read as the foot.
    const Case cases[] = {
        {0, 0, Neck},      {1, 1, Chest},         {2, 0, Spine},        {3, 1, Pelvis},
        {4, 0, Root},      {5, 0, RightUpperArm}, {5, 1, LeftUpperArm}, {6, 0, RightThigh},
        {6, 1, LeftThigh}, {7, 0, RightCalf},     {7, 1, LeftCalf},     {8, 0, RightFoot},
        {8, 1, LeftFoot},  {9, 0, RightFoot},     {-1, 1, LeftFoot},    {1000, 0, RightFoot},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << " side " << c.side);
        ExpectNear(BodyPoint(c.code, c.side), World(Slot(c.slot)), 0);
    }
    // Read from the working pose, not the snapshot.
    core::Store({7, 8, 9}, poseBuffer.posed[Slot(Neck)].pos);
    ExpectNear(BodyPoint(PointNeck, 0), {7, 8, 9}, 0);
}

TEST(BodyPoint, MissingSlotsFallBack) {
    struct Case {
        const char* name;
        int code, side;
        // Unused entries are zero, which is itself a valid slot number, so missingCount has to say
        // how many of them count.
        BoneSlot missing[3];
        int missingCount;
        int expectedSlot;  // -1: (0,0,0)
    };
    const Case cases[] = {
        {"neck -> spine", 0, 0, {Neck}, 1, Spine},
        {"neck -> pelvis", 0, 0, {Neck, Spine}, 2, Pelvis},
        {"neck -> 0", 0, 0, {Neck, Spine, Pelvis}, 3, -1},
        {"chest -> neck", 1, 0, {Chest}, 1, Neck},
        {"chest -> pelvis", 1, 0, {Chest, Neck}, 2, Pelvis},
        {"chest -> 0", 1, 1, {Chest, Neck, Pelvis}, 3, -1},
        {"spine -> pelvis", 2, 0, {Spine}, 1, Pelvis},
        {"spine -> 0", 2, 0, {Spine, Pelvis}, 2, -1},
        {"pelvis -> 0", 3, 0, {Pelvis}, 1, -1},
        {"root -> pelvis", 4, 0, {Root}, 1, Pelvis},
        {"root -> 0", 4, 0, {Root, Pelvis}, 2, -1},
        {"right shoulder -> pelvis", 5, 0, {RightUpperArm}, 1, Pelvis},
        {"left shoulder -> pelvis", 5, 1, {LeftUpperArm}, 1, Pelvis},
        {"left shoulder -> 0", 5, 1, {LeftUpperArm, Pelvis}, 2, -1},
        {"right shoulder kept", 5, 0, {LeftUpperArm}, 1, RightUpperArm},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilt for each case, because the line below removes slots and the next case expects
        // them back.
        BuildSlotSkeleton();
        for (int k = 0; k < c.missingCount; ++k) skeletonMap.boneIndex[c.missing[k]] = -1;
        PreparePoseBuffer();
        // Positions must match exactly, since a fallback reads another bone as it stands. A
        // missing chest goes to the neck and then to the pelvis; the spine is still present in
        // that case and must not be picked.
        const Vec3 expected = c.expectedSlot >= 0 ? SlotPosition(c.expectedSlot) : Vec3{0, 0, 0};
        ExpectNear(BodyPoint(c.code, c.side), expected, 0);
    }
}

// The estimate starts at the root, the pelvis or the origin, in that order. It goes 0.1 scale
// units outward and then down by a drop that depends on the joint. At scale 1.3 a left knee lies
// 0.13 to the left and 0.585 below the start.
TEST(BodyPoint, MissingLegBonesAreEstimatedFromTheHips) {
    struct Case {
        const char* name;
        int code, side;
        bool rootMissing, pelvisMissing;
        float drop;
    };
    const Case cases[] = {
        {"hip right", 6, 0, false, false, 0.0f},   {"knee right", 7, 0, false, false, 0.45f},
        {"knee left", 7, 1, false, false, 0.45f},  {"foot left", 8, 1, false, false, 0.85f},
        {"code 9", 9, 0, false, false, 0.85f},     {"code -1", -1, 1, false, false, 0.85f},
        {"from pelvis", 7, 0, true, false, 0.45f}, {"from origin", 6, 1, true, true, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuildSlotSkeleton();
        // Clears both legs in one loop, which works because the leg slots are consecutive in
        // BoneSlot. A slot inserted between them would be removed as well.
        for (int s = RightThigh; s <= LeftFoot; ++s) skeletonMap.boneIndex[s] = -1;
        if (c.rootMissing) skeletonMap.boneIndex[Root] = -1;
        if (c.pelvisMissing) skeletonMap.boneIndex[Pelvis] = -1;
        PreparePoseBuffer();
        const Vec3 base = c.rootMissing ? (c.pelvisMissing ? Vec3{0, 0, 0} : SlotPosition(Pelvis))
                                        : SlotPosition(Root);
        const float sign = c.side == 0 ? 1.0f : -1.0f;
        const Vec3 expected = core::Add(core::Add(base, core::Scaled(Right(), sign * 0.1f * 1.3f)),
                                        core::Scaled(Up(), -c.drop * 1.3f));
        ExpectNear(BodyPoint(c.code, c.side), expected, 1e-4f);
    }
}

// [SECTION] BendBone

// A bone (the Spine slot) under a root, its child placed along direction `along`
// from it, and a grandchild further out. Body axes turned so world axes differ.
struct BendRig {
    int root, bone, child, grandchild;
};

// `direction` is read after the body axes are set, so it never depends on what
// an earlier test left in skeletonMap.
BendRig BuildBendRig(Vec3 (*direction)()) {
    ResetSkeleton();
    SetHeading(35 * kDeg);
    // Up and Forward read skeletonMap, so the direction is passed as a function and called after
    // SetHeading. A vector computed by the caller would use the axes from before the reset.
    const Vec3 along = direction();
    BendRig rig;
    rig.root = AddNode(-1, pose::Identity(), {3, 4, 0});
    // The bone has a rotation of its own, unrelated to the body axes. A bend that used the bone's
    // axes by mistake would send the child somewhere else.
    rig.bone = AddNode(rig.root, pose::AxisRotation(Normalized({1, 1, 0}), 0.4f), {3, 4, 1});
    rig.child =
        AddNode(rig.bone, pose::Identity(), core::Add({3, 4, 1}, core::Scaled(along, 0.5f)));
    rig.grandchild = AddNode(rig.child, pose::AxisRotation({0, 0, 1}, 1.0f),
                             core::Add({3, 4, 1}, core::Scaled(along, 0.8f)));
    // Spine is the one slot that is set. The others stay at -1, which the missing-bone check
    // relies on.
    skeletonMap.boneIndex[Spine] = rig.bone;
    PreparePoseBuffer();
    return rig;
}

TEST(BendBone, TinyAnglesOrMissingBoneChangeNothing) {
    BuildBendRig(Up);
    const PoseBuffer before = poseBuffer;
    // Angles are in degrees. Each of these is under a hundredth of a degree, and such a bend must
    // leave the whole buffer alone, changed flags included.
    BendBone(Spine, 0.009f, -0.009f, 0.005f);
    EXPECT_TRUE(PoseBufferEquals(poseBuffer, before));
    BendBone(Chest, 30, 30, 30);  // no Chest slot
    EXPECT_TRUE(PoseBufferEquals(poseBuffer, before));
    // The first value past the real slots. It must be refused before it is used to index
    // boneIndex.
    BendBone(static_cast<BoneSlot>(kBoneSlotCount), 30, 30, 30);
    EXPECT_TRUE(PoseBufferEquals(poseBuffer, before));
}

TEST(BendBone, TurnsAboutTheBodyAxesWithStatedSigns) {
    struct Case {
        const char* name;
        float pitch, twist, sideBend;
        Vec3 (*from)();
        Vec3 (*to)();  // where a direction along `from` ends up
    };
    // Lambdas without captures turn into the plain function pointers that the table holds. They
    // run at the final comparison, after the rig has set the heading, so they give the axes in use
    // by then.
    static Vec3 (*const minusUp)() = [] { return core::Scaled(Up(), -1); };
    static Vec3 (*const minusRight)() = [] { return core::Scaled(Right(), -1); };
    // The combined cases are chosen so that the order shows. With pitch 90 and twist 90, up goes
    // to forward and then to the left. Twisting first would leave up in place and end at forward.
    const Case cases[] = {
        {"pitch: up toward forward", 90, 0, 0, Up, Forward},
        {"pitch: forward toward down", 90, 0, 0, Forward, minusUp},
        {"side bend: up toward right", 0, 0, 90, Up, Right},
        {"twist: forward toward left", 0, 90, 0, Forward, minusRight},
        {"twist: right toward forward", 0, 90, 0, Right, Forward},
        // Pitched first, then side-bent, then twisted.
        {"pitch then twist", 90, 90, 0, Up, minusRight},
        {"pitch then side bend", 90, 0, 90, Up, Forward},
        {"side bend then twist", 0, 90, 90, Up, Forward},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetSkeleton();
        SetHeading(35 * kDeg);
        const BendRig rig = BuildBendRig(c.from);
        BendBone(Spine, c.pitch, c.twist, c.sideBend);
        ExpectNear(core::Sub(Posed(rig.child), Posed(rig.bone)), core::Scaled(c.to(), 0.5f), 1e-5f);
    }
}

TEST(BendBone, TenDegreePitchTurnsTheBoneAndItsDescendants) {
    const BendRig rig = BuildBendRig(Up);
    BendBone(Spine, 10, 0, 0);
    const float c = std::cos(10 * kDeg), s = std::sin(10 * kDeg);
    // Ten degrees moves up to about 0.985 up and 0.174 forward. The child, 0.5 away, therefore
    // ends 0.492 up and 0.087 forward of the bone.
    const Vec3 turnedUp = core::Add(core::Scaled(Up(), c), core::Scaled(Forward(), s));
    ExpectNear(core::Sub(Posed(rig.child), Posed(rig.bone)), core::Scaled(turnedUp, 0.5f), 1e-5f);
    ExpectNear(core::Sub(Posed(rig.grandchild), Posed(rig.bone)), core::Scaled(turnedUp, 0.8f),
               1e-5f);
    ExpectNear(Posed(rig.bone), World(rig.bone), 0);
    // Every row of the bone and its descendants turned 10 degrees about right
    // (Rodrigues' formula, independent of the matrix form).
    const Vec3 k = Right();
    // The sign is negative because a positive right-handed turn about the right axis takes up
    // toward the back. Pitch counts leaning forward as positive.
    const float a = -10 * kDeg;
    for (const int node : {rig.bone, rig.child, rig.grandchild}) {
        const Mat3 before = pose::RotationOf(skeletonMap.world[node]);
        const Mat3 after = pose::RotationOf(poseBuffer.posed[node]);
        for (int row = 0; row < 3; ++row) {
            // A row is one axis of the bone in world space. Checking the rows one by one shows
            // that the orientation turned too, and not just the positions of the nodes below.
            const Vec3 r{before.m[3 * row], before.m[3 * row + 1], before.m[3 * row + 2]};
            const Vec3 want = core::Add(core::Add(core::Scaled(r, std::cos(a)),
                                                  core::Scaled(core::Cross(k, r), std::sin(a))),
                                        core::Scaled(k, core::Dot(k, r) * (1 - std::cos(a))));
            ExpectNear({after.m[3 * row], after.m[3 * row + 1], after.m[3 * row + 2]}, want, 1e-5f);
        }
        EXPECT_EQ(poseBuffer.changed[node], 1);
    }
    EXPECT_EQ(poseBuffer.changed[rig.root], 0);
}

// [SECTION] PlantLeg

TEST(PlantLeg, FootReturnsToTheGamePositionAfterTheHipsMoved) {
    LoadFixture();
    TransformSkeleton(pose::AxisRotation({0, 0, 1}, 25 * kDeg), {10, 20, 1});
    skeletonMap.scale = 1.0f;
    PreparePoseBuffer();
    // Lowering the root drags both feet down by 0.04 with it. PlantLeg then has an error to
    // correct, with the untouched skeletonMap as its goal.
    MoveHips(0.0f, 0.04f);
    for (const int side : {0, 1}) {
        SCOPED_TRACE(side == 0 ? "right" : "left");
        const int thigh = Slot(side == 0 ? RightThigh : LeftThigh);
        const int calf = Slot(side == 0 ? RightCalf : LeftCalf);
        const int foot = Slot(side == 0 ? RightFoot : LeftFoot);
        // The toe has no slot. Its index follows from the node order in the skeleton file, so the
        // parent is checked before the index is trusted.
        const int toe = foot + 1;  // ID 44 / 54
        ASSERT_EQ(skeletonMap.parent[toe], foot);
        EXPECT_GT(core::Length(core::Sub(Posed(foot), World(foot))), 0.039f);
        // Moving the hips shifts the thigh and calf by the same amount, so this offset is still
        // that of the rest pose and can serve as the baseline for the knee.
        const float kneeForwardBefore = core::Dot(core::Sub(Posed(calf), Posed(thigh)), Forward());

        PlantLeg(side, 1.0f);
        ExpectNear(Posed(foot), World(foot), 1e-4f);
        ExpectNear(Posed(toe), World(toe), 1e-4f);
        const Mat3 footRotation = pose::RotationOf(poseBuffer.posed[foot]);
        const Mat3 gameRotation = pose::RotationOf(skeletonMap.world[foot]);
        // The foot's rotation is taken over from the game pose, so it is compared exactly. The toe
        // depends on it: a foot in the right place with a different rotation would still put the
        // toe elsewhere.
        for (int k = 0; k < 9; ++k) EXPECT_EQ(footRotation.m[k], gameRotation.m[k]);
        EXPECT_NEAR(core::Length(core::Sub(Posed(calf), Posed(thigh))),
                    core::Length(core::Sub(World(calf), World(thigh))), 1e-5f);
        // The knee bends forward, and a little outward, to absorb the drop.
        EXPECT_GT(core::Dot(core::Sub(Posed(calf), Posed(thigh)), Forward()), kneeForwardBefore);
        const Vec3 dir = Normalized(core::Sub(Posed(foot), Posed(thigh)));
        const Vec3 knee = core::Sub(Posed(calf), Posed(thigh));
        // Keeps just the knee's distance from the line between thigh and foot. Since that line may
        // itself lean sideways, the raw knee offset would not show which way the knee was bent.
        const Vec3 offLine = core::Sub(knee, core::Scaled(dir, core::Dot(knee, dir)));
        EXPECT_GT(core::Dot(offLine, core::Scaled(Right(), side == 0 ? 1.0f : -1.0f)), 0.0f);
        for (const int node : {thigh, calf, foot, toe}) EXPECT_EQ(poseBuffer.changed[node], 1);
    }
}

TEST(PlantLeg, PartialWeightTurnsThatPartOfTheWay) {
    LoadFixture();
    const int thigh = Slot(LeftThigh), calf = Slot(LeftCalf);
    PreparePoseBuffer();
    MoveHips(0.0f, 0.04f);
    const Vec3 moved = core::Sub(Posed(calf), Posed(thigh));
    PlantLeg(1, 1.0f);
    const Vec3 solved = core::Sub(Posed(calf), Posed(thigh));
    // Restores the working pose from skeletonMap and lowers the hips again. Without this the
    // partial solve would start from the leg that the full solve had already planted.
    PreparePoseBuffer();
    MoveHips(0.0f, 0.04f);
    PlantLeg(1, 0.3f);
    const Vec3 partial = core::Sub(Posed(calf), Posed(thigh));
    // Makes sure the full turn is large enough to measure, above 0.05 radians or about 3 degrees.
    // With almost no turn, the proportion check below would pass for nearly any weight.
    EXPECT_GT(AngleBetween(moved, solved), 0.05f);
    EXPECT_NEAR(AngleBetween(moved, partial), 0.3f * AngleBetween(moved, solved), 1e-4f);
}

// A leg can be posed when the side is 0 or 1, its three slots are filled, the calf hangs directly
// on the thigh and the foot directly on the calf, and the bones have length. Each case breaks one
// of these conditions and expects the buffer back byte for byte.
TEST(PlantLeg, LegsItCannotPoseAreLeftAlone) {
    struct Case {
        const char* name;
        bool extraNode;     // a node between thigh and calf
        bool footOnThigh;   // foot's parent is not the calf
        bool noCalf;        // calf slot missing
        float calfAtThigh;  // 1: the thigh has zero length
        int side;
    };
    const Case cases[] = {
        {"extra node between thigh and calf", true, false, false, 0, 0},
        {"foot hangs on the thigh", false, true, false, 0, 0},
        {"calf missing", false, false, true, 0, 0},
        {"zero-length thigh", false, false, false, 1, 0},
        {"side 2", false, false, false, 0, 2},
        {"left leg missing", false, false, false, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetSkeleton();
        const int root = AddNode(-1, pose::Identity(), {0, 0, 1});
        const Vec3 thighPos{0.1f, 0, 0.95f};
        const int thigh = AddNode(root, pose::Identity(), thighPos);
        // Without the extra node this is the thigh itself, so the calf below can use it as its
        // parent in either case.
        const int extra = c.extraNode ? AddNode(thigh, pose::Identity(), {0.1f, 0, 0.7f}) : thigh;
        const int calf = AddNode(extra, pose::Identity(),
                                 c.calfAtThigh > 0 ? thighPos : Vec3{0.1f, 0.02f, 0.5f});
        const int foot = AddNode(c.footOnThigh ? thigh : calf, pose::Identity(), {0.1f, 0, 0.05f});
        skeletonMap.boneIndex[Root] = root;
        skeletonMap.boneIndex[RightThigh] = thigh;
        skeletonMap.boneIndex[RightCalf] = c.noCalf ? -1 : calf;
        skeletonMap.boneIndex[RightFoot] = foot;
        PreparePoseBuffer();
        // Puts the foot 0.05 away from its place in the game pose. A leg that was not rejected
        // would have to move, so an unchanged buffer means something.
        MoveHips(0.0f, 0.05f);
        const PoseBuffer before = poseBuffer;
        PlantLeg(c.side, 1.0f);
        EXPECT_TRUE(PoseBufferEquals(poseBuffer, before));
    }
}

// [SECTION] ReachArm

HandKey Key(int target, Vec3 offset, Vec3 pole) {
    return {1.0f, target, {offset.x, offset.y, offset.z}, {pole.x, pole.y, pole.z}};
}

// Uses the same key at both ends with a blend of 0, so the hand aims at one fixed target and the
// weight alone decides how far the arm goes.
HandTarget Hold(const HandKey& key, float weight) {
    return {key, key, 0.0f, weight};
}

// The fixture turned and moved, with a scale that is not 1 (offsets are in scale units).
void LoadTurnedFixture() {
    // The order matters: LoadFixture resets the scale to 1, so 1.25 is set after it, and
    // PreparePoseBuffer comes last to copy the turned skeleton into the working pose.
    LoadFixture();
    TransformSkeleton(pose::AxisRotation({0, 0, 1}, -35 * kDeg), {-4, 7, 0.5f});
    skeletonMap.scale = 1.25f;
    PreparePoseBuffer();
}

TEST(ReachArm, SmallOrInvalidWeightsDoNothing) {
    LoadTurnedFixture();
    const PoseBuffer before = poseBuffer;
    const HandKey key = Key(PointNeck, {0.1f, 0.2f, 0}, {1, 0, -0.5f});
    // NaN fails every ordered comparison, so a test such as "weight at or below the limit" would
    // let it through and spread it over the arm. It has to be turned away like the small weights.
    for (const float weight : {0.002f, 0.0f, -1.0f, NAN}) {
        ReachArm(0, Hold(key, weight));
        ReachArm(1, Hold(key, weight));
        EXPECT_TRUE(PoseBufferEquals(poseBuffer, before)) << weight;
    }
    ReachArm(2, Hold(key, 1.0f));
    EXPECT_TRUE(PoseBufferEquals(poseBuffer, before));
}

TEST(ReachArm, HandLandsOnMirroredTargets) {
    // Elbow outward and down, from the key's pole or, with no pole, from the fallback.
    for (const Vec3 pole : {Vec3{1, 0, -0.5f}, Vec3{0, 0, 0}}) {
        for (const int side : {0, 1}) {
            SCOPED_TRACE(testing::Message()
                         << (side == 0 ? "right" : "left") << " pole " << pole.x);
            const HandKey key = Key(PointNeck, {0.1f, 0.2f, 0}, pole);
            // Loads again for each side and pole, since the reach before it has changed the
            // working pose, and the check on the other arm needs its flags cleared.
            LoadTurnedFixture();
            const float sign = side == 0 ? 1.0f : -1.0f;
            const int upper = Slot(side == 0 ? RightUpperArm : LeftUpperArm);
            const int forearm = Slot(side == 0 ? RightForearm : LeftForearm);
            const int hand = Slot(side == 0 ? RightHand : LeftHand);
            const Vec3 neck = World(Slot(Neck));
            // 0.1 outward: to the body's right for side 0, to its left for side 1.
            const Vec3 target = core::Add(neck, core::Add(core::Scaled(Right(), sign * 0.125f),
                                                          core::Scaled(Forward(), 0.25f)));
            // Nothing has moved before this call, so the neck in the working pose is still where
            // World() reports it, and the target worked out above is the one ReachArm sees.
            ReachArm(side, Hold(key, 1.0f));
            ExpectNear(Posed(hand), target, 1e-4f);
            ExpectNear(Posed(upper), World(upper), 0);
            const Vec3 dir = Normalized(core::Sub(target, Posed(upper)));
            const Vec3 elbow = core::Sub(Posed(forearm), Posed(upper));
            const Vec3 offLine = core::Sub(elbow, core::Scaled(dir, core::Dot(elbow, dir)));
            // The elbow must lie outward of the line from shoulder to hand, and below it in the
            // next check. The sign turns the body's right into its left for side 1, which shows
            // that the pole is mirrored along with the offset.
            EXPECT_GT(core::Dot(offLine, core::Scaled(Right(), sign)), 0.0f);
            EXPECT_LT(core::Dot(offLine, Up()), 0.0f);
            // The hand keeps its rotation relative to the forearm.
            const Mat3 local = pose::RotationOf(poseBuffer.posed[hand]);
            // The hand's own rotation is not solved for. It follows from its unchanged local
            // rotation and the forearm's new one, by the same product that propagation uses, so
            // the values agree exactly.
            const Mat3 expected = pose::MatrixProduct(LocalRotation(hand),
                                                      pose::RotationOf(poseBuffer.posed[forearm]));
            for (int k = 0; k < 9; ++k) EXPECT_EQ(local.m[k], expected.m[k]);
            // The other arm is untouched.
            const int otherHand = Slot(side == 0 ? LeftHand : RightHand);
            EXPECT_EQ(poseBuffer.changed[otherHand], 0);
        }
    }
}

TEST(ReachArm, BlendsBetweenTheTwoKeys) {
    LoadTurnedFixture();
    HandTarget hand{Key(PointNeck, {0.1f, 0.2f, 0}, {1, 0, -0.5f}),
                    Key(PointPelvis, {0.15f, 0.15f, 0.1f}, {1, 0.2f, -0.3f}), 0.25f, 1.0f};
    // Offsets are multiplied by the scale: at 1.25 the neck key's 0.2 forward becomes 0.25.
    const float s = skeletonMap.scale;
    const Vec3 from = core::Add(World(Slot(Neck)), core::Add(core::Scaled(Right(), 0.1f * s),
                                                             core::Scaled(Forward(), 0.2f * s)));
    const Vec3 to = core::Add(
        World(Slot(Pelvis)),
        core::Add(core::Add(core::Scaled(Right(), 0.15f * s), core::Scaled(Forward(), 0.15f * s)),
                  core::Scaled(Up(), 0.1f * s)));
    ReachArm(0, hand);
    // Each key is first turned into a world position from its own landmark, and the two positions
    // are then blended in a straight line. A blend of 0.25 ends a quarter of the way from the neck
    // target to the pelvis target.
    ExpectNear(Posed(Slot(RightHand)), core::Add(from, core::Scaled(core::Sub(to, from), 0.25f)),
               1e-4f);
}

TEST(ReachArm, PartialWeightTurnsThatPartOfTheWay) {
    // Can be built before the skeleton is loaded, because a key holds a landmark code and offsets
    // in body axes, not world positions.
    const HandTarget full = Hold(Key(PointChest, {0.05f, 0.3f, 0.05f}, {1, 0, -1}), 1.0f);
    HandTarget part = full;
    part.weight = 0.4f;
    LoadTurnedFixture();
    const int upper = Slot(RightUpperArm), forearm = Slot(RightForearm);
    const Vec3 rest = core::Sub(World(forearm), World(upper));
    ReachArm(0, full);
    const Vec3 solved = core::Sub(Posed(forearm), Posed(upper));
    // Brings the arm back to rest, so that the 0.4 is measured from the same start as the full
    // reach.
    PreparePoseBuffer();
    ReachArm(0, part);
    const Vec3 partial = core::Sub(Posed(forearm), Posed(upper));
    EXPECT_NEAR(AngleBetween(rest, partial), 0.4f * AngleBetween(rest, solved), 1e-4f);
}

TEST(ReachArm, ArmsItCannotPoseAreLeftAlone) {
    const HandTarget hand = Hold(Key(PointNeck, {0.1f, 0.2f, 0}, {1, 0, -0.5f}), 1.0f);
    struct Case {
        const char* name;
        void (*breakArm)();
    };
    const Case cases[] = {
        {"hand not on the forearm",
         [] { skeletonMap.parent[Slot(RightHand)] = Slot(RightUpperArm); }},
        {"forearm not on the upper arm",
         [] { skeletonMap.parent[Slot(RightForearm)] = Slot(Chest); }},
        {"forearm missing", [] { skeletonMap.boneIndex[RightForearm] = -1; }},
        {"hand slot out of range", [] { skeletonMap.boneIndex[RightHand] = kMaxSkeletonNodes; }},
        {"zero-length forearm",
         [] {
             // Moves the posed hand onto the posed forearm and leaves skeletonMap as it is. The
             // arm still has a normal forearm there, so the zero length is noticed only if it is
             // measured in the working pose.
             const int handNode = Slot(RightHand);
             std::memcpy(poseBuffer.posed[handNode].pos, poseBuffer.posed[Slot(RightForearm)].pos,
                         sizeof(float) * 3);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadTurnedFixture();
        c.breakArm();
        // Copied after breakArm, because one case edits the buffer itself, and that edit must not
        // be taken for something ReachArm wrote.
        const PoseBuffer before = poseBuffer;
        ReachArm(0, hand);
        EXPECT_TRUE(PoseBufferEquals(poseBuffer, before));
    }
}

}  // namespace
