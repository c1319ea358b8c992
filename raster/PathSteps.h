// The notation the icon designs and the label font are written in: one path
// language for both. Internal to raster/.
//
// A table is a flat list of steps. A row starts with a head and goes on with the
// pieces of its path, in design units:
//   Fill(c), Cut(), Stroke(c, w), Closed(c, w)   an icon's row: fill, cut, open or
//                                                closed stroke (widths in units of
//                                                the icon's line width)
//   Glyph(ch), then Stroke() rows                a glyph of the font and its open strokes
// Pieces:
//   Pt(x, y)                      a point
//   Q(n, cx, cy, x, y)            AppendQuad from the path's last point
//   E(n, cx, cy, rx, ry, degrees) the points of EllipsePoints
//   Row(k)                        the path of row k (1-based, an earlier row)
//   Shrunk(k)                     row k's path pulled toward the box centre (the mask's rim)
//   Hex(r), HexV(r, k)            the necklace pendant's hexagon of radius r, or its vertex k
//   First()                       the path's first point again (closes the O)
//   StrokeOf(ch)                  the first stroke of glyph ch (an earlier glyph)
// Rows are numbered from 1 in table order; a Glyph head is not a row.
//
// [SECTION] Steps
// [SECTION] Checking a table    at compile time
// [SECTION] Reading a table
#pragma once

#include <cstddef>
#include <cstdint>

#include "raster/Canvas.h"
#include "raster/Path.h"

namespace raster {

// [SECTION] Steps

enum class StepOp : uint8_t {
    kFill,    // FillPolygon
    kCut,     // FillPolygon with the cut bit
    kStroke,  // StrokePolyline, open
    kClosed,  // StrokePolyline, closed
    kGlyph,   // starts glyph `ch`
    kPoint,
    kQuad,
    kEllipse,
    kRowPath,
    kShrunkRow,
    kHexagon,
    kHexVertex,
    kFirst,
    kGlyphStroke,
};

struct PathStep {
    StepOp op;
    const CanvasColor* colour;  // icon rows
    char ch;                    // Glyph, StrokeOf
    uint32_t n;                 // segments, points, row number or vertex index
    float v[6];                 // width (icon rows) or coordinates (pieces)
};

namespace steps {

constexpr PathStep Fill(const CanvasColor& c) {
    return {StepOp::kFill, &c, 0, 0, {}};
}
constexpr PathStep Cut() {
    return {StepOp::kCut, nullptr, 0, 0, {}};
}
constexpr PathStep Stroke(const CanvasColor& c, float w) {
    return {StepOp::kStroke, &c, 0, 0, {w}};
}
constexpr PathStep Stroke() {  // a glyph's stroke: colour and width are the label pass's
    return {StepOp::kStroke, nullptr, 0, 0, {}};
}
constexpr PathStep Closed(const CanvasColor& c, float w) {
    return {StepOp::kClosed, &c, 0, 0, {w}};
}
constexpr PathStep Glyph(char ch) {
    return {StepOp::kGlyph, nullptr, ch, 0, {}};
}
constexpr PathStep Pt(float x, float y) {
    return {StepOp::kPoint, nullptr, 0, 0, {x, y}};
}
constexpr PathStep Q(uint32_t n, float cx, float cy, float x, float y) {
    return {StepOp::kQuad, nullptr, 0, n, {cx, cy, x, y}};
}
constexpr PathStep E(uint32_t n, float cx, float cy, float rx, float ry, float degrees) {
    return {StepOp::kEllipse, nullptr, 0, n, {cx, cy, rx, ry, degrees}};
}
constexpr PathStep Row(uint32_t k) {
    return {StepOp::kRowPath, nullptr, 0, k, {}};
}
constexpr PathStep Shrunk(uint32_t k) {
    return {StepOp::kShrunkRow, nullptr, 0, k, {}};
}
constexpr PathStep Hex(float r) {
    return {StepOp::kHexagon, nullptr, 0, 0, {r}};
}
constexpr PathStep HexV(float r, uint32_t k) {
    return {StepOp::kHexVertex, nullptr, 0, k, {r}};
}
constexpr PathStep First() {
    return {StepOp::kFirst, nullptr, 0, 0, {}};
}
constexpr PathStep StrokeOf(char ch) {
    return {StepOp::kGlyphStroke, nullptr, ch, 0, {}};
}

}  // namespace steps

constexpr bool IsHead(StepOp op) {
    return op <= StepOp::kGlyph;
}

// A table, as the readers below take it.
struct StepTable {
    const PathStep* steps;
    size_t count;
};

template <size_t N>
constexpr StepTable TableOf(const PathStep (&steps)[N]) {
    return {steps, N};
}

// [SECTION] Checking a table

// The index of the Glyph head of `ch` among the first `limit` steps, or count.
constexpr size_t FindGlyph(StepTable table, char ch, size_t limit) {
    for (size_t i = 0; i < limit && i < table.count; ++i) {
        if (table.steps[i].op == StepOp::kGlyph && table.steps[i].ch == ch) return i;
    }
    return table.count;
}

// Whether one piece may stand where it does: `pieces` earlier pieces in its row,
// `rows` rows so far (its own included), step index i.
constexpr bool PieceIsWellFormed(StepTable table, size_t i, size_t pieces, uint32_t rows) {
    const PathStep& s = table.steps[i];
    if ((s.op == StepOp::kQuad || s.op == StepOp::kFirst) && pieces == 0) return false;
    if ((s.op == StepOp::kRowPath || s.op == StepOp::kShrunkRow) && (s.n < 1 || s.n >= rows)) {
        return false;
    }
    if (s.op == StepOp::kHexVertex && s.n > 5) return false;
    if (s.op == StepOp::kGlyphStroke && FindGlyph(table, s.ch, i) == table.count) return false;
    return true;
}

// The number of rows of a well-formed table, or -1: it starts with a head, every
// row has pieces, no row starts with a curve or First, every reference names an
// earlier row or glyph, every glyph is new and goes on with a Stroke row.
// Checked at compile time for every design and the font.
constexpr int RowCount(StepTable table) {
    uint32_t rows = 0;
    size_t pieces = 0;
    bool inRow = false;
    for (size_t i = 0; i < table.count; ++i) {
        const PathStep& s = table.steps[i];
        if (IsHead(s.op)) {
            if (inRow && pieces == 0) return -1;
            if (s.op == StepOp::kGlyph) {
                if (FindGlyph(table, s.ch, i) != table.count) return -1;
                if (i + 1 >= table.count || table.steps[i + 1].op != StepOp::kStroke) return -1;
                inRow = false;
                continue;
            }
            ++rows;
            pieces = 0;
            inRow = true;
            continue;
        }
        if (!inRow || !PieceIsWellFormed(table, i, pieces, rows)) return -1;
        ++pieces;
    }
    return inRow && pieces > 0 ? static_cast<int>(rows) : -1;
}

// The number of glyphs of a well-formed table, or -1.
constexpr int GlyphCount(StepTable table) {
    if (RowCount(table) < 0) return -1;
    int glyphs = 0;
    for (size_t i = 0; i < table.count; ++i) {
        if (table.steps[i].op == StepOp::kGlyph) ++glyphs;
    }
    return glyphs;
}

// [SECTION] Reading a table

// Appends the pieces of the row whose head is step `head`, in design units.
void AppendRowPath(tg::Path& path, StepTable table, size_t head);
// The index of the head of row k (1-based), or table.count.
size_t RowHead(StepTable table, uint32_t k);
// The index of the first head after step `head`, or table.count.
size_t NextHead(StepTable table, size_t head);

}  // namespace raster
