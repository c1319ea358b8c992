#include "sim/Fingers.h"

#include <algorithm>
#include <cmath>

namespace sim {
namespace {

// Source-over of an opaque colour at `alpha` (0..1) onto an RGBA pixel.
void Blend(uint8_t* pixel, const uint8_t rgb[3], float alpha) {
    for (int c = 0; c < 3; ++c) {
        // A channel of 100 under 200 at alpha 0.25 becomes 125. Alpha must stay within 0..1 or the
        // result may not fit a byte.
        const float mixed = static_cast<float>(pixel[c]) * (1.0f - alpha) + rgb[c] * alpha;
        pixel[c] = static_cast<uint8_t>(std::lround(mixed));
    }
    pixel[3] = 255;
}

// Every pixel whose centre is within `reach` of (cx, cy) gets `coverage(distance)`.
template <typename Coverage>
void Paint(std::vector<uint8_t>& rgba, int width, int height, float cx, float cy, float reach,
           const uint8_t rgb[3], Coverage coverage) {
    // The box is clipped to the picture, so a finger wholly outside it leaves the loops empty.
    const int left = std::max(0, static_cast<int>(std::floor(cx - reach)));
    const int right = std::min(width - 1, static_cast<int>(std::ceil(cx + reach)));
    const int top = std::max(0, static_cast<int>(std::floor(cy - reach)));
    const int bottom = std::min(height - 1, static_cast<int>(std::ceil(cy + reach)));
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            // Distances run from pixel centres; DrawOver adds the same half to the finger's place,
            // so its own pixel is at distance 0.
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            const float alpha = coverage(d);
            if (alpha > 0.0f) Blend(&rgba[(static_cast<size_t>(y) * width + x) * 4], rgb, alpha);
        }
    }
}

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

constexpr uint8_t kWhite[3] = {255, 255, 255};
constexpr uint8_t kShade[3] = {20, 24, 32};

}  // namespace

void Fingers::Touched(int kind, int index, int x, int y, int64_t nowNs) {
    auto it = std::find_if(fingers_.begin(), fingers_.end(),
                           [index](const Finger& f) { return f.index == index; });
    if (it == fingers_.end()) it = fingers_.insert(fingers_.end(), Finger{index, x, y, false});
    it->x = x;
    it->y = y;
    it->down = kind != 2;
    if (kind != 2) return;
    // Rings that have faded out by now are forgotten; the clock only moves on.
    std::erase_if(lifts_, [nowNs](const Lift& lift) { return nowNs - lift.ns >= kRingNs; });
    lifts_.push_back({x, y, nowNs});
}

void Fingers::LastPlace(int index, int& x, int& y) const {
    // An index that was never touched reads as (0, 0).
    x = y = 0;
    for (const Finger& f : fingers_) {
        if (f.index == index) x = f.x, y = f.y;
    }
}

void Fingers::DrawOver(std::vector<uint8_t>& rgba, int width, int height, int64_t nowNs) const {
    if (rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) return;
    const float radius = std::max(6.0f, 0.04f * static_cast<float>(height));
    const float line = std::max(1.5f, 0.006f * static_cast<float>(height));
    // The rings first: a finger down again where it lifted shows over its ring.
    for (const Lift& lift : lifts_) {
        const int64_t age = nowNs - lift.ns;
        if (age < 0 || age >= kRingNs) continue;
        const float cx = static_cast<float>(lift.x) + 0.5f, cy = static_cast<float>(lift.y) + 0.5f;
        const float t = static_cast<float>(age) / static_cast<float>(kRingNs);
        const float ring = radius * (1.0f + 0.8f * t);
        const float fade = 1.0f - t;
        Paint(rgba, width, height, cx, cy, ring + 2 * line + 1, kShade, [&](float d) {
            return 0.4f * fade * Clamp01(line - std::abs(d - ring) + 0.5f + 0.5f * line);
        });
        Paint(rgba, width, height, cx, cy, ring + line + 1, kWhite, [&](float d) {
            return 0.9f * fade * Clamp01(0.5f * line - std::abs(d - ring) + 0.5f);
        });
    }
    for (const Finger& f : fingers_) {
        if (!f.down) continue;
        const float cx = static_cast<float>(f.x) + 0.5f, cy = static_cast<float>(f.y) + 0.5f;
        // A dark translucent pad with a white rim: it shows on the sky, the
        // street and the wheel's lightest sector alike.
        Paint(rgba, width, height, cx, cy, radius + 1, kShade,
              [&](float d) { return 0.45f * Clamp01(radius - d + 0.5f); });
        Paint(rgba, width, height, cx, cy, radius + line + 1, kWhite,
              [&](float d) { return 0.9f * Clamp01(0.5f * line - std::abs(d - radius) + 0.5f); });
    }
}

}  // namespace sim
