#include "clothing/OutfitQueue.h"

#include <mutex>

#include "anim/Dressing.h"
#include "anim/Skeleton.h"
#include "clothing/Clothing.h"
#include "input/WheelInput.h"
#include "platform/Game.h"

ToggleQueue toggleQueue = {};
std::atomic<uint32_t> takenOffMask{0};

namespace {

constexpr uint32_t kItemBits = (1u << kWheelItemCount) - 1;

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
    CPed* ped = game::fn.findPlayerPed != nullptr ? game::fn.findPlayerPed(-1) : nullptr;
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

void HoldCamera() {
    if (game::fn.getPad == nullptr) return;
    CPad* pad = game::fn.getPad(0);
    if (pad != nullptr) game::PadClearCameraSticks(pad);
}

// Plays the queue out: immediate toggles as long as no animation starts; at
// most one animation starts per tick.
void DrainQueue(CPed* ped) {
    while (!dressing.active && toggleQueue.count > 0) {
        const int32_t item = DequeueItem(toggleQueue);
        if (item < 0 || item >= kWheelItemCount) continue;
        if (!CanToggle(ped, item)) continue;
        if (TryStartDressing(ped, item)) break;
        ToggleClothing(ped, item);
    }
}

uint32_t ComputeTakenOffMask() {
    uint32_t mask = 0;
    for (int k = 0; k < kWheelItemCount; ++k) {
        if (clothingBackups[k].removed) mask |= 1u << k;
    }
    return (mask ^ dressing.pendingItemMask) & kItemBits;
}

}  // namespace

void EnqueueSectorBits(ToggleQueue& queue, uint32_t bits) {
    for (int32_t k = 0; k < kWheelItemCount; ++k) {
        if ((bits & (1u << k)) == 0) continue;
        if (queue.count >= ToggleQueue::kCapacity) continue;
        if (queue.count > 0 && queue.entries[queue.count - 1] == k) continue;
        queue.entries[queue.count++] = k;
    }
}

int32_t DequeueItem(ToggleQueue& queue) {
    if (queue.count <= 0) return -1;
    const int32_t head = queue.entries[0];
    for (int i = 1; i < queue.count; ++i) queue.entries[i - 1] = queue.entries[i];
    --queue.count;
    return head;
}

void OnGameProcess() {
    const Eligibility player = PlayerEligible();

    if (wheelInput.openRequested.exchange(false)) {
        if (wheelInput.isOpen.load()) {
            CloseWheel();
        } else if (player.eligible) {
            wheelInput.isOpen.store(true);
            wheelInput.hoveredSector.store(-1);
        }
    }
    if (wheelInput.isOpen.load() &&
        (!player.present || player.inVehicle || player.dead || player.cutscene)) {
        CloseWheel();  // a pause alone keeps the wheel open
    }
    if (wheelInput.isOpen.load()) HoldCamera();

    const uint32_t bits = wheelInput.pendingSectors.exchange(0);
    if (player.eligible && bits != 0) EnqueueSectorBits(toggleQueue, bits);

    const float dt = FrameClockTick();

    if (!player.eligible) {
        if (dressing.active) AbortDressing();
        toggleQueue.count = 0;
    } else {
        CapturePlayerPlacement(player.ped);
        DrainQueue(player.ped);
        if (dressing.active) StepDressing(player.ped, dt);
    }

    PublishPoseActive();
    takenOffMask.store(ComputeTakenOffMask());
}

void OnGameRestart() {
    wheelInput.isOpen.store(false);
    ForgetClothingBackups();
    wheelInput.hoveredSector.store(-1);
    wheelInput.pendingSectors.store(0);
    {
        // Taken under the lock: the touch thread reads and writes it under the lock.
        std::lock_guard<std::mutex> guard(wheelInput.lock);
        wheelInput.lastCentreTapMs = 0;
    }
    ResetDressing();
    toggleQueue.count = 0;
}
