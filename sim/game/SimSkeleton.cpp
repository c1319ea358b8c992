// The game's skeletons: built from the rest-pose fixture, placed in the world,
// recomputed by the game's matrix update, and drawn under the HUD.
#include <cmath>
#include <stdexcept>

#include "sim/Garments.h"
#include "sim/SkeletonFile.h"
#include "sim/game/SimWorld.h"

namespace sim {
namespace {

// Turns the rest pose into world-space bone matrices for two player skeletons and a bystander, and
// paints the active player into the framebuffer. BuildSkeletons comes first, since it lays out the
// storage that the other functions use; UpdateSkeletonMatrices then refills that storage from the
// shared rest pose. Outside callers name a skeleton by the address of its hierarchy block.
// RenderWorldScene reads the live matrices, so changes made after the last update show in the
// picture, and projects bones and garment capsules into one large view and, if enabled, two small
// ones.
constexpr float kDegToRad = 3.14159265f / 180.0f;

// The game's ped tree by bone ID (for drawing; the library recognises it itself).
int ParentBoneId(int id) {
    switch (id) {
        case 0:
            return -1;
        case 1:
            return 0;
        case 2:
        case 41:
        case 51:
            return 1;
        case 3:
        case 201:
            return 2;
        case 4:
        case 21:
        case 31:
        case 301:
        case 302:
            return 3;
        case 5:
            return 4;
        case 6:
        case 7:
        case 8:
            return 5;
        default:
            break;
    }
    // Within a limb the IDs run consecutively, so 24 hangs on 23. The first bone of each limb (21,
    // 31, 41, 51) is handled in the switch because it joins the trunk.
    if ((id >= 22 && id <= 26) || (id >= 32 && id <= 36) || (id >= 42 && id <= 44) ||
        (id >= 52 && id <= 54)) {
        return id - 1;
    }
    // Marks an ID outside the tree. Like the root's -1 it is not an ID of this tree, so
    // LoadRestPose leaves such a bone without a parent.
    return -2;
}

// Throws when the fixture reports a failure, so callers do not see a partial pose.
std::vector<BonePose> LoadRestPose() {
    const SkeletonFile file = ReadRestSkeleton();
    if (!file.failure.empty()) throw std::runtime_error(file.failure);
    std::vector<BonePose> bones;
    for (const SkeletonRow& row : file.rows) {
        BonePose bone{};
        bone.boneId = row.boneId;
        CopyRowMatrix(row, bone);
        bones.push_back(bone);
    }
    // Parents are stored as indices into this vector, so a second pass is needed: a parent may
    // stand later in the file than its child. If an ID occurs twice, the last match wins.
    for (BonePose& bone : bones) {
        bone.parentNode = -1;
        const int parentId = ParentBoneId(bone.boneId);
        for (size_t k = 0; k < bones.size(); ++k) {
            if (bones[k].boneId == parentId) bone.parentNode = static_cast<int>(k);
        }
    }
    return bones;
}

// The arrays in and out must be different, because out[0] is written before in[0] is read for the
// second component.
void Rotate(const float in[3], float c, float s, float out[3]) {
    // Row vector times the heading rotation about z: x -> (c, s), y -> (-s, c).
    out[0] = in[0] * c - in[1] * s;
    out[1] = in[0] * s + in[1] * c;
    out[2] = in[2];
}

void BuildSkeleton(SimSkeleton& skeleton, const Placement& placement) {
    const std::vector<BonePose>& rest = RestPose();
    skeleton.nodeCount = static_cast<int>(rest.size());
    skeleton.placement = placement;
    skeleton.nodeInfo.assign(kNodeInfoSize * rest.size(), 0);
    skeleton.matrixStorage.assign(kMatrixSize * rest.size() + 16, 0);
    uint8_t* base = skeleton.matrixStorage.data();
    // Rounds the start up to a 16-byte boundary, using the 16 spare bytes allocated above: an
    // address ending in 8 moves by 8, and the outer modulo turns a shift of 16 into 0. The pointer
    // refers to this skeleton's own storage, so a plain copy of the struct would still point into
    // the original.
    skeleton.matrices = base + (16 - reinterpret_cast<uintptr_t>(base) % 16) % 16;
    for (size_t i = 0; i < rest.size(); ++i) {
        Put<int32_t>(skeleton.nodeInfo.data() + i * kNodeInfoSize, 0, rest[i].boneId);
        // Flags and pad words carry recognisable values that must survive posing.
        uint8_t* record = skeleton.matrices + i * kMatrixSize;
        Put<uint32_t>(record, 12, 0x00020003u + static_cast<uint32_t>(i));
        Put<uint32_t>(record, 28, 0xa5a50000u + static_cast<uint32_t>(i));
        Put<uint32_t>(record, 44, 0x5a5a0000u + static_cast<uint32_t>(i));
        Put<uint32_t>(record, 60, 0x3c3c0000u + static_cast<uint32_t>(i));
    }
    // Edits from an earlier variant are dropped, so a rebuilt skeleton starts from the plain rest
    // pose.
    skeleton.edits.clear();
    // This needs its full size before the update at the end, which copies exactly as many bytes as
    // this vector holds.
    skeleton.gameMatrices.assign(kMatrixSize * rest.size(), 0);
    std::memset(skeleton.hierarchy, 0, sizeof skeleton.hierarchy);
    Put<int32_t>(skeleton.hierarchy, kHierarchyNodeCount, skeleton.nodeCount);
    // The hierarchy block holds raw addresses into the skeleton's vectors; reallocating either
    // vector means writing these fields again.
    Put<void*>(skeleton.hierarchy, kHierarchyMatrices, skeleton.matrices);
    Put<void*>(skeleton.hierarchy, kHierarchyNodeInfo, skeleton.nodeInfo.data());
    UpdateSkeletonMatrices(skeleton);
}

// [SECTION] Scene drawing into the framebuffer (straight RGBA, opaque).
void BlendPixel(std::vector<uint8_t>& fb, int width, int x, int y, const uint8_t rgb[3],
                float alpha) {
    // Nothing is checked here, so callers must clip x and y to the framebuffer first.
    uint8_t* p = &fb[(static_cast<size_t>(y) * width + x) * 4];
    for (int c = 0; c < 3; ++c) {
        // Moves each channel toward the new colour by alpha: from 100 toward 200 at 0.25 gives
        // 125. With alpha between 0 and 1 the result stays between the two colours, so no clamp is
        // needed.
        p[c] = static_cast<uint8_t>(p[c] + (rgb[c] - p[c]) * alpha + 0.5f);
    }
    p[3] = 255;
}

// An anti-aliased segment with round ends, drawn only inside the clip rectangle
// [clipLeft, clipRight) x [clipTop, clipBottom) of a framebuffer `width` pixels wide.
void DrawSegment(std::vector<uint8_t>& fb, int width, int clipRight, int clipBottom, int clipLeft,
                 int clipTop, float x0, float y0, float x1, float y1, float radius,
                 const uint8_t rgb[3]) {
    // The box reaches one pixel beyond the radius so the soft edge is not cut off. The clip's
    // right and bottom are exclusive while the loops include their ends, hence the -1 on those
    // sides.
    const int minX =
        std::max(clipLeft, static_cast<int>(std::floor(std::min(x0, x1) - radius - 1)));
    const int maxX =
        std::min(clipRight - 1, static_cast<int>(std::ceil(std::max(x0, x1) + radius + 1)));
    const int minY = std::max(clipTop, static_cast<int>(std::floor(std::min(y0, y1) - radius - 1)));
    const int maxY =
        std::min(clipBottom - 1, static_cast<int>(std::ceil(std::max(y0, y1) + radius + 1)));
    const float ex = x1 - x0, ey = y1 - y0, len2 = ex * ex + ey * ey;
    for (int y = minY; y <= maxY; ++y) {
        for (int x = minX; x <= maxX; ++x) {
            const float px = x + 0.5f - x0, py = y + 0.5f - y0;
            // The nearest point on the segment, as a fraction of its length. Clamping makes the
            // ends round, and a segment of zero length keeps t = 0 and becomes a disc, which is
            // how joints are drawn.
            float t = len2 > 1e-9f ? (px * ex + py * ey) / len2 : 0.0f;
            t = std::clamp(t, 0.0f, 1.0f);
            const float dx = px - t * ex, dy = py - t * ey;
            // Coverage fades over one pixel around the edge: with radius 3, a pixel centre 2.5
            // away is fully covered, 3 away half covered and 3.5 away not at all.
            const float coverage =
                std::clamp(radius - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.0f, 1.0f);
            if (coverage > 0) BlendPixel(fb, width, x, y, rgb, coverage);
        }
    }
}

}  // namespace

// Loaded on first use and shared from then on. If loading throws, the static stays unset and the
// next call tries again.
const std::vector<BonePose>& RestPose() {
    static const std::vector<BonePose> pose = LoadRestPose();
    return pose;
}

void BuildSkeletons(World& world) {
    // Far from the origin, turned by a heading that is no multiple of 90 degrees.
    BuildSkeleton(world.playerSkeletons[0], {2488.5f, -1666.25f, 13.4f, 37.0f});
    // Both player skeletons get the same placement, so switching the active one does not move the
    // player.
    BuildSkeleton(world.playerSkeletons[1], {2488.5f, -1666.25f, 13.4f, 37.0f});
    BuildSkeleton(world.bystander, {2491.0f, -1661.0f, 13.4f, 203.0f});
    world.activePlayerSkeleton = 0;
}

// Rebuilds each node from the rest pose and the placement, so whatever was written to the live
// vectors since the last update is lost. The order matters: pose first, then the edits on top,
// then the copy of the result.
void UpdateSkeletonMatrices(SimSkeleton& skeleton) {
    const std::vector<BonePose>& rest = RestPose();
    const float h = skeleton.placement.headingDegrees * kDegToRad;
    const float c = std::cos(h), s = std::sin(h);
    for (int i = 0; i < skeleton.nodeCount; ++i) {
        const BonePose& bone = rest[i];
        float rows[4][3];
        Rotate(bone.right, c, s, rows[0]);
        Rotate(bone.up, c, s, rows[1]);
        Rotate(bone.at, c, s, rows[2]);
        Rotate(bone.pos, c, s, rows[3]);
        // The placement is added after the rotation; adding it before would swing the ped around
        // the world's origin. Only the position row is moved, as the other three are directions.
        rows[3][0] += skeleton.placement.x;
        rows[3][1] += skeleton.placement.y;
        rows[3][2] += skeleton.placement.z;
        uint8_t* record = skeleton.matrices + static_cast<size_t>(i) * kMatrixSize;
        // Each row is 16 bytes apart but only its three floats are copied, which leaves the fourth
        // words from BuildSkeleton intact.
        for (int r = 0; r < 4; ++r) std::memcpy(record + 16 * r, rows[r], 12);
    }
    for (const SkeletonValue& edit : skeleton.edits) {
        // Edits outside the node range or the twelve vector floats are skipped, so an edit cannot
        // reach the flag and pad words.
        if (edit.node < 0 || edit.node >= skeleton.nodeCount || edit.value < 0 || edit.value > 11) {
            continue;
        }
        uint8_t* record = skeleton.matrices + static_cast<size_t>(edit.node) * kMatrixSize;
        // Values count row by row, three to a row: value 10 is row 3, column 1, at byte 48 + 4 =
        // 52, the y of the position.
        std::memcpy(record + 16 * (edit.value / 3) + 4 * (edit.value % 3), &edit.number, 4);
    }
    // Taken last, so the copy includes the edits and keeps what the update produced even after
    // someone writes through MutableMatrixRecord.
    std::memcpy(skeleton.gameMatrices.data(), skeleton.matrices, skeleton.gameMatrices.size());
}

// The hierarchy must belong to one of the known skeletons and the node must be in range, as
// neither is checked. The record is the state right after the last update, while MatrixRecord
// gives the live one.
const uint8_t* GameMatrixRecord(const RpHAnimHierarchy* hierarchy, int node) {
    return SkeletonOfHierarchy(hierarchy)->gameMatrices.data() +
           static_cast<size_t>(node) * kMatrixSize;
}

void SetPlayerSkeletonVariant(const SkeletonVariant& variant) {
    for (SimSkeleton& skeleton : TheWorld().playerSkeletons) {
        // A negative count, or one above the real number of nodes, means the full skeleton. Only
        // the hierarchy's field changes; skeleton.nodeCount stays, so all the matrices are still
        // updated.
        const int count = variant.nodeCount < 0 || variant.nodeCount > skeleton.nodeCount
                              ? skeleton.nodeCount
                              : variant.nodeCount;
        Put<int32_t>(skeleton.hierarchy, kHierarchyNodeCount, count);
        Put<void*>(skeleton.hierarchy, kHierarchyMatrices,
                   variant.noMatrices ? nullptr : skeleton.matrices);
        Put<void*>(skeleton.hierarchy, kHierarchyNodeInfo,
                   variant.noNodeRecords ? nullptr : skeleton.nodeInfo.data());
        // IDs are written over the existing node records, so those set by an earlier variant
        // remain until they are written again or the skeleton is rebuilt. Counts, pointers and
        // edits, by contrast, are replaced on each call.
        for (const auto& [node, id] : variant.boneIds) {
            if (node >= 0 && node < skeleton.nodeCount) {
                Put<int32_t>(skeleton.nodeInfo.data() + node * kNodeInfoSize, 0, id);
            }
        }
        skeleton.edits = variant.values;
        UpdateSkeletonMatrices(skeleton);
    }
}

SimSkeleton* SkeletonOfHierarchy(const RpHAnimHierarchy* hierarchy) {
    World& world = TheWorld();
    for (SimSkeleton* skeleton :
         {&world.playerSkeletons[0], &world.playerSkeletons[1], &world.bystander}) {
        // Only addresses are compared and the block is not read, so a null or foreign pointer
        // simply finds nothing.
        if (reinterpret_cast<const uint8_t*>(hierarchy) == skeleton->hierarchy) return skeleton;
    }
    return nullptr;
}

std::vector<BonePose> ReadSkeleton(const RpHAnimHierarchy* hierarchy) {
    const SimSkeleton* skeleton = SkeletonOfHierarchy(hierarchy);
    std::vector<BonePose> bones;
    if (skeleton == nullptr) return bones;
    const std::vector<BonePose>& rest = RestPose();
    for (int i = 0; i < skeleton->nodeCount; ++i) {
        // The rest bone supplies the ID and the parent, and the live matrix then replaces the four
        // vectors. Bone IDs or a node count altered by SetPlayerSkeletonVariant therefore do not
        // show up here.
        BonePose bone = rest[i];
        const uint8_t* record = skeleton->matrices + static_cast<size_t>(i) * kMatrixSize;
        std::memcpy(bone.right, record, 12);
        std::memcpy(bone.up, record + 16, 12);
        std::memcpy(bone.at, record + 32, 12);
        std::memcpy(bone.pos, record + 48, 12);
        bones.push_back(bone);
    }
    return bones;
}

const uint8_t* MatrixRecord(const RpHAnimHierarchy* hierarchy, int node) {
    return SkeletonOfHierarchy(hierarchy)->matrices + static_cast<size_t>(node) * kMatrixSize;
}
// Writes through this pointer reach the matrices that the drawing reads, and the vector part lasts
// until the next UpdateSkeletonMatrices. The hierarchy must be a known one.
uint8_t* MutableMatrixRecord(RpHAnimHierarchy* hierarchy, int node) {
    return SkeletonOfHierarchy(hierarchy)->matrices + static_cast<size_t>(node) * kMatrixSize;
}

namespace {

// [SECTION] Views of the player's skeleton. Each view is a projection along one
// body axis: from behind (as the game's camera sees the player), from the front
// and from the body's right side. What the player wears is drawn under the bones.
enum class ViewFrom { Behind, Front, Side };

struct SkeletonView {
    ViewFrom from;
    float originX, originY;                        // screen position of the ped's placement
    float unit;                                    // pixels per world unit
    float lineRadius;                              // bone half-width, pixels
    int clipLeft, clipTop, clipRight, clipBottom;  // the view's pixels
};

constexpr uint8_t kTorsoColour[3] = {236, 226, 204};
constexpr uint8_t kRightLimbColour[3] = {240, 118, 84};
constexpr uint8_t kLeftLimbColour[3] = {92, 170, 244};
constexpr uint8_t kJointColour[3] = {60, 56, 70};

// 0 right limb, 1 left limb, -1 torso and head. Which of the arm and leg ID
// ranges lies on the right is read from the rest pose (x is the body's right).
int LimbSideOf(int boneId) {
    // Worked out once, since the rest pose does not change. If bone 22 has x = 0.18, IDs 21 to 26
    // are the right arm and 31 to 36 the left; without a bone 22 the same is assumed.
    static const bool arm22Right = [] {
        for (const BonePose& bone : RestPose()) {
            if (bone.boneId == 22) return bone.pos[0] >= 0.0f;
        }
        return true;
    }();
    static const bool leg41Right = [] {
        for (const BonePose& bone : RestPose()) {
            if (bone.boneId == 41) return bone.pos[0] >= 0.0f;
        }
        return true;
    }();
    if (boneId >= 21 && boneId <= 26) return arm22Right ? 0 : 1;
    if (boneId >= 31 && boneId <= 36) return arm22Right ? 1 : 0;
    if (boneId >= 41 && boneId <= 44) return leg41Right ? 0 : 1;
    if (boneId >= 51 && boneId <= 54) return leg41Right ? 1 : 0;
    return -1;
}

// Screen position and depth (larger is farther from the viewer) of a world point.
void ProjectPoint(const SkeletonView& view, const Placement& placement, const float p[3], float& sx,
                  float& sy, float& depth) {
    const float h = placement.headingDegrees * kDegToRad;
    // The body's own axes in world space; the dot products below undo the heading. At 90 degrees
    // right is (0, 1), so a point one unit along world y lies one unit to the body's right.
    const float right[2] = {std::cos(h), std::sin(h)};
    const float forward[2] = {-std::sin(h), std::cos(h)};
    const float dx = p[0] - placement.x, dy = p[1] - placement.y;
    const float alongRight = dx * right[0] + dy * right[1];
    const float alongForward = dx * forward[0] + dy * forward[1];
    float across = alongRight;
    depth = alongForward;
    // Facing the body swaps left with right and near with far, so both signs flip.
    if (view.from == ViewFrom::Front) {
        across = -alongRight;
        depth = -alongForward;
    } else if (view.from == ViewFrom::Side) {
        // Seen from the body's right, forward runs to the right of the screen, and points farther
        // to the body's right are nearer to the viewer, hence the minus on depth.
        across = alongForward;
        depth = -alongRight;
    }
    sx = view.originX + across * view.unit;
    // Screen y grows downward, so height above the placement is subtracted.
    sy = view.originY - (p[2] - placement.z) * view.unit;
}

// The colour points into the constant table of garment looks, so it stays valid however the vector
// holding these is copied.
struct WornCapsule {
    Capsule capsule;
    const uint8_t* colour;
    bool overBones;
};

// The capsules of every garment the player wears, in drawing order.
std::vector<WornCapsule> WornCapsules(const std::vector<BonePose>& bones) {
    std::vector<WornCapsule> worn;
    std::vector<Capsule> capsules;
    for (int garment = 0; garment < kGarmentCount; ++garment) {
        if (!GarmentWorn(garment)) continue;
        // PlaceGarment appends, so without this the previous garment's capsules would be added
        // again in the next garment's colour.
        capsules.clear();
        PlaceGarment(garment, RestPose(), bones, 1.0f, capsules);
        for (const Capsule& capsule : capsules) {
            worn.push_back({capsule, kGarmentLooks[garment].rgb, kGarmentLooks[garment].overBones});
        }
    }
    return worn;
}

void DrawSkeletonView(std::vector<uint8_t>& fb, int width, int height, const SkeletonView& view,
                      const Placement& placement, const std::vector<BonePose>& bones,
                      const std::vector<WornCapsule>& worn) {
    struct Segment {
        float x0, y0, x1, y1, depth;
        const uint8_t* colour;
    };
    std::vector<Segment> segments;
    for (const BonePose& bone : bones) {
        // The root has no parent to draw a line from; it still gets its joint dot below.
        if (bone.parentNode < 0) continue;
        Segment s{};
        float d0 = 0, d1 = 0;
        // parentNode indexes this same vector, so bones must be the complete list in node order,
        // as ReadSkeleton returns it.
        ProjectPoint(view, placement, bones[bone.parentNode].pos, s.x0, s.y0, d0);
        ProjectPoint(view, placement, bone.pos, s.x1, s.y1, d1);
        // The mean depth of both ends is the sort key: a bone from 0.2 to 0.4 counts as 0.3 and is
        // painted before one at 0.1.
        s.depth = 0.5f * (d0 + d1);
        const int side = LimbSideOf(bone.boneId);
        s.colour = side == 0 ? kRightLimbColour : side == 1 ? kLeftLimbColour : kTorsoColour;
        segments.push_back(s);
    }
    // Farthest first, so what is nearer the viewer covers it.
    std::stable_sort(segments.begin(), segments.end(),
                     [](const Segment& a, const Segment& b) { return a.depth > b.depth; });
    // The view's rectangle, kept on the screen (a corner view may not fit).
    const int clipLeft = std::max(0, view.clipLeft), clipTop = std::max(0, view.clipTop);
    const int clipRight = std::min(width, view.clipRight);
    const int clipBottom = std::min(height, view.clipBottom);
    // Garments are not sorted by depth: within a pass they keep the order of the worn list, and
    // the projected depth is ignored.
    auto drawGarments = [&](bool overBones) {
        for (const WornCapsule& w : worn) {
            if (w.overBones != overBones) continue;
            float x0, y0, x1, y1, depth;
            ProjectPoint(view, placement, w.capsule.a, x0, y0, depth);
            ProjectPoint(view, placement, w.capsule.b, x1, y1, depth);
            DrawSegment(fb, width, clipRight, clipBottom, clipLeft, clipTop, x0, y0, x1, y1,
                        w.capsule.radius * view.unit, w.colour);
        }
    };
    // The order of the passes is the layering: garments under the bones, then bones, then joint
    // dots, then the garments marked overBones.
    drawGarments(false);
    for (const Segment& s : segments) {
        DrawSegment(fb, width, clipRight, clipBottom, clipLeft, clipTop, s.x0, s.y0, s.x1, s.y1,
                    view.lineRadius, s.colour);
    }
    for (const BonePose& bone : bones) {
        float x, y, depth;
        ProjectPoint(view, placement, bone.pos, x, y, depth);
        DrawSegment(fb, width, clipRight, clipBottom, clipLeft, clipTop, x, y, x, y,
                    0.55f * view.lineRadius, kJointColour);
    }
    drawGarments(true);
}

void FillPanel(std::vector<uint8_t>& fb, int width, int left, int top, int right, int bottom,
               const uint8_t rgb[3], float alpha) {
    // The bottom edge is not limited here because the height is not passed in, so the caller must
    // keep it within the framebuffer.
    for (int y = std::max(0, top); y < bottom; ++y) {
        for (int x = std::max(0, left); x < std::min(width, right); ++x) {
            BlendPixel(fb, width, x, y, rgb, alpha);
        }
    }
}

}  // namespace

// Sizes follow the screen height alone. At 1080 the panel is 216 x 324 with a margin of 16, so
// view 0 spans x 16 to 232, view 1 x 248 to 464, and both y 16 to 340. Right and bottom are
// exclusive.
ScreenRect CornerView(int k) {
    const float h = static_cast<float>(ScreenHeight());
    const int panelW = static_cast<int>(0.2f * h), panelH = static_cast<int>(0.3f * h);
    const int margin = static_cast<int>(0.015f * h);
    const int left = margin + k * (panelW + margin);
    return {left, margin, left + panelW, margin + panelH};
}

void RenderWorldScene(World& world) {
    const int width = ScreenWidth(), height = ScreenHeight();
    EnsureFramebuffer(world);
    std::vector<uint8_t>& fb = world.framebuffer;
    if (width <= 0 || height <= 0) return;
    // The loops below index by width and height, so a buffer of any other size is left alone.
    if (fb.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) return;
    // Sky to street: a plain gradient with a horizon.
    for (int y = 0; y < height; ++y) {
        const float t = static_cast<float>(y) / static_cast<float>(height);
        uint8_t rgb[3];
        // The colour jumps at 55 percent of the height, from about (140, 178, 216) just above to
        // (92, 88, 84) at the break, and that jump forms the horizon.
        if (t < 0.55f) {
            rgb[0] = static_cast<uint8_t>(96 + 80 * t);
            rgb[1] = static_cast<uint8_t>(140 + 70 * t);
            rgb[2] = static_cast<uint8_t>(200 + 30 * t);
        } else {
            rgb[0] = static_cast<uint8_t>(92 - 30 * (t - 0.55f));
            rgb[1] = static_cast<uint8_t>(88 - 30 * (t - 0.55f));
            rgb[2] = static_cast<uint8_t>(84 - 30 * (t - 0.55f));
        }
        // Each pixel is overwritten, so nothing of the previous frame, HUD included, shows
        // through.
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &fb[(static_cast<size_t>(y) * width + x) * 4];
            p[0] = rgb[0], p[1] = rgb[1], p[2] = rgb[2], p[3] = 255;
        }
    }
    const SimSkeleton& player = world.playerSkeletons[world.activePlayerSkeleton];
    // Pose and garments are read once and passed to each view, so all the views show the same
    // moment.
    const std::vector<BonePose> bones =
        ReadSkeleton(reinterpret_cast<const RpHAnimHierarchy*>(player.hierarchy));
    const std::vector<WornCapsule> worn = WornCapsules(bones);

