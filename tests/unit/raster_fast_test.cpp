// The fast rasterisers against the plain reference forms, byte for byte: the
// whole texture build (with 1, 2 and 4 workers) at every small screen height and
// at a spread of larger ones, and fills, strokes, rings and wedges on random input with a fixed
// seed, degenerate input included.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "clothing/Clothing.h"
#include "overlay/TextureBuild.h"
#include "overlay/WheelTextures.h"
#include "raster/Canvas.h"
#include "raster/Pixel.h"
#include "raster/WheelRaster.h"
#include "tests/support/Reference.h"
#include "tests/support/ReplayedBuild.h"

namespace {

// Emulated targets (qemu) and sanitizer builds run the plain forms many times
// slower: they compare fewer large screens and random cases.
#ifdef VESTARO_SLOW_TARGET
constexpr bool kSlowTarget = true;
#else
constexpr bool kSlowTarget = false;
#endif

// "" when equal, else where the first difference is.
std::string FirstDifference(int32_t width, const std::vector<uint8_t>& fast,
                            const std::vector<uint8_t>& plain) {
    if (fast.size() != plain.size()) {
        return "sizes " + std::to_string(fast.size()) + " and " + std::to_string(plain.size());
    }
    for (size_t i = 0; i < fast.size(); ++i) {
        if (fast[i] != plain[i]) {
            const size_t pixel = i / 4;
            const size_t w = static_cast<size_t>(width > 0 ? width : 1);
            return "pixel (" + std::to_string(pixel % w) + ", " + std::to_string(pixel / w) +
                   ") byte " + std::to_string(i % 4) + ": fast " + std::to_string(fast[i]) +
                   ", plain " + std::to_string(plain[i]);
        }
    }
    return "";
}

// "" when every pixel outside the canvas's drawn box is transparent black (the
// hand-over copies only the box), else the first one that is not.
std::string OutsideDrawnBox(const Canvas& canvas) {
    const PixelBox& box = canvas.drawn;
    for (int32_t y = 0; y < canvas.height; ++y) {
        for (int32_t x = 0; x < canvas.width; ++x) {
            if (x >= box.left && x <= box.right && y >= box.top && y <= box.bottom) continue;
            const uint8_t* p = &canvas.pixels[(static_cast<size_t>(y) * canvas.width + x) * 4];
            if (p[0] != 0 || p[1] != 0 || p[2] != 0 || p[3] != 0) {
                return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")";
            }
        }
    }
    return "";
}

// [SECTION] The whole build

// The overlay's own build (fast forms, pipelined with 1, 2 and 4 workers,
// through the game's texture calls) against the build replayed with the plain forms.
void ExpectBuildMatchesPlain(int height) {
    SCOPED_TRACE(testing::Message() << "screen height " << height);
    const ScreenFrame screen = ScreenFrameFor(2 * height, height);
    const WheelPictureParams params = WheelPictureParamsFor(screen.layout, screen.sizes);
    std::vector<replay::TextureCapture::Texture> plain;
    Canvas canvases[kMaxCanvasesPerJob];
    replay::DrawWheelPictures(canvases, params, reference::kPlainRasterOps,
                              [&plain](const Canvas& canvas, int) {
                                  plain.push_back({canvas.width, canvas.height, canvas.pixels});
                              });
    ASSERT_EQ(plain.size(), static_cast<size_t>(kWheelTextureCount));
    for (int workers : {1, 2, 4}) {
        SCOPED_TRACE(testing::Message() << workers << " workers");
        replay::TextureCapture capture(true);
        RwTexture* textures[kWheelTextureCount] = {};
        ASSERT_EQ(RunTextureBuild(params, raster::kFastRasterOps, workers, textures).outcome,
                  PipelineOutcome::kComplete);
        const std::vector<replay::TextureCapture::Texture>& fast = capture.Kept();
        ASSERT_EQ(fast.size(), plain.size());
        for (size_t i = 0; i < fast.size(); ++i) {
            ASSERT_EQ(fast[i].width, plain[i].width) << "texture " << i;
            ASSERT_EQ(fast[i].height, plain[i].height) << "texture " << i;
            const std::string difference =
                FirstDifference(fast[i].width, fast[i].rgba, plain[i].rgba);
            EXPECT_EQ(difference, "") << "texture " << i;
        }
    }
}

TEST(RasterFast, WholeBuildMatchesPlainAtEverySmallScreenHeight) {
    for (int height = 100; height <= 400; ++height) ExpectBuildMatchesPlain(height);
}

TEST(RasterFast, WholeBuildMatchesPlainAtLargerScreenHeights) {
    // Odd heights, heights where a texture side doubles (513, 2194), the common ones.
    const std::vector<int> all = {401,  513,  719,  720,  964,  1000, 1080, 1171,
                                  1269, 1440, 1599, 2159, 2160, 2193, 2194, 4320};
    const std::vector<int> sampled = {513, 719, 1171, 2194, 4320};
    for (int height : kSlowTarget ? sampled : all) ExpectBuildMatchesPlain(height);
}

// [SECTION] Random input

// A small fixed generator: the same cases on every target and compiler.
class Random {
  public:
    explicit Random(uint64_t seed) : state_(seed) {}
    uint32_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return static_cast<uint32_t>(state_ >> 16);
    }
    int Int(int lo, int hi) {  // inclusive
        return lo + static_cast<int>(Next() % static_cast<uint32_t>(hi - lo + 1));
    }
    float Float(float lo, float hi) {
        return lo + (hi - lo) * (static_cast<float>(Next() & 0xffffff) / 16777216.0f);
    }
    bool Chance(int percent) { return Int(0, 99) < percent; }

