// Pose solver.
//
// [SECTION] Helpers: node checks, body axes, limb slots
// [SECTION] Working buffer and propagation
// [SECTION] Rotation between directions, two-bone solver
// [SECTION] Body landmarks
// [SECTION] Limb routines: BendBone, PlantLeg, ReachArm
#include "anim/PoseSolver.h"

#include <cmath>
#include <initializer_list>

using core::Vec3;
using pose::Mat3;

PoseBuffer poseBuffer;

// [SECTION] Helpers: node checks, body axes, limb slots
namespace {

// Node count of the skeleton, 0 when the record holds no usable count.
int NodeCount() {
    const int n = skeletonMap.nodeCount;
    return (n >= 0 && n <= kMaxSkeletonNodes) ? n : 0;
}

bool IsNode(int node) {
    return node >= 0 && node < NodeCount();
}

// Node index of a slot, -1 when the slot is missing or out of range.
int SlotNode(int slot) {
    if (slot < 0 || slot >= kBoneSlotCount) return -1;
    const int node = skeletonMap.boneIndex[slot];
    return IsNode(node) ? node : -1;
}

Vec3 BodyRight() {
    return core::Load(skeletonMap.right);
}
Vec3 BodyForward() {
    return core::Load(skeletonMap.forward);
}
Vec3 BodyUp() {
    return core::Load(skeletonMap.up);
}

// +1 for the right side (0), -1 for the left.
float SideSign(int side) {
    return side == 0 ? 1.0f : -1.0f;
}

struct LimbSlots {
    BoneSlot upper, middle, end;  // upper arm, forearm, hand or thigh, calf, foot
};

LimbSlots ArmSlots(int side) {
    return side == 0 ? LimbSlots{RightUpperArm, RightForearm, RightHand}
                     : LimbSlots{LeftUpperArm, LeftForearm, LeftHand};
}

LimbSlots LegSlots(int side) {
    return side == 0 ? LimbSlots{RightThigh, RightCalf, RightFoot}
                     : LimbSlots{LeftThigh, LeftCalf, LeftFoot};
}

struct LimbNodes {
    int upper, middle, end;
};

// The limb's three nodes, only when all exist and form a direct parent chain.
bool FindLimb(const LimbSlots& slots, LimbNodes& out) {
    const int upper = SlotNode(slots.upper);
    const int middle = SlotNode(slots.middle);
    const int end = SlotNode(slots.end);
    if (upper < 0 || middle < 0 || end < 0) return false;
    if (skeletonMap.parent[middle] != upper || skeletonMap.parent[end] != middle) return false;
    out = {upper, middle, end};
    return true;
}

Vec3 PosedPosition(int node) {
    return pose::PositionOf(poseBuffer.posed[node]);
}

// Offset along (outward, forward, up) in world space; outward is sign*right.
Vec3 BodyOffset(float sign, const float along[3]) {
    return core::Add(core::Add(core::Scaled(BodyRight(), sign * along[0]),
                               core::Scaled(BodyForward(), along[1])),
                     core::Scaled(BodyUp(), along[2]));
}

// Turns the upper bone so its child lies toward joint, then the middle bone so
// the end lies toward end, each by weight of the angle.
void TurnLimb(const LimbNodes& limb, Vec3 joint, Vec3 end, float weight) {
    const Vec3 upperPos = PosedPosition(limb.upper);
    ApplyBoneRotation(limb.upper, RotationBetween(core::Sub(PosedPosition(limb.middle), upperPos),
                                                  core::Sub(joint, upperPos), weight));
    const Vec3 middlePos = PosedPosition(limb.middle);
    ApplyBoneRotation(limb.middle, RotationBetween(core::Sub(PosedPosition(limb.end), middlePos),
                                                   core::Sub(end, middlePos), weight));
}

}  // namespace

