// Pose solver: the geometry of the dressing animation. Works in world space on a
// working copy of the recognised skeleton (PoseBuffer), never on the game's own.
//
// Usage (game thread, inside the bone-matrix hook, after RecognizeSkeleton succeeded):
//   1. PreparePoseBuffer()          posed = skeletonMap.world, changed = 0, local transforms
//   2. lean: move posed[Root].pos, set changed[Root], PropagatePose(Root)
//   3. BendBone(...)                pelvis, spine, chest, neck
//   4. PlantLeg(0, w), PlantLeg(1, w)
//   5. ReachArm(0, handA), ReachArm(1, handB)
//   6. write back every node with changed = 1
// Every routine keeps this invariant: a node below a modified node has been
// recomputed from its local transform, and every recomputed or modified node has
// changed = 1. A routine that lacks a bone or meets a degenerate value changes
// nothing. Nothing here allocates or logs.
//
// Conventions: row vectors, row-major 3x3 matrices, a rotation Q turns v into v*Q
// (right-hand rule). world = local * parent: rotation = localRotation * parentRotation,
// position = localTranslation * parentRotation + parentPosition.
// side 0 is the body's right arm or leg, side 1 the left one.
#pragma once

#include <cmath>
#include <cstdint>

#include "anim/PoseTargets.h"
#include "anim/Skeleton.h"

// [SECTION] Vector and matrix maths (single precision, evaluated left to right).
namespace pose {

// Row-major: m[0..2] is the first row. A direction v turns into v*M.
struct Mat3 {
    float m[9];
};

inline Mat3 Identity() {
    return {{1, 0, 0, 0, 1, 0, 0, 0, 1}};
}

// Row vector times matrix: v.x*row0 + v.y*row1 + v.z*row2.
inline core::Vec3 RowTimes(core::Vec3 v, const Mat3& m) {
    return {v.x * m.m[0] + v.y * m.m[3] + v.z * m.m[6], v.x * m.m[1] + v.y * m.m[4] + v.z * m.m[7],
            v.x * m.m[2] + v.y * m.m[5] + v.z * m.m[8]};
}

// a*b: each row of a times b. As rotations: a first, then b.
inline Mat3 MatrixProduct(const Mat3& a, const Mat3& b) {
    Mat3 r;
    for (int i = 0; i < 3; ++i) {
        const core::Vec3 row = RowTimes({a.m[3 * i], a.m[3 * i + 1], a.m[3 * i + 2]}, b);
        r.m[3 * i] = row.x;
        r.m[3 * i + 1] = row.y;
        r.m[3 * i + 2] = row.z;
    }
    return r;
}

// Rotation by angle (radians) about a unit axis, right-hand rule, in row-vector form.
inline Mat3 AxisRotation(core::Vec3 axis, float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const float t = 1.0f - c;
    const float x = axis.x, y = axis.y, z = axis.z;
    return {{t * x * x + c, t * x * y + s * z, t * x * z - s * y,  //
             t * x * y - s * z, t * y * y + c, t * y * z + s * x,  //
             t * x * z + s * y, t * y * z - s * x, t * z * z + c}};
}

inline core::Vec3 PositionOf(const BoneMatrix& b) {
    return core::Load(b.pos);
}
// The rotation part of a bone matrix: rows right, up, at.
inline Mat3 RotationOf(const BoneMatrix& b) {
    return {
        {b.right[0], b.right[1], b.right[2], b.up[0], b.up[1], b.up[2], b.at[0], b.at[1], b.at[2]}};
}
inline void SetRotation(BoneMatrix& b, const Mat3& r) {
    for (int k = 0; k < 3; ++k) {
        b.right[k] = r.m[k];
        b.up[k] = r.m[3 + k];
        b.at[k] = r.m[6 + k];
    }
}

}  // namespace pose

// [SECTION] Working buffer.
struct PoseBuffer {
    BoneMatrix posed[kMaxSkeletonNodes];           // working world matrix of each node
    float localRotation[kMaxSkeletonNodes][9];     // relative to the parent; identity without one
    float localTranslation[kMaxSkeletonNodes][3];  // in the parent's axes; 0 without a parent
    uint8_t changed[kMaxSkeletonNodes];            // 1 = posed was recomputed, to be written back
};

extern PoseBuffer poseBuffer;

// posed = world and changed = 0 for the skeletonMap's nodes, then each node's
// transform relative to its parent (so that PropagatePose reproduces world).
void PreparePoseBuffer();

// Recomputes every descendant of node from its local transform and flags it
// changed. node itself and the nodes before it are not touched.
void PropagatePose(int node);

// Turns node in world space about its own origin (each rotation row r becomes r*q),
// flags it and carries its descendants along.
void ApplyBoneRotation(int node, const pose::Mat3& q);

// The rotation turning the direction of from toward the direction of to, by
// fraction of the angle between them (1: from*Q points along to). A vector
// shorter than 1e-6 counts as (0, 0, 1).
pose::Mat3 RotationBetween(core::Vec3 from, core::Vec3 to, float fraction);

struct TwoBoneSolution {
    core::Vec3 joint;  // elbow or knee
    core::Vec3 end;    // hand or foot; the target, pulled into reach
};

// Two segments of lengths len1, len2 from start toward target, the joint bent
// toward pole (else fallbackPole, else dir x (1,0,0)).
TwoBoneSolution SolveTwoBone(core::Vec3 start, core::Vec3 target, core::Vec3 pole,
                             core::Vec3 fallbackPole, float len1, float len2);

// World position of a body landmark (BodyPointCode, read from posed); a missing
// slot falls back to a nearby one, a missing leg bone to an estimate from Root.
// side 0 right, any other value left.
core::Vec3 BodyPoint(int code, int side);
// Where ReachArm aims the hand of `side`: each key's body point plus its offset
// (outward, forward, up in scale units), blended between the two keys.
core::Vec3 HandTargetPosition(const HandTarget& hand, int side);

// Bends one bone about the body axes (degrees): pitch about -right (up toward
// forward), sideBend about forward (up toward right), twist about up (forward
// toward -right), applied in that order. Nothing below 0.01 degrees on all three.
void BendBone(BoneSlot slot, float pitch, float twist, float sideBend);

// Turns thigh and calf of side (0 or 1) so the foot goes back toward where the
// game put it (skeletonMap.world), by weight (0..1); the foot keeps its game rotation.
void PlantLeg(int side, float weight);

// Turns upper arm and forearm of side (0 or 1) so the hand reaches the blended
// target of hand, by hand.weight. Nothing at a weight of 0.002 or less.
void ReachArm(int side, const HandTarget& hand);
