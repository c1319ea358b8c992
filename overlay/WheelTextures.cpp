// The wheel's textures: sizes, the build pass and their release.
//
// [SECTION] Constants
// [SECTION] Sizes and rebuild test
// [SECTION] Build and release
#include "overlay/WheelTextures.h"

#include <cmath>
#include <new>

#include "anim/Dressing.h"
#include "platform/Clock.h"
#include "platform/Game.h"
#include "platform/Messages.h"
#include "raster/Canvas.h"
#include "raster/WheelRaster.h"

WheelTextures wheelTextures{};

namespace {

// [SECTION] Constants

constexpr int32_t kMinTextureSide = 16;
constexpr int32_t kLargestPowerOfTwo = 1 << 30;  // doubling stops here, whatever the bound

constexpr const char* kIdleLabel = "INFO";

template <typename Fn>
void ForEachTexture(Fn&& fn) {
    WheelTextures& t = wheelTextures;
    fn(t.ringTexture);
    for (int k = 0; k < kWheelItemCount; ++k) {
        fn(t.hoverWedges[k]);
        fn(t.stateWedges[k]);
        fn(t.icons[k][0]);
        fn(t.icons[k][1]);
    }
    for (RwTexture*& label : t.labels) fn(label);
}

}  // namespace

// [SECTION] Sizes and rebuild test

int32_t TextureSideFor(int32_t bound) {
    int32_t side = kMinTextureSide;
    while (side < bound && side < kLargestPowerOfTwo) side *= 2;
    return side;
}

WheelTextureSizes WheelTextureSizesFor(const OverlayLayout& layout) {
    WheelTextureSizes sizes{};
    const float f = layout.labelFontSize;
    sizes.ringSize = TextureSideFor(static_cast<int32_t>(std::ceil(2.0f * layout.outerRadius)) + 6);
    sizes.wedgeSize = sizes.ringSize / 2;
    sizes.iconTextureSize = TextureSideFor(static_cast<int32_t>(std::ceil(layout.iconSize)) + 4);
    sizes.labelWidth = TextureSideFor(static_cast<int32_t>(std::ceil(f * 0.86f * 11.0f)));
    sizes.labelHeight = TextureSideFor(static_cast<int32_t>(std::ceil(f * 1.7f)));
    return sizes;
}

int32_t LargestTextureSide(const WheelTextureSizes& sizes) {
    int32_t side = sizes.ringSize;  // every wedge is half the ring
    if (sizes.iconTextureSize > side) side = sizes.iconTextureSize;
    if (sizes.labelWidth > side) side = sizes.labelWidth;
    if (sizes.labelHeight > side) side = sizes.labelHeight;
    return side;
}

bool WheelTexturesFit(const OverlayLayout& layout) {
    return LargestTextureSide(WheelTextureSizesFor(layout)) <= kMaxTextureSide;
}

namespace {

bool SizeMoved(float w, float h) {
    const WheelTextures& t = wheelTextures;
    return std::fabs(w - t.builtWidth) > 0.5f || std::fabs(h - t.builtHeight) > 0.5f;
}

}  // namespace

bool WheelTexturesNeedRebuild(float w, float h) {
    return !wheelTextures.built || SizeMoved(w, h);
}

bool WheelBuildDue(float w, float h, int64_t nowMs) {
    const WheelTextures& t = wheelTextures;
    if (!WheelTexturesNeedRebuild(w, h)) return false;
    if (!t.buildFailed || SizeMoved(w, h)) return true;
    // A game that keeps refusing textures must not pay for a whole build every frame.
    const int64_t since = nowMs - t.failedAtMs;
    return since < 0 || since >= kBuildRetryMs;
}

// [SECTION] Build and release

namespace {

// Rasterises all 37 textures into wheelTextures, one canvas for the pass.
// Throws std::bad_alloc when memory runs out; what was made by then stays for
// ReleaseWheelTextures.
void RenderWheelTextures(const OverlayLayout& layout) {
    WheelTextures& t = wheelTextures;
    const float lineWidth = layout.separatorWidth;  // max(0.0066 H, 2)
    const WheelTextureSizes sizes = WheelTextureSizesFor(layout);
    t.ringSize = sizes.ringSize;
    Canvas canvas;  // one buffer serves every texture of the pass
    canvas.Reset(t.ringSize, t.ringSize);
    BuildRingTexture(canvas, t.ringSize, layout.outerRadius, layout.innerRadius, layout.rimWidth,
                     lineWidth);
    t.ringTexture = canvas.ToTexture();

    // Half resolution, every length halved: drawn at the ring's size they cover its sectors.
    t.wedgeSize = sizes.wedgeSize;
    const WedgeGeometry wedge{layout.outerRadius / 2.0f, layout.innerRadius / 2.0f,
                              layout.rimWidth / 2.0f, lineWidth / 2.0f, kWheelItemCount};
    for (int32_t k = 0; k < kWheelItemCount; ++k) {
        canvas.FillWedge(t.wedgeSize, wedge, k, kHoverColour);
        t.hoverWedges[k] = canvas.ToTexture();
        canvas.FillWedge(t.wedgeSize, wedge, k, kStateColour);
        t.stateWedges[k] = canvas.ToTexture();
    }

    t.iconSize = layout.iconSize;
    t.iconTextureSize = sizes.iconTextureSize;
    const int32_t iconPixels = static_cast<int32_t>(t.iconSize);
    for (int32_t k = 0; k < kWheelItemCount; ++k) {
        canvas.RenderIcon(t.iconTextureSize, iconPixels, k, 0);
        t.icons[k][0] = canvas.ToTexture();
        // The dimmed variant is the normal one with its alpha scaled, exactly what
        // RenderIcon's variant 1 draws: scaling the icon just drawn saves drawing it twice.
        canvas.ScaleAlpha(kIconDimmedAlpha);
        t.icons[k][kIconDimmed] = canvas.ToTexture();
    }

    t.labelWidth = sizes.labelWidth;
    t.labelHeight = sizes.labelHeight;
    for (int32_t i = 0; i < kWheelLabelCount; ++i) {
        const char* text = i == 0 ? kIdleLabel : kWheelItems[i - 1].label;
        canvas.RenderLabel(t.labelWidth, t.labelHeight, text, layout.labelFontSize);
        t.labels[i] = canvas.ToTexture();
    }
}  // the canvas and its buffer go here

}  // namespace

bool BuildWheelTextures(int width, int height, const OverlayLayout& layout) {
    WheelTextures& t = wheelTextures;
    ReleaseWheelTextures();
    bool complete = true;
    try {
        RenderWheelTextures(layout);
    } catch (const std::bad_alloc&) {
        complete = false;  // no allocation failure leaves the HUD handler
    }
    t.builtWidth = static_cast<float>(width);
    t.builtHeight = static_cast<float>(height);
    ForEachTexture([&complete](RwTexture*& texture) { complete = complete && texture != nullptr; });
    t.built = complete;
    t.buildFailed = !complete;
    // Taken after the build: a slow failing build still leaves the game a second.
    if (!complete) t.failedAtMs = platform::SteadyClockMs();
    if (!complete) LogMessage(Message::TextureBuildFailed);
    return complete;
}

void ReleaseWheelTextures() {
    ForEachTexture([](RwTexture*& texture) {
        game::DestroyTexture(texture);
        texture = nullptr;
    });
    wheelTextures.built = false;
}

void OnShutdownRw() {
    ReleaseWheelTextures();
    wheelTextures.buildFailed = false;  // a new renderer may take them: try at once
    ForgetPlayerSkeleton();
}