// [SECTION] Working buffer and propagation
namespace {

// m^-1 as the adjugate over the determinant (expanded along the first row);
// the identity when |det| < 1e-12.
Mat3 InverseOrIdentity(const Mat3& m) {
    const float a = m.m[0], b = m.m[1], c = m.m[2];
    const float d = m.m[3], e = m.m[4], f = m.m[5];
    const float g = m.m[6], h = m.m[7], k = m.m[8];
    const float c00 = e * k - f * h, c01 = f * g - d * k, c02 = d * h - e * g;
    const float c10 = c * h - b * k, c11 = a * k - c * g, c12 = b * g - a * h;
    const float c20 = b * f - c * e, c21 = c * d - a * f, c22 = a * e - b * d;
    const float det = a * c00 + b * c01 + c * c02;
    if (std::fabs(det) < 1e-12f) return pose::Identity();
    return {{c00 / det, c10 / det, c20 / det,  //
             c01 / det, c11 / det, c21 / det,  //
             c02 / det, c12 / det, c22 / det}};
}

void SetLocal(int node, const Mat3& rotation, Vec3 translation) {
    for (int k = 0; k < 9; ++k) poseBuffer.localRotation[node][k] = rotation.m[k];
    core::Store(translation, poseBuffer.localTranslation[node]);
}

}  // namespace

void PreparePoseBuffer() {
    const int n = NodeCount();
    const BoneMatrix* world = skeletonMap.world;
    for (int i = 0; i < n; ++i) {
        poseBuffer.posed[i] = world[i];
        poseBuffer.changed[i] = 0;
    }
    for (int i = 0; i < n; ++i) {
        const int p = skeletonMap.parent[i];
        if (p < 0 || p >= i) {
            SetLocal(i, pose::Identity(), {0, 0, 0});
            continue;
        }
        const Mat3 parentInverse = InverseOrIdentity(pose::RotationOf(world[p]));
        SetLocal(i, pose::MatrixProduct(pose::RotationOf(world[i]), parentInverse),
                 pose::RowTimes(core::Sub(pose::PositionOf(world[i]), pose::PositionOf(world[p])),
                                parentInverse));
    }
}

void PropagatePose(int node) {
    const int n = NodeCount();
    if (node < 0 || node >= n) return;
    bool marked[kMaxSkeletonNodes] = {};
    marked[node] = true;
    for (int j = node + 1; j < n; ++j) {
        const int p = skeletonMap.parent[j];
        if (p < 0 || p >= j || !marked[p]) continue;
        const BoneMatrix& parent = poseBuffer.posed[p];
        const Mat3 parentRotation = pose::RotationOf(parent);
        Mat3 local;
        for (int k = 0; k < 9; ++k) local.m[k] = poseBuffer.localRotation[j][k];
        BoneMatrix& posed = poseBuffer.posed[j];
        pose::SetRotation(posed, pose::MatrixProduct(local, parentRotation));
        core::Store(
            core::Add(pose::RowTimes(core::Load(poseBuffer.localTranslation[j]), parentRotation),
                      pose::PositionOf(parent)),
            posed.pos);
        marked[j] = true;
        poseBuffer.changed[j] = 1;
    }
}

void ApplyBoneRotation(int node, const Mat3& q) {
    if (!IsNode(node)) return;
    BoneMatrix& posed = poseBuffer.posed[node];
    pose::SetRotation(posed, pose::MatrixProduct(pose::RotationOf(posed), q));
    poseBuffer.changed[node] = 1;
    PropagatePose(node);
}

// [SECTION] Rotation between directions, two-bone solver
namespace {

// v/|v| when |v| > 1e-6, else fallback.
Vec3 DirectionOr(Vec3 v, Vec3 fallback) {
    const float length = core::Length(v);
    return length > 0.000001f ? core::DividedBy(v, length) : fallback;
}

// The part of v perpendicular to the unit direction dir.
Vec3 Perpendicular(Vec3 v, Vec3 dir) {
    return core::Sub(v, core::Scaled(dir, core::Dot(v, dir)));
}

}  // namespace

