// The canvas: reset, source-over blending, erasing.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "raster/Canvas.h"

namespace {

using Rgba = std::array<uint8_t, 4>;

// Pixels are stored row by row, four bytes each, so on a canvas 3 wide pixel (1, 1) starts at byte
// (1 * 3 + 1) * 4 = 16. Nothing checks the range: x and y must lie on the canvas.
Rgba PixelAt(const Canvas& canvas, int x, int y) {
    const size_t i = (static_cast<size_t>(y) * canvas.width + x) * 4;
    return {canvas.pixels[i], canvas.pixels[i + 1], canvas.pixels[i + 2], canvas.pixels[i + 3]};
}

// Writes the four bytes directly, without going through Blend, so a test can start from any pixel
// value; canvas.drawn is not updated.
void SetPixel(Canvas& canvas, int x, int y, Rgba value) {
    std::memcpy(&canvas.pixels[(static_cast<size_t>(y) * canvas.width + x) * 4], value.data(), 4);
}

// [SECTION] Reset

TEST(RasterCanvas, ResetClearsToTransparentAndKeepsTheBuffer) {
    Canvas canvas;
    canvas.Reset(5, 3);
    EXPECT_EQ(canvas.width, 5);
    EXPECT_EQ(canvas.height, 3);
    EXPECT_EQ(canvas.pixels, std::vector<uint8_t>(5 * 3 * 4, 0));

    canvas.Blend(1, 1, {1, 2, 3, 1}, 1);
    // Taken before the second reset: 2 x 4 pixels need 32 bytes and the first size took 60, so the
    // pointer must not change.
    const uint8_t* buffer = canvas.pixels.data();
    canvas.Reset(2, 4);  // smaller: the allocation is reused
    EXPECT_EQ(canvas.pixels, std::vector<uint8_t>(2 * 4 * 4, 0));
    EXPECT_EQ(canvas.pixels.data(), buffer);

    // A negative width counts as zero, which leaves no pixels whatever the height.
    canvas.Reset(-3, 2);
    EXPECT_EQ(canvas.width, 0);
    EXPECT_TRUE(canvas.pixels.empty());
}

// A canvas drawn on and reset again is transparent black throughout, whichever
// box was drawn and whatever the new size: within the buffer (the drawn box is
// cleared, the bytes added are zeros) and beyond it (a new buffer).
TEST(RasterCanvas, ResetAfterDrawingClearsWhateverTheBoxAndSize) {
    const struct {
        const char* name;
        int32_t w, h;        // first size
        // Left, top, right, bottom, both ends inclusive: {2, 1, 4, 3} covers 3 x 3 pixels and {3,
        // 0, 3, 0} just one.
        PixelBox box;        // drawn in it
        int32_t newW, newH;  // then reset to
    } cases[] = {
        {"inner box, same size", 7, 5, {2, 1, 4, 3}, 7, 5},
        {"bottom right corner, narrower", 7, 5, {5, 3, 6, 4}, 3, 6},
        {"whole rows, wider and fewer rows", 4, 6, {0, 2, 3, 5}, 6, 3},
        {"left column, grown within the buffer", 4, 4, {0, 0, 0, 3}, 8, 8},
        {"whole canvas, grown beyond the buffer", 3, 3, {0, 0, 2, 2}, 9, 9},
        {"one pixel, emptied", 4, 4, {3, 0, 3, 0}, 0, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas;
        // 64 x 1 pixels are 256 bytes: 8 x 8 fills them exactly, while 9 x 9 needs 324.
        canvas.Reset(64, 1);  // room for every size but the last case's
        canvas.Reset(c.w, c.h);
        for (int32_t y = c.box.top; y <= c.box.bottom; ++y) {
            // All four bytes of a drawn pixel become non-zero, so a byte the reset misses shows up
            // in the comparison.
            for (int32_t x = c.box.left; x <= c.box.right; ++x) canvas.Blend(x, y, {9, 8, 7, 1}, 1);
        }
        canvas.Reset(c.newW, c.newH);
        EXPECT_EQ(canvas.pixels, std::vector<uint8_t>(static_cast<size_t>(c.newW * c.newH * 4), 0));
        // The box has to be emptied along with the pixels, or it would still report drawing that
        // is gone.
        EXPECT_TRUE(IsEmpty(canvas.drawn));
    }
}

// [SECTION] Blend

TEST(RasterCanvas, BlendIsSourceOverOnStraightAlpha) {
    const CanvasColor ink{20, 20, 24, 1};
    const struct {
        const char* name;
        Rgba before;
        CanvasColor colour;
        float coverage;
        // Worked for the fifth-opaque pixel: alpha is 0.5 + 0.2 * 0.5 = 0.6, or 153, and red is
        // (20 * 0.5 + 200 * 0.2 * 0.5) / 0.6 = 50. Halves round up, so 127.5 gives 128. Opacity 2
        // enters the mix unclamped: (100 * 2 + 9 * (1 - 2)) / 1 = 191.
        Rgba after;
    } cases[] = {
        {"full over transparent", {0, 0, 0, 0}, ink, 1, {20, 20, 24, 255}},
        {"half over transparent keeps the colour", {0, 0, 0, 0}, ink, 0.5f, {20, 20, 24, 128}},
        {"half over opaque white mixes", {255, 255, 255, 255}, ink, 0.5f, {138, 138, 140, 255}},
        {"half over a fifth-opaque pixel", {200, 100, 50, 51}, ink, 0.5f, {50, 33, 28, 153}},
        {"opacity scales like coverage", {0, 0, 0, 0}, {20, 20, 24, 0.5f}, 1, {20, 20, 24, 128}},
        {"full coverage replaces", {200, 100, 50, 77}, ink, 1, {20, 20, 24, 255}},
        {"channel above 255 saturates", {0, 0, 0, 0}, {300, 255.6f, 0, 1}, 1, {255, 255, 0, 255}},
        {"opacity above 1 keeps alpha at 255",
         {9, 9, 9, 255},
         {100, 100, 100, 2},
         1,
         {191, 191, 191, 255}},
        {"zero coverage", {1, 2, 3, 4}, ink, 0, {1, 2, 3, 4}},
        {"negative coverage", {1, 2, 3, 4}, ink, -1, {1, 2, 3, 4}},
        {"zero opacity", {1, 2, 3, 4}, {20, 20, 24, 0}, 1, {1, 2, 3, 4}},
    };
    for (const auto& c : cases) {
        Canvas canvas;
        canvas.Reset(3, 2);
        SetPixel(canvas, 1, 1, c.before);
        canvas.Blend(1, 1, c.colour, c.coverage);
        EXPECT_EQ(PixelAt(canvas, 1, 1), c.after) << c.name;
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 3; ++x) {
                // The other five pixels must stay as the reset left them, which catches a write
                // that spills into a neighbour.
                if (x != 1 || y != 1) {
                    EXPECT_EQ(PixelAt(canvas, x, y), (Rgba{})) << c.name;
                }
            }
        }
    }
}

