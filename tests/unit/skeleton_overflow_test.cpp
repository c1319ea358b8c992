// A forward direction whose length overflows gives no body axes: recognition
// refuses the skeleton (code 8), so the hook leaves it as the game made it.
#include <gtest/gtest.h>

#include <limits>

#include "anim/Skeleton.h"
#include "skeleton_fixture.h"
#include "tests/support/Restored.h"

namespace {

TEST(SkeletonOverflow, AForwardDirectionWhoseLengthOverflowsIsRefused) {
    const float inf = std::numeric_limits<float>::infinity();
    const float big = std::numeric_limits<float>::max();
    const struct {
        const char* name;
        float forwardX, forwardY;
        float placementZ;  // 0 near the skeleton, -20 too far away to count
        bool recognised;
        float fx, fy;  // body forward when recognised
    } cases[] = {
        {"2e19 across", 2e19f, 1.0f, 0.0f, false, 0, 0},
        {"2e19 ahead", 0.0f, 2e19f, 0.0f, false, 0, 0},
        {"largest float", big, big, 0.0f, false, 0, 0},
        {"infinite", -inf, 0.0f, 0.0f, false, 0, 0},
        {"1.8e19 still fits", 1.8e19f, 0.0f, 0.0f, true, 1.0f, 0.0f},
        {"2e19 but far away", 2e19f, 1.0f, -20.0f, true, 0.0f, 1.0f},
    };
    const Restored<PlayerPlacement> placement(playerPlacement);
    const std::vector<fixture::Node> rest = fixture::LoadPedSkeleton();
    fixture::Hierarchy hierarchy = fixture::BuildHierarchy(rest);
    for (const auto& c : cases) {
        playerPlacement = PlayerPlacement{c.forwardX, c.forwardY, 0.0f, 0.0f, c.placementZ};
        EXPECT_EQ(RecognizeSkeleton(hierarchy.get()), c.recognised) << c.name;
        if (c.recognised) {
            EXPECT_FLOAT_EQ(skeletonMap.forward[0], c.fx) << c.name;
            EXPECT_FLOAT_EQ(skeletonMap.forward[1], c.fy) << c.name;
        } else {
            EXPECT_EQ(skeletonMap.errorCode, kSkeletonBadAxes) << c.name;
        }
    }
}

}  // namespace
