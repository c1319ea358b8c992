// FillPolygon and StrokePolyline: coverage at and near edges, the even-odd rule,
// cut mode, stroke widths, and a small exact reference image.
//
// Set VESTARO_REGENERATE_REFERENCES=1 to print the reference image instead of
// checking it (then paste it below after looking at it).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "raster/Canvas.h"

namespace {

constexpr CanvasColor kRed{230, 20, 10, 1};
constexpr CanvasColor kBlue{10, 40, 220, 1};

uint8_t AlphaAt(const Canvas& canvas, int x, int y) {
    return canvas.pixels[(static_cast<size_t>(y) * canvas.width + x) * 4 + 3];
}

// Alpha of every pixel, row by row.
std::vector<uint8_t> Alphas(const Canvas& canvas) {
    std::vector<uint8_t> out;
    for (size_t i = 3; i < canvas.pixels.size(); i += 4) out.push_back(canvas.pixels[i]);
    return out;
}

tg::Path Rect(float x0, float y0, float x1, float y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// [SECTION] Degenerate input

TEST(RasterRasterize, TooShortPathsDrawNothing) {
    Canvas canvas;
    canvas.Reset(8, 8);
    canvas.FillPolygon({{1, 1}, {6, 6}}, kRed, FillMode::kPaint);
    canvas.StrokePolyline({{4, 4}}, PolylineKind::kOpen, kRed, 3);
    canvas.StrokePolyline({{4, 4}}, PolylineKind::kClosed, kRed, 3);
    EXPECT_EQ(canvas.pixels, std::vector<uint8_t>(8 * 8 * 4, 0));
}

TEST(RasterRasterize, ShapesOutsideOrOnAnEmptyCanvasAreClipped) {
    Canvas canvas;
    canvas.Reset(6, 6);
    canvas.FillPolygon(Rect(-20, -20, -10, -10), kRed, FillMode::kPaint);
    canvas.FillPolygon(Rect(30, 30, 40, 40), kRed, FillMode::kPaint);
    canvas.StrokePolyline({{-9, 3}, {-5, 3}}, PolylineKind::kOpen, kRed, 2);
    EXPECT_EQ(canvas.pixels, std::vector<uint8_t>(6 * 6 * 4, 0));
    // Larger than the canvas on every side: every pixel fully covered.
    canvas.FillPolygon(Rect(-50, -50, 50, 50), kRed, FillMode::kPaint);
    EXPECT_EQ(Alphas(canvas), std::vector<uint8_t>(36, 255));
    Canvas empty;
    empty.FillPolygon(Rect(0, 0, 4, 4), kRed, FillMode::kPaint);
    empty.StrokePolyline({{0, 0}, {4, 4}}, PolylineKind::kOpen, kRed, 2);
    EXPECT_TRUE(empty.pixels.empty());
}

// [SECTION] Fill coverage

TEST(RasterRasterize, FillCoverageFollowsTheDistanceToTheEdge) {
    const struct {
        float right;       // x of the right edge of a tall rectangle starting at x = -10
        uint8_t alpha[4];  // columns 2..5 of row 4
    } cases[] = {
        {4.5f, {255, 255, 128, 0}},  // through the centres of column 4: half covered
        {4.0f, {255, 255, 0, 0}},    // half a pixel either side: full, then nothing
        {4.25f, {255, 255, 64, 0}},  // a quarter into column 4 (0.25 coverage)
    };
    for (const auto& c : cases) {
        Canvas canvas;
        canvas.Reset(8, 8);
        canvas.FillPolygon(Rect(-10, -10, c.right, 20), kRed, FillMode::kPaint);
        for (int x = 2; x < 6; ++x) {
            EXPECT_EQ(AlphaAt(canvas, x, 4), c.alpha[x - 2]) << c.right << " column " << x;
        }
    }
}

TEST(RasterRasterize, FilledSquareOnPixelEdgesCoversWholePixels) {
    Canvas canvas;
    canvas.Reset(8, 8);
    canvas.FillPolygon(Rect(2, 2, 6, 6), kRed, FillMode::kPaint);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const bool in = x >= 2 && x <= 5 && y >= 2 && y <= 5;
            const size_t i = (static_cast<size_t>(y) * 8 + x) * 4;
            const std::vector<uint8_t> pixel(canvas.pixels.begin() + i,
                                             canvas.pixels.begin() + i + 4);
            const std::vector<uint8_t> expected =
                in ? std::vector<uint8_t>{230, 20, 10, 255} : std::vector<uint8_t>(4, 0);
            EXPECT_EQ(pixel, expected) << x << "," << y;
        }
    }
}

