// Touch input of the wheel: the hook over the game's touch entry, the gesture
// recogniser and the record it shares with the game thread. This file owns
// WheelInputState: other parts read its atomics and change it only through the
// verbs below.
//
// Threads: HookOf_VT_AND_TouchEvent runs on whatever thread delivers touches.
// The game thread publishes the geometry (OnDrawHud), takes openRequested and
// pendingSectors by atomic exchange, opens and closes the wheel and resets it
// at a restart (OnGameProcess, OnGameRestart). Everything in WheelInputState
// that is not atomic is touched only under `lock`.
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
    std::atomic<bool> onScreen{false};  // the latest HUD frame drew the wheel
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

// Presses count out to 1.15 x the outer radius, except in the screen's centre
// cell, where they count only on the drawn ring (out to the outer radius).
inline constexpr float kSectorHitScale = 1.15f;

// The recogniser: true when the event belongs to the wheel. The wheel takes
// touches only while it is open and on screen; an open wheel that the latest HUD
// frame did not draw (pause, cutscene, a screen it cannot be drawn on) leaves
// every touch to the game and presses nothing.
bool HandleTouch(int kind, int index, int x, int y);

// [SECTION] Verbs of the game thread
// Takes the open request of a finished double tap (atomic exchange): true once per request.
bool TakeOpenRequest();
// Takes the sector bits pressed since the last call (atomic exchange), bit k = sector k.
uint32_t TakePendingSectors();
// Opens the wheel: isOpen true, no hover.
void OpenWheel();
// Closes the wheel: isOpen false, no hover, every slot released (under `lock`).
void CloseWheel();
// The drawn wheel's centre and radii (screen pixels), for the hit test; from the
// first call on presses on the open wheel can hit sectors.
void PublishWheelGeometry(float centreX, float centreY, float outerRadius, float innerRadius);
// Whether the HUD frame that just ended drew the wheel; stored every HUD frame.
void SetWheelOnScreen(bool drawn);
// Game restart: closed, no hover, no pending sectors, no first tap of a double
// tap; the slots and a pending open request stay.
void ResetWheelForRestart();

extern "C" {
// Trampoline to the game's own touch handler; set by the loader.
extern game::TouchEventFn VT_AND_TouchEvent;
// Installed over AND_TouchEvent: the game sees the event unless the wheel was on
// screen or the recogniser took it.
void HookOf_VT_AND_TouchEvent(int kind, int index, int x, int y);
}
