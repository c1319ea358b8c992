// The wheel's textures, rasterised on the CPU for the current screen size and
// kept as game textures until the size changes or the renderer shuts down.
//
// Usage (game thread only):
//   1. OnDrawHud: WheelTexturesFit, then WheelBuildDue, then BuildWheelTextures
//   2. DrawWheelFrame reads wheelTextures
//   3. OnShutdownRw (before the game's RenderWare shutdown) releases them all
#pragma once

#include <cstdint>

#include "clothing/Clothing.h"
#include "overlay/OverlayLayout.h"
#include "raster/Canvas.h"

struct RwTexture;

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

// The texture sizes a build uses for a layout.
struct WheelTextureSizes {
    int32_t ringSize;         // for ceil(2R) + 6
    int32_t wedgeSize;        // ringSize / 2
    int32_t iconTextureSize;  // for ceil(icon size) + 4
    int32_t labelWidth;       // for ceil(F 0.86 11), F the label font size
    int32_t labelHeight;      // for ceil(F 1.7)
};

// The smallest power of two that is at least 16 and at least `bound`.
int32_t TextureSideFor(int32_t bound);
WheelTextureSizes WheelTextureSizesFor(const OverlayLayout& layout);
// The largest side of any texture of a build with these sizes.
int32_t LargestTextureSide(const WheelTextureSizes& sizes);
// Whether a build for this layout stays within kMaxTextureSide.
bool WheelTexturesFit(const OverlayLayout& layout);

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
