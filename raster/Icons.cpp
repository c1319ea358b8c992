// The seven item icons: vector designs in a 100 x 100 box (y down), drawn into a
// square canvas by RenderIcon.
//
// [SECTION] Palette
// [SECTION] Design steps     the path-step language of PathSteps.h
// [SECTION] Designs          one table per item, one row per line
// [SECTION] Rendering
#include <algorithm>
#include <cmath>
#include <cstddef>

#include "raster/Canvas.h"
#include "raster/PathSteps.h"
#include "raster/RasterOps.h"

namespace {

// [SECTION] Palette (byte-scale channels, opacity 1)
constexpr CanvasColor IconFill{160, 157, 174, 1};   // main body fill
// Roughly 35 below IconFill in each channel, so a shaded face stays distinct from the body without
// an outline between them. The steps hold a pointer to their colour, which RenderIconWith
// dereferences, so these constants must outlive the tables.
constexpr CanvasColor IconShade{124, 121, 140, 1};  // shaded faces, secondary parts
// Outlines in this colour mostly come after the fills they border, since a later fill would cover
// the inner half of the line. RenderIconWith also passes it along with cuts, where it has no
// effect.
constexpr CanvasColor IconInk{20, 20, 24, 1};       // outlines and detail lines
// Used for thin strokes such as the cap's 0.45 W seams, and as a solid fill for the trouser legs'
// lower bands (rows 10 and 11 of kTrousers).
constexpr CanvasColor IconLight{238, 238, 244, 1};  // highlights
// Still well above IconInk (66 against 20 in red), so ink outlines remain visible where they
// border these dark areas.
constexpr CanvasColor IconDark{66, 64, 78, 1};      // hood opening, cuffs, hems, sole, waistband
// A single row uses it, row 15 of kWatch, which lies on top of the IconFill disc of row 13 and
// leaves a ring of that disc showing around the dial.
constexpr CanvasColor WatchFace{214, 213, 224, 1};  // the watch dial

// [SECTION] Design steps: the path-step language (PathSteps.h); stroke widths
// are multiples of the line-width unit W.

using namespace raster::steps;
using raster::PathStep;
using raster::StepOp;
using raster::StepTable;

// [SECTION] Designs
// clang-format off

// Item 0, the cap.
constexpr PathStep kCap[] = {
/*  1 */ Fill(IconFill),          Pt(22, 60), Q(14, 16, 24, 50, 20), Q(14, 88, 20, 88, 58), Q(12, 84, 82, 54, 80), Q(12, 28, 80, 22, 60),
/*  2 */ Fill(IconShade),         Pt(54, 21), Q(10, 60, 44, 66, 78), Pt(88, 58), Q(8, 88, 38, 78, 24), Pt(54, 21),
/*  3 */ Stroke(IconInk, 0.8f),   Pt(50, 20), Q(12, 40, 40, 38, 74),
/*  4 */ Stroke(IconInk, 0.8f),   Pt(50, 20), Q(12, 58, 44, 66, 78),
/*  5 */ Stroke(IconInk, 0.8f),   Pt(50, 20), Q(12, 46, 48, 52, 80),
/*  6 */ Stroke(IconLight, 0.45f), Pt(47, 24), Q(12, 38, 42, 35, 70),
/*  7 */ Stroke(IconLight, 0.45f), Pt(31, 38), Q(6, 27, 48, 27, 58),
/*  8 */ Stroke(IconInk, 0.7f),   Pt(24, 62), Q(10, 40, 72, 56, 72), Q(10, 76, 72, 87, 60),
/*  9 */ Closed(IconInk, 1),      Row(1),
/* 10 */ Fill(IconShade),         E(40, 50, 19.5f, 3.2f, 2.4f, 0),
/* 11 */ Closed(IconInk, 0.7f),   Row(10),
/* 12 */ Fill(IconShade),         Pt(28, 57), Pt(14, 62), Pt(6, 66), Pt(4, 70), Pt(8, 74), Pt(16, 72), Pt(34, 68), Pt(40, 64),
/* 13 */ Closed(IconInk, 1),      Row(12),
/* 14 */ Stroke(IconLight, 0.45f), Pt(12, 69), Pt(30, 64),
};

// Item 1, the mask; the cuts make the eye holes transparent.
constexpr PathStep kMask[] = {
/*  1 */ Fill(IconFill),          Pt(8, 42), Q(8, 10, 31, 26, 33), Q(8, 40, 35, 50, 42), Q(8, 60, 35, 74, 33), Q(8, 90, 31, 92, 42), Q(10, 95, 58, 76, 66), Q(10, 62, 71, 50, 58), Q(10, 38, 71, 24, 66), Q(10, 5, 58, 8, 42),
/*  2 */ Closed(IconLight, 0.5f), Shrunk(1),
/*  3 */ Cut(),                   E(40, 29, 50, 11.5f, 6.8f, -14),
/*  4 */ Cut(),                   E(40, 71, 50, 11.5f, 6.8f, 14),
/*  5 */ Closed(IconInk, 0.9f),   Row(3),
/*  6 */ Closed(IconInk, 0.9f),   Row(4),
/*  7 */ Closed(IconLight, 0.45f), E(40, 29, 50, 9.6f, 5.2f, -14),
/*  8 */ Closed(IconLight, 0.45f), E(40, 71, 50, 9.6f, 5.2f, 14),
/*  9 */ Closed(IconInk, 1),      Row(1),
};

// Item 2, the hoodie. Row 1: ten points of the left half, then the same mirrored
// to (100 - x, y) in reverse order.
constexpr PathStep kHoodie[] = {
/*  1 */ Fill(IconFill),          Pt(38, 20), Pt(25, 27), Pt(14, 40), Pt(8, 62), Pt(6, 70), Pt(17, 75), Pt(21, 58), Pt(25, 46), Pt(25, 82), Pt(50, 82),
                                  Pt(50, 82), Pt(75, 82), Pt(75, 46), Pt(79, 58), Pt(83, 75), Pt(94, 70), Pt(92, 62), Pt(86, 40), Pt(75, 27), Pt(62, 20),
/*  2 */ Fill(IconShade),         Pt(75, 46), Pt(79, 58), Pt(83, 75), Pt(94, 70), Pt(92, 62), Pt(86, 40), Pt(75, 27), Pt(72, 30),
/*  3 */ Fill(IconDark),          E(40, 50, 20, 14.5f, 9.5f, 0),
/*  4 */ Closed(IconInk, 1),      Row(3),
/*  5 */ Fill(IconShade),         E(40, 50, 24, 12, 6, 0),
/*  6 */ Closed(IconInk, 0.6f),   Row(5),
/*  7 */ Stroke(IconLight, 0.55f), Pt(44.5f, 31), Pt(44.5f, 46),
/*  8 */ Stroke(IconLight, 0.55f), Pt(55.5f, 31), Pt(55.5f, 46),
/*  9 */ Fill(IconShade),         Pt(34, 56), Pt(66, 56), Q(6, 70, 64, 68, 72), Q(10, 50, 76, 32, 72), Q(6, 30, 64, 34, 56),
/* 10 */ Closed(IconInk, 0.9f),   Row(9),
/* 11 */ Fill(IconDark),          Pt(25, 78), Pt(75, 78), Pt(75, 86), Pt(25, 86),
/* 12 */ Closed(IconInk, 0.9f),   Row(11),
/* 13 */ Fill(IconDark),          Pt(5, 70), Pt(8, 62), Pt(18, 66), Pt(17, 75),
/* 14 */ Fill(IconDark),          Pt(95, 70), Pt(92, 62), Pt(82, 66), Pt(83, 75),
/* 15 */ Stroke(IconLight, 0.5f), Pt(28, 32), Pt(18, 46), Pt(13, 62),
/* 16 */ Stroke(IconLight, 0.5f), Pt(26, 50), Pt(25, 74),
/* 17 */ Closed(IconInk, 1),      Row(1),
/* 18 */ Stroke(IconInk, 0.8f),   Pt(25, 46), Pt(21, 58),
/* 19 */ Stroke(IconInk, 0.8f),   Pt(75, 46), Pt(79, 58),
};

// Item 3, the trousers.
constexpr PathStep kTrousers[] = {
/*  1 */ Fill(IconFill),          Pt(20, 20), Pt(80, 20), Pt(85, 78), Pt(56, 78), Pt(50, 52), Pt(44, 78), Pt(15, 78),
/*  2 */ Fill(IconShade),         Pt(50, 52), Pt(56, 78), Pt(85, 78), Pt(80, 20), Pt(50, 20),
/*  3 */ Fill(IconFill),          Pt(50, 20), Pt(50, 52), Pt(44, 78), Pt(15, 78), Pt(20, 20),
/*  4 */ Fill(IconDark),          Pt(20, 20), Pt(80, 20), Pt(80, 29), Pt(20, 29),
/*  5 */ Closed(IconInk, 0.8f),   Row(4),
/*  6 */ Stroke(IconLight, 0.35f), Pt(23, 24.5f), Pt(77, 24.5f),
/*  7 */ Stroke(IconInk, 0.7f),   Pt(22, 31), Q(8, 28, 42, 36, 31),
/*  8 */ Stroke(IconInk, 0.7f),   Pt(78, 31), Q(8, 72, 42, 64, 31),
/*  9 */ Stroke(IconInk, 0.7f),   Pt(50, 29), Pt(50, 52),
/* 10 */ Fill(IconLight),         Pt(15, 72), Pt(44, 72), Pt(44, 78), Pt(15, 78),
/* 11 */ Fill(IconLight),         Pt(56, 72), Pt(85, 72), Pt(85, 78), Pt(56, 78),
/* 12 */ Stroke(IconInk, 0.6f),   Pt(15, 72), Pt(44, 72),
/* 13 */ Stroke(IconInk, 0.6f),   Pt(56, 72), Pt(85, 72),
/* 14 */ Closed(IconInk, 1),      Row(1),
};

// Item 4, the shoe.
constexpr PathStep kShoe[] = {
/*  1 */ Fill(IconDark),          Pt(5, 72), Pt(95, 72), Pt(97, 78), Pt(92, 84), Pt(10, 84), Pt(4, 79),
/*  2 */ Stroke(IconLight, 0.45f), Pt(9, 75.5f), Pt(90, 75.5f),
/*  3 */ Fill(IconFill),          Pt(6, 72), Pt(6, 52), Q(8, 8, 40, 20, 36), Q(6, 30, 34, 36, 40), Q(6, 44, 36, 52, 38), Q(8, 62, 46, 78, 52), Q(8, 92, 56, 94, 66), Pt(95, 72),
/*  4 */ Fill(IconShade),         Pt(6, 72), Pt(6, 56), Q(8, 20, 54, 40, 62), Q(6, 52, 66, 56, 72),
/*  5 */ Stroke(IconLight, 0.5f), Pt(10, 56), Pt(24, 54.5f), Pt(42, 62),
/*  6 */ Fill(IconShade),         Pt(66, 72), Q(8, 68, 58, 80, 53), Q(6, 92, 57, 94, 66), Pt(95, 72),
/*  7 */ Stroke(IconLight, 0.45f), Pt(70, 68), Pt(76, 58), Pt(90, 59),
/*  8 */ Stroke(IconInk, 0.75f),  Pt(36, 41.5f), Pt(43, 37.5f),
/*  9 */ Stroke(IconInk, 0.75f),  Pt(44, 44.86f), Pt(51, 40.86f),
/* 10 */ Stroke(IconInk, 0.75f),  Pt(52, 48.22f), Pt(59, 44.22f),
/* 11 */ Stroke(IconInk, 0.75f),  Pt(60, 51.58f), Pt(67, 47.58f),
/* 12 */ Stroke(IconInk, 0.5f),   Pt(38, 44), Pt(62, 53),
/* 13 */ Closed(IconInk, 1),      Row(3),
/* 14 */ Closed(IconInk, 1),      Row(1),
};

// Item 5, the necklace; the pendant is two hexagons around (50, 76), vertex 0 at the bottom.
constexpr PathStep kNecklace[] = {
/*  1 */ Stroke(IconInk, 2.5f),   Pt(20, 12), Q(16, 24, 58, 50, 60), Q(16, 76, 58, 80, 12),
/*  2 */ Stroke(IconFill, 1.2f),  Row(1),
/*  3 */ Stroke(IconLight, 0.35f), Row(1),
/*  4 */ Fill(IconFill),          Hex(15),
/*  5 */ Fill(IconShade),         Hex(8),
/*  6 */ Closed(IconInk, 0.6f),   Row(5),
/*  7 */ Stroke(IconInk, 0.4f),   HexV(15, 0), HexV(8, 0),
/*  8 */ Stroke(IconInk, 0.4f),   HexV(15, 1), HexV(8, 1),
/*  9 */ Stroke(IconInk, 0.4f),   HexV(15, 2), HexV(8, 2),
/* 10 */ Stroke(IconInk, 0.4f),   HexV(15, 3), HexV(8, 3),
/* 11 */ Stroke(IconInk, 0.4f),   HexV(15, 4), HexV(8, 4),
/* 12 */ Stroke(IconInk, 0.4f),   HexV(15, 5), HexV(8, 5),
/* 13 */ Closed(IconInk, 1),      Row(4),
/* 14 */ Stroke(IconInk, 1.2f),   Pt(50, 60), Pt(50, 62.5f),
};

// Item 6, the watch (and any item value outside 0..5). Rows 5 to 10 are the strap
// lines at y = 14 + 6.5 i and 72 + 6.5 i for i = 0, 1, 2.
constexpr PathStep kWatch[] = {
/*  1 */ Fill(IconShade),         Pt(40, 8), Pt(60, 8), Pt(62, 34), Pt(38, 34),
/*  2 */ Fill(IconShade),         Pt(38, 66), Pt(62, 66), Pt(60, 92), Pt(40, 92),
/*  3 */ Closed(IconInk, 1),      Row(1),
/*  4 */ Closed(IconInk, 1),      Row(2),
/*  5 */ Stroke(IconInk, 0.4f),   Pt(40.5f, 14), Pt(59.5f, 14),
/*  6 */ Stroke(IconInk, 0.4f),   Pt(40.5f, 72), Pt(59.5f, 72),
/*  7 */ Stroke(IconInk, 0.4f),   Pt(40.5f, 20.5f), Pt(59.5f, 20.5f),
/*  8 */ Stroke(IconInk, 0.4f),   Pt(40.5f, 78.5f), Pt(59.5f, 78.5f),
/*  9 */ Stroke(IconInk, 0.4f),   Pt(40.5f, 27), Pt(59.5f, 27),
/* 10 */ Stroke(IconInk, 0.4f),   Pt(40.5f, 85), Pt(59.5f, 85),
/* 11 */ Fill(IconFill),          Pt(67, 46), Pt(73, 46), Pt(73, 54), Pt(67, 54),
/* 12 */ Closed(IconInk, 0.8f),   Row(11),
/* 13 */ Fill(IconFill),          E(40, 50, 50, 20, 20, 0),
/* 14 */ Closed(IconInk, 1),      Row(13),
/* 15 */ Fill(WatchFace),         E(40, 50, 50, 14.5f, 14.5f, 0),
/* 16 */ Closed(IconInk, 0.7f),   Row(15),
/* 17 */ Stroke(IconInk, 0.5f),   Pt(61.5f, 50), Pt(63.2f, 50),
/* 18 */ Stroke(IconInk, 0.5f),   Pt(50, 61.5f), Pt(50, 63.2f),
/* 19 */ Stroke(IconInk, 0.5f),   Pt(38.5f, 50), Pt(36.8f, 50),
/* 20 */ Stroke(IconInk, 0.5f),   Pt(50, 38.5f), Pt(50, 36.8f),
/* 21 */ Stroke(IconInk, 0.75f),  Pt(50, 50), Pt(50, 40),
/* 22 */ Stroke(IconInk, 0.75f),  Pt(50, 50), Pt(57, 54),
/* 23 */ Stroke(IconLight, 0),    E(14, 43, 43, 8, 6.5f, -35),
};

// clang-format on

static_assert(raster::RowCount(raster::TableOf(kCap)) == 14);
// The counts guard the row numbers written in the tables. Steps such as Row(1) and Shrunk(1) name
// another row by its number, so inserting or removing a row shifts the later ones and those
// references must be renumbered along with the count here.
static_assert(raster::RowCount(raster::TableOf(kMask)) == 9);
// Rows are counted, not steps or source lines: row 1 of the hoodie spans two lines and still
// counts once.
static_assert(raster::RowCount(raster::TableOf(kHoodie)) == 19);
// Row 3 repaints the left half in the body colour after row 2 shaded the right one, so the order
// of these two matters only along their shared centre line.
static_assert(raster::RowCount(raster::TableOf(kTrousers)) == 14);
static_assert(raster::RowCount(raster::TableOf(kShoe)) == 14);
// Rows 2 and 3 stroke row 1's curve again at 1.2 W and 0.35 W over its 2.5 W. That leaves (2.5 -
// 1.2) / 2 = 0.65 W of ink on either side of the chain, and it works only while the widest stroke
// comes first.
static_assert(raster::RowCount(raster::TableOf(kNecklace)) == 14);
static_assert(raster::RowCount(raster::TableOf(kWatch)) == 23);

// Indexed by item value.
constexpr StepTable kDesigns[] = {raster::TableOf(kCap),    raster::TableOf(kMask),
                                  raster::TableOf(kHoodie), raster::TableOf(kTrousers),
                                  raster::TableOf(kShoe),   raster::TableOf(kNecklace),
                                  raster::TableOf(kWatch)};
// Taken from the array, so it follows the table, now 7. DesignOf falls back to the last entry, so
// a design appended after the watch would become the fallback in its place.
constexpr int32_t kDesignCount = sizeof kDesigns / sizeof kDesigns[0];

// The design of an item; the watch, the last, is also every value outside the table.
constexpr StepTable DesignOf(int32_t item) {
    // The range test comes before the indexing, so a negative or too large value never reaches the
    // array: 2 gives the hoodie, while -1 and 9 both give index 6, the watch.
    return kDesigns[item >= 0 && item < kDesignCount ? item : kDesignCount - 1];
}

}  // namespace

