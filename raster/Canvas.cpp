// The canvas buffer: reset, per-pixel source-over blending, erasing and alpha
// scaling.
//
// [SECTION] Buffer
// [SECTION] Blending and erasing
#include "raster/Canvas.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "raster/Pixel.h"
#include "raster/Scan.h"

// [SECTION] Buffer

namespace {

// Writes 0 to every byte of `drawn`: the canvas is then transparent black
// throughout, since every pixel outside the box already is. The box's rows in
// one call of memset, the bytes beside the box too (row by row within the box,
// measured: fewer instructions on 32-bit ARM, more on arm64, whose memset
// clears a large block cheaply).
void ClearDrawn(Canvas& canvas) {
    const PixelBox& d = canvas.drawn;
    if (IsEmpty(d)) return;
    uint8_t* const first = raster::PixelIn(raster::RowOf(canvas, d.top), d.left);
    uint8_t* const end = raster::PixelIn(raster::RowOf(canvas, d.bottom), d.right + 1);
    std::memset(first, 0, static_cast<size_t>(end - first));
}

}  // namespace

void Canvas::Reset(int32_t newWidth, int32_t newHeight) {
    const int32_t w = newWidth > 0 ? newWidth : 0;
    const int32_t h = newHeight > 0 ? newHeight : 0;
    // In 64 bits: a 32-bit size_t wraps (32768 x 32768 x 4 is 0), and Blend trusts
    // width and height to describe the buffer.
    const uint64_t bytes = static_cast<uint64_t>(w) * static_cast<uint64_t>(h) * 4u;
    if (bytes > static_cast<uint64_t>(pixels.max_size())) {
        *this = Canvas{};
        throw std::bad_alloc();
    }
    // A buffer drawn on before holds zeros but in its drawn box: clearing that box
    // and writing zeros to the bytes it grows by costs what the last picture drew,
    // not the whole canvas (a wedge covers a seventh of its canvas).
    const bool reused = bytes <= pixels.capacity();
    if (reused) ClearDrawn(*this);
    // Empty until the buffer exists, so a failed allocation leaves nothing to draw into.
    width = 0;
    height = 0;
    drawn = kNoPixels;
    if (reused) {
        pixels.resize(static_cast<size_t>(bytes));  // zeros for the bytes added
    } else {
        std::vector<uint8_t>().swap(pixels);  // the old buffer first: no copy, nothing left
        pixels.assign(static_cast<size_t>(bytes), 0);
    }
    width = w;
    height = h;
}

void Canvas::MarkDrawn(const PixelBox& box) {
    const PixelBox clipped{std::max(box.left, 0), std::max(box.top, 0),
                           std::min(box.right, width - 1), std::min(box.bottom, height - 1)};
    if (IsEmpty(clipped)) return;
    if (IsEmpty(drawn)) {
        drawn = clipped;
        return;
    }
    drawn = {std::min(drawn.left, clipped.left), std::min(drawn.top, clipped.top),
             std::max(drawn.right, clipped.right), std::max(drawn.bottom, clipped.bottom)};
}

// [SECTION] Blending and erasing

void Canvas::Blend(int32_t x, int32_t y, const CanvasColor& colour, float coverage) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    MarkDrawn({x, y, x, y});
    raster::BlendPixel<false>(raster::PixelIn(raster::RowOf(*this, y), x), raster::PaintOf(colour),
                              coverage);
}

void Canvas::Erase(int32_t x, int32_t y, float coverage) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    raster::ErasePixel(raster::PixelIn(raster::RowOf(*this, y), x), coverage);
}

namespace {

// Every alpha byte's scaled value, as ScaleAlpha computes it: one multiplication
// per possible byte instead of one per pixel.
struct ScaledAlphaTable {
    uint8_t of[256];
};

ScaledAlphaTable ScaledAlphaFor(float factor) {
    ScaledAlphaTable table{};
    for (int a = 0; a < 256; ++a) {
        table.of[a] = static_cast<uint8_t>(static_cast<float>(a) * factor);
    }
    return table;
}

}  // namespace

void Canvas::ScaleAlpha(float factor) {
    if (IsEmpty(drawn)) return;  // every alpha is 0 (and an empty canvas has no data)
    const ScaledAlphaTable table = ScaledAlphaFor(factor);
    for (int32_t y = drawn.top; y <= drawn.bottom; ++y) {
        uint8_t* alpha = raster::PixelIn(raster::RowOf(*this, y), drawn.left) + 3;
        uint8_t* const end = alpha + static_cast<size_t>(drawn.right - drawn.left + 1) * 4u;
        for (; alpha + 16 <= end; alpha += 16) {  // four pixels a step
            alpha[0] = table.of[alpha[0]];
            alpha[4] = table.of[alpha[4]];
            alpha[8] = table.of[alpha[8]];
            alpha[12] = table.of[alpha[12]];
        }
        for (; alpha < end; alpha += 4) *alpha = table.of[*alpha];
    }
}

void Canvas::CopyWithScaledAlpha(const Canvas& from, float factor) {
    width = 0;
    height = 0;
    drawn = kNoPixels;
    pixels.assign(from.pixels.begin(), from.pixels.end());
    width = from.width;
    height = from.height;
    drawn = from.drawn;
    ScaleAlpha(factor);
}
