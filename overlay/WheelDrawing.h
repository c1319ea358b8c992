// One frame of the wheel, drawn with the game's 2-D sprites from the textures of
// WheelTextures.h.
//
// Usage (game thread only): OnDrawHud calls DrawWheelFrame once per frame that
// draws, after a successful texture build and after publishing the geometry.
// Reads hoveredSector and takenOffMask once each; allocates nothing.
#pragma once

#include <cstdint>

#include "overlay/ScreenFrame.h"
#include "platform/Game.h"

// The one sprite every overlay draw goes through. Constant-initialised with no
// texture; holds a texture only for the duration of one draw.
extern CSprite2d overlaySprite;

// Opacity and size of one frame, from the fade.
struct WheelFrameLook {
    float ease;     // e = smoothstep of the fade, 0..1
    int32_t alpha;  // A = 255 e truncated, 0..255; 0 draws nothing
    float zoom;     // 0.86 + 0.14 e: the whole wheel scales with it
};
WheelFrameLook WheelFrameLookFor(float fade);

// Draws `texture` as an axis-aligned quad of width x height centred on (x, y),
// white-tinted with `alpha` (above 255 drawn as 255). A null texture or an alpha
// below 1 draws nothing.
void DrawCenteredTexture(RwTexture* texture, int32_t alpha, float x, float y, float width,
                         float height);

// Ring, state wedges, hover wedge, seven icons, label: at most seventeen draws,
// stacked in that order, laid out and sized for `screen` (whose textures are
// built). False when the fade is too faint to draw anything.
bool DrawWheelFrame(float fade, const ScreenFrame& screen);
