// Path builders, the transform and the coverage maths shared by the rasterisers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "raster/Coverage.h"
#include "raster/Path.h"

namespace {

using tg::P;

TEST(RasterPath, SegmentDistanceProjectsAndClampsToTheEnds) {
    const struct {
        P c, a, b;
        float expected;  // squared distance
    } cases[] = {
        {{5, 3}, {0, 0}, {10, 0}, 9},     // projects inside the segment
        {{-3, 4}, {0, 0}, {10, 0}, 25},   // before the start: distance to a
        {{13, 4}, {0, 0}, {10, 0}, 25},   // past the end: distance to b
        {{3, 4}, {0, 0}, {0, 0}, 25},     // zero length: a point
        {{1, 1}, {0, 0}, {1e-5f, 0}, 2},  // too short to project: counts as a
        {{2, 2}, {0, 0}, {4, 4}, 0},      // on the segment
    };
    for (const auto& k : cases) {
        EXPECT_FLOAT_EQ(tg::SegmentDistanceSquared(k.c, k.a, k.b), k.expected)
            << k.c.x << "," << k.c.y;
    }
}

TEST(RasterPath, DistanceToSegmentsTakesTheClosingSegmentOnlyWhenClosed) {
    const tg::Path corner{{0, 0}, {10, 0}, {10, 10}};
    const P nearClosing{4, 6};  // 1.41 from the diagonal (10,10)-(0,0), 6 from the others
    EXPECT_FLOAT_EQ(tg::DistanceToSegments(corner, false, nearClosing), 6.0f);
    EXPECT_NEAR(tg::DistanceToSegments(corner, true, nearClosing), std::sqrt(2.0f), 1e-6f);
}

TEST(RasterPath, EvenOddCountsCrossingsWithTheClosingEdge) {
    const tg::Path square{{1, 1}, {9, 1}, {9, 9}, {1, 9}};
    EXPECT_TRUE(tg::InsideEvenOdd(square, {5, 5}));
    EXPECT_FALSE(tg::InsideEvenOdd(square, {0.5f, 5}));
    EXPECT_FALSE(tg::InsideEvenOdd(square, {9.5f, 5}));
    EXPECT_FALSE(tg::InsideEvenOdd(square, {5, 9.5f}));
    // The outer square and, wound the same way, an inner one: the inner region is
    // enclosed twice and so lies outside by the even-odd rule.
    const tg::Path twice{{0, 0}, {12, 0}, {12, 12}, {0, 12}, {0, 0},
                         {4, 4}, {8, 4},  {8, 8},   {4, 8},  {4, 4}};
    EXPECT_TRUE(tg::InsideEvenOdd(twice, {2, 6}));
    EXPECT_FALSE(tg::InsideEvenOdd(twice, {6, 6}));
    EXPECT_FALSE(tg::InsideEvenOdd({}, {0, 0}));
}

TEST(RasterPath, CoverageClampKeepsValuesInZeroToOne) {
    EXPECT_EQ(tg::ClampCoverage(-0.5f), 0.0f);
    EXPECT_EQ(tg::ClampCoverage(0.0f), 0.0f);
    EXPECT_EQ(tg::ClampCoverage(0.25f), 0.25f);
    EXPECT_EQ(tg::ClampCoverage(1.0f), 1.0f);
    EXPECT_EQ(tg::ClampCoverage(7.0f), 1.0f);
    EXPECT_EQ(tg::ClampCoverage(std::numeric_limits<float>::quiet_NaN()), 0.0f);
}

TEST(RasterPath, AppendQuadAppendsNPointsEndingExactlyOnTheEndPoint) {
    tg::Path one{{1, 2}};
    AppendQuad(one, 1, 1, 2, 40, -7, 3.3f, 9.7f);
    ASSERT_EQ(one.size(), 2u);  // the start point is not repeated
    EXPECT_EQ(one[1].x, 3.3f);
    EXPECT_EQ(one[1].y, 9.7f);

    tg::Path curve{{0, 0}};
    AppendQuad(curve, 4, 0, 0, 10, 20, 20, 0.1f);
    ASSERT_EQ(curve.size(), 5u);
    EXPECT_EQ(curve[4].x, 20.0f);
    EXPECT_EQ(curve[4].y, 0.1f);
    // t = 0.5: a quarter of each end plus half the control point.
    EXPECT_FLOAT_EQ(curve[2].x, 10.0f);
    EXPECT_FLOAT_EQ(curve[2].y, 0.025f + 10.0f);
    // t = 0.25: m = 0.75, weights 0.0625 (end), 0.5625 (start), 0.375 (control).
    EXPECT_FLOAT_EQ(curve[1].x, 0.0625f * 20 + 0.375f * 10);
    EXPECT_FLOAT_EQ(curve[1].y, 0.0625f * 0.1f + 0.375f * 20);
}

TEST(RasterPath, EllipsePointsRunClockwiseFromTheRotatedXAxis) {
    const tg::Path ring = EllipsePoints(4, 50, 50, 20, 10, 0);
    const P expected[] = {{70, 50}, {50, 60}, {30, 50}, {50, 40}};
    ASSERT_EQ(ring.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(ring[i].x, expected[i].x, 1e-4f) << i;
        EXPECT_NEAR(ring[i].y, expected[i].y, 1e-4f) << i;
    }
    // Turned by 90 degrees (clockwise on screen) point 0 points down.
    const tg::Path turned = EllipsePoints(4, 50, 50, 20, 10, 90);
    EXPECT_NEAR(turned[0].x, 50, 1e-4f);
    EXPECT_NEAR(turned[0].y, 70, 1e-4f);
    EXPECT_NEAR(turned[1].x, 40, 1e-4f);
    EXPECT_NEAR(turned[1].y, 50, 1e-4f);
}

TEST(RasterPath, TransformScalesThenOffsets) {
    const tg::Xf xf{0.88f, 6, 6};
    const tg::Path mapped = xf.V({{0, 0}, {100, 100}, {50, 25}});
    ASSERT_EQ(mapped.size(), 3u);
    EXPECT_FLOAT_EQ(mapped[0].x, 6);
    EXPECT_FLOAT_EQ(mapped[0].y, 6);
    EXPECT_FLOAT_EQ(mapped[1].x, 94);
    EXPECT_FLOAT_EQ(mapped[1].y, 94);
    EXPECT_FLOAT_EQ(mapped[2].y, 28);

    const tg::Xf skewed{2, 10, -4};
    const tg::Path literal = skewed.L({{1, 3}, {-2, 0.5f}});
    ASSERT_EQ(literal.size(), 2u);
    EXPECT_EQ(literal[0].x, 12);
    EXPECT_EQ(literal[0].y, 2);
    EXPECT_EQ(literal[1].x, 6);
    EXPECT_EQ(literal[1].y, -3);
}

}  // namespace
