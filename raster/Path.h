// Path building for the vector designs: points, quadratic curves, ellipses and
// the design-to-pixel transform.
//
// Usage (any thread, while drawing a picture): build a path in design units with
// literal points, AppendQuad and EllipsePoints, map it to canvas pixels with
// tg::Xf::V (or write it mapped with tg::Xf::L), then hand it to
// Canvas::FillPolygon or Canvas::StrokePolyline. All arithmetic is single precision.
//
// [SECTION] Points, paths, transform
// [SECTION] Path builders   AppendQuad, EllipsePoints
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace tg {

// [SECTION] Points, paths, transform

// A point; in canvas space x grows right and y grows down, in pixels.
struct P {
    float x, y;
};

// An ordered run of points; consecutive equal points are allowed.
using Path = std::vector<P>;

// Scale-plus-offset without rotation: p -> (offsetX + scale*p.x, offsetY + scale*p.y).
struct Xf {
    float scale;
    float offsetX;
    float offsetY;

    Path V(const Path& path) const;
    Path L(std::initializer_list<P> points) const;
    // V into `out` (its capacity kept): a picture's rows reuse one buffer.
    void VInto(const Path& path, Path& out) const;
};

}  // namespace tg

// [SECTION] Path builders

// Appends the n points of the quadratic Bezier from (x0, y0) through (cx, cy) to
// (x1, y1); the start point is not appended, the last point is exactly (x1, y1).
void AppendQuad(tg::Path& path, uint32_t n, float x0, float y0, float cx, float cy, float x1,
                float y1);
// n points on the ellipse, rotated by rotationDegrees; point 0 on the rotated x
// axis, running clockwise on screen; the first point is not repeated.
tg::Path EllipsePoints(uint32_t n, float cx, float cy, float rx, float ry, float rotationDegrees);

// The design tables' path pieces: a quadratic curve from the path's last point
// (which must exist), and a whole ellipse appended in place.
void AppendQuadFromLast(tg::Path& path, uint32_t n, float cx, float cy, float x1, float y1);
void AppendEllipse(tg::Path& path, uint32_t n, float cx, float cy, float rx, float ry,
                   float rotationDegrees);
