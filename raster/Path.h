// Path building for the vector designs: points, quadratic curves, ellipses and
// the design-to-pixel transform.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace tg {

// A point; in canvas space x grows right and y grows down, in pixels.
struct P {
    float x, y;
};

using Path = std::vector<P>;

// Scale-plus-offset without rotation: p -> (offsetX + scale*p.x, offsetY + scale*p.y).
struct Xf {
    float scale;
    float offsetX;
    float offsetY;

    Path V(const Path& path) const;
    Path L(std::initializer_list<P> points) const;
};

}  // namespace tg

// Appends the n points of the quadratic Bezier from (x0, y0) through (cx, cy) to
// (x1, y1); the start point is not appended, the last point is exactly (x1, y1).
void AppendQuad(tg::Path& path, uint32_t n, float x0, float y0, float cx, float cy, float x1,
                float y1);
// n points on the ellipse, rotated by rotationDegrees; point 0 on the rotated x
// axis, running clockwise on screen; the first point is not repeated.
tg::Path EllipsePoints(uint32_t n, float cx, float cy, float rx, float ry, float rotationDegrees);
