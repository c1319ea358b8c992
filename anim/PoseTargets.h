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

// One arm's key: where the hand goes. Eight 32-bit values.
struct HandKey {
    float weight;     // 0..1, how far the arm is taken to its target
    int32_t target;   // BodyPoint code: 0 neck, 1 chest, 2 spine, 3 pelvis, 4 root,
                      // 5 own shoulder, 6 own hip, 7 own knee, 8 own foot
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
    // 0..2 pitch, twist, side bend of pelvis and spine (degrees); 3..5 the same of
    // chest and neck (degrees); 6 lean back, 7 lean down (skeleton-scale units).
    float body[8];
    HandTarget handA;  // right arm (side 0)
    HandTarget handB;  // left arm (side 1)
};

extern PoseTargets poseTargets;
extern std::atomic<bool> poseActive;
// The player's skeleton found by the latest lookup; the hook poses no other.
extern RpHAnimHierarchy* currentHierarchy;