Mat3 RotationBetween(Vec3 from, Vec3 to, float fraction) {
    const Vec3 u = DirectionOr(from, {0, 0, 1});
    const Vec3 v = DirectionOr(to, {0, 0, 1});
    float c = core::Dot(u, v);
    if (c < -1.0f) c = -1.0f;
    if (c > 1.0f) c = 1.0f;
    if (fraction <= 0.0f || c > 0.999999f) return pose::Identity();
    Vec3 axis = core::Cross(u, v);
    if (core::Length(axis) < 0.000001f) {
        // Opposite directions: any axis perpendicular to u will do.
        const Vec3 w = std::fabs(u.x) < 0.9f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
        axis = core::Cross(u, w);
        if (core::Length(axis) < 0.000001f) return pose::Identity();
    }
    axis = core::DividedBy(axis, core::Length(axis));
    return pose::AxisRotation(axis, fraction * std::acos(c));
}

TwoBoneSolution SolveTwoBone(Vec3 start, Vec3 target, Vec3 pole, Vec3 fallbackPole, float len1,
                             float len2) {
    const Vec3 d = core::Sub(target, start);
    float dist = core::Length(d);
    const Vec3 dir =
        dist > 0.00001f ? core::DividedBy(d, dist) : DirectionOr(fallbackPole, {0, 1, 0});
    if (dist > len1 + len2 - 0.001f) dist = len1 + len2 - 0.001f;
    if (dist < std::fabs(len1 - len2) + 0.001f) dist = std::fabs(len1 - len2) + 0.001f;
    const Vec3 end = core::Add(start, core::Scaled(dir, dist));

    Vec3 bend = Perpendicular(pole, dir);
    if (core::Length(bend) < 0.0001f) bend = Perpendicular(fallbackPole, dir);
    if (core::Length(bend) < 0.0001f) bend = core::Cross(dir, {1, 0, 0});
    bend = DirectionOr(bend, {0, 0, 1});

    const float along = (len1 * len1 - len2 * len2 + dist * dist) / (2.0f * dist);
    const float square = len1 * len1 - along * along;
    const float height = square > 0.0f ? std::sqrt(square) : 0.0f;
    const Vec3 joint =
        core::Add(core::Add(start, core::Scaled(dir, along)), core::Scaled(bend, height));
    return {joint, end};
}

// [SECTION] Body landmarks
namespace {

// Position of the first found slot of the list, else (0, 0, 0).
Vec3 FirstSlotPosition(std::initializer_list<BoneSlot> slots) {
    for (const BoneSlot slot : slots) {
        const int node = SlotNode(slot);
        if (node >= 0) return PosedPosition(node);
    }
    return {0, 0, 0};
}

// Where a leg point would be: from Root (else Pelvis) outward by 0.1 and down by drop,
// in scale units.
Vec3 LegEstimate(int side, float drop) {
    const Vec3 base = FirstSlotPosition({Root, Pelvis});
    const float scale = skeletonMap.scale;
    return core::Sub(core::Add(base, core::Scaled(BodyRight(), SideSign(side) * 0.1f * scale)),
                     core::Scaled(BodyUp(), drop * scale));
}

Vec3 LegPoint(BoneSlot slot, int side, float drop) {
    const int node = SlotNode(slot);
    return node >= 0 ? PosedPosition(node) : LegEstimate(side, drop);
}

}  // namespace

Vec3 BodyPoint(int code, int side) {
    const LimbSlots leg = LegSlots(side);
    switch (code) {
        case PointNeck:
            return FirstSlotPosition({Neck, Spine, Pelvis});
        case PointChest:
            return FirstSlotPosition({Chest, Neck, Pelvis});
        case PointSpine:
            return FirstSlotPosition({Spine, Pelvis});
        case PointPelvis:
            return FirstSlotPosition({Pelvis});
        case PointRoot:
            return FirstSlotPosition({Root, Pelvis});
        case PointShoulder:
            return FirstSlotPosition({ArmSlots(side).upper, Pelvis});
        case PointHip:
            return LegPoint(leg.upper, side, 0.0f);
        case PointKnee:
            return LegPoint(leg.middle, side, 0.45f);
        default:
            return LegPoint(leg.end, side, 0.85f);
    }
}