  private:
    uint64_t state_;
};

// A canvas with random content, so blending sees every kind of background.
Canvas RandomCanvas(Random& random, int32_t w, int32_t h) {
    Canvas canvas;
    canvas.Reset(w, h);
    const int style = random.Int(0, 2);
    if (style == 0) return canvas;  // transparent, as after a reset
    for (size_t i = 0; i < canvas.pixels.size(); ++i) {
        canvas.pixels[i] = style == 1 ? static_cast<uint8_t>(random.Next())
                                      : static_cast<uint8_t>((i % 4 == 3) ? 255 : 90);
    }
    canvas.MarkAllDrawn();
    return canvas;
}

float Coordinate(Random& random, int32_t size) {
    switch (random.Int(0, 9)) {
        case 0:
            return static_cast<float>(random.Int(-2, size + 2)) + 0.5f;  // a pixel centre
        case 3:
        case 4:
            // Tenths: edges between such points cross rows at pixel centres now and then,
            // where the rounding of the crossing decides inside or outside.
            return static_cast<float>(random.Int(-20, 10 * size + 20)) / 10.0f;
        case 1:
            return static_cast<float>(random.Int(-2, size + 2));  // a pixel edge
        case 2:
            return random.Float(-300.0f, 300.0f + static_cast<float>(size));  // off the canvas
        default:
            return random.Float(-6.0f, static_cast<float>(size) + 6.0f);
    }
}

// Paths with repeated points, zero-length and collinear segments, axis-aligned
// edges on pixel centres, far-off and sub-pixel pieces.
tg::Path RandomPath(Random& random, int32_t w, int32_t h) {
    tg::Path path;
    const int kind = random.Int(0, 9);
    if (kind == 0) {  // wholly off the canvas
        const float x = random.Chance(50) ? -80.0f : static_cast<float>(w) + 80.0f;
        for (int i = random.Int(2, 6); i > 0; --i)
            path.push_back({x + random.Float(-9, 9), random.Float(-9, 9)});
        return path;
    }
    if (kind == 1) {  // tiny: within one pixel
        const float x = random.Float(0, static_cast<float>(w));
        const float y = random.Float(0, static_cast<float>(h));
        for (int i = random.Int(2, 5); i > 0; --i)
            path.push_back({x + random.Float(0, 0.3f), y + random.Float(0, 0.3f)});
        return path;
    }
    if (kind == 2) {  // collinear points on one line, some repeated
        const tg::P a{Coordinate(random, w), Coordinate(random, h)};
        const tg::P b{Coordinate(random, w), Coordinate(random, h)};
        for (int i = random.Int(2, 7); i > 0; --i) {
            const float t = random.Chance(30) ? 0.0f : random.Float(-0.5f, 1.5f);
            path.push_back({a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)});
        }
        return path;
    }
    if (kind == 3) {  // a rectangle on pixel centres or edges
        const float x0 = Coordinate(random, w), x1 = Coordinate(random, w);
        const float y0 = Coordinate(random, h), y1 = Coordinate(random, h);
        return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    }
    if (kind == 4) {  // many points: past the fast form's limit now and then
        const int count = random.Chance(20) ? random.Int(513, 700) : random.Int(40, 200);
        const float cx = static_cast<float>(w) * 0.5f, cy = static_cast<float>(h) * 0.5f;
        for (int i = 0; i < count; ++i) {
            const float r = random.Float(0.2f, 0.6f) * static_cast<float>(w);
            const float a = 6.2831855f * static_cast<float>(i) / static_cast<float>(count);
            path.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
        }
        return path;
    }
    if (kind == 5) {  // far coordinates: the fast form steps aside
        path = {{Coordinate(random, w), Coordinate(random, h)},
                {2e6f, random.Float(0, 9)},
                {Coordinate(random, w), Coordinate(random, h)}};
        return path;
    }
    for (int i = random.Int(2, 24); i > 0; --i) {
        if (!path.empty() && random.Chance(15)) {
            path.push_back(path.back());  // a zero-length segment
        } else {
            path.push_back({Coordinate(random, w), Coordinate(random, h)});
        }
    }
    return path;
}

