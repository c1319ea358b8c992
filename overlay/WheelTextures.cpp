// The wheel's textures: sizes, the build pass, the ring and wedge rasterisers,
// and their release.
//
// [SECTION] Constants
// [SECTION] Sizes and rebuild test
// [SECTION] Rasterisers
// [SECTION] Build and release
#include "overlay/WheelTextures.h"

#include <algorithm>
#include <cmath>

#include "anim/PoseTargets.h"
#include "input/WheelInput.h"
#include "platform/Logger.h"
#include "raster/Canvas.h"
#include "raster/Path.h"

WheelTextures wheelTextures{};

namespace {

// [SECTION] Constants

// Colours: r, g, b in byte scale, opacity 0..1.
constexpr CanvasColor kRingColour{0, 0, 0, 1};  // opacity scaled per pixel
constexpr CanvasColor kDiscColour{255, 255, 255, 0.1f};
constexpr CanvasColor kHoverColour{255, 255, 255, 0.28f};
constexpr CanvasColor kStateColour{55, 145, 230, 0.52f};

constexpr float kRingOpacity = 0.34f;  // body of the ring
constexpr float kRimOpacity = 0.64f;   // outermost band, rim width wide

constexpr int32_t kMinTextureSide = 16;
constexpr int32_t kMaxTextureSide = 1 << 30;

constexpr const char* kIdleLabel = "INFO";
constexpr const char* kBuildFailedLine = "[Vestaro] gagal membuat sebagian tekstur";

float Clamp(float v) {
    return tg::ClampCoverage(v);
}

// Pixel centre offset from the centre of an n x n canvas, one axis.
float CentreOffset(int32_t index, float half) {
    return static_cast<float>(index) + 0.5f - half;
}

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
    while (side < bound && side < kMaxTextureSide) side *= 2;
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

bool WheelTexturesNeedRebuild(float w, float h) {
    const WheelTextures& t = wheelTextures;
    return !t.built || std::fabs(w - t.builtWidth) > 0.5f || std::fabs(h - t.builtHeight) > 0.5f;
}

// [SECTION] Rasterisers

float WheelAngle(float dx, float dy) {
    const float theta = std::atan2(dx, -dy);
    return theta < 0.0f ? theta + kTwoPi : theta;
}

void BuildRingTexture(Canvas& canvas, int32_t n, float outerRadius, float innerRadius,
                      float rimWidth, float lineWidth) {
    const float half = static_cast<float>(n) * 0.5f;
    for (int32_t i = 0; i < n; ++i) {
        const float dy = CentreOffset(i, half);
        for (int32_t j = 0; j < n; ++j) {
            const float dx = CentreOffset(j, half);
            const float d = std::sqrt(dx * dx + dy * dy);
            if (d > outerRadius + 2.0f) continue;

            // Distance to the nearest of the seven boundary rays decides the separators.
            const float e = std::fmod(WheelAngle(dx, dy), kSectorAngle);
            const float delta = std::min(e, kSectorAngle - e);
            const float s = Clamp(d * std::sin(delta) - lineWidth / 2.0f + 0.5f);
            const float o = Clamp(outerRadius - d + 0.5f);
            const float q = Clamp(d - innerRadius + 0.5f);
            const float c = o * s * q;
            if (c > 0.0f) {
                const float t = Clamp(d - (outerRadius - rimWidth) + 0.5f);
                const float a = kRingOpacity * (1.0f - t) + kRimOpacity * t;
                canvas.Blend(j, i, kRingColour, a * c);
            }

            const float g = Clamp(innerRadius - d + 0.5f);
            if (g > 0.0f) canvas.Blend(j, i, kDiscColour, g);
        }
    }
}

void Canvas::FillWedge(int32_t n, const WedgeGeometry& geometry, int32_t k,
                       const CanvasColor& colour) {
    Reset(n, n);
    const float step = kTwoPi / static_cast<float>(geometry.sectorCount);
    const float a0 = step * static_cast<float>(k);
    const float a1 = step + a0;
    const float half = static_cast<float>(n) * 0.5f;
    for (int32_t i = 0; i < n; ++i) {
        const float dy = CentreOffset(i, half);
        for (int32_t j = 0; j < n; ++j) {
            const float dx = CentreOffset(j, half);
            const float d = std::sqrt(dx * dx + dy * dy);
            if (d > geometry.outerRadius || d < geometry.innerRadius) continue;
            const float theta = WheelAngle(dx, dy);
            if (theta < a0 || theta >= a1) continue;  // a1 belongs to the next sector

            const float side = std::min(d * std::sin(theta - a0), d * std::sin(a1 - theta));
            const float e = Clamp(side - geometry.gapWidth / 2.0f + 0.5f);
            const float o = Clamp((geometry.outerRadius - geometry.rimWidth) - d + 0.5f);
            const float q = Clamp(d - geometry.innerRadius + 0.5f);
            const float c = e * q * o;
            if (c > 0.0f) Blend(j, i, colour, c);
        }
    }
}

// [SECTION] Build and release

bool BuildWheelTextures(int width, int height, const OverlayLayout& layout) {
    WheelTextures& t = wheelTextures;
    const float lineWidth = layout.separatorWidth;  // max(0.0066 H, 2)
    ReleaseWheelTextures();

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
        for (int32_t variant = 0; variant < 2; ++variant) {
            canvas.RenderIcon(t.iconTextureSize, iconPixels, k, variant);
            t.icons[k][variant] = canvas.ToTexture();
        }
    }

    t.labelWidth = sizes.labelWidth;
    t.labelHeight = sizes.labelHeight;
    for (int32_t i = 0; i < kWheelLabelCount; ++i) {
        const char* text = i == 0 ? kIdleLabel : kWheelItems[i - 1].label;
        canvas.RenderLabel(t.labelWidth, t.labelHeight, text, layout.labelFontSize);
        t.labels[i] = canvas.ToTexture();
    }

    t.builtWidth = static_cast<float>(width);
    t.builtHeight = static_cast<float>(height);
    bool complete = true;
    ForEachTexture([&complete](RwTexture*& texture) { complete = complete && texture != nullptr; });
    t.built = complete;
    if (!complete) logger->Info("%s", kBuildFailedLine);
    return complete;  // the canvas and its buffer go here
}

void ReleaseWheelTextures() {
    const game::RwTextureDestroyFn destroy = game::fn.rwTextureDestroy;
    ForEachTexture([destroy](RwTexture*& texture) {
        if (texture != nullptr && destroy != nullptr) destroy(texture);
        texture = nullptr;
    });
    wheelTextures.built = false;
}

void OnShutdownRw() {
    ReleaseWheelTextures();
    poseActive.store(false);
    currentHierarchy = nullptr;
}