TEST(RasterCanvas, BlendOutsideTheCanvasChangesNothing) {
    Canvas canvas;
    canvas.Reset(4, 3);
    const std::vector<uint8_t> before = canvas.pixels;
    // Each coordinate needs its own check: by index alone, (4, 0) would land on (0, 1), the start
    // of the next row. The x of 1 << 30 no longer fits 32 bits once multiplied by four bytes per
    // pixel.
    const int outside[][2] = {{-1, 0}, {0, -1}, {4, 0}, {0, 3}, {4, 2}, {-1, 3}, {1 << 30, 1}};
    for (const auto& xy : outside) canvas.Blend(xy[0], xy[1], {255, 0, 0, 1}, 1);
    EXPECT_EQ(canvas.pixels, before);
}

}  // namespace

namespace {

// Every alpha value through ScaleAlpha and CopyWithScaledAlpha: the colour bytes
// kept, each alpha truncated from alpha x factor; an empty canvas stays empty.
TEST(RasterCanvas, ScaledAlphaKeepsColoursAndTruncatesEveryAlpha) {
    Canvas source;
    source.Reset(256, 1);
    for (int a = 0; a < 256; ++a) {
        // Red and blue encode the column, so a pixel that is moved or has its channels swapped is
        // noticed.
        const uint8_t pixel[4] = {static_cast<uint8_t>(a), 7, static_cast<uint8_t>(255 - a),
                                  static_cast<uint8_t>(a)};
        std::memcpy(&source.pixels[static_cast<size_t>(a) * 4], pixel, 4);
    }
    // The bytes above were copied in directly, so the drawn box must be set by hand to cover them.
    source.MarkAllDrawn();
    for (float factor : {0.55f, 0.0f, 1.0f, 0.333f}) {
        Canvas copy;
        copy.CopyWithScaledAlpha(source, factor);
        // Scaling happens on a copy, because the next factor needs the source unchanged.
        Canvas inPlace = source;
        inPlace.ScaleAlpha(factor);
        ASSERT_EQ(copy.width, 256);
        ASSERT_EQ(copy.height, 1);
        EXPECT_EQ(copy.pixels, inPlace.pixels) << factor;
        for (int a = 0; a < 256; ++a) {
            const uint8_t* px = &copy.pixels[static_cast<size_t>(a) * 4];
            // The colour must survive even factor 0, where every alpha becomes 0.
            EXPECT_EQ(px[0], a);
            EXPECT_EQ(px[1], 7);
            EXPECT_EQ(px[2], 255 - a);
            // The cast drops the fraction: alpha 3 at 0.333 is 0.999 and gives 0, where rounding
            // would give 1.
            EXPECT_EQ(px[3], static_cast<uint8_t>(static_cast<float>(a) * factor))
                << "alpha " << a << " x " << factor;
        }
    }
    // Never reset, so it has no pixels at all; both scaling calls must cope with that.
    Canvas empty;
    empty.ScaleAlpha(0.55f);
    Canvas copyOfEmpty;
    copyOfEmpty.CopyWithScaledAlpha(empty, 0.55f);
    EXPECT_TRUE(copyOfEmpty.pixels.empty());
    EXPECT_EQ(copyOfEmpty.width, 0);
}

}  // namespace