CanvasColor RandomColour(Random& random) {
    const float alphas[] = {1.0f, 0.95f, 0.28f, 0.52f, random.Float(0.0f, 1.0f)};
    return {random.Float(0, 255), random.Float(0, 255), random.Float(0, 255),
            alphas[random.Int(0, 4)]};
}

float RandomStrokeWidth(Random& random) {
    switch (random.Int(0, 6)) {
        case 0:
            return 0.0f;  // hairline
        case 1:
            return random.Float(0.0f, 0.6f);
        case 2:
            return random.Float(12.0f, 70.0f);  // very wide
        case 3:
            return -random.Float(0.0f, 2.0f);  // negative: nothing or a faint line
        default:
            return random.Float(0.5f, 6.0f);
    }
}

const int kRandomCases = kSlowTarget ? 600 : 4000;

// A blend in four lanes gives the bytes of the one by one blend (Canvas::Blend's):
// over every alpha, with channels that saturate, round to 0, lie half way
// between two bytes, are not whole numbers or are not numbers, at weights up to
// 1 and beyond.
TEST(RasterFast, BlendInLanesMatchesOneByOne) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const CanvasColor colours[] = {
        {255, 255, 255, 1},    {12, 12, 14, 0.95f}, {0, 0, 0, 0.28f},     {254.6f, 0.4f, 127.5f, 1},
        {300, -20, 255.2f, 1}, {nan, 10, 20, 0.5f}, {80, 160, 240, 2.0f}, {0.5f, 1.5f, 254.5f, 1}};
    const float coverages[] = {1.0f, 0.5f, 0.999f, 1e-6f, 3e-39f, 0.0f, -0.5f, 1.7f, nan};
    Random random(0xb1e4du);
    for (const CanvasColor& colour : colours) {
        const raster::Paint paint = raster::PaintOf(colour);
        for (int alpha = 0; alpha < 256; ++alpha) {
            for (const float coverage : coverages) {
                uint8_t lanes[4] = {
                    static_cast<uint8_t>(random.Next()), static_cast<uint8_t>(random.Next()),
                    static_cast<uint8_t>(random.Next()), static_cast<uint8_t>(alpha)};
                uint8_t one[4];
                std::memcpy(one, lanes, 4);
                raster::BlendPixel<true>(lanes, paint, coverage);
                raster::BlendPixel<false>(one, paint, coverage);
                ASSERT_EQ(std::memcmp(lanes, one, 4), 0)
                    << "colour " << colour.r << " " << colour.g << " " << colour.b << " "
                    << colour.a << ", alpha " << alpha << ", coverage " << coverage;
            }
        }
    }
}

