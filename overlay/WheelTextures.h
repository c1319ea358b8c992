// The wheel's textures, rasterised on the CPU for the current screen size and
// kept as game textures until the size changes or the renderer shuts down.
//
// Usage (game thread only):
//   1. OnDrawHud: WheelTexturesFit, then WheelBuildDue, then BuildWheelTextures
//   2. DrawWheelFrame reads wheelTextures
//   3. OnShutdownRw (before the game's RenderWare shutdown) releases them all
//
// [SECTION] Constants and the record
// [SECTION] Sizes
// [SECTION] The table of textures
// [SECTION] Rebuild test, build and release
#pragma once

#include <cstdint>

#include "clothing/Clothing.h"
#include "overlay/OverlayLayout.h"
#include "raster/Canvas.h"
#include "raster/WheelRaster.h"

struct RwTexture;

// [SECTION] Constants and the record

inline constexpr int kWheelLabelCount = kWheelItemCount + 1;  // idle label, then one per item
inline constexpr int kWheelTextureCount =
    1 + 2 * kWheelItemCount + 2 * kWheelItemCount + kWheelLabelCount;  // 37
inline constexpr int kIconDimmed = 1;  // icon variant of an item taken off
// Every phone GPU takes textures of 4096 pixels a side; a 4320-line screen needs
// 2048, and a larger side would cost seconds of rasterising and a gigabyte.
inline constexpr int32_t kMaxTextureSide = 4096;
// After a failed build at an unchanged size, the next attempt waits this long (ms).
inline constexpr int64_t kBuildRetryMs = 1000;
// Wedge colours: r, g, b in byte scale, opacity 0..1.
inline constexpr CanvasColor kHoverColour{255, 255, 255, 0.28f};
inline constexpr CanvasColor kStateColour{55, 145, 230, 0.52f};

// Every texture is owned here from its creation until ReleaseWheelTextures; null
// where creation failed or nothing is built. All sides are powers of two >= 16.
struct WheelTextures {
    RwTexture* ringTexture;                   // ring and centre disc
    int32_t ringSize;                         // side, pixels
    RwTexture* hoverWedges[kWheelItemCount];  // white wedge of the pressed sector
    RwTexture* stateWedges[kWheelItemCount];  // blue wedge of an item taken off
    int32_t wedgeSize;                        // ringSize / 2; drawn at the ring's size
    RwTexture* icons[kWheelItemCount][2];     // [sector][variant 0 normal, 1 dimmed]
    int32_t iconTextureSize;                  // side, pixels
    float iconSize;                           // layout icon size at the last build, pixels
    RwTexture* labels[kWheelLabelCount];      // 0 "INFO", k + 1 the label of sector k
    int32_t labelWidth, labelHeight;          // pixels
    float builtWidth, builtHeight;            // screen size of the last build attempt
    bool built;                               // the last build created all 37 textures
    bool buildFailed;                         // the last build failed and no shutdown came since
    int64_t failedAtMs;                       // steady-clock ms at the end of that build
};

extern WheelTextures wheelTextures;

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
// Whether a build for this layout stays within kMaxTextureSide.
bool WheelTexturesFit(const OverlayLayout& layout);

// [SECTION] The table of textures

// What a texture of the build shows, which also says where it goes in
// WheelTextures and which side of WheelTextureSizes it has.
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

// Everything the build draws for a screen layout: sizes, the ring's lengths, the
// wedges' geometry, the icon size and the label font size, all in pixels.
struct WheelPictureParams {
    WheelTextureSizes sizes;
    float outerRadius, innerRadius, rimWidth, lineWidth;  // the ring
    WedgeGeometry wedge;                                  // half of every ring length
    int32_t iconPixels;                                   // the layout's icon size, truncated
    float labelFontSize;
};
WheelPictureParams WheelPictureParamsFor(const OverlayLayout& layout);

// The text of label `index` (0 the idle label, k + 1 the label of sector k).
inline constexpr const char* kIdleLabel = "INFO";
constexpr const char* WheelLabelText(int32_t index) {
    return index == 0 ? kIdleLabel : kWheelItems[index - 1].label;
}
// The size rule of the table: the width and height of a texture of `role`.
constexpr int32_t TextureWidthOf(WheelTextureRole role, const WheelTextureSizes& sizes) {
    switch (role) {
        case WheelTextureRole::kRing:
            return sizes.ringSize;
        case WheelTextureRole::kHoverWedge:
        case WheelTextureRole::kStateWedge:
            return sizes.wedgeSize;
        case WheelTextureRole::kIcon:
        case WheelTextureRole::kDimmedIcon:
            return sizes.iconTextureSize;
        case WheelTextureRole::kLabel:
            return sizes.labelWidth;
    }
    return 0;
}
constexpr int32_t TextureHeightOf(WheelTextureRole role, const WheelTextureSizes& sizes) {
    return role == WheelTextureRole::kLabel ? sizes.labelHeight : TextureWidthOf(role, sizes);
}
// Where the texture of `entry` is kept.
RwTexture*& TextureSlot(WheelTextures& textures, const WheelTextureEntry& entry);

// [SECTION] Rebuild test, build and release

// True when the textures must be (re)built for a screen of w x h pixels: nothing
// built, or either side moved by more than half a pixel since the last build.
bool WheelTexturesNeedRebuild(float w, float h);
// True when a build is to be tried now (nowMs, steady clock): it is needed, and
// either the size changed, or the last build did not fail, or it failed at least
// kBuildRetryMs ago (or the clock went back since).
bool WheelBuildDue(float w, float h, int64_t nowMs);
// Releases, then rasterises all 37 textures for the screen; true when all exist.
// Expects a layout that fits (WheelTexturesFit). A failed build (a texture the
// game cannot make, or memory that cannot be had) logs one line and notes the
// time, so the next attempt waits (WheelBuildDue).
bool BuildWheelTextures(int width, int height, const OverlayLayout& layout);
// Destroys every texture that exists (ring; per sector hover, state, icon 0, icon
// 1; labels 0..7) and clears `built`. Sizes and the built screen size stay.
void ReleaseWheelTextures();
// Before the game's RenderWare shutdown: textures released, the next build tried
// at once, and the dressing animation forgets the skeleton it poses.
void OnShutdownRw();
