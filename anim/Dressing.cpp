// The dressing timeline.
//
// [SECTION] Shared state
// [SECTION] Frame clock
// [SECTION] Pose evaluation
// [SECTION] Start, step, abort, reset
#include "anim/Dressing.h"

#include "anim/Skeleton.h"
#include "input/WheelInput.h"
#include "platform/Clock.h"
#include "platform/Logger.h"

// [SECTION] Shared state.
PoseTargets poseTargets{};
std::atomic<bool> poseActive{false};
RpHAnimHierarchy* currentHierarchy = nullptr;

FrameClock frameClock{0};
DressingAnimation dressing{};
bool dressingPoseActiveThisTick = false;

// [SECTION] Frame clock.
float FrameStepSeconds(int64_t lastMs, int64_t nowMs) {
    float dt = lastMs == 0 ? 0.016f : static_cast<float>(nowMs - lastMs) / 1000.0f;
    if (dt < 0.0f) dt = 0.0f;
    if (dt > 0.1f) dt = 0.1f;
    return dt;
}

float FrameClockTick() {
    const int64_t nowMs = platform::SteadyClockMs();
    const float dt = FrameStepSeconds(frameClock.lastMs, nowMs);
    frameClock.lastMs = nowMs;
    return dt;
}

// [SECTION] Pose evaluation.
namespace {

float Lerp(float a, float b, float s) {
    return a + (b - a) * s;
}

void EvaluateHand(const HandKey& a, const HandKey& b, float s, float weight, HandTarget& out) {
    out.from = a;
    out.to = b;
    out.blend = s;
    out.weight = weight * Lerp(a.weight, b.weight, s);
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
        segment = n - 2;
        r = 1.0f;
    } else {
        int i = 1;
        while (!(t < k[i].time)) ++i;  // ends before n - 1: t < k[n - 1].time
        segment = i - 1;
        const float d = k[i].time - k[i - 1].time;
        r = d > 0.000001f ? (t - k[i - 1].time) / d : 1.0f;
    }
    const float s = r * r * (3.0f - 2.0f * r);  // smoothstep

    const DressingKey& a = k[segment];
    const DressingKey& b = k[segment + 1];
    for (int j = 0; j < 8; ++j) out.body[j] = weight * Lerp(a.body[j], b.body[j], s);
    EvaluateHand(a.handA, b.handA, s, weight, out.handA);
    EvaluateHand(a.handB, b.handB, s, weight, out.handB);
}

// [SECTION] Start, step, abort, reset.
namespace {

void ClearPendingBit() {
    if (dressing.item >= 0) dressing.pendingItemMask &= ~(1u << dressing.item);
}

void ToIdle() {
    ClearPendingBit();
    dressing.active = false;
    dressing.item = -1;
    dressing.elapsed = 0.0f;
    dressing.applied = false;
    dressing.cancelRequested = false;
    dressing.weight = 1.0f;
    dressingPoseActiveThisTick = false;
}

void Apply(CPed* ped) {
    ToggleClothing(ped, dressing.item);
    dressing.applied = true;
    ClearPendingBit();
}

bool MovementCancels() {
    if (wheelInput.isOpen.load() || game::fn.getPad == nullptr) return false;
    const CPad* pad = game::fn.getPad(0);
    if (pad == nullptr) return false;
    const int x = game::PadMoveX(pad);
    const int y = game::PadMoveY(pad);
    return (x < 0 ? -x : x) + (y < 0 ? -y : y) > kCancelStickDeflection;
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
    dressingPoseActiveThisTick = true;
}

}  // namespace

void LookUpPlayerSkeleton(const CPed* ped) {
    currentHierarchy = nullptr;
    if (game::fn.getAnimHierarchyFromSkinClump == nullptr || ped == nullptr) return;
    RpClump* clump = game::PedClump(ped);
    if (clump != nullptr) currentHierarchy = game::fn.getAnimHierarchyFromSkinClump(clump);
}

bool TryStartDressing(CPed* ped, int item) {
    if (item < 0 || item >= kWheelItemCount) return false;
    LookUpPlayerSkeleton(ped);
    if (currentHierarchy == nullptr || !RecognizeSkeleton(currentHierarchy)) {
        logger->Info(
            "[Vestaro] skeleton tidak dikenali (kode %d, hier=%p) -> toggle langsung "
            "tanpa animasi",
            static_cast<int>(skeletonMap.errorCode), static_cast<void*>(currentHierarchy));
        return false;
    }
    logger->Info("[Vestaro] animasi item %d mulai (node=%d skala=%.2f)", item,
                 static_cast<int>(skeletonMap.nodeCount), static_cast<double>(skeletonMap.scale));
    dressing.cancelRequested = false;
    dressing.applied = false;
    dressing.weight = 1.0f;
    dressing.active = true;
    dressing.item = item;
    dressing.elapsed = kDressingTracks[item].keys[0].time;
    dressing.pendingItemMask = 1u << item;  // idle leaves it 0: the same as setting the bit
    return true;
}

void StepDressing(CPed* ped, float dt) {
    if (!dressing.active || dressing.item < 0 || dressing.item >= kWheelItemCount) {
        ToIdle();
        return;
    }
    const DressingTrack& track = kDressingTracks[dressing.item];
    const float endTime = track.keys[track.keyCount - 1].time + kTrackTail;

    if (!dressing.cancelRequested && MovementCancels()) dressing.cancelRequested = true;

    if (dressing.cancelRequested) {
        // The track clock stops; the change is made now if it was not yet.
        if (!dressing.applied) {
            Apply(ped);
            LookUpPlayerSkeleton(ped);
        }
        dressing.weight -= dt / kCancelFade;
        if (dressing.weight > 0.0f) {
            PoseOrEnd(ped);
        } else {
            ToIdle();
        }
        return;
    }

    dressing.elapsed += dt;
    if (!dressing.applied && dressing.elapsed >= track.applyTime) {
        Apply(ped);
    } else if (!dressing.applied && dressing.elapsed >= endTime) {
        ToggleClothing(ped, dressing.item);  // cannot happen with the built-in tracks
        ToIdle();
        return;
    }
    if (dressing.elapsed >= endTime) {
        ToIdle();
    } else {
        PoseOrEnd(ped);
    }
}

void AbortDressing() {
    ToIdle();
    poseActive.store(false);
}

void ResetDressing() {
    ToIdle();
    dressing.pendingItemMask = 0;
    poseActive.store(false);
    currentHierarchy = nullptr;
}

void PublishPoseActive() {
    poseActive.store(dressingPoseActiveThisTick);
    dressingPoseActiveThisTick = false;
}
