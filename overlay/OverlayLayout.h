// The overlay's layout, derived every drawn frame from the screen size. All
// lengths are screen pixels and scale with the height alone; only the centre's x
// uses the width.
#pragma once

struct OverlayLayout {
    float outerRadius;     // R = 0.232 H
    float innerRadius;     // r = 0.118 H
    float rimWidth;        // 0.0115 H: darker outer band of the ring
    float separatorWidth;  // max(0.0066 H, 2): gaps between the sectors
    float centreX;         // 0.65 W
    float centreY;         // 0.5016 H
    float iconSize;        // 0.8 (R - rim - r)
    float labelFontSize;   // 0.036 H
};

OverlayLayout ComputeOverlayLayout(int width, int height);
