// The overlay's per-frame handler: fade, gates, camera hold, layout, texture
// rebuild, the geometry published to the touch recogniser, and the drawing.
//
// Usage: OnDrawHud runs after CHud::Draw on the game thread, once per frame.
#pragma once

#include <cstdint>

#include "overlay/ScreenFrame.h"

struct OverlayFrameState {
    int64_t lastFrameMs;  // steady-clock ms of the previous call; 0 = none
    float fade;           // 0 hidden .. 1 fully shown
    // The screen size last refused (and logged), so the line is written once per
    // size, not once per frame; cleared by a frame whose size is drawn on.
    bool screenRefused;
    int32_t refusedWidth, refusedHeight;  // pixels
};

extern OverlayFrameState overlayFrame;

inline constexpr float kFadeSeconds = 0.16f;   // a full fade in either direction
inline constexpr float kMaxFrameStep = 0.1f;   // seconds; longer frames count as this
inline constexpr float kVisibleFade = 0.002f;  // drawn only above this

// Moves `fade` one frame toward `target` (0 or 1); frameSeconds is capped at
// kMaxFrameStep, and a negative one (the clock went back) moves nothing.
float StepFade(float fade, float target, float frameSeconds);

void OnDrawHud();
