#include "input/WheelInput.h"

#include <cmath>

#include "core/Wheel.h"
#include "platform/Clock.h"

// Constant-initialised: the touch hook may run before any dynamic initialiser would.
constinit WheelInputState wheelInput;

extern "C" {
__attribute__((visibility("default"))) game::TouchEventFn VT_AND_TouchEvent = nullptr;
}

namespace {

constexpr int kCentreCell = 5;
constexpr int64_t kDoubleTapMs = 500;

// Cells 1..9 row by row from the top left; the screen cut into thirds.
int ScreenCell(float x, float y, float width, float height) {
    const int column = x < width / 3 ? 1 : (x < (width + width) / 3 ? 2 : 3);
    const int row = y < height / 3 ? 0 : (y < (height + height) / 3 ? 3 : 6);
    return column + row;
}

// Open, and drawn by the latest HUD frame: only then does the wheel take touches.
bool WheelShown() {
    return wheelInput.isOpen.load() && wheelInput.onScreen.load();
}

// Caller holds wheelInput.lock.
void ReleaseAllSlotsLocked() {
    for (TouchSlot& slot : wheelInput.slots) slot = kReleasedSlot;
}

// The cell of the screen's 3 x 3 grid a press lands in, the screen read as it is now.
int ScreenCellNow(float x, float y) {
    const game::ScreenSize screen = game::ReadScreenSize();
    return ScreenCell(x, y, static_cast<float>(screen.width), static_cast<float>(screen.height));
}

// Press while the wheel is closed: the double-tap detector. Caller holds the lock.
void CentreCellPress(float x, float y) {
    if (ScreenCellNow(x, y) != kCentreCell) {
        wheelInput.lastCentreTapMs = 0;
        return;
    }
    const int64_t now = platform::SteadyClockMs();
    if (wheelInput.lastCentreTapMs >= 1 && now - wheelInput.lastCentreTapMs <= kDoubleTapMs) {
        wheelInput.openRequested.store(true);
        wheelInput.lastCentreTapMs = 0;
    } else {
        wheelInput.lastCentreTapMs = now;
    }
}

// Press on the open wheel: hit test against the published geometry. Caller holds
// the lock; the result is the slot's `captured` (0 only after the centre disc
// released every slot).
bool OpenWheelPress(TouchSlot& slot, float x, float y) {
    slot.captured = 1;
    if (!wheelInput.geometryValid) {
        slot.sector = -1;
        wheelInput.hoveredSector.store(-1);
        return true;
    }
    const float dx = x - wheelInput.centreX;
    const float dy = y - wheelInput.centreY;
    const float distance = std::sqrt(dx * dx + dy * dy);
    if (distance <= wheelInput.innerRadius) {
        // The centre disc closes the wheel here and now.
        wheelInput.hoveredSector.store(-1);
        wheelInput.isOpen.store(false);
        ReleaseAllSlotsLocked();
        // The slot was released with the others, so its captured flag is 0; the game
        // still does not see this press: the hook read the wheel as shown before.
        return false;
    }
    // Beyond the drawn ring some slack forgives a thumb that lands just off the rim,
    // but not in the centre cell, where the player stands and the opening double tap
    // lands: there a press off the ring is a miss.
    const bool offTheRing = distance > wheelInput.outerRadius;
    if (offTheRing && (distance > kSectorHitScale * wheelInput.outerRadius ||
                       ScreenCellNow(x, y) == kCentreCell)) {
        slot.sector = -1;
        wheelInput.hoveredSector.store(-1);
        return true;
    }
    const int sector = core::SectorAt(core::WheelAngle(dx, dy));
    slot.sector = sector;
    wheelInput.hoveredSector.store(sector);
    wheelInput.pendingSectors.fetch_or(1u << sector);
    return true;
}

}  // namespace

bool HandleTouch(int kind, int index, int x, int y) {
    if (static_cast<unsigned>(index) >= static_cast<unsigned>(kTouchSlotCount)) return false;

    std::lock_guard<std::mutex> guard(wheelInput.lock);
    const bool open = wheelInput.isOpen.load();
    TouchSlot& slot = wheelInput.slots[index];

    if (kind == kTouchRelease) {
        const bool result = WheelShown();
        wheelInput.hoveredSector.store(-1);
        slot = kReleasedSlot;
        return result;
    }
    if (kind != kTouchPress && slot.down == 1) {
        // A move never changes the hover, the pending bits or the slot's sector.
        if (WheelShown()) return true;
        slot.captured = 0;
        return false;
    }

    slot = TouchSlot{1, 0, -1};
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    if (!open) {
        CentreCellPress(fx, fy);
        return false;  // a press on the closed wheel is the game's (captured stays 0)
    }
    if (!wheelInput.onScreen.load()) return false;  // not drawn: the press is the game's
    return OpenWheelPress(slot, fx, fy);
}

bool TakeOpenRequest() {
    return wheelInput.openRequested.exchange(false);
}

uint32_t TakePendingSectors() {
    return wheelInput.pendingSectors.exchange(0);
}

void OpenWheel() {
    wheelInput.isOpen.store(true);
    wheelInput.hoveredSector.store(-1);
}

void CloseWheel() {
    wheelInput.isOpen.store(false);
    wheelInput.hoveredSector.store(-1);
    std::lock_guard<std::mutex> guard(wheelInput.lock);
    ReleaseAllSlotsLocked();
}

void PublishWheelGeometry(float centreX, float centreY, float outerRadius, float innerRadius) {
    std::lock_guard<std::mutex> guard(wheelInput.lock);
    wheelInput.centreX = centreX;
    wheelInput.centreY = centreY;
    wheelInput.outerRadius = outerRadius;
    wheelInput.innerRadius = innerRadius;
    wheelInput.geometryValid = true;
}

void SetWheelOnScreen(bool drawn) {
    wheelInput.onScreen.store(drawn);
}

void ResetWheelForRestart() {
    wheelInput.isOpen.store(false);
    wheelInput.hoveredSector.store(-1);
    wheelInput.pendingSectors.store(0);
    // Under the lock: the touch thread reads and writes it under the lock.
    std::lock_guard<std::mutex> guard(wheelInput.lock);
    wheelInput.lastCentreTapMs = 0;
}

extern "C" __attribute__((visibility("default"))) void HookOf_VT_AND_TouchEvent(int kind, int index,
                                                                                int x, int y) {
    const bool wasShown = WheelShown();
    if (HandleTouch(kind, index, x, y) || wasShown) return;
    if (VT_AND_TouchEvent != nullptr) VT_AND_TouchEvent(kind, index, x, y);
}
