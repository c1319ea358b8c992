// Contact sheets and animation frames of the dressing gestures.
//
// [SECTION] Layout and colours
// [SECTION] Small letters and digits for the header and the times
// [SECTION] Views
// [SECTION] One cell, the sheet
// [SECTION] Animation frames
#include "tools/gesture/ContactSheet.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "anim/Dressing.h"
#include "clothing/Clothing.h"
#include "raster/Canvas.h"
#include "sim/Garments.h"
#include "sim/PixelFont.h"

namespace gesture {
namespace {

using core::Vec3;

// [SECTION] Layout and colours (pixels)
constexpr int kViewWidth = 150;
constexpr int kViewHeight = 200;
constexpr int kCellWidth = 2 * kViewWidth;
constexpr int kCellHeight = kViewHeight;
constexpr int kGap = 4;
constexpr int kColumns = 4;
constexpr int kHeaderHeight = 34;
// Multiplied by the zoom and divided by the stage size in ViewOf, so a ped of any size is drawn
// equally tall.
constexpr float kUnit = 86.0f;     // pixels per scale unit
constexpr float kGroundY = 0.92f;  // fraction of the view height where the ped's z = -1 lies
constexpr float kFrontX = 0.5f;    // where the body's centre lies across the front view
constexpr float kSideX = 0.4f;     // and across the side view (it faces right)
constexpr float kBoneWidth = 2.4f;

constexpr CanvasColor kSheetBack{24, 25, 30, 1};
constexpr CanvasColor kFrontBack{44, 47, 56, 1};
constexpr CanvasColor kSideBack{40, 50, 52, 1};
constexpr CanvasColor kGround{90, 96, 104, 1};
constexpr CanvasColor kGhost{120, 126, 136, 0.45f};  // the game's own pose
constexpr CanvasColor kTorso{236, 230, 214, 1};
constexpr CanvasColor kRightLimb{240, 118, 84, 1};
constexpr CanvasColor kLeftLimb{92, 170, 244, 1};
constexpr CanvasColor kRightTarget{255, 214, 64, 1};
constexpr CanvasColor kLeftTarget{110, 240, 170, 1};
constexpr CanvasColor kTimeInk{200, 204, 212, 1};
constexpr CanvasColor kAppliedMark{250, 96, 160, 1};  // the garment has changed

// [SECTION] Small letters and digits for the header and the times (sim/PixelFont.h)
void DrawText(Canvas& canvas, int x, int y, const char* text, int pixel, const CanvasColor& ink) {
    // Ink channels are floats from 0 to 255 and become bytes here. The ink's alpha is not passed
    // on.
    const uint8_t rgb[3] = {static_cast<uint8_t>(ink.r), static_cast<uint8_t>(ink.g),
                            static_cast<uint8_t>(ink.b)};
    sim::DrawPixelText(canvas.pixels, canvas.width, canvas.height, x, y, text, pixel, rgb);
}

// Covers x to x + w - 1 and y to y + h - 1; a zero or negative size draws nothing.
void FillRect(Canvas& canvas, int x, int y, int w, int h, const CanvasColor& colour) {
    for (int row = y; row < y + h; ++row) {
        for (int column = x; column < x + w; ++column) canvas.Blend(column, row, colour, 1.0f);
    }
}

void Line(Canvas& canvas, tg::P a, tg::P b, const CanvasColor& colour, float width) {
    canvas.StrokePolyline({a, b}, PolylineKind::kOpen, colour, width);
}

// [SECTION] Views
enum class From { Behind, Front, Side };  // Side: from the body's right, facing right

struct View {
    float left, top;  // the view's corner on the picture
    From from;
    Vec3 origin, right, forward;
    float unit;  // pixels per world unit
    float zoom;  // the view's size against kViewWidth x kViewHeight
};

// Maps a world point to picture pixels by taking its offset from the stage origin along the view's
// axes. At zoom 1 and stage size 1, with the view's top at 0, the ground line is at 0.92 * 200 =
// 184: a point one unit below the origin gives 184 + 86 - 86 = 184, and the origin itself gives
// 98.
tg::P Project(const View& v, const float p[3]) {
    const Vec3 d = core::Sub(core::Load(p), v.origin);
    // The front view negates the right axis because the body faces the viewer, so its right hand
    // appears on the left of the picture. From behind the two agree, and from the side the forward
    // axis runs to the right.
    const float across = v.from == From::Side    ? core::Dot(d, v.forward)
                         : v.from == From::Front ? -core::Dot(d, v.right)
                                                 : core::Dot(d, v.right);
    // The body's centre is 75 pixels into a front view at zoom 1, but 60 into a side view, which
    // leaves more room ahead of the body for reaching arms.
    const float x =
        v.left + (v.from == From::Side ? kSideX : kFrontX) * kViewWidth * v.zoom + across * v.unit;
    // Ped z = -1 scale units (about the soles) sits on the ground line.
    const float y = v.top + kGroundY * kViewHeight * v.zoom - d.z * v.unit - kUnit * v.zoom;
    return {x, y};
}

tg::P ProjectVec(const View& v, Vec3 p) {
    const float a[3] = {p.x, p.y, p.z};
    return Project(v, a);
}

// Which limb a node hangs from: 0 right, 1 left, -1 the torso and head.
int LimbSide(const PosedFrame& f, int node) {
    // Climbs from the node to the root, whose parent is negative. A hand therefore finds its upper
    // arm and a foot its thigh, while the pelvis or head reaches the root without a match. A slot
    // index of -1 cannot match, since n is at least 0 inside the loop.
    for (int n = node; n >= 0; n = f.parent[n]) {
        if (n == f.boneIndex[RightUpperArm] || n == f.boneIndex[RightThigh]) return 0;
        if (n == f.boneIndex[LeftUpperArm] || n == f.boneIndex[LeftThigh]) return 1;
    }
    return -1;
}

// The bones of a frame as the simulator's records, for the garments.
std::vector<sim::BonePose> PosesOf(const GestureRig& rig, const BoneMatrix* bones, int count) {
    // rig.ids and bones share the node order, so one index serves both; count must not exceed the
    // length of either.
    std::vector<sim::BonePose> poses(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        poses[i].boneId = rig.ids[i];
        std::memcpy(poses[i].right, bones[i].right, sizeof poses[i].right);
        std::memcpy(poses[i].up, bones[i].up, sizeof poses[i].up);
        std::memcpy(poses[i].at, bones[i].at, sizeof poses[i].at);
        std::memcpy(poses[i].pos, bones[i].pos, sizeof poses[i].pos);
    }
    return poses;
}

// The simulator's garment for a wheel item (they share the wheel's labels).
int GarmentOfItem(int item) {
    // Matching is by exact label text, so renaming a label in just one of the two tables breaks
    // the link. The -1 for no match equals no garment index, and DrawGarments then leaves nothing
    // out.
    for (int g = 0; g < sim::kGarmentCount; ++g) {
        if (std::strcmp(sim::kGarmentLooks[g].name, kWheelItems[item].label) == 0) return g;
    }
    return -1;
}

// Every garment of the outfit (the item's own only until it changes) that is
// drawn under the bones, or over them.
void DrawGarments(Canvas& canvas, const View& v, const GestureRig& rig, const PosedFrame& f,
                  int item, bool applied, bool overBones) {
    // Garments follow the posed bones in f.bones, not the game's own pose that the ghost shows.
    const std::vector<sim::BonePose> posed = PosesOf(rig, f.bones, f.nodeCount);
    std::vector<sim::Capsule> capsules;
    for (int g = 0; g < sim::kGarmentCount; ++g) {
        // The item's garment is dropped once applied, in both passes. The overBones test splits
        // the rest, so two calls with false and true draw a remaining garment exactly once.
        if ((applied && g == GarmentOfItem(item)) || sim::kGarmentLooks[g].overBones != overBones) {
            continue;
        }
        // The list is reused between garments; without clearing it, earlier capsules would be
        // drawn again in this garment's colour.
        capsules.clear();
        sim::PlaceGarment(g, sim::RestPose(), posed, rig.stage.size, capsules);
        const uint8_t* rgb = sim::kGarmentLooks[g].rgb;
        const CanvasColor colour{static_cast<float>(rgb[0]), static_cast<float>(rgb[1]),
                                 static_cast<float>(rgb[2]), 1};
        for (const sim::Capsule& c : capsules) {
            // A stroke is as wide as the capsule's diameter in pixels: a radius of 0.1 at 86
            // pixels per unit gives 17.2.
            Line(canvas, Project(v, c.a), Project(v, c.b), colour, 2.0f * c.radius * v.unit);
        }
    }
}

void DrawSkeleton(Canvas& canvas, const View& v, const PosedFrame& f, const BoneMatrix* bones,
                  bool ghost) {
    // The parent links come from f even when bones is the game's array, so both arrays must use
    // the same node order. A line joins a node to its parent, which leaves the root with none of
    // its own.
    for (int i = 0; i < f.nodeCount; ++i) {
        const int p = f.parent[i];
        if (p < 0) continue;
        const int side = LimbSide(f, i);
        const CanvasColor& colour = ghost       ? kGhost
                                    : side == 0 ? kRightLimb
                                    : side == 1 ? kLeftLimb
                                                : kTorso;
        Line(canvas, Project(v, bones[p].pos), Project(v, bones[i].pos), colour,
             (ghost ? 1.6f : kBoneWidth) * v.zoom);
    }
}

void DrawCross(Canvas& canvas, tg::P c, const CanvasColor& colour, float weight) {
    const float r = 4.0f;
    CanvasColor ink = colour;
    // Even a weak target stays visible: weight 0 would give alpha 0.35, weight 0.5 gives 0.675 and
    // weight 1 gives full ink.
    ink.a = 0.35f + 0.65f * weight;
    Line(canvas, {c.x - r, c.y - r}, {c.x + r, c.y + r}, ink, 1.6f);
    Line(canvas, {c.x - r, c.y + r}, {c.x + r, c.y - r}, ink, 1.6f);
}

void DrawView(Canvas& canvas, const View& v, const GestureRig& rig, const PosedFrame& f, int item,
              bool applied) {
    // The same truncating casts as in DrawGestureFrame, so the background fills exactly the space
    // laid out for the view.
    const int width = static_cast<int>(kViewWidth * v.zoom);
    const int height = static_cast<int>(kViewHeight * v.zoom);
    FillRect(canvas, static_cast<int>(v.left), static_cast<int>(v.top), width, height,
             v.from == From::Side ? kSideBack : kFrontBack);
    // The ground under the game's feet.
    float lowest = 1e30f;
    // The ground is taken from the game's pose rather than the gesture's, so it stays put while
    // the body leans or crouches, and a foot that leaves it shows up.
    for (const BoneMatrix& m : rig.game) lowest = std::fmin(lowest, m.pos[2]);
    const float groundPoint[3] = {v.origin.x, v.origin.y, lowest};
    // Moved 1.5 pixels down so that the line lies just under the lowest bone instead of across it.
    const float groundY = Project(v, groundPoint).y + 1.5f;
    Line(canvas, {v.left + 6, groundY}, {v.left + width - 6, groundY}, kGround, 1.2f);

    // Later strokes cover earlier ones, so the order matters: the ghost at the back, garments
    // under the bones, the posed bones, garments over them, then the hand dots and target crosses,
    // which must stay readable on top of clothing.
    DrawSkeleton(canvas, v, f, rig.game.data(), true);
    DrawGarments(canvas, v, rig, f, item, applied, false);
    DrawSkeleton(canvas, v, f, f.bones, false);
    DrawGarments(canvas, v, rig, f, item, applied, true);
    const CanvasColor* handColour[2] = {&kRightLimb, &kLeftLimb};
    const BoneSlot hands[2] = {RightHand, LeftHand};
    for (int side = 0; side < 2; ++side) {
        const tg::P c = Project(v, f.bones[f.boneIndex[hands[side]]].pos);
        // Both ends are the same point, so the stroke is a dot whose size is the line width.
        Line(canvas, c, c, *handColour[side], 5.0f * v.zoom);
    }
    const CanvasColor* targetColour[2] = {&kRightTarget, &kLeftTarget};
    for (int side = 0; side < 2; ++side) {
        // A hand with next to no weight is not being steered, and its target would be a misleading
        // cross.
        if (f.handWeight[side] > 0.002f) {
            DrawCross(canvas, ProjectVec(v, f.handTarget[side]), *targetColour[side],
                      f.handWeight[side]);
        }
    }
}

// [SECTION] One cell, the sheet
View ViewOf(const GestureRig& rig, const PosedFrame& f, float left, float top, From from,
            float zoom) {
    // Builds the camera from the rig's stage and the axes measured in this frame, so f must
    // already have been filled by PoseFrame.
    View v{};
    v.origin = {rig.stage.x, rig.stage.y, rig.stage.z};
    v.right = core::Load(f.right);
    v.forward = core::Load(f.forward);
    // At zoom 1 a ped of size 2 gets 43 pixels per world unit, so its two-unit scale length again
    // covers 86 pixels.
    v.unit = kUnit * zoom / rig.stage.size;
    v.zoom = zoom;
    v.left = left;
    v.top = top;
    v.from = from;
    return v;
}

void DrawCell(Canvas& canvas, int left, int top, const GestureRig& rig, const PosedFrame& f,
              int item, bool applied) {
    const float x = static_cast<float>(left), y = static_cast<float>(top);
    // Front on the left, side on the right, edge to edge: together they fill the cell's 300
    // pixels.
    DrawView(canvas, ViewOf(rig, f, x, y, From::Front, 1.0f), rig, f, item, applied);
    DrawView(canvas, ViewOf(rig, f, x + kViewWidth, y, From::Side, 1.0f), rig, f, item, applied);

    char text[16];
    std::snprintf(text, sizeof text, "%.2fs", static_cast<double>(f.time));
    DrawText(canvas, left + 5, top + 5, text, 2, kTimeInk);
    // The mark is 6 pixels wide and starts 11 from the right edge, which leaves a 5-pixel margin
    // like that of the time on the left.
    if (applied) FillRect(canvas, left + kCellWidth - 11, top + 5, 6, 6, kAppliedMark);
}

// Source-over of a straight-alpha canvas onto the sheet at (x, y).
void Composite(Canvas& sheet, const Canvas& layer, int x, int y) {
    // The layer must be four bytes per pixel with tight rows, as the index assumes.
    for (int row = 0; row < layer.height; ++row) {
        for (int column = 0; column < layer.width; ++column) {
            const uint8_t* p = &layer.pixels[4 * (static_cast<size_t>(row) * layer.width + column)];
            if (p[3] == 0) continue;
            // The layer's alpha goes in as coverage while the colour's own alpha stays 1. Putting
            // it in both would apply it twice and thin the edges of the letters.
            sheet.Blend(x + column, y + row,
                        {static_cast<float>(p[0]), static_cast<float>(p[1]),
                         static_cast<float>(p[2]), 1.0f},
                        p[3] / 255.0f);
        }
    }
}

}  // namespace

// A bad item or step gives back an empty 0 x 0 picture. Writing the test as !(step > 0) also
// refuses NaN, which would pass a step <= 0 check.
Picture DrawContactSheet(GestureRig& rig, int item, float step) {
    Picture picture;
    if (item < 0 || item >= kWheelItemCount || !(step > 0.0f)) return picture;
    const DressingTrack& track = kDressingTracks[item];
    const float first = track.keys[0].time;
    const float last = track.keys[track.keyCount - 1].time;
    // Counts the times that fit, both ends included: keys from 0 to 1 with a step of 0.25 give 5
    // cells. The 0.0005 s allowance keeps rounding from losing the cell at the last key. A
    // single-key track still gets one cell.
    int cells = 0;
    while (first + static_cast<float>(cells) * step <= last + 0.0005f) ++cells;

    // Rounds up, so 5 cells take (5 + 3) / 4 = 2 rows.
    const int rows = (cells + kColumns - 1) / kColumns;
    Canvas sheet;
    // A gap surrounds each cell, hence one more gap than columns or rows: 4 * 300 + 5 * 4 = 1220
    // wide, and 34 + 2 * 200 + 3 * 4 = 446 high for two rows.
    sheet.Reset(kColumns * kCellWidth + (kColumns + 1) * kGap,
                kHeaderHeight + rows * kCellHeight + (rows + 1) * kGap);
    FillRect(sheet, 0, 0, sheet.width, sheet.height, kSheetBack);

    Canvas label;
    label.RenderLabel(220, kHeaderHeight, kWheelItems[item].label, 20.0f);
    Composite(sheet, label, 0, 2);
    char text[96];
    std::snprintf(text, sizeof text,
                  "TRACK CLOCK: FIRST KEY %.2fs  LAST KEY %.2fs  CHANGE AT %.3fs",
                  static_cast<double>(first), static_cast<double>(last),
                  static_cast<double>(track.applyTime));
    DrawText(sheet, 230, 12, text, 2, kTimeInk);

    PosedFrame frame;
    for (int k = 0; k < cells; ++k) {
        // Multiplied out from the first key, exactly as in the counting loop, so errors do not add
        // up from cell to cell.
        const float t = first + static_cast<float>(k) * step;
        PoseFrame(rig, item, t, frame);
        // Cells fill row by row. For k = 5 the column and row are both 1, giving left = 4 + 304 =
        // 308 and top = 38 + 204 = 242.
        const int left = kGap + (k % kColumns) * (kCellWidth + kGap);
        const int top = kHeaderHeight + kGap + (k / kColumns) * (kCellHeight + kGap);
        DrawCell(sheet, left, top, rig, frame, item, t >= track.applyTime);
    }

    picture.width = sheet.width;
    picture.height = sheet.height;
    picture.rgba = sheet.pixels;
    return picture;
}

// [SECTION] Animation frames
Picture DrawGestureFrame(GestureRig& rig, int item, float t) {
    Picture picture;
    if (item < 0 || item >= kWheelItemCount) return picture;
    // Views of 200 by 266 pixels; the height is cut down from 266.67.
    constexpr float kZoom = 4.0f / 3.0f;
    const int viewWidth = static_cast<int>(kViewWidth * kZoom);
    const int viewHeight = static_cast<int>(kViewHeight * kZoom);
    Canvas frameCanvas;
    // Three views with gaps around them give 3 * 200 + 4 * 4 = 616 by 34 + 266 + 4 = 304, whatever
    // the item or time, so frames of one animation share a size.
    frameCanvas.Reset(3 * viewWidth + 4 * kGap, kHeaderHeight + viewHeight + kGap);
    FillRect(frameCanvas, 0, 0, frameCanvas.width, frameCanvas.height, kSheetBack);

    Canvas label;
    label.RenderLabel(160, kHeaderHeight, kWheelItems[item].label, 20.0f);
    Composite(frameCanvas, label, 0, 2);
    const DressingTrack& track = kDressingTracks[item];
    // The same test as for the sheet's cells: at exactly applyTime the garment already counts as
    // changed.
    const bool applied = t >= track.applyTime;
    char text[64];
    std::snprintf(text, sizeof text, "TRACK CLOCK %.2fs", static_cast<double>(t));
    DrawText(frameCanvas, 170, 12, text, 2, kTimeInk);
    if (applied) DrawText(frameCanvas, 340, 12, "CHANGED", 2, kAppliedMark);

    PosedFrame frame;
    // One pose serves the three views, so they show the same instant and differ just in
    // projection.
    PoseFrame(rig, item, t, frame);
    const From views[3] = {From::Behind, From::Front, From::Side};
    const char* const names[3] = {"BEHIND", "FRONT", "SIDE"};
    for (int k = 0; k < 3; ++k) {
        const int left = kGap + k * (viewWidth + kGap);
        DrawView(frameCanvas,
                 ViewOf(rig, frame, static_cast<float>(left), kHeaderHeight, views[k], kZoom), rig,
                 frame, item, applied);
        DrawText(frameCanvas, left + 6, kHeaderHeight + 6, names[k], 2, kTimeInk);
    }
    picture.width = frameCanvas.width;
    picture.height = frameCanvas.height;
    picture.rgba = frameCanvas.pixels;
    return picture;
}

}  // namespace gesture
