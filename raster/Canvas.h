// The software raster target: an RGBA8 buffer with straight alpha, drawn on the
// CPU, and the pictures drawn into it.
//
// Usage (game thread, during a texture build): Reset to the size needed (or let
// a picture do it), draw, then ToTexture; Reset again for the next picture.
//
// [SECTION] Canvas          buffer, Reset, Blend, Erase, ToTexture  (Canvas.cpp)
// [SECTION] Rasterisers     FillPolygon, StrokePolyline              (Rasterize.cpp)
// [SECTION] Pictures        RenderIcon (Icons.cpp), RenderLabel (Label.cpp),
//                           FillWedge (WheelRaster.cpp)
#pragma once

#include <cstdint>
#include <vector>

#include "raster/Path.h"

struct RwTexture;
struct WedgeGeometry;  // WheelRaster.h

// Colour of every drawing operation: r, g, b in byte scale 0..255, a the opacity 0..1.
struct CanvasColor {
    float r, g, b, a;
};

// FillPolygon mode bits.
inline constexpr int32_t kFillCut = 1;  // lower the alpha under the polygon instead of painting
// RenderIcon's dimmed variant (variant bit 0): the normal icon with every alpha
// byte scaled by this (ScaleAlpha).
inline constexpr float kIconDimmedAlpha = 0.55f;
// RenderLabel's pen step for every character but the space, in units of the
// text size (the font's advance).
inline constexpr float kLabelAdvance = 0.86f;
// StrokePolyline flag bits.
inline constexpr uint32_t kStrokeClosed = 1;  // join the last point back to the first

// Where RenderIcon puts the 100 x 100 design box in an a x a canvas at icon size b:
// a square of side 0.88 b centred in the canvas.
struct IconFrame {
    tg::Xf xf;       // design units -> canvas pixels
    float lineUnit;  // W, pixels (at least 1.6); icon stroke widths are multiples of it
};
IconFrame IconFrameFor(int32_t a, int32_t b);

struct Canvas {
    int32_t width = 0;
    int32_t height = 0;
    // Row-major, top row first, R G B A per pixel; pixel (x, y) at 4*(y*width + x).
    // Pixel centres are at (x + 0.5, y + 0.5).
    std::vector<uint8_t> pixels;

    // [SECTION] Canvas
    // Resize to width x height and clear to transparent black (capacity kept).
    // Throws std::bad_alloc when the buffer cannot be had (the canvas is then
    // 0 x 0); the texture build catches it as a failed build.
    void Reset(int32_t newWidth, int32_t newHeight);
    // Source-over of `colour` onto pixel (x, y), its opacity scaled by `coverage`.
    // Pixels outside the canvas and weights <= 0 are ignored.
    void Blend(int32_t x, int32_t y, const CanvasColor& colour, float coverage);
    // Lowers pixel (x, y)'s alpha by `coverage` (0..1); colour bytes stay.
    void Erase(int32_t x, int32_t y, float coverage);
    // Every alpha byte times `factor`, truncated; colour bytes stay.
    void ScaleAlpha(float factor);
    // A new game texture holding a copy of the pixels; null on failure.
    RwTexture* ToTexture() const;

    // [SECTION] Rasterisers
    // Anti-aliased fill by the even-odd rule (path in canvas pixels, closed).
    void FillPolygon(const tg::Path& path, const CanvasColor& colour, int32_t mode);
    // Anti-aliased polyline of full width `width` with round caps and joins.
    void StrokePolyline(const tg::Path& path, uint32_t flags, const CanvasColor& colour,
                        float strokeWidth);

    // [SECTION] Pictures
    // The icon of wheel item `item` (any value outside 0..5 draws the watch) at
    // icon size b, centred in a canvas of side a; variant bit 0 = dimmed.
    void RenderIcon(int32_t a, int32_t b, int32_t item, int32_t variant);
    // `text` centred in a w x h canvas, capital height `size` pixels.
    void RenderLabel(int32_t w, int32_t h, const char* text, float size);
    // Resets to n x n and fills sector k's wedge of the wheel.
    void FillWedge(int32_t n, const WedgeGeometry& geometry, int32_t k, const CanvasColor& colour);
};
