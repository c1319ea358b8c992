// The wheel's textures: the record, the rebuild test, the build and the release.
//
// [SECTION] The record
// [SECTION] Rebuild test
// [SECTION] Build and release
#include "overlay/WheelTextures.h"

#include <cmath>

#include "overlay/TextureBuild.h"
#include "platform/Clock.h"
#include "platform/Game.h"
#include "platform/Messages.h"

WheelTextures wheelTextures{};

// [SECTION] The record

namespace {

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

// [SECTION] Rebuild test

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

bool BuildWheelTextures(const ScreenFrame& screen, const raster::RasterOps& ops) {
    WheelTextures& t = wheelTextures;
    ReleaseWheelTextures();
    const WheelPictureParams params = WheelPictureParamsFor(screen.layout, screen.sizes);
    // Whatever is thrown on any thread ends as an outcome here; nothing leaves the HUD handler.
    RwTexture* made[kWheelTextureCount] = {};
    const PipelineResult result = RunTextureBuild(params, ops, BuildWorkerCount(), made);
    for (int i = 0; i < kWheelTextureCount; ++i) TextureSlot(t, kWheelTextureOrder[i]) = made[i];
    t.builtWidth = static_cast<float>(screen.width);
    t.builtHeight = static_cast<float>(screen.height);
    bool complete = result.outcome == PipelineOutcome::kComplete;
    ForEachTexture([&complete](RwTexture*& texture) { complete = complete && texture != nullptr; });
    t.built = complete;
    t.buildFailed = !complete;
    if (complete) return true;
    // Taken after the build: a slow failing build still leaves the game a second.
    t.failedAtMs = platform::SteadyClockMs();
    if (result.outcome == PipelineOutcome::kFault) {
        LogTextureDrawFault(result.fault);  // a fault of the code, never taken for memory
    } else {
        LogMessage(Message::kTextureBuildFailed);
    }
    return false;
}

void ReleaseWheelTextures() {
    ForEachTexture([](RwTexture*& texture) {
        game::DestroyTexture(texture);
        texture = nullptr;
    });
    wheelTextures.built = false;
}

void ForgetFailedWheelBuild() {
    wheelTextures.buildFailed = false;
}
