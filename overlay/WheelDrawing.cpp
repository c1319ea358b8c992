// One frame of the wheel: fade to opacity and zoom, then the draws in stacking
// order (ring, state wedges, hover wedge, icons, label).
#include "overlay/WheelDrawing.h"

#include <cmath>

#include "clothing/Clothing.h"
#include "clothing/GameTick.h"
#include "core/Maths.h"
#include "core/Wheel.h"
#include "input/WheelInput.h"
#include "overlay/WheelTextures.h"

// Constant initialisation means the sprite exists, with a null texture, before any dynamic
// initialiser runs.
constinit CSprite2d overlaySprite{nullptr};

namespace {

constexpr float kPressedIconScale = 0.92f;  // the hovered icon shrinks while pressed

// The unsigned casts fold both bounds into one test: -1 becomes 4294967295 and fails, so only 0 to
// kWheelItemCount - 1 pass and may index the per-sector arrays.
bool IsSector(int32_t sector) {
    return static_cast<uint32_t>(sector) < static_cast<uint32_t>(kWheelItemCount);
}

}  // namespace

WheelFrameLook WheelFrameLookFor(float fade) {
    WheelFrameLook look{};
    look.ease = core::Smoothstep(fade);
    // Truncation turns an ease below 1/255 into 0: 0.003 gives 0.765, hence alpha 0, and
    // DrawWheelFrame then stops before any draw.
    look.alpha = static_cast<int32_t>(255.0f * look.ease);
    look.zoom = 0.86f + 0.14f * look.ease;
    return look;
}

void DrawCenteredTexture(RwTexture* texture, int32_t alpha, float x, float y, float width,
                         float height) {
    if (texture == nullptr || alpha < 1) return;
    const CRGBA colour{255, 255, 255, static_cast<uint8_t>(alpha > 255 ? 255 : alpha)};
    game::DrawSprite(overlaySprite, texture, x - width / 2.0f, y - height / 2.0f, width, height,
                     colour);
}

bool DrawWheelFrame(float fade, const ScreenFrame& screen) {
    const WheelFrameLook look = WheelFrameLookFor(fade);
    if (look.alpha == 0) return false;
    const WheelTextures& t = wheelTextures;
    const OverlayLayout& layout = screen.layout;
    const WheelTextureSizes& sizes = screen.sizes;
    const int32_t a = look.alpha;
    const float zoom = look.zoom;
    const float cx = layout.centreX;
    const float cy = layout.centreY;
    const float wheelSide = zoom * static_cast<float>(sizes.ringSize);  // wedges too

    DrawCenteredTexture(t.ringTexture, a, cx, cy, wheelSide, wheelSide);

    // One load serves both the wedge loop and the icon loop, so a blue wedge and its dimmed icon
    // agree even if the mask changes during the frame.
    const uint32_t takenOff = takenOffMask.load();
    for (int k = 0; k < kWheelItemCount; ++k) {
        if ((takenOff >> k) & 1u) {
            DrawCenteredTexture(t.stateWedges[k], a, cx, cy, wheelSide, wheelSide);
        }
    }

    // Loaded once because the value is range-checked and then used as an index; a second load
    // could return a sector that was never checked.
    const int32_t hovered = wheelInput.hoveredSector.load();
    if (IsSector(hovered)) {
        DrawCenteredTexture(t.hoverWedges[hovered], a, cx, cy, wheelSide, wheelSide);
    }

    // Icons sit on each sector's bisector, midway between the centre disc and the rim.
    const float rho = (layout.innerRadius + layout.outerRadius - layout.rimWidth) / 2.0f;
    const float iconSide = zoom * static_cast<float>(sizes.iconTextureSize);
    for (int k = 0; k < kWheelItemCount; ++k) {
        // The half step aims at the middle of sector k. Angle 0 points up and grows clockwise,
        // hence sine for x and a subtracted cosine for y, which increases downwards.
        const float theta = (static_cast<float>(k) + 0.5f) * core::kSectorAngle;
        const float x = cx + rho * std::sin(theta) * zoom;
        const float y = cy - rho * std::cos(theta) * zoom;
        const float side = k == hovered ? iconSide * kPressedIconScale : iconSide;
        const int variant = (takenOff >> k) & 1u ? kIconDimmed : 0;
        DrawCenteredTexture(t.icons[k][variant], a, x, y, side, side);
    }

    // Label 0 is for no valid sector; sector 3 takes label 4.
    const int label = IsSector(hovered) ? hovered + 1 : 0;
    DrawCenteredTexture(t.labels[label], a, cx, cy, zoom * static_cast<float>(sizes.labelWidth),
                        zoom * static_cast<float>(sizes.labelHeight));
    return true;
}
