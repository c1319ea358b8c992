/*
 * Scales fixed fractions of the screen into the overlay's geometry; ScreenFrameFor checks the
 * range before calling.
 */
#include "overlay/OverlayLayout.h"

#include <algorithm>

OverlayLayout ComputeOverlayLayout(int width, int height) {
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    OverlayLayout layout{};
    layout.outerRadius = 0.232f * h;
    layout.innerRadius = 0.118f * h;
    layout.rimWidth = 0.0115f * h;
    // The 2-pixel floor takes over below a height of about 303.
    layout.separatorWidth = std::max(0.0066f * h, 2.0f);
    layout.centreX = 0.65f * w;
    layout.centreY = 0.5016f * h;
    // Needs the three lengths set above; at h = 1080, 0.8 * (250.56 - 12.42 - 127.44) = 88.56.
    layout.iconSize = 0.8f * (layout.outerRadius - layout.rimWidth - layout.innerRadius);
    layout.labelFontSize = 0.036f * h;
    return layout;
}
