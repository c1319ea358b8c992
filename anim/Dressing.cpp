// The dressing timeline.
//
// [SECTION] Shared state
// [SECTION] Frame clock
// [SECTION] Pose evaluation
// [SECTION] Start, step, abort, reset
#include "anim/Dressing.h"

#include "anim/Skeleton.h"
#include "core/Maths.h"
#include "platform/Clock.h"
#include "platform/Messages.h"

// [SECTION] Shared state.
PoseTargets poseTargets{};
// The bone hook tests this before it reads poseTargets, so true is stored only once a tick's
// targets are filled.
std::atomic<bool> poseActive{false};
RpHAnimHierarchy* currentHierarchy = nullptr;

FrameClock frameClock{0};
DressingAnimation dressing{};
bool dressingPoseActiveThisTick = false;

// [SECTION] Frame clock.
float TickStepSeconds(int64_t lastMs, int64_t nowMs) {
    float dt = core::FrameStepSeconds(lastMs, nowMs);
    if (dt < 0.0f) dt = 0.0f;
    // After a 3 second stall the track moves on by 0.1 s, so the gesture resumes instead of
    // jumping to its end.
    if (dt > 0.1f) dt = 0.1f;
    return dt;
}

float FrameClockTick() {
    const int64_t nowMs = platform::SteadyClockMs();
    const float dt = TickStepSeconds(frameClock.lastMs, nowMs);
    // Stores the real time even when the step was clamped, so the time cut off is dropped and not
    // caught up on later ticks.
    frameClock.lastMs = nowMs;
    return dt;
}

// [SECTION] Pose evaluation.
namespace {

void EvaluateHand(const HandKey& a, const HandKey& b, float s, float weight, HandTarget& out) {
    // The two keys may aim at different body points, so both are handed on with the blend factor;
    // only the weight is resolved here.
    out.from = a;
    out.to = b;
    out.blend = s;
    out.weight = weight * core::Lerp(a.weight, b.weight, s);
}

}  // namespace

void EvaluateDressingPose(const DressingTrack& track, float t, float weight, PoseTargets& out) {
    const DressingKey* k = track.keys;
    const int n = track.keyCount;
    int segment = 0;
    float r = 0.0f;
    if (t <= k[0].time) {
        segment = 0;
        r = 0.0f;
    } else if (t >= k[n - 1].time) {
        // The last pair with r = 1 gives the last key while keeping segment + 1 inside the array;
        // this is why a track needs two keys.
        segment = n - 2;
        r = 1.0f;
    } else {
        int i = 1;
        while (!(t < k[i].time)) ++i;  // ends before n - 1: t < k[n - 1].time
        segment = i - 1;
        const float d = k[i].time - k[i - 1].time;
        // Two keys at practically the same time would divide by zero; the later one is taken
        // instead.
        r = d > 0.000001f ? (t - k[i - 1].time) / d : 1.0f;
    }
    const float s = core::Smoothstep(r);

    const DressingKey& a = k[segment];
    const DressingKey& b = k[segment + 1];
    for (int j = 0; j < kBodyValueCount; ++j) {
        out.body[j] = weight * core::Lerp(a.body[j], b.body[j], s);
    }
    EvaluateHand(a.handA, b.handA, s, weight, out.handA);
    EvaluateHand(a.handB, b.handB, s, weight, out.handB);
}

// [SECTION] Start, step, abort, reset.
namespace {

void ClearPendingBit() {
    // While idle the item is -1, and shifting by a negative count is undefined.
    if (dressing.item >= 0) dressing.pendingItemMask &= ~(1u << dressing.item);
}

void ToIdle() {
    // Must come before item is reset, since the bit to clear is derived from it.
    ClearPendingBit();
    dressing.active = false;
    dressing.item = -1;
    dressing.elapsed = 0.0f;
    dressing.applied = false;
    dressing.cancelRequested = false;
    dressing.weight = 1.0f;
    dressingPoseActiveThisTick = false;
}

// The change is being made (by the caller): the overlay shows the item as it now is.
void MarkApplied() {
    dressing.applied = true;
    ClearPendingBit();
}

bool MovementCancels(bool wheelOpen) {
    if (wheelOpen) return false;
    const game::MoveStick stick = game::ReadMoveStick();
    if (!stick.available) return false;
    const int x = stick.x < 0 ? -stick.x : stick.x;
    const int y = stick.y < 0 ? -stick.y : stick.y;
    // Both axes add up: 30 and -25 give 55 and cancel, while 50 on one axis alone does not.
    return x + y > kCancelStickDeflection;
}

// Poses this tick for the skeleton found now; a lost skeleton ends the animation
// (a change not yet made is dropped).
void PoseOrEnd(const CPed* ped) {
    LookUpPlayerSkeleton(ped);
    if (currentHierarchy == nullptr) {
        ToIdle();
        return;
    }
    EvaluateDressingPose(kDressingTracks[dressing.item], dressing.elapsed, dressing.weight,
                         poseTargets);
    // Set only after the targets are evaluated; PublishPoseActive turns it into poseActive at the
    // end of the tick.
    dressingPoseActiveThisTick = true;
}

}  // namespace

