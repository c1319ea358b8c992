// The per-tick output of the dressing timeline, read by the bone-matrix hook.
//
// Written on the game thread by the timeline every tick of an animation; the
// hook reads them when the game updates the player's skeleton. poseActive is
// stored last (sequentially consistent), so a hook that sees it set sees the
// complete targets of that tick.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/Game.h"

// Body landmarks a hand can reach for (the body point of a HandKey). Codes other
// than 0..7 count as PointFoot.
enum BodyPointCode : int32_t {
    PointNeck = 0,
    PointChest = 1,
    PointSpine = 2,
    PointPelvis = 3,
    PointRoot = 4,
    PointShoulder = 5,  // the upper arm of the hand's own side
    PointHip = 6,       // the thigh of that side
    PointKnee = 7,      // the calf of that side
    PointFoot = 8,      // the foot of that side
};

// The eight torso values of a key and of PoseTargets::body.
enum BodyValue : int32_t {
    LowerPitch = 0,     // pelvis and spine: forward pitch, degrees
    LowerTwist = 1,     // turn toward the body's left, degrees
    LowerSideBend = 2,  // tilt toward the body's right, degrees
    UpperPitch = 3,     // chest and neck: the same three, degrees
    UpperTwist = 4,     //
    UpperSideBend = 5,  //
    LeanBack = 6,       // the hips move against forward, scale units
    LeanDown = 7,       // the hips move down, scale units
    kBodyValueCount = 8,
};

// One arm's key: where the hand goes. Eight 32-bit values.
struct HandKey {
    float weight;     // 0..1, how far the arm is taken to its target
    int32_t target;   // BodyPointCode of the body part to reach
    float offset[3];  // target offset outward, forward, up; skeleton-scale units
    float pole[3];    // elbow hint outward, forward, up
};
static_assert(sizeof(HandKey) == 32);

// One arm's target for this tick: the two keys around the clock and how far between.
struct HandTarget {
    HandKey from;
    HandKey to;
    float blend;   // 0..1, eased
    float weight;  // 0..1, key weight times the animation weight
};

struct PoseTargets {
    float body[kBodyValueCount];  // indexed by BodyValue
    HandTarget handA;             // right arm (side 0)
    HandTarget handB;             // left arm (side 1)
};

extern PoseTargets poseTargets;
extern std::atomic<bool> poseActive;
// The player's skeleton found by the latest lookup; the hook poses no other.
extern RpHAnimHierarchy* currentHierarchy;