// [SECTION] Limb routines: BendBone, PlantLeg, ReachArm
void BendBone(BoneSlot slot, float pitch, float twist, float sideBend) {
    const int node = SlotNode(slot);
    if (node < 0) return;
    if (std::fabs(pitch) < 0.01f && std::fabs(twist) < 0.01f && std::fabs(sideBend) < 0.01f) {
        return;
    }
    const Mat3 pitchRotation = pose::AxisRotation(BodyRight(), -pitch * core::kDegreesToRadians);
    const Mat3 sideRotation = pose::AxisRotation(BodyForward(), sideBend * core::kDegreesToRadians);
    const Mat3 twistRotation = pose::AxisRotation(BodyUp(), twist * core::kDegreesToRadians);
    ApplyBoneRotation(
        node, pose::MatrixProduct(pose::MatrixProduct(pitchRotation, sideRotation), twistRotation));
}

void PlantLeg(int side, float weight) {
    if (side != 0 && side != 1) return;
    LimbNodes leg;
    if (!FindLimb(LegSlots(side), leg)) return;
    const BoneMatrix* world = skeletonMap.world;
    const Vec3 footTarget = pose::PositionOf(world[leg.end]);
    const float len1 = core::Length(
        core::Sub(pose::PositionOf(world[leg.middle]), pose::PositionOf(world[leg.upper])));
    const float len2 = core::Length(core::Sub(footTarget, pose::PositionOf(world[leg.middle])));
    if (len1 < 0.001f || len2 < 0.001f) return;

    // Knee forward and slightly outward.
    const Vec3 pole = core::Add(BodyForward(), core::Scaled(BodyRight(), SideSign(side) * 0.15f));
    const TwoBoneSolution solution =
        SolveTwoBone(PosedPosition(leg.upper), footTarget, pole, BodyForward(), len1, len2);
    TurnLimb(leg, solution.joint, solution.end, weight);

    // The foot keeps the game's rotation; its position stays where the calf put it.
    BoneMatrix& foot = poseBuffer.posed[leg.end];
    pose::SetRotation(foot, pose::RotationOf(world[leg.end]));
    poseBuffer.changed[leg.end] = 1;
    PropagatePose(leg.end);
}

namespace {

Vec3 KeyTarget(const HandKey& key, int side) {
    return core::Add(BodyPoint(key.target, side),
                     core::Scaled(BodyOffset(SideSign(side), key.offset), skeletonMap.scale));
}

}  // namespace

Vec3 HandTargetPosition(const HandTarget& hand, int side) {
    return core::Lerp(KeyTarget(hand.from, side), KeyTarget(hand.to, side), hand.blend);
}

void ReachArm(int side, const HandTarget& hand) {
    const float weight = hand.weight;
    if (!(weight > 0.002f)) return;  // also refuses a NaN weight
    if (side != 0 && side != 1) return;
    LimbNodes arm;
    if (!FindLimb(ArmSlots(side), arm)) return;
    const float sign = SideSign(side);
    const Vec3 target = HandTargetPosition(hand, side);
    const Vec3 pole =
        core::Lerp(BodyOffset(sign, hand.from.pole), BodyOffset(sign, hand.to.pole), hand.blend);

    const Vec3 upperPos = PosedPosition(arm.upper);
    const float len1 = core::Length(core::Sub(PosedPosition(arm.middle), upperPos));
    const float len2 = core::Length(core::Sub(PosedPosition(arm.end), PosedPosition(arm.middle)));
    if (len1 < 0.001f || len2 < 0.001f) return;

    // Elbow outward and down.
    const Vec3 fallbackPole = core::Sub(core::Scaled(BodyRight(), 0.5f * sign), BodyUp());
    const TwoBoneSolution solution = SolveTwoBone(upperPos, target, pole, fallbackPole, len1, len2);
    TurnLimb(arm, solution.joint, solution.end, weight);
}
