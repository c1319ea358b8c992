// What the overlay's build draws for a screen layout, as parameters of the
// replayed build (the differential tests and the build benchmark share it).
#pragma once

#include "clothing/Clothing.h"
#include "overlay/OverlayLayout.h"
#include "overlay/WheelTextures.h"
#include "raster/reference/WheelBuild.h"

inline reference::WheelBuildParams WheelBuildParamsFor(const OverlayLayout& layout) {
    const WheelTextureSizes sizes = WheelTextureSizesFor(layout);
    reference::WheelBuildParams p{};
    p.ringSize = sizes.ringSize;
    p.outerRadius = layout.outerRadius;
    p.innerRadius = layout.innerRadius;
    p.rimWidth = layout.rimWidth;
    p.lineWidth = layout.separatorWidth;
    p.wedgeSize = sizes.wedgeSize;
    p.wedge = {layout.outerRadius / 2.0f, layout.innerRadius / 2.0f, layout.rimWidth / 2.0f,
               layout.separatorWidth / 2.0f, kWheelItemCount};
    p.hoverColour = kHoverColour;
    p.stateColour = kStateColour;
    p.iconTextureSize = sizes.iconTextureSize;
    p.iconPixels = static_cast<int32_t>(layout.iconSize);
    p.labelWidth = sizes.labelWidth;
    p.labelHeight = sizes.labelHeight;
    p.labelFontSize = layout.labelFontSize;
    p.labels[0] = "INFO";
    for (int k = 0; k < kWheelItemCount; ++k) p.labels[k + 1] = kWheelItems[k].label;
    return p;
}
