// The per-pixel operations of the canvas on raw RGBA bytes: the source-over
// blend of Canvas::Blend and the alpha lowering of Canvas::Erase, exactly as
// those functions compute them (they call these), and a run writer that applies
// one such operation to a run of pixels computing it once per distinct previous
// pixel value. Internal to raster/.
#pragma once

#include <cstdint>
#include <cstring>

#include "raster/Canvas.h"

namespace raster {

// A computed channel value to a byte: above 255 saturates, otherwise rounds half up.
inline uint8_t ChannelByte(float value) {
    if (value > 255.0f) return 255;
    const float rounded = value + 0.5f;
    if (!(rounded >= 1.0f)) return 0;  // also keeps a negative value from wrapping
    return static_cast<uint8_t>(rounded);
}

// Source-over of `colour` onto the pixel px, its opacity scaled by `coverage`;
// nothing when the weight is not positive. The body of Canvas::Blend.
inline void BlendPixel(uint8_t* px, const CanvasColor& colour, float coverage) {
    const float a = coverage * colour.a;
    if (!(a > 0.0f)) return;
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

// Lowers the pixel's alpha by `coverage`. The body of Canvas::Erase.
inline void ErasePixel(uint8_t* px, float coverage) {
    px[3] = static_cast<uint8_t>(static_cast<float>(px[3]) * (1.0f - coverage) + 0.5f);
}

// Applies `op` (a pure function of a pixel's four bytes, given them in place) to
// the pixels [first, last] starting at `row`: the result for a previous value is
// computed once and reused while the previous values repeat, as they do over a
// freshly reset canvas or a run painted by one earlier operation.
template <typename Op>
inline void ApplyToRun(uint8_t* row, int32_t first, int32_t last, Op&& op) {
    if (first > last) return;
    uint8_t* px = row + static_cast<size_t>(first) * 4u;
    uint32_t key = 0;
    uint32_t value = 0;
    bool known = false;
    for (int32_t x = first; x <= last; ++x, px += 4) {
        uint32_t previous;
        std::memcpy(&previous, px, 4);
        if (!known || previous != key) {
            uint8_t bytes[4];
            std::memcpy(bytes, &previous, 4);
            op(bytes);
            key = previous;
            std::memcpy(&value, bytes, 4);
            known = true;
        }
        std::memcpy(px, &value, 4);
    }
}

}  // namespace raster
