// Label text: a twenty-glyph stroke font and RenderLabel, which centres a text in
// the canvas and strokes it twice, a dark halo under white ink.
//
// [SECTION] Colours and metrics
// [SECTION] Font steps       the path-step language of PathSteps.h
// [SECTION] Font             one glyph per line
// [SECTION] Rendering
#include <algorithm>
#include <cstddef>

#include "raster/Canvas.h"
#include "raster/PathSteps.h"
#include "raster/RasterOps.h"

namespace {

// [SECTION] Colours and metrics (lengths in units of the text size)
constexpr CanvasColor LabelShadow{12, 12, 14, 0.95f};  // the halo under the letters
constexpr CanvasColor LabelInk{255, 255, 255, 1};      // the letters
constexpr float kSpaceAdvance = 0.45f;                 // pen step of the space
constexpr float kTrailingSpace = 0.16f;                // last advance minus the 0.7-wide glyph box
constexpr float kInkWidth = 0.15f;
constexpr float kHaloExtra = 0.11f;    // halo = ink + max(0.11 size, 2 px)
constexpr float kMinHaloExtra = 2.0f;  // pixels

// [SECTION] Font steps: the path-step language (PathSteps.h). Glyph box: x
// 0..0.7 right, y 0 (top) .. 1 (bottom); each glyph's strokes are open, drawn in
// table order.

using namespace raster::steps;
using raster::PathStep;
using raster::StepOp;
using raster::StepTable;

// [SECTION] Font
// clang-format off
constexpr PathStep kFont[] = {
    Glyph('A'), Stroke(), Pt(0.03f, 1), Pt(0.35f, 0), Pt(0.67f, 1), Stroke(), Pt(0.15f, 0.68f), Pt(0.55f, 0.68f),
    Glyph('B'), Stroke(), Pt(0.1f, 0), Pt(0.1f, 1), Stroke(), Pt(0.1f, 0), Pt(0.42f, 0), Q(8, 0.64f, 0, 0.64f, 0.25f), Q(8, 0.64f, 0.5f, 0.42f, 0.5f), Pt(0.1f, 0.5f), Stroke(), Pt(0.42f, 0.5f), Q(8, 0.69f, 0.5f, 0.69f, 0.75f), Q(8, 0.69f, 1, 0.42f, 1), Pt(0.1f, 1),
    Glyph('C'), Stroke(), Pt(0.65f, 0.2f), Q(8, 0.6f, 0, 0.35f, 0), Q(8, 0.05f, 0, 0.05f, 0.5f), Q(8, 0.05f, 1, 0.35f, 1), Q(8, 0.6f, 1, 0.65f, 0.8f),
    Glyph('E'), Stroke(), Pt(0.62f, 0), Pt(0.1f, 0), Pt(0.1f, 1), Pt(0.62f, 1), Stroke(), Pt(0.1f, 0.5f), Pt(0.5f, 0.5f),
    Glyph('F'), Stroke(), Pt(0.1f, 1), Pt(0.1f, 0), Pt(0.62f, 0), Stroke(), Pt(0.1f, 0.5f), Pt(0.5f, 0.5f),
    Glyph('G'), Stroke(), StrokeOf('C'), Pt(0.65f, 0.55f), Pt(0.38f, 0.55f),
    Glyph('H'), Stroke(), Pt(0.08f, 0), Pt(0.08f, 1), Stroke(), Pt(0.62f, 0), Pt(0.62f, 1), Stroke(), Pt(0.08f, 0.5f), Pt(0.62f, 0.5f),
    Glyph('I'), Stroke(), Pt(0.35f, 0), Pt(0.35f, 1),
    Glyph('J'), Stroke(), Pt(0.62f, 0), Pt(0.62f, 0.72f), Q(8, 0.62f, 1, 0.35f, 1), Q(8, 0.08f, 1, 0.06f, 0.75f),
    Glyph('K'), Stroke(), Pt(0.1f, 0), Pt(0.1f, 1), Stroke(), Pt(0.62f, 0), Pt(0.1f, 0.62f), Stroke(), Pt(0.28f, 0.46f), Pt(0.65f, 1),
    Glyph('L'), Stroke(), Pt(0.1f, 0), Pt(0.1f, 1), Pt(0.6f, 1),
    Glyph('M'), Stroke(), Pt(0.05f, 1), Pt(0.05f, 0), Pt(0.35f, 0.62f), Pt(0.65f, 0), Pt(0.65f, 1),
    Glyph('N'), Stroke(), Pt(0.07f, 1), Pt(0.07f, 0), Pt(0.63f, 1), Pt(0.63f, 0),
    Glyph('O'), Stroke(), E(28, 0.35f, 0.5f, 0.31f, 0.5f, 0), First(),
    Glyph('P'), Stroke(), Pt(0.1f, 1), Pt(0.1f, 0), Pt(0.4f, 0), Q(8, 0.68f, 0, 0.68f, 0.28f), Q(8, 0.68f, 0.56f, 0.4f, 0.56f), Pt(0.1f, 0.56f),
    Glyph('R'), Stroke(), StrokeOf('P'), Stroke(), Pt(0.38f, 0.56f), Pt(0.66f, 1),
    Glyph('S'), Stroke(), Pt(0.62f, 0.18f), Q(8, 0.55f, 0, 0.35f, 0), Q(8, 0.08f, 0, 0.08f, 0.25f), Q(8, 0.08f, 0.46f, 0.35f, 0.5f), Q(8, 0.64f, 0.55f, 0.64f, 0.76f), Q(8, 0.64f, 1, 0.35f, 1), Q(8, 0.14f, 1, 0.06f, 0.82f),
    Glyph('T'), Stroke(), Pt(0, 0), Pt(0.7f, 0), Stroke(), Pt(0.35f, 0), Pt(0.35f, 1),
    Glyph('U'), Stroke(), Pt(0.08f, 0), Pt(0.08f, 0.7f), Q(8, 0.08f, 1, 0.35f, 1), Q(8, 0.62f, 1, 0.62f, 0.7f), Pt(0.62f, 0),
    Glyph('W'), Stroke(), Pt(0, 0), Pt(0.18f, 1), Pt(0.35f, 0.35f), Pt(0.52f, 1), Pt(0.7f, 0),
};
// clang-format on

constexpr StepTable kFontTable = raster::TableOf(kFont);
static_assert(raster::GlyphCount(kFontTable) == 20);

}  // namespace

