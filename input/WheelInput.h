// Touch input of the wheel: the hook over the game's touch entry, the gesture
// recogniser and the record it shares with the game thread.
//
// Threads: HookOf_VT_AND_TouchEvent runs on whatever thread delivers touches.
// The game thread publishes the geometry (OnDrawHud), takes openRequested and
// pendingSectors by atomic exchange and closes the wheel (OnGameProcess).
// Everything in WheelInputState that is not atomic is touched only under `lock`
// (the one exception: the restart reset of lastCentreTapMs).
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "platform/Game.h"

struct TouchSlot {
    uint8_t down;      // 1 while the finger is pressed
    uint8_t captured;  // 1 when the press landed on the open wheel
    int32_t sector;    // sector hit by this finger's press, -1 for none
};

inline constexpr TouchSlot kReleasedSlot{0, 0, -1};
inline constexpr int kTouchSlotCount = 16;

struct WheelInputState {
    std::mutex lock;
    std::atomic<bool> isOpen{false};
    std::atomic<bool> openRequested{false};
    std::atomic<int32_t> hoveredSector{-1};
    std::atomic<uint32_t> pendingSectors{0};
    TouchSlot slots[kTouchSlotCount] = {kReleasedSlot, kReleasedSlot, kReleasedSlot, kReleasedSlot,
                                        kReleasedSlot, kReleasedSlot, kReleasedSlot, kReleasedSlot,
                                        kReleasedSlot, kReleasedSlot, kReleasedSlot, kReleasedSlot,
                                        kReleasedSlot, kReleasedSlot, kReleasedSlot, kReleasedSlot};
    int64_t lastCentreTapMs = 0;  // steady-clock ms of the last centre-cell press; 0 = none
    // The drawn wheel, in screen pixels; written by the HUD handler under `lock`.
    float centreX = 0;
    float centreY = 0;
    float outerRadius = 0;
    float innerRadius = 0;
    bool geometryValid = false;  // published at least once; never cleared
};

extern WheelInputState wheelInput;

// Touch event kinds the game reports.
inline constexpr int kTouchPress = 1;
inline constexpr int kTouchRelease = 2;

// Sector geometry, clockwise from straight up.
inline constexpr float kSectorAngle = 0.8975979f;  // 2*pi/7
inline constexpr float kTwoPi = 6.2831855f;
inline constexpr float kSectorHitScale = 1.15f;  // presses count out to 1.15 x outer radius

// Sector 0..6 under the offset (dx, dy) from the wheel centre (y downward),
// from the angle alone.
int SectorAtOffset(float dx, float dy);

// The recogniser: true when the event belongs to the wheel.
bool HandleTouch(int kind, int index, int x, int y);

// Closes the wheel from the game thread: isOpen false, no hover, every slot
// released (under `lock`).
void CloseWheel();

extern "C" {
// Trampoline to the game's own touch handler; set by the loader.
extern game::TouchEventFn VT_AND_TouchEvent;
// Installed over AND_TouchEvent: the game sees the event only when the wheel was
// closed and the recogniser did not take it.
void HookOf_VT_AND_TouchEvent(int kind, int index, int x, int y);
}
