// The rasterisers on arbitrary input: paths of any coordinates (NaN, infinite,
// huge included), stroke widths of any value, texts of any bytes, icon and
// wedge parameters of any value, on canvases of bounded size. Nothing may be
// read or written outside the canvas (the sanitizers watch), and no drawing may
// change the canvas's size.
//
// Differential fuzzing: every operation is drawn by RenderWithCanvas, through
// the Canvas members the library uses (the fast rasterisers), and again by
// RenderWithReference, through the plain forms of the test support on a copy
// of the canvas as it was before; the bytes must be the same.
//
// [SECTION] Operations
// [SECTION] Drawing and the differential check
// [SECTION] One input
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzInput.h"
#include "raster/Canvas.h"
#include "raster/WheelRaster.h"
#include "tests/support/Reference.h"

namespace {

constexpr int32_t kMaxCanvasSide = 96;  // pixels; bounded so an input stays fast
constexpr size_t kMaxPathPoints = 32;

// [SECTION] Operations

enum class OpKind : uint8_t {
    kFill,
    kCut,
    kStroke,
    kIcon,
    kLabel,
    kWedge,
    kRing,
    kBlend,
    kErase,
    kCount,
};

// One drawing operation with everything it needs, decoded from the input.
struct RasterOp {
    OpKind kind;
    tg::Path path;                    // Fill, Cut, Stroke: canvas pixels
    PolylineKind strokeKind;          // Stroke (any value: bit 0 closes)
    float strokeWidth;                // Stroke
    CanvasColor colour;               // channels 0..255, opacity 0..1 (the canvas's contract)
    int32_t side;                     // Icon, Wedge, Ring: the canvas side
    int32_t iconSize;                 // Icon
    int32_t item;                     // Icon
    IconVariant variant;              // Icon (any value: bit 0 dims)
    int32_t labelWidth, labelHeight;  // Label
    std::string text;                 // Label
    float fontSize;                   // Label
    WedgeGeometry wedge;              // Wedge
    int32_t sector;                   // Wedge
    float ring[4];                    // Ring: outer, inner radius, rim width, line width
    int32_t x, y;                     // Blend, Erase
    float coverage;                   // Blend, Erase: 0..1
};

tg::P Point(fuzz::Input& in) {
    // Mostly inside or near the canvas, so the coverage code is reached.
    if (fuzz::Byte(in) < 192) {
        return {fuzz::InRange(in, -8.0f, kMaxCanvasSide + 8.0f),
                fuzz::InRange(in, -8.0f, kMaxCanvasSide + 8.0f)};
    }
    return {fuzz::Number(in), fuzz::Number(in)};
}

CanvasColor Colour(fuzz::Input& in) {
    return {fuzz::InRange(in, 0, 255), fuzz::InRange(in, 0, 255), fuzz::InRange(in, 0, 255),
            fuzz::InRange(in, 0, 1)};
}

int32_t Side(fuzz::Input& in) {
    const uint8_t b = fuzz::Byte(in);
    return b < 250 ? b % (kMaxCanvasSide + 1) : -static_cast<int32_t>(b);  // a few negatives
}

RasterOp DecodeOp(fuzz::Input& in) {
    RasterOp op{};
    op.kind = static_cast<OpKind>(fuzz::Byte(in) % static_cast<uint8_t>(OpKind::kCount));
    op.colour = Colour(in);
    switch (op.kind) {
        case OpKind::kFill:
        case OpKind::kCut:
        case OpKind::kStroke: {
            const size_t count = fuzz::Byte(in) % (kMaxPathPoints + 1);
            for (size_t i = 0; i < count; ++i) op.path.push_back(Point(in));
            op.strokeKind = static_cast<PolylineKind>(fuzz::Byte(in));
            op.strokeWidth = fuzz::Byte(in) < 200 ? fuzz::InRange(in, 0, 40) : fuzz::Number(in);
            break;
        }
        case OpKind::kIcon:
            op.side = Side(in);
            op.iconSize = fuzz::Byte(in) < 200 ? fuzz::Byte(in) : fuzz::Int32(in);
            op.item = fuzz::Byte(in) < 240 ? fuzz::Byte(in) % 8 : fuzz::Int32(in);
            op.variant = static_cast<IconVariant>(fuzz::Int32(in));
            break;
        case OpKind::kLabel: {
            op.labelWidth = Side(in);
            op.labelHeight = Side(in);
            const size_t length = fuzz::Byte(in) % 24;
            for (size_t i = 0; i < length; ++i) {
                const char c = static_cast<char>(fuzz::Byte(in));
                if (c != '\0') op.text.push_back(c);
            }
            op.fontSize = fuzz::Byte(in) < 200 ? fuzz::InRange(in, 0, 64) : fuzz::Number(in);
            break;
        }
        case OpKind::kWedge:
            op.side = Side(in);
            op.wedge = {fuzz::Number(in), fuzz::Number(in), fuzz::Number(in), fuzz::Number(in),
                        fuzz::Byte(in) < 200 ? 7 : fuzz::Int32(in)};
            if (fuzz::Byte(in) < 128) {  // a plausible wheel, scaled to the canvas
                const float r = fuzz::InRange(in, 0, kMaxCanvasSide / 2.0f);
                op.wedge = {r, 0.5f * r, 0.05f * r, fuzz::InRange(in, 0, 8), 7};
            }
            op.sector = fuzz::Byte(in) < 200 ? fuzz::Byte(in) % 8 : fuzz::Int32(in);
            break;
        case OpKind::kRing:
            op.side = Side(in);
            for (float& v : op.ring)
                v = fuzz::Byte(in) < 160 ? fuzz::InRange(in, 0, 100) : fuzz::Number(in);
            break;
        case OpKind::kBlend:
        case OpKind::kErase:
            op.x = fuzz::Byte(in) < 200 ? fuzz::Byte(in) : fuzz::Int32(in);
            op.y = fuzz::Byte(in) < 200 ? fuzz::Byte(in) : fuzz::Int32(in);
            op.coverage = fuzz::InRange(in, 0, 1);
            break;
        case OpKind::kCount:
            break;
    }
    return op;
}

// [SECTION] Drawing and the differential check

// The canvas size an operation leaves, when it resets the canvas itself.
bool ResetsTheCanvas(const RasterOp& op) {
    return op.kind == OpKind::kIcon || op.kind == OpKind::kLabel || op.kind == OpKind::kWedge;
}

// Draws `op` into `canvas` with today's Canvas members.
void RenderWithCanvas(const RasterOp& op, Canvas& canvas) {
    switch (op.kind) {
        case OpKind::kFill:
            canvas.FillPolygon(op.path, op.colour, FillMode::kPaint);
            break;
        case OpKind::kCut:
            canvas.FillPolygon(op.path, op.colour, FillMode::kCut);
            break;
        case OpKind::kStroke:
            canvas.StrokePolyline(op.path, op.strokeKind, op.colour, op.strokeWidth);
            break;
        case OpKind::kIcon:
            canvas.RenderIcon(op.side, op.iconSize, op.item, op.variant);
            break;
        case OpKind::kLabel:
            canvas.RenderLabel(op.labelWidth, op.labelHeight, op.text.c_str(), op.fontSize);
            break;
        case OpKind::kWedge:
            canvas.FillWedge(op.side, op.wedge, op.sector, op.colour);
            break;
        case OpKind::kRing:
            canvas.Reset(op.side, op.side);
            BuildRingTexture(canvas, op.side, op.ring[0], op.ring[1], op.ring[2], op.ring[3]);
            break;
        case OpKind::kBlend:
            canvas.Blend(op.x, op.y, op.colour, op.coverage);
            break;
        case OpKind::kErase:
            canvas.Erase(op.x, op.y, op.coverage);
            break;
        case OpKind::kCount:
            break;
    }
}

// Draws `op` into `canvas` with the plain reference forms.
void RenderWithReference(const RasterOp& op, Canvas& canvas) {
    switch (op.kind) {
        case OpKind::kFill:
            reference::FillPolygon(canvas, op.path, op.colour, FillMode::kPaint);
            break;
        case OpKind::kCut:
            reference::FillPolygon(canvas, op.path, op.colour, FillMode::kCut);
            break;
        case OpKind::kStroke:
            reference::StrokePolyline(canvas, op.path, op.strokeKind, op.colour, op.strokeWidth);
            break;
        case OpKind::kIcon:
            reference::RenderIcon(canvas, op.side, op.iconSize, op.item, op.variant);
            break;
        case OpKind::kLabel:
            reference::RenderLabel(canvas, op.labelWidth, op.labelHeight, op.text.c_str(),
                                   op.fontSize);
            break;
        case OpKind::kWedge:
            reference::FillWedge(canvas, op.side, op.wedge, op.sector, op.colour);
            break;
        case OpKind::kRing:
            canvas.Reset(op.side, op.side);
            reference::BuildRingTexture(canvas, op.side, op.ring[0], op.ring[1], op.ring[2],
                                        op.ring[3]);
            break;
        case OpKind::kBlend:
        case OpKind::kErase:
        case OpKind::kCount:
            RenderWithCanvas(op, canvas);  // one form only
            break;
    }
}

// The fast and the plain rasterisers must give the same bytes.
void CompareWithReference(const RasterOp& op, const Canvas& before, const Canvas& canvas) {
    Canvas reference = before;
    RenderWithReference(op, reference);
    FUZZ_CHECK(reference.width == canvas.width && reference.height == canvas.height,
               "operation %d: %d x %d, the reference %d x %d", static_cast<int>(op.kind),
               canvas.width, canvas.height, reference.width, reference.height);
    FUZZ_CHECK(reference.pixels == canvas.pixels, "operation %d: bytes differ from the reference",
               static_cast<int>(op.kind));
}

// FillWedgePair for a wedge operation: its first canvas holds what FillWedge drew
// with the operation's colour, its second what the plain form draws with another.
void CheckWedgePair(const RasterOp& op, const Canvas& fillWedge) {
    const CanvasColor second{op.colour.b, op.colour.r, op.colour.g, 1.0f - op.colour.a};
    Canvas first;
    Canvas other;
    FillWedgePair(first, other, op.side, op.wedge, op.sector, op.colour, second);
    FUZZ_CHECK(first.pixels == fillWedge.pixels, "the pair's first wedge differs from FillWedge");
    Canvas reference;
    reference::FillWedge(reference, op.side, op.wedge, op.sector, second);
    FUZZ_CHECK(other.pixels == reference.pixels,
               "the pair's second wedge differs from the reference");
}

}  // namespace

