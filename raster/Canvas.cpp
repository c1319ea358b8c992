// The canvas buffer: reset, per-pixel source-over blending, erasing, and the
// copy into a game texture.
//
// [SECTION] Buffer
// [SECTION] Blending and erasing
// [SECTION] Texture
#include "raster/Canvas.h"

#include <new>

#include "platform/Game.h"

namespace {

// A computed channel value to a byte: above 255 saturates, otherwise rounds half up.
uint8_t ChannelByte(float value) {
    if (value > 255.0f) return 255;
    const float rounded = value + 0.5f;
    if (!(rounded >= 1.0f)) return 0;  // also keeps a negative value from wrapping
    return static_cast<uint8_t>(rounded);
}

}  // namespace

// [SECTION] Buffer

void Canvas::Reset(int32_t newWidth, int32_t newHeight) {
    const int32_t w = newWidth > 0 ? newWidth : 0;
    const int32_t h = newHeight > 0 ? newHeight : 0;
    // In 64 bits: a 32-bit size_t wraps (32768 x 32768 x 4 is 0), and Blend trusts
    // width and height to describe the buffer.
    const uint64_t bytes = static_cast<uint64_t>(w) * static_cast<uint64_t>(h) * 4u;
    // Empty until the buffer exists, so a failed allocation leaves nothing to draw into.
    width = 0;
    height = 0;
    if (bytes > static_cast<uint64_t>(pixels.max_size())) throw std::bad_alloc();
    pixels.assign(static_cast<size_t>(bytes), 0);
    width = w;
    height = h;
}

// [SECTION] Blending and erasing

void Canvas::Blend(int32_t x, int32_t y, const CanvasColor& colour, float coverage) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    const float a = coverage * colour.a;
    if (!(a > 0.0f)) return;
    uint8_t* px =
        &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) *
                4u];
    const float d = static_cast<float>(px[3]) / 255.0f;
    const float outA = a + d * (1.0f - a);
    const float k = d * (1.0f - a);
    const float source[3] = {colour.r, colour.g, colour.b};
    for (int c = 0; c < 3; ++c) {
        px[c] = ChannelByte((source[c] * a + k * static_cast<float>(px[c])) / outA);
    }
    const float alpha = outA * 255.0f + 0.5f;
    px[3] = alpha > 255.0f ? 255 : static_cast<uint8_t>(alpha);
}

void Canvas::Erase(int32_t x, int32_t y, float coverage) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    uint8_t& alpha =
        pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4u +
               3u];
    alpha = static_cast<uint8_t>(static_cast<float>(alpha) * (1.0f - coverage) + 0.5f);
}

void Canvas::ScaleAlpha(float factor) {
    for (size_t i = 3; i < pixels.size(); i += 4) {
        pixels[i] = static_cast<uint8_t>(static_cast<float>(pixels[i]) * factor);
    }
}

// [SECTION] Texture

RwTexture* Canvas::ToTexture() const {
    return game::CreateTexture(width, height, pixels.data());
}
