// The shared maths of core/: the frame step and the wheel's sectors.
#include <gtest/gtest.h>

#include "core/Maths.h"
#include "core/Wheel.h"

namespace {

TEST(FrameStepSeconds, FirstFrameIsSixteenMillisecondsThenTheDifference) {
    EXPECT_EQ(core::FrameStepSeconds(0, 123456), 0.016f);
    EXPECT_EQ(core::FrameStepSeconds(1000, 1016), 0.016f);
    EXPECT_EQ(core::FrameStepSeconds(1000, 3000), 2.0f) << "not clamped here";
    EXPECT_EQ(core::FrameStepSeconds(5000, 5000), 0.0f);
}

TEST(SectorGeometry, StraightDirectionsLandInTheirSectors) {
    const struct {
        float dx, dy;
        int sector;
    } cases[] = {
        {0, -100, 0},        // straight up
        {100, 0, 1},         // right: pi/2 lies in [2pi/7, 4pi/7)
        {0, 100, 3},         // straight down
        {-100, 0, 5},        // left
        {-1, -1000, 6},      // just left of straight up
        {1, -1000, 0},       // just right of it
        {-1e-5f, -1000, 6},  // so near straight up that the angle rounds to 2 pi
    };
    for (const auto& c : cases)
        EXPECT_EQ(core::SectorAt(core::WheelAngle(c.dx, c.dy)), c.sector) << c.dx << "," << c.dy;
}

}  // namespace
