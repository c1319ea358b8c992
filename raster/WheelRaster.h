// The wheel's own pictures, rasterised pixel by pixel with analytic
// anti-aliasing: the ring with its centre disc, and one sector's wedge (an
// annulus sector). Angles run clockwise from straight up (core/Wheel.h).
//
// Usage (any thread, into canvases of its own): BuildRingTexture into a canvas
// reset to n x n; Canvas::FillWedge resets the canvas itself.
//
// A pixel (column j, row i) of an n x n canvas is taken at its centre, offset
// (j + 0.5 - n/2, i + 0.5 - n/2) from the canvas centre, y downward.
#pragma once

#include <cstdint>

#include "raster/Canvas.h"

// The ring's colours: r, g, b in byte scale, opacity 0..1. The ring is black at
// kRingOpacity, kRimOpacity in its outermost band (the rim width wide); its
// colour's own opacity is 1, scaled per pixel.
inline constexpr CanvasColor kRingColour{0, 0, 0, 1};
inline constexpr float kRingOpacity = 0.34f;
inline constexpr float kRimOpacity = 0.64f;
inline constexpr CanvasColor kDiscColour{255, 255, 255, 0.1f};  // the centre disc

// Rasterises the ring (clear along the seven separators) and the centre disc into
// an n x n canvas already reset by the caller. Lengths in pixels.
void BuildRingTexture(Canvas& canvas, int32_t n, float outerRadius, float innerRadius,
                      float rimWidth, float lineWidth);

// Parameters of Canvas::FillWedge: lengths in pixels of the texture being drawn.
// The wedge of sector k covers the angles [k step, (k + 1) step), step =
// 2 pi / sectorCount, anti-aliased on its sides and outer edge.
struct WedgeGeometry {
    float outerRadius;    // pixels beyond are not touched
    float innerRadius;    // pixels nearer the centre are not touched
    float rimWidth;       // the wedge stops this far inside outerRadius
    float gapWidth;       // gap left along each sector boundary (half on either side)
    int32_t sectorCount;  // equal sectors of the full circle
};

// Canvas::FillWedge with two colours at once, into two canvases: both are reset
// to n x n and each pixel's coverage is computed once. The bytes are exactly
// those of first.FillWedge(..., firstColour) and second.FillWedge(..., secondColour).
void FillWedgePair(Canvas& first, Canvas& second, int32_t n, const WedgeGeometry& geometry,
                   int32_t k, const CanvasColor& firstColour, const CanvasColor& secondColour);