TEST(RasterFast, FillsMatchPlainOnRandomPaths) {
    Random random(0x5eed1234u);
    for (int c = 0; c < kRandomCases; ++c) {
        const int32_t w = random.Int(1, 80), h = random.Int(1, 80);
        Canvas fast = RandomCanvas(random, w, h);
        Canvas plain = fast;
        const tg::Path path = RandomPath(random, w, h);
        const CanvasColor colour = RandomColour(random);
        const FillMode mode = random.Chance(25) ? FillMode::kCut : FillMode::kPaint;
        fast.FillPolygon(path, colour, mode);
        reference::FillPolygon(plain, path, colour, mode);
        ASSERT_EQ(FirstDifference(w, fast.pixels, plain.pixels), "")
            << "case " << c << ", " << path.size() << " points, cut " << Cuts(mode);
        ASSERT_EQ(OutsideDrawnBox(fast), "") << "case " << c;
    }
}

TEST(RasterFast, StrokesMatchPlainOnRandomPaths) {
    Random random(0xc0ffee77u);
    for (int c = 0; c < kRandomCases; ++c) {
        const int32_t w = random.Int(1, 80), h = random.Int(1, 80);
        Canvas fast = RandomCanvas(random, w, h);
        Canvas plain = fast;
        const tg::Path path = RandomPath(random, w, h);
        const CanvasColor colour = RandomColour(random);
        const PolylineKind kind = random.Chance(50) ? PolylineKind::kClosed : PolylineKind::kOpen;
        const float width = RandomStrokeWidth(random);
        fast.StrokePolyline(path, kind, colour, width);
        reference::StrokePolyline(plain, path, kind, colour, width);
        ASSERT_EQ(FirstDifference(w, fast.pixels, plain.pixels), "")
            << "case " << c << ", " << path.size() << " points, width " << width << ", closed "
            << IsClosed(kind);
        ASSERT_EQ(OutsideDrawnBox(fast), "") << "case " << c;
    }
}

// Thin strokes (a reach up to 10 pixels where a row's pixels are measured four
// at a time, else 5) are taken segment by segment within a visited box of up to
// 16384 pixels and 512 rows, thicker ones and larger boxes row by row: strokes on
// canvases and widths either side of those limits. Four at a time, the last four
// are taken within the visited columns: canvases under four columns wide and
// about it, and curves of many short segments.
TEST(RasterFast, StrokesMatchPlainEitherSideOfTheSegmentBySegmentForm) {
    struct Case {
        int32_t w, h;  // canvas
        float minWidth, maxWidth;
        float step;  // the longest segment, 0: points anywhere on the canvas
    };
    const Case cases[] = {
        {120, 120, 0.5f, 8.0f, 0.0f},  // box up to 14400 pixels
        {130, 130, 0.5f, 8.0f, 0.0f},  // box over 16384 pixels when the path spans it
        {24, 600, 0.5f, 6.0f, 0.0f},   // more than 512 rows
        {30, 500, 0.5f, 6.0f, 0.0f},   // just under
        {60, 60, 8.5f, 10.0f, 0.0f},   // reach about 5 pixels: either form, one by one
        {60, 60, 18.0f, 20.0f, 0.0f},  // about 10: either form, four at a time
        {60, 60, 18.0f, 20.0f, 1.5f},  // ... a curve's short segments
        {3, 40, 0.5f, 6.0f, 0.0f},     // rows narrower than four pixels
        {4, 40, 0.5f, 6.0f, 0.0f},     // four
        {5, 40, 0.5f, 6.0f, 2.0f},     // five
        {50, 50, 0.5f, 7.0f, 1.5f},    // a curve's short segments
    };
    Random random(0x51a7u);
    for (const Case& c : cases) {
        for (int n = 0; n < (kSlowTarget ? 20 : 120); ++n) {
            Canvas fast = RandomCanvas(random, c.w, c.h);
            Canvas plain = fast;
            tg::Path path;
            for (int i = random.Int(2, c.step > 0.0f ? 60 : 30); i > 0; --i) {
                if (c.step > 0.0f && !path.empty()) {
                    path.push_back({path.back().x + random.Float(-c.step, c.step),
                                    path.back().y + random.Float(-c.step, c.step)});
                    continue;
                }
                path.push_back({random.Float(-4.0f, static_cast<float>(c.w) + 4.0f),
                                random.Float(-4.0f, static_cast<float>(c.h) + 4.0f)});
            }
            const CanvasColor colour = RandomColour(random);
            const PolylineKind kind =
                random.Chance(50) ? PolylineKind::kClosed : PolylineKind::kOpen;
            const float width = random.Float(c.minWidth, c.maxWidth);
            fast.StrokePolyline(path, kind, colour, width);
            reference::StrokePolyline(plain, path, kind, colour, width);
            ASSERT_EQ(FirstDifference(c.w, fast.pixels, plain.pixels), "")
                << c.w << " x " << c.h << " canvas, case " << n << ", width " << width;
            ASSERT_EQ(OutsideDrawnBox(fast), "") << "case " << n;
        }
    }
}