TEST(RasterRasterize, FilledSquareThroughPixelCentresHalfCoversItsBorder) {
    Canvas canvas;
    canvas.Reset(9, 9);
    canvas.FillPolygon(Rect(2.5f, 2.5f, 6.5f, 6.5f), kRed, FillMode::kPaint);
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 9; ++x) {
            const bool inner = x >= 3 && x <= 5 && y >= 3 && y <= 5;
            const bool border = !inner && x >= 2 && x <= 6 && y >= 2 && y <= 6;  // corners too
            EXPECT_EQ(AlphaAt(canvas, x, y), inner ? 255 : border ? 128 : 0) << x << "," << y;
        }
    }
}

TEST(RasterRasterize, SelfOverlappingPolygonFillsByTheEvenOddRule) {
    // An outer square and an inner one wound the same way, joined at a corner:
    // the inner square is enclosed twice and stays empty.
    const tg::Path twice{{1, 1}, {15, 1}, {15, 15}, {1, 15}, {1, 1},
                         {5, 5}, {11, 5}, {11, 11}, {5, 11}, {5, 5}};
    Canvas canvas;
    canvas.Reset(16, 16);
    canvas.FillPolygon(twice, kRed, FillMode::kPaint);
    EXPECT_EQ(AlphaAt(canvas, 8, 8), 0);    // inside the hole
    EXPECT_EQ(AlphaAt(canvas, 5, 8), 0);    // half a pixel into the hole
    EXPECT_EQ(AlphaAt(canvas, 4, 8), 255);  // half a pixel into the ring
    EXPECT_EQ(AlphaAt(canvas, 2, 12), 255);
    EXPECT_EQ(AlphaAt(canvas, 0, 8), 0);
}

TEST(RasterRasterize, CutLowersAlphaAndKeepsColour) {
    Canvas canvas;
    canvas.Reset(8, 8);
    canvas.FillPolygon(Rect(0, 0, 8, 8), kBlue, FillMode::kPaint);
    // Full over columns 0..2, half on column 3 (edge through its centres).
    canvas.FillPolygon(Rect(-5, -5, 3.5f, 20), kRed, FillMode::kCut);
    for (int y = 0; y < 8; ++y) {
        EXPECT_EQ(AlphaAt(canvas, 1, y), 0);
        EXPECT_EQ(AlphaAt(canvas, 3, y), 128);
        EXPECT_EQ(AlphaAt(canvas, 5, y), 255);
    }
    const size_t cutPixel = (2 * 8 + 1) * 4;
    EXPECT_EQ(canvas.pixels[cutPixel + 0], 10);  // colour of the blue under the cut
    EXPECT_EQ(canvas.pixels[cutPixel + 1], 40);
    EXPECT_EQ(canvas.pixels[cutPixel + 2], 220);

    Canvas clear;
    clear.Reset(8, 8);
    clear.FillPolygon(Rect(1, 1, 7, 7), kRed, FillMode::kCut);
    EXPECT_EQ(clear.pixels, std::vector<uint8_t>(8 * 8 * 4, 0));
}

// [SECTION] Stroke coverage

TEST(RasterRasterize, StrokeWidthSetsTheCoveredRows) {
    const struct {
        float width;
        uint8_t rows[5];  // alpha of rows 2..6 at column 5, line along row 4's centres
    } cases[] = {
        {2, {0, 128, 255, 128, 0}}, {0, {0, 0, 128, 0, 0}},  // hairline: at most half coverage
        {1, {0, 0, 255, 0, 0}},     {3, {0, 255, 255, 255, 0}}, {4, {128, 255, 255, 255, 128}},
    };
    for (const auto& c : cases) {
        Canvas canvas;
        canvas.Reset(12, 9);
        canvas.StrokePolyline({{2, 4.5f}, {9, 4.5f}}, PolylineKind::kOpen, kRed, c.width);
        for (int y = 2; y <= 6; ++y) {
            EXPECT_EQ(AlphaAt(canvas, 5, y), c.rows[y - 2]) << "width " << c.width << " row " << y;
        }
    }
}

TEST(RasterRasterize, StrokeEndsAreRoundCaps) {
    Canvas canvas;
    canvas.Reset(14, 9);
    canvas.StrokePolyline({{2.5f, 4.5f}, {9.5f, 4.5f}}, PolylineKind::kOpen, kRed, 4);  // radius 2
    EXPECT_EQ(AlphaAt(canvas, 10, 4), 255);  // 1 px past the end, on the axis
    EXPECT_EQ(AlphaAt(canvas, 11, 4), 128);  // 2 px past: on the cap's rim
    EXPECT_EQ(AlphaAt(canvas, 12, 4), 0);
    // (11.5, 6.5) is 2.83 px from the end point: a square cap would reach it.
    EXPECT_EQ(AlphaAt(canvas, 11, 6), 0);
    EXPECT_EQ(AlphaAt(canvas, 9, 5), 255);  // beside the line, not past its end
}

