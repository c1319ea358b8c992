// The per-tick driver.
//
// [SECTION] Eligibility
// [SECTION] Playing the queue
// [SECTION] One tick
#include "clothing/GameTick.h"

#include "anim/Dressing.h"
#include "anim/Skeleton.h"
#include "clothing/Clothing.h"
#include "clothing/ToggleQueue.h"
#include "input/WheelInput.h"
#include "platform/Game.h"

std::atomic<uint32_t> takenOffMask{0};

namespace {

constexpr uint32_t kItemBits = (1u << kWheelItemCount) - 1;

// [SECTION] Eligibility
struct Eligibility {
    CPed* ped;       // null when the player is not present
    bool present;    // a ped with player data, a clothes descriptor and model 0
    bool inVehicle;  // read only when present
    bool dead;       // health 0 or less; read only when present
    bool cutscene;
    bool eligible;  // present and free to use the wheel
};

// Computed once at the start of each tick.
Eligibility PlayerEligible() {
    Eligibility state{};
    CPed* ped = game::FindPlayer();
    state.present =
        ped != nullptr && game::PedClothesDesc(ped) != nullptr && game::PedModelIndex(ped) == 0;
    state.ped = state.present ? ped : nullptr;
    state.cutscene = game::CutsceneRunning();
    if (state.present) {
        state.inVehicle = game::PedInVehicle(ped);
        state.dead = !(game::PedHealth(ped) > 0.0f);
    }
    state.eligible = state.present && !state.inVehicle && !state.dead && !state.cutscene &&
                     !game::UserPaused() && !game::CodePaused();
    return state;
}

// [SECTION] Playing the queue
// Immediate toggles as long as no animation starts; at most one animation starts
// per tick.
void DrainQueue(CPed* ped) {
    while (!dressing.active && toggleQueue.count > 0) {
        const int32_t item = DequeueItem(toggleQueue);
        if (item < 0 || item >= kWheelItemCount) continue;
        if (!CanToggle(ped, item)) continue;
        if (TryStartDressing(ped, item)) break;
        ToggleClothing(ped, item);
    }
}

// One step of the running animation; its change is made here when it says so.
void StepAnimation(CPed* ped, float dt) {
    const DressingStep step = AdvanceDressing(dt, wheelInput.isOpen.load());
    if (step.applyNow) ToggleClothing(ped, step.item);
    FinishDressingStep(ped, step);
}

uint32_t ComputeTakenOffMask(const CPed* ped) {
    uint32_t mask = 0;
    for (int k = 0; k < kWheelItemCount; ++k) {
        if (ShownTakenOff(ped, k)) mask |= 1u << k;
    }
    return (mask ^ dressing.pendingItemMask) & kItemBits;
}

}  // namespace

// [SECTION] One tick
void OnGameProcess() {
    const Eligibility player = PlayerEligible();

    if (TakeOpenRequest()) {
        if (wheelInput.isOpen.load()) {
            CloseWheel();
        } else if (player.eligible && game::HasSpriteDraw()) {
            OpenWheel();  // a wheel the game cannot draw would take touches unseen
        }
    }
    if (wheelInput.isOpen.load() &&
        (!player.present || player.inVehicle || player.dead || player.cutscene)) {
        CloseWheel();  // a pause alone keeps the wheel open
    }
    if (wheelInput.isOpen.load()) game::HoldCamera();

    const uint32_t bits = TakePendingSectors();
    if (player.eligible && bits != 0) EnqueueSectorBits(toggleQueue, bits);

    const float dt = FrameClockTick();

    if (!player.eligible) {
        if (dressing.active) AbortDressing();
        toggleQueue.count = 0;
    } else {
        CapturePlayerPlacement(player.ped);
        DrainQueue(player.ped);
        if (dressing.active) StepAnimation(player.ped, dt);
    }

    PublishPoseActive();
    takenOffMask.store(ComputeTakenOffMask(player.ped));
}
