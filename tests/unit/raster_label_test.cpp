// Label text: layout (centring, pen advance), halo and ink passes, and the font's
// coverage of characters. Expected canvases are drawn here stroke by stroke from
// pixel coordinates worked out by hand.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "raster/Canvas.h"

namespace {

constexpr CanvasColor kShadow{12, 12, 14, 0.95f};
constexpr CanvasColor kInk{255, 255, 255, 1};

// A label drawn by hand: every halo stroke, then every ink stroke.
Canvas Expected(int32_t w, int32_t h, const std::vector<tg::Path>& strokes, float halo, float ink) {
    Canvas canvas;
    canvas.Reset(w, h);
    for (const tg::Path& s : strokes) canvas.StrokePolyline(s, PolylineKind::kOpen, kShadow, halo);
    for (const tg::Path& s : strokes) canvas.StrokePolyline(s, PolylineKind::kOpen, kInk, ink);
    return canvas;
}

// Largest byte difference; layout rounding may move a byte by one, a stroke
// misplaced by a hundredth of a pixel moves edge bytes by more.
int MaxDifference(const Canvas& a, const Canvas& b) {
    EXPECT_EQ(a.pixels.size(), b.pixels.size());
    int worst = 0;
    for (size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i) {
        worst = std::max(worst, std::abs(int{a.pixels[i]} - int{b.pixels[i]}));
    }
    return worst;
}

Canvas Label(int32_t w, int32_t h, const char* text, float size) {
    Canvas canvas;
    canvas.RenderLabel(w, h, text, size);
    return canvas;
}

bool Transparent(const Canvas& canvas) {
    for (uint8_t byte : canvas.pixels) {
        if (byte != 0) return false;
    }
    return true;
}

TEST(RasterLabel, TextIsCentredWithHaloUnderInk) {
    const struct {
        const char* text;
        float size;
        int32_t w, h;
        std::vector<tg::Path> strokes;  // in pixels
        float halo, ink;
    } cases[] = {
        // x0 = (64 - (8.6 - 1.6)) / 2 = 28.5, y0 = 11; the stem at 28.5 + 3.5.
        {"I", 10, 64, 32, {{{32, 11}, {32, 21}}}, 3.5f, 1.5f},
        // Small text: the halo is the ink width plus 2 px.
        {"I", 5, 32, 16, {{{16, 5.5f}, {16, 10.5f}}}, 2.75f, 0.75f},
        // x0 = 103.8, y0 = 22; pens 103.8 (H), 121.0 (A), 138.2 (T).
        {"HAT",
         20,
         256,
         64,
         {{{105.4f, 22}, {105.4f, 42}},
          {{116.2f, 22}, {116.2f, 42}},
          {{105.4f, 32}, {116.2f, 32}},
          {{121.6f, 42}, {128, 22}, {134.4f, 42}},
          {{124, 35.6f}, {132, 35.6f}},
          {{138.2f, 22}, {152.2f, 22}},
          {{145.2f, 22}, {145.2f, 42}}},
         5.2f,
         3},
        // The space advances 0.45 size: stems at 43.9 + 7 and 43.9 + 26.2 + 7.
        {"I I", 20, 128, 32, {{{50.9f, 6}, {50.9f, 26}}, {{77.1f, 6}, {77.1f, 26}}}, 5.2f, 3},
        // A character without a glyph advances 0.86 size and draws nothing.
        {"IxI", 20, 128, 32, {{{46.8f, 6}, {46.8f, 26}}, {{81.2f, 6}, {81.2f, 26}}}, 5.2f, 3},
    };
    for (const auto& c : cases) {
        const Canvas label = Label(c.w, c.h, c.text, c.size);
        ASSERT_EQ(label.width, c.w);
        ASSERT_EQ(label.height, c.h);
        EXPECT_LE(MaxDifference(label, Expected(c.w, c.h, c.strokes, c.halo, c.ink)), 1)
            << c.text << " at " << c.size;
    }
}

TEST(RasterLabel, SingleStrokeLetterMatchesExactly) {
    // Every number of this layout is exact in binary, so the bytes match exactly.
    EXPECT_EQ(Label(64, 32, "I", 10).pixels,
              Expected(64, 32, {{{32, 11}, {32, 21}}}, 3.5f, 1.5f).pixels);
}

TEST(RasterLabel, NothingToDrawLeavesTheCanvasTransparent) {
    for (const char* text : {"", " ", "xyz", "i", "D Q V X Y Z 0 9 ?"}) {
        const Canvas label = Label(64, 32, text, 10);
        EXPECT_EQ(label.pixels.size(), 64u * 32u * 4u) << text;
        EXPECT_TRUE(Transparent(label)) << '"' << text << '"';
    }
    EXPECT_TRUE(Transparent(Label(16, 16, nullptr, 10)));
}

TEST(RasterLabel, CharactersWithoutGlyphsAllAdvanceAlike) {
    EXPECT_EQ(Label(256, 64, "AxB", 20).pixels, Label(256, 64, "A?B", 20).pixels);
    EXPECT_EQ(Label(256, 64, "AxB", 20).pixels, Label(256, 64, "AaB", 20).pixels);
    EXPECT_NE(Label(256, 64, "A B", 20).pixels, Label(256, 64, "AxB", 20).pixels);
}

TEST(RasterLabel, EveryGlyphOfTheFontDrawsAndStaysInItsBox) {
    // One glyph centred on a 32 x 32 canvas at size 20: box x 9.6 .. 23.6, y 6 .. 26.
    for (char c : std::string("ABCEFGHIJKLMNOPRSTUW")) {
        const char text[2] = {c, '\0'};
        const Canvas label = Label(32, 32, text, 20);
        int inked = 0;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                const uint8_t* p = &label.pixels[(static_cast<size_t>(y) * 32 + x) * 4];
                if (p[3] == 0) continue;
                // Halo half width 2.6 px around the box, plus the anti-aliased rim.
                EXPECT_TRUE(x >= 6 && x <= 26 && y >= 2 && y <= 29) << c << " " << x << "," << y;
                if (p[0] == 255 && p[3] == 255) ++inked;
            }
        }
        EXPECT_GT(inked, 20) << c;
    }
}

TEST(RasterLabel, TextWiderThanTheCanvasIsClipped) {
    const Canvas label = Label(40, 16, "WATCH", 20);
    EXPECT_EQ(label.pixels.size(), 40u * 16u * 4u);
    EXPECT_FALSE(Transparent(label));
}

}  // namespace
