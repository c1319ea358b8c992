// The wheel's textures, rasterised on the CPU for the current screen size and
// kept as game textures until the size changes or the renderer shuts down.
//
// Usage (game thread only):
//   1. OnDrawHud: ScreenFrameFor, then WheelBuildDue, then BuildWheelTextures
//   2. DrawWheelFrame reads wheelTextures
//   3. OnShutdownRw (before the game's RenderWare shutdown) releases them all
//
// [SECTION] The record
// [SECTION] Rebuild test, build and release
#pragma once

#include <cstdint>

#include "overlay/ScreenFrame.h"
#include "overlay/TextureTable.h"
#include "raster/RasterOps.h"

struct RwTexture;

// [SECTION] The record

inline constexpr int kIconDimmed = 1;  // icon variant of an item taken off
// After a failed build at an unchanged size, the next attempt waits this long (ms).
inline constexpr int64_t kBuildRetryMs = 1000;

// Every texture is owned here from its creation until ReleaseWheelTextures; null
// where creation failed or nothing is built. Their sizes are those of the screen
// they were built for (ScreenFrame's `sizes`): all sides powers of two >= 16.
struct WheelTextures {
    RwTexture* ringTexture;                   // ring and centre disc
    RwTexture* hoverWedges[kWheelItemCount];  // white wedge of the pressed sector
    RwTexture* stateWedges[kWheelItemCount];  // blue wedge of an item taken off
    RwTexture* icons[kWheelItemCount][2];     // [sector][variant 0 normal, 1 dimmed]
    RwTexture* labels[kWheelLabelCount];      // 0 "INFO", k + 1 the label of sector k
    float builtWidth, builtHeight;            // screen size of the last build attempt
    bool built;                               // the last build created all 37 textures
    bool buildFailed;                         // the last build failed and no shutdown came since
    int64_t failedAtMs;                       // steady-clock ms at the end of that build
};

extern WheelTextures wheelTextures;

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
// Releases, then rasterises all 37 textures for the screen with `ops` (the fast
// rasterisers unless a test says otherwise); true when all exist. Expects a
// screen the wheel can be drawn on (refusal kNone). A failed build logs one line
// and notes the time, so the next attempt waits (WheelBuildDue):
// kTextureBuildFailed when the game cannot make a texture or memory runs out,
// kTextureDrawFault when the drawing code threw anything else.
bool BuildWheelTextures(const ScreenFrame& screen,
                        const raster::RasterOps& ops = raster::kFastRasterOps);
// Destroys every texture that exists (ring; per sector hover, state, icon 0, icon
// 1; labels 0..7) and clears `built`. The built screen size stays.
void ReleaseWheelTextures();
// After a renderer shutdown: a new renderer may take textures, so the next build
// is tried at once.
void ForgetFailedWheelBuild();
