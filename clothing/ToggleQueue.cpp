/*
 * Keeps the waiting toggles in a fixed array, first in, first out, without locking.
 */
#include "clothing/ToggleQueue.h"

#include "clothing/Clothing.h"

ToggleQueue toggleQueue = {};

void EnqueueSectorBits(ToggleQueue& queue, uint32_t bits) {
    for (int32_t k = 0; k < kWheelItemCount; ++k) {
        if ((bits & (1u << k)) == 0) continue;
        if (queue.count >= ToggleQueue::kCapacity) continue;
        // Only the tail is compared: with 2, 3 queued, another 2 is still appended.
        if (queue.count > 0 && queue.entries[queue.count - 1] == k) continue;
        queue.entries[queue.count++] = k;
    }
}

int32_t DequeueItem(ToggleQueue& queue) {
    if (queue.count <= 0) return -1;
    const int32_t head = queue.entries[0];
    // Moves the rest down, at most seven entries, so the head stays at index 0.
    for (int i = 1; i < queue.count; ++i) queue.entries[i - 1] = queue.entries[i];
    --queue.count;
    return head;
}
