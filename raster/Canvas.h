// The software raster target: an RGBA8 buffer with straight alpha, drawn on the
// CPU, and the pictures drawn into it. A canvas holds pixels and nothing else:
// turning it into a game texture is the overlay's hand-over (overlay/TextureBuild.h).
//
// Usage (any thread; one canvas belongs to one thread at a time): Reset to the
// size needed (or let a picture do it), draw, read `pixels`; Reset again for the
// next picture.
//
// [SECTION] Canvas          buffer, Reset, Blend, Erase, ScaleAlpha    (Canvas.cpp)
// [SECTION] Rasterisers     FillPolygon, StrokePolyline              (Rasterize.cpp)
// [SECTION] Pictures        RenderIcon (Icons.cpp), RenderLabel (Label.cpp),
//                           FillWedge (WheelRaster.cpp)
#pragma once

#include <cstdint>
#include <vector>

#include "raster/Path.h"

struct WedgeGeometry;  // WheelRaster.h

// Colour of every drawing operation: r, g, b in byte scale 0..255, a the opacity 0..1.
struct CanvasColor {
    float r, g, b, a;
};

// What FillPolygon does under the polygon (bit 0: cut).
enum class FillMode : int32_t {
    kPaint = 0,  // blend the colour in
    kCut = 1,    // lower the alpha instead (the colour plays no part)
};
// Whether StrokePolyline joins the last point back to the first (bit 0: closed).
enum class PolylineKind : uint32_t { kOpen = 0, kClosed = 1 };
// Which icon RenderIcon draws (bit 0: dimmed, for an item taken off).
enum class IconVariant : int32_t { kNormal = 0, kDimmed = 1 };
// Only bit 0 of each counts.
constexpr bool Cuts(FillMode mode) {
    return (static_cast<int32_t>(mode) & 1) != 0;
}
constexpr bool IsClosed(PolylineKind kind) {
    return (static_cast<uint32_t>(kind) & 1u) != 0;
}
constexpr bool IsDimmed(IconVariant variant) {
    return (static_cast<int32_t>(variant) & 1) != 0;
}
// The dimmed icon is the normal one with every alpha byte scaled by this (ScaleAlpha).
inline constexpr float kIconDimmedAlpha = 0.55f;
// RenderLabel's pen step for every character but the space, in units of the
// text size (the font's advance).
inline constexpr float kLabelAdvance = 0.86f;

// Where RenderIcon puts the 100 x 100 design box in a canvasSide x canvasSide
// canvas at icon size iconPixels: a square of side 0.88 iconPixels centred in the canvas.
struct IconFrame {
    tg::Xf xf;       // design units -> canvas pixels
    float lineUnit;  // W, pixels (at least 1.6); icon stroke widths are multiples of it
};
IconFrame IconFrameFor(int32_t canvasSide, int32_t iconPixels);

// A rectangle of pixels, its edges included; empty when left > right or top > bottom.
struct PixelBox {
    int32_t left, top, right, bottom;
};
inline constexpr PixelBox kNoPixels{0, 0, -1, -1};
constexpr bool IsEmpty(const PixelBox& box) {
    return box.left > box.right || box.top > box.bottom;
}

struct Canvas {
    int32_t width = 0;
    int32_t height = 0;
    // Row-major, top row first, R G B A per pixel; pixel (x, y) at 4*(y*width + x).
    // Pixel centres are at (x + 0.5, y + 0.5).
    std::vector<uint8_t> pixels;
    // Every pixel outside this box is transparent black (all four bytes 0): the
    // drawing operations widen it over what they may touch, and the hand-over to
    // the game copies only it, writing the zeros around it itself (a wedge covers
    // a seventh of its canvas). Empty after Reset; code that writes `pixels`
    // itself widens it with MarkDrawn.
    PixelBox drawn = kNoPixels;

    // [SECTION] Canvas
    // Resize to width x height and clear to transparent black (capacity kept);
    // nothing is drawn. A buffer reused is cleared only within `drawn` (outside it
    // every byte is 0 already), so a canvas kept for the next picture costs what
    // the last one drew. Throws std::bad_alloc when the buffer cannot be had (the
    // canvas is then 0 x 0); the texture build takes it as a failed build.
    void Reset(int32_t newWidth, int32_t newHeight);
    // Widens `drawn` over `box`, clipped to the canvas.
    void MarkDrawn(const PixelBox& box);
    void MarkAllDrawn() { MarkDrawn({0, 0, width - 1, height - 1}); }
    // Source-over of `colour` onto pixel (x, y), its opacity scaled by `coverage`.
    // Pixels outside the canvas and weights <= 0 are ignored.
    void Blend(int32_t x, int32_t y, const CanvasColor& colour, float coverage);
    // Lowers pixel (x, y)'s alpha by `coverage` (0..1); colour bytes stay.
    void Erase(int32_t x, int32_t y, float coverage);
    // Every alpha byte times `factor`, truncated; colour bytes stay. (Only those
    // within `drawn` can be other than 0.)
    void ScaleAlpha(float factor);
    // Becomes a copy of `from` with ScaleAlpha(factor) applied (no clearing first).
    // Throws std::bad_alloc when the buffer cannot be had.
    void CopyWithScaledAlpha(const Canvas& from, float factor);

    // [SECTION] Rasterisers
    // Anti-aliased fill by the even-odd rule (path in canvas pixels, closed).
    void FillPolygon(const tg::Path& path, const CanvasColor& colour, FillMode mode);
    // Anti-aliased polyline of full width `width` with round caps and joins.
    void StrokePolyline(const tg::Path& path, PolylineKind kind, const CanvasColor& colour,
                        float strokeWidth);

    // [SECTION] Pictures
    // The icon of wheel item `item` (any value outside 0..5 draws the watch) at
    // icon size iconPixels, centred in a canvas of side canvasSide.
    void RenderIcon(int32_t canvasSide, int32_t iconPixels, int32_t item, IconVariant variant);
    // `text` centred in a w x h canvas, capital height `size` pixels.
    void RenderLabel(int32_t w, int32_t h, const char* text, float size);
    // Resets to n x n and fills sector k's wedge of the wheel.
    void FillWedge(int32_t n, const WedgeGeometry& geometry, int32_t k, const CanvasColor& colour);
};
