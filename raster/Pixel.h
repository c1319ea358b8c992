// The per-pixel operations of the canvas on raw RGBA bytes: the source-over
// blend of Canvas::Blend (of a Paint, the colour made ready once per drawing
// operation) and the alpha lowering of Canvas::Erase, exactly as those functions
// compute them (they call these), and a run writer that applies one such
// operation to a run of pixels computing it once per distinct previous pixel
// value. Internal to raster/.
#pragma once

#include <cstdint>
#include <cstring>

#include "raster/Canvas.h"
#include "raster/Lanes.h"

namespace raster {

// A computed channel value to a byte: above 255 saturates, otherwise rounds half up.
inline uint8_t ChannelByte(float value) {
    if (value > 255.0f) return 255;
    const float rounded = value + 0.5f;
    if (!(rounded >= 1.0f)) return 0;  // also keeps a negative value from wrapping
    return static_cast<uint8_t>(rounded);
}

// True when v is a whole number 0..255, written to `byte`.
inline bool WholeByte(float v, uint8_t& byte) {
    if (!(v >= 0.0f && v <= 255.0f)) return false;
    byte = static_cast<uint8_t>(v);
    return static_cast<float>(byte) == v;
}

// A colour made ready for blending many pixels: the colour, and its channels as
// bytes when they are whole numbers 0..255 (then a blend over a transparent pixel
// needs no division, BlendPixel).
struct Paint {
    CanvasColor colour;
    bool wholeBytes;
    uint8_t bytes[4];    // r, g, b, and 0 for the alpha
    lanes::F4 channels;  // r, g, b and 255, for a blend in four lanes
};

inline Paint PaintOf(const CanvasColor& colour) {
    Paint paint{colour, false, {}, lanes::F4{colour.r, colour.g, colour.b, 255.0f}};
    paint.wholeBytes = WholeByte(colour.r, paint.bytes[0]) && WholeByte(colour.g, paint.bytes[1]) &&
                       WholeByte(colour.b, paint.bytes[2]);
    return paint;
}

// The three channels and the alpha of a source-over as BlendPixel computes them,
// each in a lane: a channel (s a + k p) / outA, the alpha outA 255 (/ 1, exact),
// each lane the same float operations. Then ChannelByte in every lane: above 255
// (above 255.5 once rounded) saturates, else it rounds half up, and a value below
// 1 once rounded, or NaN, is 0; the alpha's own rounding gives the same bytes.
inline void BlendInLanes(uint8_t* px, const Paint& paint, float a, float outA, float k) {
    using lanes::F4;
    using lanes::I4;
    using lanes::Splat;
    using Bytes16 = uint8_t __attribute__((vector_size(16)));
    int32_t word;
    std::memcpy(&word, px, 4);
    // r, g, b in lanes 0-2 (px[i] is byte i of the word, little-endian), lane 3
    // zero: k p is 0 there.
    const I4 channels = (lanes::Splat(word) >> I4{0, 8, 16, 0}) & I4{255, 255, 255, 0};
    const F4 previous = __builtin_convertvector(channels, F4);
    F4 weights = Splat(a);
    weights[3] = outA;
    F4 divisors = Splat(outA);
    divisors[3] = 1.0f;
    F4 rounded = (paint.channels * weights + Splat(k) * previous) / divisors + Splat(0.5f);
    rounded = lanes::Select(rounded > Splat(255.5f), Splat(255.5f), rounded);
    rounded = lanes::Select(rounded >= Splat(1.0f), rounded, Splat(0.0f));
    const auto out = std::bit_cast<Bytes16>(__builtin_convertvector(rounded, I4));
    const auto bytes = __builtin_shufflevector(out, out, 0, 4, 8, 12);
    std::memcpy(px, &bytes, 4);
}

// Source-over of the paint's colour onto the pixel px, its opacity scaled by
// `coverage`; nothing when the weight is not positive. One by one (`InLanes`
// false) it is the body of Canvas::Blend, the reference; in lanes where the
// target computes four at once.
//
// Over a transparent pixel (d = 0) a channel is (s a) / a, within 3.1e-5 of s for
// a normal a up to 1, so a whole s in 0..255 comes back as s (the rounding of
// ChannelByte needs an error below 0.5) and the divisions are skipped; the alpha is a.
template <bool InLanes = lanes::kFourAtOnce>
inline void BlendPixel(uint8_t* px, const Paint& paint, float coverage) {
    const CanvasColor& colour = paint.colour;
    const float a = coverage * colour.a;
    if (!(a > 0.0f)) return;
    if (px[3] == 0 && paint.wholeBytes && a >= 1e-30f && a <= 1.0f) {
        // The alpha a 255 + 0.5 is at most 255.5 here: it truncates to at most 255.
        uint8_t value[4];
        std::memcpy(value, paint.bytes, 4);
        value[3] = static_cast<uint8_t>(a * 255.0f + 0.5f);
        std::memcpy(px, value, 4);
        return;
    }
    const float d = static_cast<float>(px[3]) / 255.0f;
    const float outA = a + d * (1.0f - a);
    const float k = d * (1.0f - a);
    if constexpr (InLanes) {
        BlendInLanes(px, paint, a, outA, k);
        return;
    }
    px[0] = ChannelByte((colour.r * a + k * static_cast<float>(px[0])) / outA);
    px[1] = ChannelByte((colour.g * a + k * static_cast<float>(px[1])) / outA);
    px[2] = ChannelByte((colour.b * a + k * static_cast<float>(px[2])) / outA);
    const float alpha = outA * 255.0f + 0.5f;
    px[3] = alpha > 255.0f ? 255 : static_cast<uint8_t>(alpha);
}

// Lowers the pixel's alpha by `coverage`. The body of Canvas::Erase.
inline void ErasePixel(uint8_t* px, float coverage) {
    px[3] = static_cast<uint8_t>(static_cast<float>(px[3]) * (1.0f - coverage) + 0.5f);
}

// Applies `op` (a pure function of a pixel's four bytes, given them in place) to
// the pixels [first, last] starting at `row`: the result for a previous value is
// computed once and written over the whole stretch of pixels that hold that value,
// as they do over a freshly reset canvas or a run painted by one earlier operation.
// The stretch is read and written four pixels at a time where it can.
template <typename Op>
inline void ApplyToRun(uint8_t* row, int32_t first, int32_t last, Op&& op) {
    if (first > last) return;
    uint8_t* px = row + static_cast<size_t>(first) * 4u;
    uint8_t* const end = row + (static_cast<size_t>(last) + 1u) * 4u;
    while (px < end) {
        uint32_t previous;
        std::memcpy(&previous, px, 4);
        uint8_t bytes[4];
        std::memcpy(bytes, &previous, 4);
        op(bytes);
        uint32_t value;
        std::memcpy(&value, bytes, 4);
        std::memcpy(px, &value, 4);
        px += 4;
        const uint64_t was = (static_cast<uint64_t>(previous) << 32) | previous;
        const uint64_t now = (static_cast<uint64_t>(value) << 32) | value;
        for (uint64_t a, b; px + 16 <= end; px += 16) {
            std::memcpy(&a, px, 8);
            std::memcpy(&b, px + 8, 8);
            if (((a ^ was) | (b ^ was)) != 0) break;
            std::memcpy(px, &now, 8);
            std::memcpy(px + 8, &now, 8);
        }
        for (uint32_t one; px < end; px += 4) {
            std::memcpy(&one, px, 4);
            if (one != previous) break;
            std::memcpy(px, &value, 4);
        }
    }
}

// Writes the pixel value `value` (its four bytes) over the pixels [first, last]
// starting at `row`, eight pixels at a time where it can.
inline void FillRun(uint8_t* row, int32_t first, int32_t last, uint32_t value) {
    if (first > last) return;
    uint8_t* px = row + static_cast<size_t>(first) * 4u;
    uint8_t* const end = row + (static_cast<size_t>(last) + 1u) * 4u;
    const uint64_t twice = (static_cast<uint64_t>(value) << 32) | value;
    for (; px + 32 <= end; px += 32) {
        std::memcpy(px, &twice, 8);
        std::memcpy(px + 8, &twice, 8);
        std::memcpy(px + 16, &twice, 8);
        std::memcpy(px + 24, &twice, 8);
    }
    for (; px + 8 <= end; px += 8) std::memcpy(px, &twice, 8);
    if (px < end) std::memcpy(px, &value, 4);
}

// ApplyToRun over pixels known to be transparent black (a canvas nothing has been
// drawn on yet, Canvas::drawn): `op` of a transparent pixel, written over the run.
template <typename Op>
inline void ApplyToFreshRun(uint8_t* row, int32_t first, int32_t last, Op&& op) {
    uint8_t bytes[4] = {0, 0, 0, 0};
    op(bytes);
    uint32_t value;
    std::memcpy(&value, bytes, 4);
    FillRun(row, first, last, value);
}

}  // namespace raster