// [SECTION] Rendering

IconFrame IconFrameFor(int32_t canvasSide, int32_t iconPixels) {
    const float size = static_cast<float>(iconPixels);
    // A margin of 6 % of the icon size is kept on either side, leaving 88 % for the 100 design
    // units. At iconPixels 100 one design unit is 0.88 pixels.
    const float scale = (size - 0.12f * size) / 100.0f;
    // The first term centres the icon square in the canvas and the second adds its margin. For
    // canvasSide 128 and iconPixels 100 this is 14 + 6 = 20, so design 0 lands on 20, 50 on 64
    // (the canvas centre) and 100 on 108.
    const float offset = (static_cast<float>(canvasSide) - size) * 0.5f + 0.06f * size;
    // One offset serves both axes because canvas and design box are square. W is three design
    // units, 2.64 pixels at size 100. The floor of 1.6 takes over at about 60 pixels and below,
    // where 3 * 0.528 = 1.584, so that lines do not thin out further with the icon.
    return {{scale, offset, offset}, std::max(3.0f * scale, 1.6f)};
}

// Walks the item's table from top to bottom and paints each row over the earlier ones, so table
// order is the stacking order. The drawing goes through `ops`, which lets the same designs run on
// another set of rasterisers; Canvas::RenderIcon supplies the fast set.
void raster::RenderIconWith(Canvas& canvas, const RasterOps& ops, int32_t canvasSide,
                            int32_t iconPixels, int32_t item, IconVariant variant) {
    // Must come first: it sets the size and clears the pixels, and cuts and blends below build on
    // a transparent start. If the buffer cannot be had, the exception leaves before anything is
    // drawn.
    canvas.Reset(canvasSide, canvasSide);
    const IconFrame frame = IconFrameFor(canvasSide, iconPixels);

    const StepTable design = DesignOf(item);
    tg::Path path;        // design units, reused from row to row
    tg::Path pixelsPath;  // canvas pixels
    for (size_t i = 0; i < design.count; ++i) {
        const PathStep& s = design.steps[i];
        // The index moves one step at a time, so it also meets the points and curves inside a row.
        // Those were already consumed when the row's head was handled, and are passed over here.
        if (!raster::IsHead(s.op)) continue;
        // AppendRowPath adds to what is there, so without this the previous row's points would
        // join this row's shape. The buffer keeps its capacity, which saves an allocation per row.
        path.clear();
        // The whole table is passed, not just this row, because a row can borrow the path of
        // another, as the cap's row 9 does to outline row 1.
        raster::AppendRowPath(path, design, i);
        frame.xf.VInto(path, pixelsPath);
        switch (s.op) {
            case StepOp::kFill:
                // The fill closes the shape itself, so a table row need not repeat its first
                // point.
                ops.fillPolygon(canvas, pixelsPath, *s.colour, FillMode::kPaint);
                break;
            case StepOp::kCut:
                // A cut takes alpha away from what the rows above painted, and later rows can
                // paint there again. In the mask, rows 3 and 4 open the eye holes in row 1's fill,
                // and rows 5 to 8 then draw their rims; a cut placed after those would eat into
                // the lines.
                ops.fillPolygon(canvas, pixelsPath, IconInk, FillMode::kCut);
                break;
            case StepOp::kStroke:
                // The ends stay apart, as the necklace's chain needs. v[0] is the row's width in
                // units of W: 0.8 at iconPixels 100 gives 0.8 * 2.64 = 2.112 pixels.
                ops.strokePolyline(canvas, pixelsPath, PolylineKind::kOpen, *s.colour,
                                   s.v[0] * frame.lineUnit);
                break;
            case StepOp::kClosed:
                // Adds the segment from the last point to the first. Ellipses need it, since their
                // first point is not repeated and an open stroke would leave a gap.
                ops.strokePolyline(canvas, pixelsPath, PolylineKind::kClosed, *s.colour,
                                   s.v[0] * frame.lineUnit);
                break;
            default:
                break;
        }
    }

    // Done once on the finished picture. Dimming the colours row by row instead would let lower
    // layers show through the upper ones. An opaque alpha of 255 becomes 140 (140.25 truncated),
    // and fully cut eye holes stay at 0.
    if (IsDimmed(variant)) {
        canvas.ScaleAlpha(kIconDimmedAlpha);  // dimmed: every pixel keeps 55 % of its alpha
    }
}

void Canvas::RenderIcon(int32_t canvasSide, int32_t iconPixels, int32_t item, IconVariant variant) {
    // Whatever this canvas held before is lost, because the shared routine resets it.
    raster::RenderIconWith(*this, raster::kFastRasterOps, canvasSide, iconPixels, item, variant);
}