TEST(RasterFast, RingsMatchPlainOnRandomGeometry) {
    Random random(0x12121212u);
    for (int c = 0; c < kRandomCases / 20; ++c) {
        const int32_t n = random.Int(1, 160);
        // The canvas may be larger or smaller than n: pixels beyond it are ignored.
        const int32_t side = random.Chance(70) ? n : random.Int(1, 170);
        Canvas fast = RandomCanvas(random, side, side);
        Canvas plain = fast;
        const float outer = random.Float(0.0f, 0.6f) * static_cast<float>(n);
        const float inner = random.Chance(90) ? random.Float(0.0f, outer) : outer + 3.0f;
        const float rim = random.Float(0.0f, 0.2f) * outer;
        const float line = random.Chance(80) ? random.Float(2.0f, 9.0f) : random.Float(0.0f, 2.0f);
        BuildRingTexture(fast, n, outer, inner, rim, line);
        reference::BuildRingTexture(plain, n, outer, inner, rim, line);
        ASSERT_EQ(FirstDifference(side, fast.pixels, plain.pixels), "")
            << "case " << c << ", n " << n << ", R " << outer << ", r " << inner << ", rim " << rim
            << ", line " << line;
        ASSERT_EQ(OutsideDrawnBox(fast), "") << "case " << c;
    }
}

// The wheel's own rings at many sizes, drawn whole rows at a time (over a canvas
// drawn on before, so no half is a mirror image): a row through the disc comes
// out of it on the right.
TEST(RasterFast, RingsOverDrawnCanvasesMatchPlainWholeRowsAtATime) {
    for (int32_t height = 180; height <= (kSlowTarget ? 700 : 1500); height += 41) {
        const float h = static_cast<float>(height);
        const float outer = 0.232f * h, inner = 0.118f * h, rim = 0.0115f * h;
        const float line = std::max(0.0066f * h, 2.0f);
        const int32_t n = 2 * static_cast<int32_t>(outer) + 8;
        Canvas fast;
        fast.Reset(n, n);
        fast.pixels[3] = 1;  // one pixel in a corner drawn on: the canvas is not fresh
        fast.MarkDrawn({0, 0, 0, 0});
        Canvas plain = fast;
        BuildRingTexture(fast, n, outer, inner, rim, line);
        reference::BuildRingTexture(plain, n, outer, inner, rim, line);
        ASSERT_EQ(FirstDifference(n, fast.pixels, plain.pixels), "") << "screen height " << height;
    }
}

TEST(RasterFast, WedgesMatchPlainOnRandomGeometry) {
    Random random(0x34343434u);
    for (int c = 0; c < kRandomCases / 10; ++c) {
        const int32_t n = random.Int(1, 140);
        const float outer = random.Float(0.0f, 0.6f) * static_cast<float>(n);
        // Gaps from 1 (the narrowest the wheel draws) up, and now and then below 1.
        const float gap = random.Chance(80) ? random.Float(1.0f, 6.0f) : random.Float(0.0f, 1.0f);
        WedgeGeometry geometry{outer, random.Float(0.0f, outer), random.Float(0.0f, 0.2f) * outer,
                               gap, random.Int(3, 12)};
        int32_t k = random.Int(0, geometry.sectorCount - 1);
        if (random.Chance(10)) {  // odd geometry: the full formula everywhere
            geometry.sectorCount = random.Int(-1, 2);
            k = random.Int(-2, 3);
        }
        const CanvasColor colour = RandomColour(random);
        Canvas fast;
        Canvas plain;
        fast.FillWedge(n, geometry, k, colour);
        reference::FillWedge(plain, n, geometry, k, colour);
        ASSERT_EQ(FirstDifference(n, fast.pixels, plain.pixels), "")
            << "case " << c << ", n " << n << ", sectors " << geometry.sectorCount << ", k " << k;
        ASSERT_EQ(OutsideDrawnBox(fast), "") << "case " << c;
    }
}

}  // namespace
