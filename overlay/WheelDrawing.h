// One frame of the wheel, drawn with the game's sprites.
#pragma once

#include "overlay/OverlayLayout.h"

void DrawWheelFrame(float fade, int width, int height, const OverlayLayout& layout);