    // The player seen from behind the shoulder: the camera looks along the
    // player's forward axis; screen x follows the body's right, y the world's up.
    const float h = static_cast<float>(height);
    // The ped's placement sits at mid-width and 60 percent of the way down, and one world unit is
    // 0.34 of the height, about 367 pixels at 1080.
    DrawSkeletonView(
        fb, width, height,
        {ViewFrom::Behind, 0.5f * width, 0.6f * h, 0.34f * h, 0.011f * h, 0, 0, width, height},
        player.placement, bones, worn);
    if (!world.cornerViews) return;

    // Small front and side views in the top left corner, so a reach forward
    // (hidden from behind) shows. The wheel sits right of centre (its left edge at
    // 0.65 W - 0.232 H, 0.635 H on a 4:3 screen), so it never reaches them on any
    // screen from 4:3 to 21:9; the game would show the wheel above them anyway.
    const uint8_t panelColour[3] = {28, 30, 38};
    const uint8_t groundColour[3] = {110, 116, 126};
    for (int k = 0; k < 2; ++k) {
        const ScreenRect panel = CornerView(k);
        const int left = panel.left, top = panel.top;
        const int panelW = panel.right - panel.left, panelH = panel.bottom - panel.top;
        FillPanel(fb, width, left, top, left + panelW, top + panelH, panelColour, 0.82f);
        // The panel's height spans 2.3 world units. At 1080 that is 324 / 2.3, about 141 pixels a
        // unit; the placement then lies near y = 168 and the ground one unit below it near 309,
        // inside the panel's bottom at 340.
        const float unit = panelH / 2.3f;
        const float originY = top + 0.47f * panelH;
        const float groundY = originY + 1.0f * unit;
        FillPanel(fb, width, left + 4, static_cast<int>(groundY), left + panelW - 4,
                  static_cast<int>(groundY) + 1, groundColour, 1.0f);
        // The side view's origin is left of centre, at 0.4 of the width, which leaves more room on
        // the side the body faces. The line radius does not drop below one pixel, a limit that
        // takes effect on screens under about 222 pixels high.
        const SkeletonView view{k == 0 ? ViewFrom::Front : ViewFrom::Side,
                                left + (k == 0 ? 0.5f : 0.4f) * panelW,
                                originY,
                                unit,
                                std::max(1.0f, 0.0045f * h),
                                left,
                                top,
                                left + panelW,
                                top + panelH};
        DrawSkeletonView(fb, width, height, view, player.placement, bones, worn);
    }
}

}  // namespace sim
