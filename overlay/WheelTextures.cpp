// The wheel's textures: sizes, the build pass and their release.
//
// [SECTION] Constants
// [SECTION] Sizes and rebuild test
// [SECTION] The table of textures
// [SECTION] Build and release
#include "overlay/WheelTextures.h"

#include <cmath>

#include "anim/Dressing.h"
#include "overlay/TextureBuild.h"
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

// A label texture is wide enough for this many characters of the font.
constexpr int32_t kLabelCharacters = 11;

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
    sizes.labelWidth = TextureSideFor(
        static_cast<int32_t>(std::ceil(f * kLabelAdvance * static_cast<float>(kLabelCharacters))));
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

// [SECTION] The table of textures

WheelPictureParams WheelPictureParamsFor(const OverlayLayout& layout) {
    WheelPictureParams p{};
    p.sizes = WheelTextureSizesFor(layout);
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

RwTexture*& TextureSlot(WheelTextures& t, const WheelTextureEntry& entry) {
    switch (entry.role) {
        case WheelTextureRole::kRing:
            return t.ringTexture;
        case WheelTextureRole::kHoverWedge:
            return t.hoverWedges[entry.index];
        case WheelTextureRole::kStateWedge:
            return t.stateWedges[entry.index];
        case WheelTextureRole::kIcon:
            return t.icons[entry.index][0];
        case WheelTextureRole::kDimmedIcon:
            return t.icons[entry.index][kIconDimmed];
        case WheelTextureRole::kLabel:
            break;
    }
    return t.labels[entry.index];
}

// [SECTION] Build and release

bool BuildWheelTextures(int width, int height, const OverlayLayout& layout) {
    WheelTextures& t = wheelTextures;
    ReleaseWheelTextures();
    const WheelPictureParams params = WheelPictureParamsFor(layout);
    t.ringSize = params.sizes.ringSize;
    t.wedgeSize = params.sizes.wedgeSize;
    t.iconSize = layout.iconSize;
    t.iconTextureSize = params.sizes.iconTextureSize;
    t.labelWidth = params.sizes.labelWidth;
    t.labelHeight = params.sizes.labelHeight;
    // Memory that runs out on any thread fails the build; nothing leaves the HUD handler.
    bool complete = RunTextureBuild(params, BuildWorkerCount(), t);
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
