// The wheel's textures, rasterised on the CPU for the current screen size.
#pragma once

#include "overlay/OverlayLayout.h"

// True when the textures must be (re)built for a screen of w x h pixels.
bool WheelTexturesNeedRebuild(float w, float h);
// Rebuilds every texture; true when all of them exist.
bool BuildWheelTextures(int width, int height, const OverlayLayout& layout);
// Destroys every texture.
void ReleaseWheelTextures();
// Before the game's RenderWare shutdown, game thread.
void OnShutdownRw();
