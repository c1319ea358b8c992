// The queue of toggles waiting to be played, in arrival order.
//
// Usage (game thread only): OnGameProcess appends the sector bits it takes and
// drains the queue; it empties it (count = 0) when the player cannot use the
// wheel and at a restart.
#pragma once

#include <cstdint>

struct ToggleQueue {
    static constexpr int kCapacity = 8;
    int32_t entries[kCapacity];  // WheelItem values in arrival order; the head first
    int32_t count;               // 0..8
};

extern ToggleQueue toggleQueue;

// Appends the items of the sector bits 0..6 in ascending order; an item equal to
// the queue's last entry is not appended again, and a full queue drops the bit.
void EnqueueSectorBits(ToggleQueue& queue, uint32_t bits);
// Removes and gives the head of the queue (-1 when empty).
int32_t DequeueItem(ToggleQueue& queue);
