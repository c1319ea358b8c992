// The table of the wheel's 37 textures: what each shows, in the order a build
// makes them (kWheelTextureOrder), the size rule, the colours of the wedges, and
// everything a build draws for a screen layout (WheelPictureParams). Plain data
// and pure functions; the build is TextureBuild.h, the record of the textures
// WheelTextures.h.
//
// [SECTION] Counts, limits and colours
// [SECTION] Sizes
// [SECTION] The table of textures
// [SECTION] What a build draws
#pragma once

#include <cstdint>

#include "clothing/Clothing.h"
#include "overlay/OverlayLayout.h"
#include "raster/Canvas.h"
#include "raster/WheelRaster.h"

// [SECTION] Counts, limits and colours

inline constexpr int kWheelLabelCount = kWheelItemCount + 1;  // idle label, then one per item
inline constexpr int kWheelTextureCount =
    1 + 2 * kWheelItemCount + 2 * kWheelItemCount + kWheelLabelCount;  // 37
// Every phone GPU takes textures of 4096 pixels a side; a 4320-line screen needs
// 2048, and a larger side would cost seconds of rasterising and a gigabyte.
inline constexpr int32_t kMaxTextureSide = 4096;
// Wedge colours: r, g, b in byte scale, opacity 0..1 (the ring's: WheelRaster.h).
inline constexpr CanvasColor kHoverColour{255, 255, 255, 0.28f};
inline constexpr CanvasColor kStateColour{55, 145, 230, 0.52f};

// [SECTION] Sizes

// The texture sizes a build uses for a layout.
struct WheelTextureSizes {
    int32_t ringSize;         // for ceil(2R) + 6
    int32_t wedgeSize;        // ringSize / 2
    int32_t iconTextureSize;  // for ceil(icon size) + 4
    int32_t labelWidth;       // for ceil(F kLabelAdvance 11), F the label font size
    int32_t labelHeight;      // for ceil(F 1.7)
};

// The smallest power of two that is at least 16 and at least `bound`.
int32_t TextureSideFor(int32_t bound);
WheelTextureSizes WheelTextureSizesFor(const OverlayLayout& layout);
// The largest side of any texture of a build with these sizes.
int32_t LargestTextureSide(const WheelTextureSizes& sizes);

// [SECTION] The table of textures

// What a texture of the build shows, which also says where it goes in
// WheelTextures and which side of WheelTextureSizes it has (the build's
// DrawWheelJob makes each at that size).
enum class WheelTextureRole : uint8_t {
    kRing,        // ringTexture, ringSize square
    kHoverWedge,  // hoverWedges[sector], wedgeSize square, kHoverColour
    kStateWedge,  // stateWedges[sector], wedgeSize square, kStateColour
    kIcon,        // icons[sector][0], iconTextureSize square
    kDimmedIcon,  // icons[sector][kIconDimmed]: the icon just drawn, its alpha scaled
    kLabel,       // labels[index], labelWidth x labelHeight
};

struct WheelTextureEntry {
    WheelTextureRole role;
    int8_t index;  // the sector (wedges, icons) or the label (0 the idle label, k + 1 sector k's)
};

// The build's 37 textures, in the order it makes them.
// clang-format off
inline constexpr WheelTextureEntry kWheelTextureOrder[kWheelTextureCount] = {
    {WheelTextureRole::kRing, 0},
    {WheelTextureRole::kHoverWedge, 0}, {WheelTextureRole::kStateWedge, 0},
    {WheelTextureRole::kHoverWedge, 1}, {WheelTextureRole::kStateWedge, 1},
    {WheelTextureRole::kHoverWedge, 2}, {WheelTextureRole::kStateWedge, 2},
    {WheelTextureRole::kHoverWedge, 3}, {WheelTextureRole::kStateWedge, 3},
    {WheelTextureRole::kHoverWedge, 4}, {WheelTextureRole::kStateWedge, 4},
    {WheelTextureRole::kHoverWedge, 5}, {WheelTextureRole::kStateWedge, 5},
    {WheelTextureRole::kHoverWedge, 6}, {WheelTextureRole::kStateWedge, 6},
    {WheelTextureRole::kIcon, 0}, {WheelTextureRole::kDimmedIcon, 0},
    {WheelTextureRole::kIcon, 1}, {WheelTextureRole::kDimmedIcon, 1},
    {WheelTextureRole::kIcon, 2}, {WheelTextureRole::kDimmedIcon, 2},
    {WheelTextureRole::kIcon, 3}, {WheelTextureRole::kDimmedIcon, 3},
    {WheelTextureRole::kIcon, 4}, {WheelTextureRole::kDimmedIcon, 4},
    {WheelTextureRole::kIcon, 5}, {WheelTextureRole::kDimmedIcon, 5},
    {WheelTextureRole::kIcon, 6}, {WheelTextureRole::kDimmedIcon, 6},
    {WheelTextureRole::kLabel, 0}, {WheelTextureRole::kLabel, 1}, {WheelTextureRole::kLabel, 2},
    {WheelTextureRole::kLabel, 3}, {WheelTextureRole::kLabel, 4}, {WheelTextureRole::kLabel, 5},
    {WheelTextureRole::kLabel, 6}, {WheelTextureRole::kLabel, 7},
};
// clang-format on

// [SECTION] What a build draws

// Everything the build draws for a screen layout: sizes, the ring's lengths, the
// wedges' geometry, the icon size and the label font size, all in pixels.
struct WheelPictureParams {
    WheelTextureSizes sizes;
    float outerRadius, innerRadius, rimWidth, lineWidth;  // the ring
    WedgeGeometry wedge;                                  // half of every ring length
    int32_t iconPixels;                                   // the layout's icon size, truncated
    float labelFontSize;
};
// `sizes` are the layout's (WheelTextureSizesFor), derived once by the caller.
WheelPictureParams WheelPictureParamsFor(const OverlayLayout& layout,
                                         const WheelTextureSizes& sizes);

// The text of label `index` (0 the idle label, k + 1 the label of sector k).
inline constexpr const char* kIdleLabel = "INFO";
constexpr const char* WheelLabelText(int32_t index) {
    return index == 0 ? kIdleLabel : kWheelItems[index - 1].label;
}
