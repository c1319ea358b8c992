// Label text: a twenty-glyph stroke font and RenderLabel, which centres a text in
// the canvas and strokes it twice, a dark halo under white ink.
//
// [SECTION] Colours and metrics
// [SECTION] Font steps       the notation the glyph table is written in
// [SECTION] Font             one glyph per line
// [SECTION] Rendering
#include <algorithm>
#include <cstddef>

#include "raster/Canvas.h"
#include "raster/Pictures.h"

namespace {

// [SECTION] Colours and metrics (lengths in units of the text size)
constexpr CanvasColor LabelShadow{12, 12, 14, 0.95f};  // the halo under the letters
constexpr CanvasColor LabelInk{255, 255, 255, 1};      // the letters
constexpr float kSpaceAdvance = 0.45f;                 // pen step of the space
constexpr float kTrailingSpace = 0.16f;                // last advance minus the 0.7-wide glyph box
constexpr float kInkWidth = 0.15f;
constexpr float kHaloExtra = 0.11f;    // halo = ink + max(0.11 size, 2 px)
constexpr float kMinHaloExtra = 2.0f;  // pixels

// [SECTION] Font steps
//
// Glyph box: x 0..0.7 right, y 0 (top) .. 1 (bottom). Glyph(c) starts a glyph,
// Stroke() starts one of its open strokes, then the stroke's pieces:
//   Pt(x, y)                      a point
//   Q(8, cx, cy, x, y)            AppendQuad from the stroke's last point
//   E(28, cx, cy, rx, ry, 0)      the points of EllipsePoints
//   First()                       the stroke's first point again (closes the O)
//   StrokeOf(c)                   the first stroke of glyph c (defined earlier)

enum class Op : uint8_t { Glyph, Stroke, Point, Quad, Ellipse, First, StrokeOf };

struct Step {
    Op op;
    char ch;     // Glyph, StrokeOf
    uint32_t n;  // segments or points
    float v[5];
};

constexpr Step Glyph(char c) {
    return {Op::Glyph, c, 0, {}};
}
constexpr Step Stroke() {
    return {Op::Stroke, 0, 0, {}};
}
constexpr Step Pt(float x, float y) {
    return {Op::Point, 0, 0, {x, y}};
}
constexpr Step Q(uint32_t n, float cx, float cy, float x, float y) {
    return {Op::Quad, 0, n, {cx, cy, x, y}};
}
constexpr Step E(uint32_t n, float cx, float cy, float rx, float ry, float degrees) {
    return {Op::Ellipse, 0, n, {cx, cy, rx, ry, degrees}};
}
constexpr Step First() {
    return {Op::First, 0, 0, {}};
}
constexpr Step StrokeOf(char c) {
    return {Op::StrokeOf, c, 0, {}};
}

// [SECTION] Font
// clang-format off
constexpr Step kFont[] = {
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

template <size_t N>
constexpr size_t FindGlyph(const Step (&steps)[N], char c, size_t limit) {
    for (size_t i = 0; i < limit && i < N; ++i) {
        if (steps[i].op == Op::Glyph && steps[i].ch == c) return i;
    }
    return N;
}

// Number of glyphs of a well-formed font, or -1: every glyph is new and starts
// with a stroke, every stroke has pieces, no stroke starts with a curve or with
// First, and StrokeOf names an earlier glyph.
template <size_t N>
constexpr int GlyphCount(const Step (&steps)[N]) {
    int glyphs = 0;
    bool inStroke = false;
    size_t pieces = 0;
    for (size_t i = 0; i < N; ++i) {
        const Step& s = steps[i];
        const bool closesStroke = s.op == Op::Glyph || s.op == Op::Stroke;
        if (closesStroke && inStroke && pieces == 0) return -1;
        if (s.op == Op::Glyph) {
            if (FindGlyph(steps, s.ch, i) != N) return -1;
            if (i + 1 >= N || steps[i + 1].op != Op::Stroke) return -1;
            ++glyphs;
            inStroke = false;
        } else if (s.op == Op::Stroke) {
            inStroke = true;
            pieces = 0;
        } else {
            if (!inStroke) return -1;
            if ((s.op == Op::Quad || s.op == Op::First) && pieces == 0) return -1;
            if (s.op == Op::StrokeOf && FindGlyph(steps, s.ch, i) == N) return -1;
            ++pieces;
        }
    }
    return inStroke && pieces > 0 ? glyphs : -1;
}

static_assert(GlyphCount(kFont) == 20);

// [SECTION] Rendering

void AppendFirstStroke(tg::Path& path, char c);

void AppendPiece(tg::Path& path, const Step& s) {
    switch (s.op) {
        case Op::Point:
            path.push_back({s.v[0], s.v[1]});
            break;
        case Op::Quad:  // GlyphCount guarantees a point before a curve
            AppendQuadFromLast(path, s.n, s.v[0], s.v[1], s.v[2], s.v[3]);
            break;
        case Op::Ellipse:
            AppendEllipse(path, s.n, s.v[0], s.v[1], s.v[2], s.v[3], s.v[4]);
            break;
        case Op::First: {
            const tg::P first = path.front();
            path.push_back(first);
            break;
        }
        case Op::StrokeOf:
            AppendFirstStroke(path, s.ch);
            break;
        default:
            break;
    }
}

constexpr size_t kFontSteps = sizeof(kFont) / sizeof(kFont[0]);

constexpr bool IsPiece(Op op) {
    return op != Op::Glyph && op != Op::Stroke;
}

// Appends the first stroke of glyph c, in glyph units.
void AppendFirstStroke(tg::Path& path, char c) {
    const size_t glyph = FindGlyph(kFont, c, kFontSteps);
    for (size_t i = glyph + 2; i < kFontSteps && IsPiece(kFont[i].op); ++i) {  // past Glyph, Stroke
        AppendPiece(path, kFont[i]);
    }
}

// Strokes glyph c with its box's top-left corner at (pen, top), open strokes in
// table order; a character without a glyph draws nothing.
void DrawGlyph(Canvas& canvas, const raster::RasterOps& ops, char c, float pen, float top,
               float size, const CanvasColor& colour, float width) {
    const tg::Xf xf{size, pen, top};
    tg::Path stroke;
    size_t i = FindGlyph(kFont, c, kFontSteps) + 1;
    while (i < kFontSteps && kFont[i].op == Op::Stroke) {
        stroke.clear();
        for (++i; i < kFontSteps && IsPiece(kFont[i].op); ++i) AppendPiece(stroke, kFont[i]);
        ops.stroke(canvas, xf.V(stroke), 0, colour, width);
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
    for (const auto& pass : passes) {
        float pen = x0;
        for (const char* c = text; *c != '\0'; ++c) {
            if (*c == ' ') {
                pen += kSpaceAdvance * size;
                continue;
            }
            DrawGlyph(canvas, ops, *c, pen, y0, size, *pass.colour, pass.width);
            pen += kLabelAdvance * size;
        }
    }
}

void Canvas::RenderLabel(int32_t w, int32_t h, const char* text, float size) {
    raster::RenderLabelWith(*this, raster::kFastRasterOps, w, h, text, size);
}
