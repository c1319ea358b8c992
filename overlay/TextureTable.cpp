// The table's size rule and what a build draws for a layout.
//
// [SECTION] Sizes
// [SECTION] What a build draws
#include "overlay/TextureTable.h"

#include <cmath>

namespace {

constexpr int32_t kMinTextureSide = 16;
constexpr int32_t kLargestPowerOfTwo = 1 << 30;  // doubling stops here, whatever the bound

// Room, in pixels, beside the widest shape: the ring's anti-aliased rim lies
// within R + 2 of its centre, the icon's strokes within 2 of its box.
constexpr int32_t kRingTextureMargin = 6;
constexpr int32_t kIconTextureMargin = 4;
// A label texture is wide enough for this many characters of the font, and this
// many font sizes high (the halo reaches above and below the capitals).
constexpr int32_t kLabelCharacters = 11;
constexpr float kLabelHeightInFontSizes = 1.7f;

}  // namespace

// [SECTION] Sizes

int32_t TextureSideFor(int32_t bound) {
    int32_t side = kMinTextureSide;
    while (side < bound && side < kLargestPowerOfTwo) side *= 2;
    return side;
}

WheelTextureSizes WheelTextureSizesFor(const OverlayLayout& layout) {
    WheelTextureSizes sizes{};
    const float f = layout.labelFontSize;
    sizes.ringSize = TextureSideFor(static_cast<int32_t>(std::ceil(2.0f * layout.outerRadius)) +
                                    kRingTextureMargin);
    sizes.wedgeSize = sizes.ringSize / 2;
    sizes.iconTextureSize =
        TextureSideFor(static_cast<int32_t>(std::ceil(layout.iconSize)) + kIconTextureMargin);
    sizes.labelWidth = TextureSideFor(
        static_cast<int32_t>(std::ceil(f * kLabelAdvance * static_cast<float>(kLabelCharacters))));
    sizes.labelHeight =
        TextureSideFor(static_cast<int32_t>(std::ceil(f * kLabelHeightInFontSizes)));
    return sizes;
}

int32_t LargestTextureSide(const WheelTextureSizes& sizes) {
    int32_t side = sizes.ringSize;  // every wedge is half the ring
    if (sizes.iconTextureSize > side) side = sizes.iconTextureSize;
    if (sizes.labelWidth > side) side = sizes.labelWidth;
    if (sizes.labelHeight > side) side = sizes.labelHeight;
    return side;
}

// [SECTION] What a build draws

WheelPictureParams WheelPictureParamsFor(const OverlayLayout& layout,
                                         const WheelTextureSizes& sizes) {
    WheelPictureParams p{};
    p.sizes = sizes;
    p.outerRadius = layout.outerRadius;
    p.innerRadius = layout.innerRadius;
    p.rimWidth = layout.rimWidth;
    p.lineWidth = layout.separatorWidth;  // max(0.0066 H, 2)
    // Half resolution, every length halved: drawn at the ring's size they cover its sectors.
    p.wedge = {layout.outerRadius / 2.0f, layout.innerRadius / 2.0f, layout.rimWidth / 2.0f,
               layout.separatorWidth / 2.0f, kWheelItemCount};
    p.iconPixels = static_cast<int32_t>(layout.iconSize);
    p.labelFontSize = layout.labelFontSize;
    return p;
}