TEST(RasterRasterize, ClosedStrokeAddsTheSegmentBackToTheStart) {
    const tg::Path corner{{2.5f, 2.5f}, {12.5f, 2.5f}, {12.5f, 12.5f}};
    Canvas open;
    open.Reset(16, 16);
    open.StrokePolyline(corner, PolylineKind::kOpen, kRed, 1);
    Canvas closed;
    closed.Reset(16, 16);
    closed.StrokePolyline(corner, PolylineKind::kClosed, kRed, 1);
    EXPECT_EQ(AlphaAt(open, 7, 7), 0);  // (7.5, 7.5) lies on the closing diagonal
    EXPECT_EQ(AlphaAt(closed, 7, 7), 255);
    EXPECT_EQ(AlphaAt(open, 7, 2), 255);
    EXPECT_EQ(AlphaAt(closed, 7, 2), 255);
}

TEST(RasterRasterize, OverlappingSegmentsOfOneStrokeDoNotAddUp) {
    Canvas canvas;
    canvas.Reset(12, 12);
    const CanvasColor halfRed{230, 20, 10, 0.5f};
    canvas.StrokePolyline({{1.5f, 5.5f}, {10.5f, 5.5f}, {1.5f, 5.5f}}, PolylineKind::kOpen, halfRed,
                          2);
    EXPECT_EQ(AlphaAt(canvas, 5, 5), 128);
}

// [SECTION] Reference image
//
// An asymmetric "F" in red over a blue bar, with a thin green diagonal on top:
// flips, offsets and channel swaps all change these bytes.

void DrawReference(Canvas& canvas) {
    canvas.Reset(8, 6);
    canvas.FillPolygon(Rect(0.5f, 3.5f, 7.5f, 5.5f), kBlue, FillMode::kPaint);
    canvas.FillPolygon({{1, 0.5f},
                        {6.5f, 0.5f},
                        {6.5f, 1.75f},
                        {2.5f, 1.75f},
                        {2.5f, 2.5f},
                        {5, 2.5f},
                        {5, 3.5f},
                        {2.5f, 3.5f},
                        {2.5f, 5.5f},
                        {1, 5.5f}},
                       kRed, FillMode::kPaint);
    canvas.StrokePolyline({{0.5f, 5.25f}, {7.25f, 0.75f}}, PolylineKind::kOpen,
                          {30, 200, 60, 0.75f}, 0.8f);
}

// clang-format off
const uint8_t kReference[8 * 6 * 4] = {
    // one line per row, R,G,B,A per pixel
      0,  0,  0,  0,  230, 20, 10,128,  230, 20, 10,128,  230, 20, 10,128,  230, 20, 10,128,  230, 20, 10,128,  162, 82, 27,154,   30,200, 60,105,
      0,  0,  0,  0,  230, 20, 10,255,  230, 20, 10,191,  230, 20, 10,191,  230, 20, 10,191,  133,108, 34,218,   94,143, 44,194,   30,200, 60, 26,
      0,  0,  0,  0,  230, 20, 10,255,  230, 20, 10,128,  162, 82, 27,154,   77,158, 48,207,   30,200, 60, 79,    0,  0,  0,  0,    0,  0,  0,  0,
     10, 40,220,128,  230, 20, 10,255,   95,111, 70,218,   82,129, 68,225,  139, 50, 77,198,   10, 40,220,128,   10, 40,220,128,   10, 40,220,128,
     17, 95,165,154,  105,132, 41,255,   92, 83, 98,255,   10, 40,220,255,   10, 40,220,255,   10, 40,220,255,   10, 40,220,255,   10, 40,220,128,
     23,145,115,190,  139, 50, 77,198,  156, 27, 80,192,   10, 40,220,128,   10, 40,220,128,   10, 40,220,128,   10, 40,220,128,   10, 40,220,128,
};
// clang-format on

TEST(RasterRasterize, MatchesTheStoredReferenceImage) {
    Canvas canvas;
    DrawReference(canvas);
    if (std::getenv("VESTARO_REGENERATE_REFERENCES") != nullptr) {
        for (int y = 0; y < canvas.height; ++y) {
            for (int x = 0; x < canvas.width; ++x) {
                const uint8_t* p = &canvas.pixels[(static_cast<size_t>(y) * canvas.width + x) * 4];
                std::printf("%3d,%3d,%3d,%3d,  ", p[0], p[1], p[2], p[3]);
            }
            std::printf("\n");
        }
        GTEST_SKIP() << "printed the reference instead of checking it";
    }
    ASSERT_EQ(canvas.pixels.size(), sizeof kReference);
    for (size_t i = 0; i < sizeof kReference; ++i) {
        const size_t pixel = i / 4;
        EXPECT_EQ(canvas.pixels[i], kReference[i])
            << "pixel (" << pixel % 8 << ", " << pixel / 8 << ") channel " << i % 4;
    }
}

}  // namespace
