// The dressing timeline: the clock and the script of a toggle's gesture. It
// starts an animation for a dequeued item, advances it every game tick, says
// when the item's change is due (at the track's apply time), lets the player
// cancel it by moving, fades it out, and fills PoseTargets for the bone-matrix
// hook. It never changes clothes itself: the caller does, when told.
//
// Usage (game thread only, from OnGameProcess, in this order within a tick):
//   1. dt = FrameClockTick()                every tick, eligible or not
//   2. CapturePlayerPlacement(ped)          (Skeleton.h) when the player is eligible
//   3. TryStartDressing(ped, item)          zero or one time, while !dressing.active;
//                                           false: the caller toggles at once
//   4. step = AdvanceDressing(dt, wheelOpen)  when dressing.active (also on the start
//      tick); when step.applyNow the caller toggles step.item, then
//      FinishDressingStep(ped, step)
//      or AbortDressing()                   when the player is no longer eligible
//   5. PublishPoseActive()                  last: stores the tick's poseActive
//   then read dressing.pendingItemMask for takenOffMask.
// OnGameRestart calls ResetDressing(); the frame clock is left running.
// OnShutdownRw calls ForgetPlayerSkeleton().
// Nothing here allocates on the per-tick path; the only log lines are at a start.
#pragma once

#include <cstdint>

#include "anim/PoseTargets.h"
#include "core/Wheel.h"
#include "platform/Game.h"

// [SECTION] Tracks.

// One keyframe: 25 consecutive 32-bit values.
struct DressingKey {
    float time;                   // seconds on the track clock
    float body[kBodyValueCount];  // torso values, indexed by BodyValue
    HandKey handA;                // right arm (side 0)
    HandKey handB;                // left arm (side 1)
};
static_assert(sizeof(DressingKey) == 100);

struct DressingTrack {
    const DressingKey* keys;  // ascending time, first and last the rest key
    int32_t keyCount;         // at least 2
    float applyTime;          // seconds on the track clock: when the garment changes
};

// One track per wheel item (the item is the sector index).
inline constexpr int32_t kDressingTrackCount = core::kSectorCount;
extern const DressingTrack kDressingTracks[kDressingTrackCount];

// The arm's pose at either end of every track.
inline constexpr HandKey kRestHand{0.0f, PointHip, {0.03f, 0.05f, -0.26f}, {0.5f, -0.3f, -1.0f}};

// An animation runs past its last key by this much before it ends (seconds).
inline constexpr float kTrackTail = 0.03f;
// A cancelled animation's weight falls from 1 to 0 over this long (seconds).
inline constexpr float kCancelFade = 0.15f;
// |x| + |y| of the movement stick above this cancels an animation.
inline constexpr int kCancelStickDeflection = 50;

// [SECTION] Frame clock.

struct FrameClock {
    int64_t lastMs;  // steady clock at the previous tick, ms; 0 before the first
};
extern FrameClock frameClock;

// The step between two ticks, seconds: 0.016 when lastMs is 0, else the
// difference, clamped to 0..0.1.
float TickStepSeconds(int64_t lastMs, int64_t nowMs);
// Reads the steady clock, advances frameClock and gives the tick's step (seconds).
float FrameClockTick();

// [SECTION] Animation.

struct DressingAnimation {
    bool active = false;           // an animation is running
    int32_t item = -1;             // the WheelItem being animated
    float elapsed = 0.0f;          // track clock, seconds; starts at the first key's time
    bool applied = false;          // the item's change has been made
    bool cancelRequested = false;  // the player moved; the pose fades out
    float weight = 1.0f;           // scale of every pose value: 1, falling to 0 on cancel
    uint32_t pendingItemMask = 0;  // bit `item` from the start until the change is made or
                                   // the animation ends; at most one bit set
};
extern DressingAnimation dressing;

// The poseActive value of the current tick: set by StepDressing when it refreshed
// poseTargets for a skeleton found this tick, cleared when the animation stops.
extern bool dressingPoseActiveThisTick;

// Sets currentHierarchy to the ped's skeleton, or null when there is none or the
// game function is missing.
void LookUpPlayerSkeleton(const CPed* ped);
// Looks up and recognises the skeleton and starts the item's track; logs the start
// or the failure. True when the animation has started. Call only while idle.
bool TryStartDressing(const CPed* ped, int item);

// What FinishDressingStep does once the caller has made any change asked for.
enum class DressingAfterStep : uint8_t {
    kNothing,    // no animation was running
    kPoseOrEnd,  // pose this tick for the skeleton found now; end when there is none
    kEnd,
};

// What one step asks of its caller, and hands on to FinishDressingStep.
struct DressingStep {
    bool applyNow;  // make the change of `item` now, before FinishDressingStep
    int32_t item;   // the animated item
    DressingAfterStep after;
    bool lookUpFirst;  // a cancel made the change: find the rebuilt model's skeleton first
};
// Advances the running animation by dt seconds: the movement cancel (only while
// the wheel is closed), the clock, and whether the item's change is due now.
DressingStep AdvanceDressing(float dt, bool wheelOpen);
// Completes `step` after the caller made any change it asked for: looks the
// skeleton up again (a rebuilt model has a new one) and poses this tick, or ends.
void FinishDressingStep(const CPed* ped, const DressingStep& step);

// Drops the running animation; its change is not made unless it already was.
// Stores false into poseActive.
void AbortDressing();
// Restart: idle, pendingItemMask 0, and ForgetPlayerSkeleton().
void ResetDressing();
// The renderer or the game is going away: the bone hook stops posing and the
// skeleton pointer is dropped (poseActive false, currentHierarchy null).
void ForgetPlayerSkeleton();
// Stores the tick's value into poseActive (after poseTargets are complete) and
// starts the next tick from false.
void PublishPoseActive();

// The pose of a track at time t (seconds) scaled by weight, into `out`.
void EvaluateDressingPose(const DressingTrack& track, float t, float weight, PoseTargets& out);
