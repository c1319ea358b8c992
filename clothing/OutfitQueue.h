// The game side of the wheel: once per game tick, OnGameProcess decides whether
// the player may use the wheel, opens and closes it, holds the camera while it is
// open, turns the pressed sectors into queued toggles and plays them out, at once
// or as a dressing animation. It also publishes takenOffMask for the overlay.
//
// Usage (game thread only): OnGameProcess after CGame::Process every tick;
// OnGameRestart after the game's restart and re-initialisation.
#pragma once

#include <atomic>
#include <cstdint>

struct ToggleQueue {
    static constexpr int kCapacity = 8;
    int32_t entries[kCapacity];  // WheelItem values in arrival order; the head first
    int32_t count;               // 0..8
};

extern ToggleQueue toggleQueue;

// Bit k: item k is shown as taken off (its backup's `removed` flag, flipped while
// its animation has not yet made the change). Stored once at the end of every tick.
extern std::atomic<uint32_t> takenOffMask;

// Appends the items of the sector bits 0..6 in ascending order; an item equal to
// the queue's last entry is not appended again, and a full queue drops the bit.
void EnqueueSectorBits(ToggleQueue& queue, uint32_t bits);
// Removes and gives the head of the queue (-1 when empty).
int32_t DequeueItem(ToggleQueue& queue);

void OnGameProcess();
void OnGameRestart();
