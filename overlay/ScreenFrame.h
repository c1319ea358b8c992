// The screen of one HUD frame: its size, read once, and everything the overlay
// derives from it (whether the wheel can be drawn on it, the layout, the sizes
// of the textures), derived once and passed down to the texture build and the
// drawing.
//
// Usage (game thread): OnDrawHud reads the screen size, then
//   const ScreenFrame screen = ScreenFrameFor(width, height);
// and hands `screen` to BuildWheelTextures and DrawWheelFrame.
#pragma once

#include <cstdint>

#include "overlay/OverlayLayout.h"
#include "overlay/TextureTable.h"

inline constexpr int kMinScreenSide = 100;  // pixels
// Pixels. No GPU renders a screen side above 16384; a larger value is a screen
// record that is corrupt or not yet set.
inline constexpr int kMaxScreenSide = 16384;

// Why a screen size is not drawn on.
enum class ScreenRefusal {
    kNone,             // drawn on
    kOutOfRange,       // a side below kMinScreenSide or above kMaxScreenSide
    kTextureTooLarge,  // the wheel would need a texture side above kMaxTextureSide
};

struct ScreenFrame {
    int32_t width, height;  // pixels, as the game gives them
    ScreenRefusal refusal;
    // Derived only for sides within kMinScreenSide..kMaxScreenSide (zero otherwise):
    // the layout, and the textures' sizes for it.
    OverlayLayout layout;
    WheelTextureSizes sizes;
};

ScreenFrame ScreenFrameFor(int width, int height);