void LookUpPlayerSkeleton(const CPed* ped) {
    currentHierarchy = game::SkeletonOfPed(ped);
}

bool TryStartDressing(const CPed* ped, int item) {
    if (item < 0 || item >= kDressingTrackCount) return false;
    LookUpPlayerSkeleton(ped);
    // Recognition also fills skeletonMap, which the log calls read. A failure returns before
    // `dressing` is touched.
    if (currentHierarchy == nullptr || !RecognizeSkeleton(currentHierarchy)) {
        LogSkeletonNotRecognised(skeletonMap.errorCode, currentHierarchy);
        return false;
    }
    LogAnimationStarted(item, skeletonMap.nodeCount, skeletonMap.scale);
    dressing.cancelRequested = false;
    dressing.applied = false;
    dressing.weight = 1.0f;
    dressing.active = true;
    dressing.item = item;
    // Tracks need not start at 0: the chain's clock starts at 1.40, so its change at 2.0 is due
    // 0.6 s after the start.
    dressing.elapsed = kDressingTracks[item].keys[0].time;
    dressing.pendingItemMask = 1u << item;  // idle leaves it 0: the same as setting the bit
    return true;
}

DressingStep AdvanceDressing(float dt, bool wheelOpen) {
    // The item is copied first because ToIdle resets it to -1.
    DressingStep step{false, dressing.item, DressingAfterStep::kNothing, false};
    if (!dressing.active || dressing.item < 0 || dressing.item >= kDressingTrackCount) {
        ToIdle();
        return step;
    }
    const DressingTrack& track = kDressingTracks[dressing.item];
    const float endTime = track.keys[track.keyCount - 1].time + kTrackTail;

    // The request sticks: letting go of the stick during the fade does not resume the gesture.
    if (!dressing.cancelRequested && MovementCancels(wheelOpen)) dressing.cancelRequested = true;

    if (dressing.cancelRequested) {
        // The track clock stops; the change is made now if it was not yet.
        if (!dressing.applied) {
            MarkApplied();
            step.applyNow = true;
            step.lookUpFirst = true;
        }
        // With elapsed frozen, the same pose shrinks toward the game's own. Steps of 0.016 s take
        // about 0.107 each, so the tenth one ends it.
        dressing.weight -= dt / kCancelFade;
        step.after =
            dressing.weight > 0.0f ? DressingAfterStep::kPoseOrEnd : DressingAfterStep::kEnd;
        return step;
    }

    dressing.elapsed += dt;
    if (!dressing.applied && dressing.elapsed >= track.applyTime) {
        MarkApplied();
        step.applyNow = true;
    } else if (!dressing.applied && dressing.elapsed >= endTime) {
        step.applyNow = true;  // cannot happen with the built-in tracks
        step.after = DressingAfterStep::kEnd;
        return step;
    }
    step.after =
        dressing.elapsed >= endTime ? DressingAfterStep::kEnd : DressingAfterStep::kPoseOrEnd;
    return step;
}

void FinishDressingStep(const CPed* ped, const DressingStep& step) {
    if (step.lookUpFirst) LookUpPlayerSkeleton(ped);
    if (step.after == DressingAfterStep::kPoseOrEnd) {
        PoseOrEnd(ped);
    } else if (step.after == DressingAfterStep::kEnd) {
        ToIdle();
    }
}

void AbortDressing() {
    ToIdle();
    poseActive.store(false);
}

void ForgetPlayerSkeleton() {
    // Takes effect at once, without waiting for the tick's PublishPoseActive.
    poseActive.store(false);
    currentHierarchy = nullptr;
}

void ResetDressing() {
    ToIdle();
    dressing.pendingItemMask = 0;
    ForgetPlayerSkeleton();
}

void PublishPoseActive() {
    poseActive.store(dressingPoseActiveThisTick);
    // A tick that poses nothing therefore publishes false, and the hook stops without being told.
    dressingPoseActiveThisTick = false;
}
