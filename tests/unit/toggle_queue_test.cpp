// The toggle queue: presses taken in item order, a repeat of the last entry
// dropped, and a fixed capacity.
#include <gtest/gtest.h>

#include "clothing/ToggleQueue.h"

namespace {

TEST(ToggleQueue, AscendingItemOrderDedupOfTheLastEntryAndCapacity) {
    ToggleQueue queue{};
    EnqueueSectorBits(queue, (1u << 6) | (1u << 0));  // WATCH and HAT in one tick
    ASSERT_EQ(queue.count, 2);
    EXPECT_EQ(queue.entries[0], 0);
    EXPECT_EQ(queue.entries[1], 6);

    EnqueueSectorBits(queue, 1u << 6);  // same as the last entry: nothing
    EXPECT_EQ(queue.count, 2);
    EnqueueSectorBits(queue, 1u << 0);  // HAT again after WATCH: queued
    EnqueueSectorBits(queue, 1u << 6);
    EXPECT_EQ(queue.count, 4);
    EnqueueSectorBits(queue, 0xffffff80u);  // bits above 6 are ignored
    EXPECT_EQ(queue.count, 4);

    for (int k = 1; queue.count < ToggleQueue::kCapacity; ++k) EnqueueSectorBits(queue, 1u << k);
    EnqueueSectorBits(queue, 1u << 3);  // full: dropped
    EXPECT_EQ(queue.count, 8);
    EXPECT_EQ(queue.entries[7], 4);

    EXPECT_EQ(DequeueItem(queue), 0);
    EXPECT_EQ(DequeueItem(queue), 6);
    EXPECT_EQ(queue.count, 6);
    EXPECT_EQ(queue.entries[0], 0);
    ToggleQueue empty{};
    EXPECT_EQ(DequeueItem(empty), -1);
}

}  // namespace
