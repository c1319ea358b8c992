// Item icons: placement and line unit, layering details of the designs, the
// dimmed variant and the fallback to the watch.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "raster/Canvas.h"

namespace {

using Rgba = std::array<uint8_t, 4>;

// Reads four bytes, R, G, B, A, from row-major storage. There is no bounds check, so x and y must
// lie inside the canvas.
Rgba PixelAt(const Canvas& canvas, int x, int y) {
    // Widening y first makes the whole index calculation run in size_t instead of int.
    const size_t i = (static_cast<size_t>(y) * canvas.width + x) * 4;
    return {canvas.pixels[i], canvas.pixels[i + 1], canvas.pixels[i + 2], canvas.pixels[i + 3]};
}

// The pixel whose area holds design point (dx, dy).
Rgba DesignPixel(const Canvas& canvas, const IconFrame& frame, float dx, float dy) {
    // The frame must come from the same two sizes the canvas was rendered with, or the design
    // point lands on the wrong pixel.
    const tg::Path p = frame.xf.L({{dx, dy}});
    // The cast drops the fraction, which picks the containing pixel for non-negative coordinates:
    // with sizes 128 and 100, design y 20 maps to 20 + 17.6 = 37.6, so row 37.
    return PixelAt(canvas, static_cast<int>(p[0].x), static_cast<int>(p[0].y));
}

// variant: IconVariant's value (only bit 0 counts).
Canvas Icon(int32_t a, int32_t b, int32_t item, int32_t variant) {
    Canvas canvas;
    canvas.RenderIcon(a, b, item, static_cast<IconVariant>(variant));
    return canvas;
}

// The margin is taken from both sides of the icon square: for 100 that leaves 88 px for 100 design
// units, scale 0.88. The offset is the centring gap plus the margin, (128 - 100) / 2 + 6 = 20.
TEST(RasterIcons, FrameCentresTheDesignBoxWithASixPercentMargin) {
    const IconFrame big = IconFrameFor(128, 100);
    EXPECT_FLOAT_EQ(big.xf.scale, 0.88f);
    EXPECT_FLOAT_EQ(big.xf.offsetX, 20.0f);
    EXPECT_FLOAT_EQ(big.xf.offsetY, 20.0f);
    EXPECT_FLOAT_EQ(big.lineUnit, 2.64f);
    // The second point is the bottom left corner of the design box: y = 20 + 88 = 108, as far from
    // the canvas bottom as the top is from 0.
    const tg::Path centre = big.xf.L({{50, 50}, {0, 100}});
    EXPECT_FLOAT_EQ(centre[0].x, 64.0f);
    EXPECT_FLOAT_EQ(centre[0].y, 64.0f);
    EXPECT_FLOAT_EQ(centre[1].x, 20.0f);
    EXPECT_FLOAT_EQ(centre[1].y, 108.0f);

    // Small icons keep lines 1.6 px wide (3 x scale falls below it under b = 60.6).
    const IconFrame small = IconFrameFor(64, 40);
    // 40 less 4.8 of margin is 35.2, and the offset is 12 + 2.4. Three times 0.352 is 1.056, so
    // the 1.6 minimum applies.
    EXPECT_FLOAT_EQ(small.xf.scale, 0.352f);
    EXPECT_FLOAT_EQ(small.xf.offsetX, 14.4f);
    EXPECT_FLOAT_EQ(small.lineUnit, 1.6f);
    // Just past the crossover: 3 x 0.5368 = 1.6104, so the scaled width wins again.
    EXPECT_FLOAT_EQ(IconFrameFor(64, 61).lineUnit, 3.0f * (61 - 0.12f * 61) / 100);
}

TEST(RasterIcons, EveryDesignDrawsOnlyInsideItsIconSquare) {
    const int32_t a = 64;
    const int32_t b = 40;  // icon square: pixels 12..51
    for (int32_t item = 0; item <= 6; ++item) {
        const Canvas canvas = Icon(a, b, item, 0);
        ASSERT_EQ(canvas.width, a);
        ASSERT_EQ(canvas.height, a);
        int drawn = 0;
        for (int y = 0; y < a; ++y) {
            for (int x = 0; x < a; ++x) {
                // Faint edge pixels count as drawn too, so anti-aliasing may not spill out of the
                // square either.
                if (PixelAt(canvas, x, y)[3] == 0) continue;
                ++drawn;
                EXPECT_TRUE(x >= 12 && x <= 51 && y >= 12 && y <= 51)
                    << "item " << item << " at " << x << "," << y;
            }
        }
        // A blank canvas would pass the position check, so a minimum of drawn pixels is required
        // as well.
        EXPECT_GT(drawn, 200) << "item " << item;
    }
}

TEST(RasterIcons, DesignsAreDistinctAndOtherValuesDrawTheWatch) {
    std::vector<std::vector<uint8_t>> designs;
    for (int32_t item = 0; item <= 6; ++item) designs.push_back(Icon(64, 48, item, 0).pixels);
    // Comparing the designs pairwise first gives the fallback check its meaning: a match with
    // designs[6] can't then be a match with another item.
    for (size_t i = 0; i < designs.size(); ++i) {
        for (size_t j = i + 1; j < designs.size(); ++j) {
            EXPECT_NE(designs[i], designs[j]) << "items " << i << " and " << j;
        }
    }
    for (int32_t item : {7, -1, 1000}) {
        EXPECT_EQ(Icon(64, 48, item, 0).pixels, designs[6]) << "item " << item;
    }
}

// Alpha is scaled and truncated, not rounded, while the colour bytes stay as they were because
// they are not premultiplied.
TEST(RasterIcons, DimmedVariantKeeps55PercentOfAlpha) {
    for (int32_t item = 0; item <= 6; ++item) {
        const Canvas normal = Icon(64, 48, item, 0);
        const Canvas dimmed = Icon(64, 48, item, 1);
        ASSERT_EQ(normal.pixels.size(), dimmed.pixels.size());
        int opaque = 0;
        for (size_t i = 0; i < normal.pixels.size(); i += 4) {
            for (size_t c = 0; c < 3; ++c) ASSERT_EQ(dimmed.pixels[i + c], normal.pixels[i + c]);
            const uint8_t a = normal.pixels[i + 3];
            const uint8_t d = dimmed.pixels[i + 3];
            if (a == 255) {
                ++opaque;
                // 255 x 0.55 = 140.25. Fixed numbers here and for 128 (70.4) pin the result
                // without relying on the formula in the last branch.
                ASSERT_EQ(d, 140);
            } else if (a == 128) {
                ASSERT_EQ(d, 70);
            } else if (a == 0) {
                ASSERT_EQ(d, 0);
            } else {
                ASSERT_EQ(d, static_cast<uint8_t>(a * 0.55f)) << "alpha " << int{a};
            }
        }
        // Makes sure the fully opaque branch really ran for this item.
        EXPECT_GT(opaque, 100) << "item " << item;
    }
    // Only bit 0 selects the variant.
    EXPECT_EQ(Icon(64, 48, 3, 2).pixels, Icon(64, 48, 3, 0).pixels);
    // 3 has bit 0 set, so it must match variant 1 although bit 1 is set too.
    EXPECT_EQ(Icon(64, 48, 3, 3).pixels, Icon(64, 48, 3, 1).pixels);
}

TEST(RasterIcons, MaskEyeHolesAreCutThroughTheBody) {
    const Canvas mask = Icon(128, 100, 1, 0);
    const IconFrame frame = IconFrameFor(128, 100);
    // The eyes sit mirrored about the design's middle, x = 50.
    for (float eyeX : {29.0f, 71.0f}) {
        // Within 4.5 design units of the eye centre: inside the 9.6 x 5.2 highlight ring.
        for (float dx = -4.5f; dx <= 4.5f; dx += 1.5f) {
            EXPECT_EQ(DesignPixel(mask, frame, eyeX + dx, 50)[3], 0) << eyeX + dx;
        }
        // Also probes 2.5 units above the eye centre, since the loop samples a single horizontal
        // line.
        EXPECT_EQ(DesignPixel(mask, frame, eyeX, 47.5f)[3], 0) << eyeX;
    }
    const Rgba between = DesignPixel(mask, frame, 50, 50);  // body between the eyes
    EXPECT_EQ(between, (Rgba{160, 157, 174, 255}));
    EXPECT_EQ(DesignPixel(mask, frame, 50, 20)[3], 0);  // above the mask
}

// Samples one point per layer, so a changed drawing order shows up as the wrong colour.
TEST(RasterIcons, WatchDialIsDrawnOverTheCase) {
    const Canvas watch = Icon(128, 100, 6, 0);
    const IconFrame frame = IconFrameFor(128, 100);
    EXPECT_EQ(DesignPixel(watch, frame, 45, 55), (Rgba{214, 213, 224, 255}));     // dial
    EXPECT_EQ(DesignPixel(watch, frame, 50, 67.5f), (Rgba{160, 157, 174, 255}));  // case
    // The dial's red is 214, so a value under 40 tells the hand from the dial without fixing its
    // exact shade.
    EXPECT_LT(DesignPixel(watch, frame, 50, 45)[0], 40);  // hour hand, in ink
    EXPECT_EQ(DesignPixel(watch, frame, 50, 17.25f), (Rgba{124, 121, 140, 255}));  // strap
    EXPECT_EQ(DesignPixel(watch, frame, 85, 85)[3], 0);
}

TEST(RasterIcons, NecklacePendantHangsBelowTheChain) {
    const Canvas necklace = Icon(128, 100, 5, 0);
    const IconFrame frame = IconFrameFor(128, 100);
    // Between the two hexagons (radius 15 and 8 around (50, 76)), away from the spokes.
    EXPECT_EQ(DesignPixel(necklace, frame, 40, 76), (Rgba{160, 157, 174, 255}));
    // The centre of both hexagons, in a darker shade than the band around it.
    EXPECT_EQ(DesignPixel(necklace, frame, 50, 76), (Rgba{124, 121, 140, 255}));
    EXPECT_EQ(DesignPixel(necklace, frame, 50, 40)[3], 0);  // the open middle of the chain
}

}  // namespace
