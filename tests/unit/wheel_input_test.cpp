// The touch recogniser's geometry and the toggle queue, driven directly.
#include <gtest/gtest.h>

#include <cmath>

#include "clothing/ToggleQueue.h"
#include "core/Wheel.h"
#include "input/WheelInput.h"

namespace {

TEST(SectorGeometry, StraightDirectionsLandInTheirSectors) {
    const struct {
        float dx, dy;
        int sector;
    } cases[] = {
        {0, -100, 0},    // straight up
        {100, 0, 1},     // right: pi/2 lies in [2pi/7, 4pi/7)
        {0, 100, 3},     // straight down
        {-100, 0, 5},    // left
        {-1, -1000, 6},  // just left of straight up
        {1, -1000, 0},   // just right of it
    };
    for (const auto& c : cases)
        EXPECT_EQ(core::SectorAt(core::WheelAngle(c.dx, c.dy)), c.sector) << c.dx << "," << c.dy;
}

// Presses on the open wheel with a published geometry: centre (500, 400),
// outer radius 100, inner radius 40.
class OpenWheelPress : public ::testing::Test {
  protected:
    void SetUp() override {
        wheelInput.isOpen.store(true);
        wheelInput.onScreen.store(true);
        wheelInput.hoveredSector.store(-1);
        wheelInput.pendingSectors.store(0);
        for (TouchSlot& slot : wheelInput.slots) slot = kReleasedSlot;
        wheelInput.centreX = 500;
        wheelInput.centreY = 400;
        wheelInput.outerRadius = 100;
        wheelInput.innerRadius = 40;
        wheelInput.geometryValid = true;
    }
    void TearDown() override {
        wheelInput.isOpen.store(false);
        wheelInput.onScreen.store(false);
        wheelInput.geometryValid = false;
        wheelInput.pendingSectors.store(0);
    }
};

TEST_F(OpenWheelPress, RimOfTheCentreDiscClosesTheWheel) {
    EXPECT_FALSE(HandleTouch(kTouchPress, 3, 500, 360));  // exactly innerRadius above
    EXPECT_FALSE(wheelInput.isOpen.load());
    EXPECT_EQ(wheelInput.slots[3].down, 0);
    EXPECT_EQ(wheelInput.pendingSectors.load(), 0u);
}

TEST_F(OpenWheelPress, SectorsReachToExactlyOnePointFifteenOuterRadii) {
    // 1.15 x 100 = 115 pixels straight down: sector 3.
    EXPECT_TRUE(HandleTouch(kTouchPress, 0, 500, 515));
    EXPECT_EQ(wheelInput.hoveredSector.load(), 3);
    EXPECT_EQ(wheelInput.pendingSectors.load(), 1u << 3);
    // One pixel further is a miss: the hover clears, the wheel stays open.
    EXPECT_TRUE(HandleTouch(kTouchPress, 1, 500, 516));
    EXPECT_EQ(wheelInput.hoveredSector.load(), -1);
    EXPECT_TRUE(wheelInput.isOpen.load());
    EXPECT_EQ(wheelInput.pendingSectors.load(), 1u << 3);
}

TEST_F(OpenWheelPress, MovesNeverChangeTheSelectionAndAnyReleaseClearsTheHover) {
    EXPECT_TRUE(HandleTouch(kTouchPress, 0, 500, 330));  // sector 0
    EXPECT_TRUE(HandleTouch(3, 0, 600, 400));            // slide to sector 1
    EXPECT_EQ(wheelInput.hoveredSector.load(), 0);
    EXPECT_EQ(wheelInput.slots[0].sector, 0);
    EXPECT_EQ(wheelInput.pendingSectors.load(), 1u);
    EXPECT_TRUE(HandleTouch(kTouchPress, 0, 500, 330));  // same sector again: one bit
    EXPECT_EQ(wheelInput.pendingSectors.load(), 1u);
    EXPECT_TRUE(HandleTouch(kTouchRelease, 7, 0, 0));  // a finger that never pressed
    EXPECT_EQ(wheelInput.hoveredSector.load(), -1);
}

TEST_F(OpenWheelPress, OutOfRangeIndexChangesNothing) {
    for (int index : {16, -1, 1000}) {
        EXPECT_FALSE(HandleTouch(kTouchPress, index, 500, 330));
        EXPECT_EQ(wheelInput.pendingSectors.load(), 0u);
        EXPECT_EQ(wheelInput.hoveredSector.load(), -1);
    }
}

TEST_F(OpenWheelPress, WithoutGeometryAPressHitsNothing) {
    wheelInput.geometryValid = false;
    EXPECT_TRUE(HandleTouch(kTouchPress, 0, 500, 330));
    EXPECT_EQ(wheelInput.pendingSectors.load(), 0u);
    EXPECT_TRUE(wheelInput.isOpen.load());
}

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
