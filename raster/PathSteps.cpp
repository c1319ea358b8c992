// Reading the path-step tables: the pieces of a row turned into a path.
#include "raster/PathSteps.h"

#include <cmath>

namespace raster {

namespace {

// Vertex k of the pendant hexagon of radius r around (50, 76); vertex 0 at the bottom.
tg::P HexagonVertex(float r, uint32_t k) {
    const float phi = std::fma(static_cast<float>(k), 1.0471976f, 1.5707963f);
    return {50.0f + r * std::cos(phi), 76.0f + r * std::sin(phi)};
}

// The mask's rim: a point pulled toward the design box's centre.
tg::P Shrunk(tg::P p) {
    return {50.0f + 0.9f * (p.x - 50.0f), 50.0f + 0.84f * (p.y - 50.0f)};
}

void AppendPiece(tg::Path& path, StepTable table, const PathStep& s) {
    switch (s.op) {
        case StepOp::kPoint:
            path.push_back({s.v[0], s.v[1]});
            break;
        case StepOp::kQuad:  // RowCount guarantees a point before a curve
            AppendQuadFromLast(path, s.n, s.v[0], s.v[1], s.v[2], s.v[3]);
            break;
        case StepOp::kEllipse:
            AppendEllipse(path, s.n, s.v[0], s.v[1], s.v[2], s.v[3], s.v[4]);
            break;
        case StepOp::kRowPath:
            AppendRowPath(path, table, RowHead(table, s.n));
            break;
        case StepOp::kShrunkRow: {
            tg::Path rim;
            AppendRowPath(rim, table, RowHead(table, s.n));
            for (const tg::P& p : rim) path.push_back(Shrunk(p));
            break;
        }
        case StepOp::kHexagon:
            for (uint32_t k = 0; k < 6; ++k) path.push_back(HexagonVertex(s.v[0], k));
            break;
        case StepOp::kHexVertex:
            path.push_back(HexagonVertex(s.v[0], s.n));
            break;
        case StepOp::kFirst: {  // RowCount guarantees a point before it
            const tg::P first = path.front();
            path.push_back(first);
            break;
        }
        case StepOp::kGlyphStroke:  // the Stroke head right after the glyph's
            AppendRowPath(path, table, FindGlyph(table, s.ch, table.count) + 1);
            break;
        default:
            break;
    }
}

}  // namespace

void AppendRowPath(tg::Path& path, StepTable table, size_t head) {
    const size_t end = NextHead(table, head);
    for (size_t i = head + 1; i < end; ++i) AppendPiece(path, table, table.steps[i]);
}

size_t NextHead(StepTable table, size_t head) {
    size_t i = head + 1;
    while (i < table.count && !IsHead(table.steps[i].op)) ++i;
    return i;
}

size_t RowHead(StepTable table, uint32_t k) {
    uint32_t row = 0;
    for (size_t i = 0; i < table.count; ++i) {
        const StepOp op = table.steps[i].op;
        if (IsHead(op) && op != StepOp::kGlyph && ++row == k) return i;
    }
    return table.count;
}

}  // namespace raster