// [SECTION] Rendering

namespace {

// The paths one label's strokes are built in, reused from stroke to stroke.
struct StrokePaths {
    tg::Path design;  // glyph units
    tg::Path pixels;  // canvas pixels
};

// Strokes glyph c with its box's top-left corner at (pen, top), open strokes in
// table order; a character without a glyph draws nothing.
void DrawGlyph(Canvas& canvas, const raster::RasterOps& ops, char c, float pen, float top,
               float size, const CanvasColor& colour, float width, StrokePaths& paths) {
    const tg::Xf xf{size, pen, top};
    for (size_t i = raster::FindGlyph(kFontTable, c, kFontTable.count) + 1;
         i < kFontTable.count && kFontTable.steps[i].op == StepOp::kStroke;
         i = raster::NextHead(kFontTable, i)) {
        paths.design.clear();
        raster::AppendRowPath(paths.design, kFontTable, i);
        xf.VInto(paths.design, paths.pixels);
        ops.strokePolyline(canvas, paths.pixels, PolylineKind::kOpen, colour, width);
    }
}

}  // namespace

void raster::RenderLabelWith(Canvas& canvas, const RasterOps& ops, int32_t w, int32_t h,
                             const char* text, float size) {
    canvas.Reset(w, h);
    if (text == nullptr) return;

    float total = 0.0f;
    for (const char* c = text; *c != '\0'; ++c) {
        total += *c == ' ' ? kSpaceAdvance * size : kLabelAdvance * size;
    }
    const float x0 = (static_cast<float>(w) - (total - kTrailingSpace * size)) * 0.5f;
    const float y0 = (static_cast<float>(h) - size) * 0.5f;

    const float inkWidth = kInkWidth * size;
    const float haloWidth = kInkWidth * size + std::max(kHaloExtra * size, kMinHaloExtra);
    const struct {
        const CanvasColor* colour;
        float width;
    } passes[] = {{&LabelShadow, haloWidth}, {&LabelInk, inkWidth}};

    // Every halo stroke goes down before any ink, so no halo covers a letter.
    StrokePaths paths;
    for (const auto& pass : passes) {
        float pen = x0;
        for (const char* c = text; *c != '\0'; ++c) {
            if (*c == ' ') {
                pen += kSpaceAdvance * size;
                continue;
            }
            DrawGlyph(canvas, ops, *c, pen, y0, size, *pass.colour, pass.width, paths);
            pen += kLabelAdvance * size;
        }
    }
}

void Canvas::RenderLabel(int32_t w, int32_t h, const char* text, float size) {
    raster::RenderLabelWith(*this, raster::kFastRasterOps, w, h, text, size);
}
