// The touch recogniser's presses on the open wheel, driven directly.
#include <gtest/gtest.h>

#include "input/WheelInput.h"

namespace {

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

}  // namespace
