// Measuring the dressing gestures: the library's own timeline and bone hook,
// driven frame by frame on an in-memory skeleton, with the figures that say
// whether a gesture reaches where it means to, clears the body, keeps its feet
// and moves without jumps.
//
// Usage (one thread; the calls set the player's placement and put it back):
//   1. sim::ReadRestSkeleton()          the ped rest pose (x right, y forward, z up)
//   2. GestureRig rig(rows, stage)      the skeleton placed in the world
//   3. MeasureItem(rig, item)           the measures over a whole track
//      PoseFrame(rig, item, t, frame)   one posed frame, for pictures
//   4. FormatMeasures(measures)         a text table of the figures
//
// Every pose is made as the bone hook makes it: the game's update (a stand-in that
// writes the placed rest pose) runs first, then the hook's posing pass
// (PoseSkeleton) poses the skeleton toward the targets that EvaluateDressingPose
// fills as the timeline does.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "anim/PoseSolver.h"
#include "anim/Skeleton.h"
#include "sim/SkeletonFile.h"

namespace gesture {

// [SECTION] Limits, in units of the skeleton's scale
inline constexpr float kTickSeconds = 1.0f / 60.0f;  // the game runs 60 ticks per second
inline constexpr float kReachTolerance = 0.01f;      // (a) hand to its target, full weight
inline constexpr float kHandClearance = 0.06f;       // (b) hand to the pelvis-neck segment
inline constexpr float kFootTolerance = 0.01f;       // (c) planted foot to the game's foot
inline constexpr float kTickStepLimit = 0.1f;        // (d) hand or elbow travel in one tick
inline constexpr float kArmClearance = 0.10f;        // (e) forearm and hand to pelvis-neck

// [SECTION] The skeleton and where it stands
struct Stage {
    float x, y, z;         // world position of the ped
    float headingDegrees;  // turns forward (0, 1) into (-sin h, cos h)
    float size;            // multiplies every length of the rest pose (1: scale 1)
};
// Far from the origin, turned by a heading that is no multiple of 90 degrees.
inline constexpr Stage kFarStage{2488.5f, -1666.25f, 13.4f, 37.0f, 1.0f};
// Elsewhere, turned the other way, a larger body.
inline constexpr Stage kTurnedLargeStage{-1830.75f, 1204.5f, 31.2f, 211.5f, 1.35f};

// The skeleton placed on a stage, as an RpHAnimHierarchy in the build's layout.
struct GestureRig {
    // `rest`: the rows of a rest-pose skeleton file (sim/SkeletonFile.h).
    GestureRig(const std::vector<sim::SkeletonRow>& rest, const Stage& stage);

    Stage stage;
    int nodeCount = 0;
    std::vector<int32_t> ids;
    std::vector<BoneMatrix> game;  // what the game's update writes: the placed rest pose
    std::vector<uint64_t> header, matrices, nodeInfo;
    RpHAnimHierarchy* hierarchy = nullptr;
};

// Why the gestures cannot be measured on `rig`: the library does not recognise
// its skeleton on the rig's stage, or measures its body at another size than it
// has (the size the library takes is limited); empty when they can. `reference`
// is the simulator's own rest skeleton on the same stage, whose size is 1.
std::string RigProblem(const GestureRig& rig, const GestureRig& reference);

// [SECTION] Frames
struct PosedFrame {
    float time = 0.0f;     // track clock, seconds
    bool changed = false;  // the hook changed at least one bone
    bool written = false;  // ... and wrote every changed bone back (all or nothing)
    int nodeCount = 0;
    BoneMatrix bones[kMaxSkeletonNodes];  // the skeleton after the hook
    int32_t parent[kMaxSkeletonNodes];
    int32_t boneIndex[kBoneSlotCount];
    float right[3], forward[3], up[3];
    float scale = 1.0f;
    core::Vec3 handTarget[2];  // right, left: BodyPoint + offsets, as ReachArm aims
    float handWeight[2];
    float plantWeight = 0.0f;  // leg planting weight of the hook, 0..1
};

// Poses the item's track at time t (weight 1) on the rig. False when the hook
// did not recognise the skeleton.
bool PoseFrame(GestureRig& rig, int item, float t, PosedFrame& out);

// [SECTION] Measures
struct Extreme {
    float value = 0.0f;  // scale units
    float time = -1.0f;  // track clock, seconds; < 0 when nothing was measured
    int side = -1;       // 0 right, 1 left
};

struct ItemMeasure {
    int item = 0;
    float scale = 1.0f;
    int frames = 0;           // ticks posed, first key to the end of the track
    int framesDiscarded = 0;  // ticks in which the hook changed bones but wrote nothing
    // (a) at keys with hand weight 1: largest hand-to-target distance among the
    // targets within reach; and how many such hand keys were out of reach.
    Extreme reach;
    int reachKeys = 0;
    int outOfReachKeys = 0;
    Extreme beyondReach;  // the farthest an out-of-reach target lies beyond the arm's length
    // (b) smallest distance of a hand, and of a forearm node, to the pelvis-neck segment.
    Extreme handClearance;
    Extreme forearmClearance;
    // (c) in ticks with planting weight 1: largest foot distance from the game's foot.
    Extreme foot;
    int plantedFrames = 0;
    // (d) largest distance a hand node, and an elbow (forearm node), moves from one
    // tick to the next, the game's own pose before the first tick and after the last
    // included.
    Extreme handStep;
    Extreme elbowStep;
    // (e) smallest distance of a forearm segment (elbow to hand node), and of a hand
    // segment (hand node to its child), to the pelvis-neck segment.
    Extreme forearmSegmentClearance;
    Extreme handSegmentClearance;
};

// Plays the item's track at 60 ticks per second from its first key to its end,
// as the timeline does, and measures every tick (and every full-weight hand key).
ItemMeasure MeasureItem(GestureRig& rig, int item);

// Every measure is a finite number (a degenerate skeleton, a bone of no length,
// gives none).
bool MeasuresFinite(const ItemMeasure& m);

bool ReachHolds(const ItemMeasure& m);
bool ClearanceHolds(const ItemMeasure& m);
bool FeetHold(const ItemMeasure& m);
bool MotionSmooth(const ItemMeasure& m);
bool ArmsOutsideTorso(const ItemMeasure& m);
// (d) the larger of the hand and elbow steps; (e) the smaller of the two clearances.
Extreme LargestStep(const ItemMeasure& m);
Extreme ArmClearance(const ItemMeasure& m);

// One line per item: the measures with where they occur.
std::string FormatMeasures(const std::vector<ItemMeasure>& measures);

// Distance from p to the segment a-b.
float SegmentDistance(core::Vec3 p, core::Vec3 a, core::Vec3 b);
// Shortest distance between the segments a0-a1 and b0-b1 (either may be a point).
float SegmentsDistance(core::Vec3 a0, core::Vec3 a1, core::Vec3 b0, core::Vec3 b1);

}  // namespace gesture