// [SECTION] One input: a canvas size, then operations drawn in turn.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in{data, size};
    Canvas canvas;
    const int32_t width = fuzz::Byte(in) % (kMaxCanvasSide + 1);
    const int32_t height = fuzz::Byte(in) % (kMaxCanvasSide + 1);
    canvas.Reset(width, height);
    for (int step = 0; step < 8 && !fuzz::AtEnd(in); ++step) {
        const RasterOp op = DecodeOp(in);
        const Canvas before = canvas;
        RenderWithCanvas(op, canvas);
        CompareWithReference(op, before, canvas);
        if (op.kind == OpKind::kWedge) CheckWedgePair(op, canvas);

        if (ResetsTheCanvas(op)) {
            const int32_t w = op.kind == OpKind::kLabel ? op.labelWidth : op.side;
            const int32_t h = op.kind == OpKind::kLabel ? op.labelHeight : op.side;
            FUZZ_CHECK(canvas.width == (w > 0 ? w : 0) && canvas.height == (h > 0 ? h : 0),
                       "%d x %d canvas after a reset to %d x %d", canvas.width, canvas.height, w,
                       h);
        } else if (op.kind != OpKind::kRing) {
            FUZZ_CHECK(canvas.width == before.width && canvas.height == before.height,
                       "drawing resized the canvas");
        }
        FUZZ_CHECK(canvas.pixels.size() ==
                       static_cast<size_t>(canvas.width) * static_cast<size_t>(canvas.height) * 4,
                   "%zu bytes for %d x %d", canvas.pixels.size(), canvas.width, canvas.height);
    }
    return 0;
}
