// Skeleton recognition.
//
// [SECTION] Parent table
// [SECTION] Player placement
// [SECTION] Recognition steps
// [SECTION] RecognizeSkeleton
#include "anim/Skeleton.h"

#include <cmath>

SkeletonMap skeletonMap{};
PlayerPlacement playerPlacement{0.0f, 1.0f, 0.0f, 0.0f, 0.0f};

// [SECTION] Parent table: the game's ped skeleton, bone ID -> parent bone ID.
// clang-format off
int32_t ParentNodeId(int32_t id) {
    switch (id) {
        case 0: return -1;
        case 1: return 0;
        case 2: case 41: case 51: return 1;
        case 3: case 201: return 2;
        case 4: case 21: case 31: case 301: case 302: return 3;
        case 5: return 4;
        case 6: case 7: case 8: return 5;
        case 22: case 23: case 24: case 25: case 26: return id - 1;  // chain under 21
        case 32: case 33: case 34: case 35: case 36: return id - 1;  // chain under 31
        case 42: case 43: case 44: return id - 1;                    // chain under 41
        case 52: case 53: case 54: return id - 1;                    // chain under 51
        default: return -2;
    }
}
// clang-format on

// [SECTION] Player placement.
void CapturePlayerPlacement(const CPed* ped) {
    if (ped == nullptr) return;
    const void* matrix = game::PedMatrix(ped);
    if (matrix != nullptr) {
        const core::Vec2 forward = game::MatrixForward(matrix);
        const core::Vec3 pos = game::MatrixPosition(matrix);
        playerPlacement = PlayerPlacement{forward.x, forward.y, pos.x, pos.y, pos.z};
        return;
    }
    const float heading = game::PedHeading(ped);
    const core::Vec3 pos = game::PedPlacementPosition(ped);
    playerPlacement = PlayerPlacement{-std::sin(heading), std::cos(heading), pos.x, pos.y, pos.z};
}

// [SECTION] Recognition steps.
namespace {

// Parent ID plus up to seven further ancestors are searched for one node.
constexpr int kMaxAncestorSearches = 8;

constexpr float kMaxMatrixValue = 10000000.0f;
constexpr float kReferenceNeckHeight = 0.52f;  // pelvis to neck of the reference body
constexpr float kPlacementRadius = 8.0f;       // farther: the placement is someone else's

// False for a NaN, an infinity or a magnitude of 1e7 or more.
bool Plausible(const float row[3]) {
    return std::fabs(row[0]) < kMaxMatrixValue && std::fabs(row[1]) < kMaxMatrixValue &&
           std::fabs(row[2]) < kMaxMatrixValue;
}

int FirstNodeWithId(const int32_t* ids, int count, int32_t id) {
    for (int i = 0; i < count; ++i) {
        if (ids[i] == id) return i;
    }
    return -1;
}

float Distance(const float a[3], const float b[3]) {
    const float dx = a[0] - b[0];
    const float dy = a[1] - b[1];
    const float dz = a[2] - b[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// (a - b) . axis
float SideOf(const float a[3], const float b[3], const float axis[3]) {
    return (a[0] - b[0]) * axis[0] + (a[1] - b[1]) * axis[1] + (a[2] - b[2]) * axis[2];
}

// Index of the earlier node whose position is strictly nearest; -1 for node 0.
int NearestEarlierNode(int j) {
    float best = 1e30f;
    int bestIndex = -1;
    for (int k = 0; k < j; ++k) {
        const float d = Distance(skeletonMap.world[k].pos, skeletonMap.world[j].pos);
        if (d < best) {
            best = d;
            bestIndex = k;
        }
    }
    return bestIndex;
}

}  // namespace

bool LinkSkeletonParents(const int32_t* ids, int count) {
    for (int j = 0; j < count; ++j) {
        skeletonMap.parent[j] = -1;
        int32_t p = ParentNodeId(ids[j]);
        if (p == -1) continue;  // the top of the tree
        bool linked = false;
        for (int searches = 0; p >= 0 && searches < kMaxAncestorSearches; ++searches) {
            const int k = FirstNodeWithId(ids, count, p);
            if (k >= 0) {
                if (k >= j) return false;
                skeletonMap.parent[j] = k;
                linked = true;
                break;
            }
            p = ParentNodeId(p);
        }
        if (!linked) skeletonMap.parent[j] = NearestEarlierNode(j);
    }
    return true;
}

namespace {

// False when the forward direction overflows (a component beyond about 1.8e19
// makes its length infinite): the axes would come out zero or NaN, and the spine
// bends would scale the bones instead of turning them.
bool SetBodyAxes() {
    const float* root = skeletonMap.world[0].pos;
    const float placement[3] = {playerPlacement.posX, playerPlacement.posY, playerPlacement.posZ};
    float fx = 0.0f;
    float fy = 1.0f;
    if (Distance(root, placement) < kPlacementRadius) {
        const float x = playerPlacement.forwardX;
        const float y = playerPlacement.forwardY;
        const float length = std::sqrt(x * x + y * y);
        if (std::isinf(length)) return false;
        if (length > 0.000001f) {
            fx = x / length;
            fy = y / length;
        }
    }
    skeletonMap.forward[0] = fx;
    skeletonMap.forward[1] = fy;
    skeletonMap.forward[2] = 0.0f;
    skeletonMap.up[0] = 0.0f;
    skeletonMap.up[1] = 0.0f;
    skeletonMap.up[2] = 1.0f;
    skeletonMap.right[0] = fy;  // forward x up
    skeletonMap.right[1] = -fx;
    skeletonMap.right[2] = 0.0f;
    return true;
}

// Fills three consecutive slots from three IDs; false when one is missing.
bool FillLimb(const int32_t* ids, int count, int firstSlot, int32_t firstId) {
    bool complete = true;
    for (int n = 0; n < 3; ++n) {
        const int node = FirstNodeWithId(ids, count, firstId + n);
        skeletonMap.boneIndex[firstSlot + n] = node;
        complete = complete && node >= 0;
    }
    return complete;
}

bool Fail(int32_t code) {
    skeletonMap.errorCode = code;
    return false;
}

}  // namespace

// [SECTION] RecognizeSkeleton.
bool RecognizeSkeleton(const RpHAnimHierarchy* hierarchy) {
    SkeletonMap& map = skeletonMap;
    map.errorCode = kSkeletonOk;

    if (hierarchy == nullptr) return Fail(kSkeletonBadHierarchy);
    const int count = game::HierarchyNodeCount(hierarchy);
    if (count < 8 || count > kMaxSkeletonNodes || !game::HierarchyHasRecords(hierarchy)) {
        return Fail(kSkeletonBadHierarchy);
    }

    map.nodeCount = count;
    for (int i = 0; i < count; ++i) {
        BoneMatrix& m = map.world[i];
        m = game::ReadBoneMatrix(hierarchy, i);
        if (!Plausible(m.right) || !Plausible(m.up) || !Plausible(m.at) || !Plausible(m.pos)) {
            return Fail(kSkeletonBadMatrix);
        }
    }

    int32_t ids[kMaxSkeletonNodes];
    for (int i = 0; i < count; ++i) ids[i] = game::HierarchyBoneId(hierarchy, i);

    if (!LinkSkeletonParents(ids, count)) return Fail(kSkeletonBadOrder);
    if (!SetBodyAxes()) return Fail(kSkeletonBadAxes);

    int32_t* slot = map.boneIndex;
    for (int s = 0; s < kBoneSlotCount; ++s) slot[s] = -1;
    slot[Root] = FirstNodeWithId(ids, count, kBoneIdRoot);
    slot[Pelvis] = FirstNodeWithId(ids, count, kBoneIdPelvis);
    if (slot[Pelvis] < 0) slot[Pelvis] = slot[Root];
    if (slot[Pelvis] < 0) slot[Pelvis] = FirstNodeWithId(ids, count, kBoneIdSpine);
    slot[Spine] = FirstNodeWithId(ids, count, kBoneIdSpine);
    if (slot[Spine] < 0) slot[Spine] = slot[Pelvis];
    slot[Chest] = FirstNodeWithId(ids, count, kBoneIdChest);
    slot[Neck] = FirstNodeWithId(ids, count, kBoneIdNeck);
    if (slot[Pelvis] < 0) return Fail(kSkeletonNoPelvis);
    if (slot[Neck] < 0) return Fail(kSkeletonNoNeck);

    // Arms: whichever of the two lies on the body's right fills the right slots (A on a tie).
    const int armA = FirstNodeWithId(ids, count, kBoneIdUpperArmA);
    const int armB = FirstNodeWithId(ids, count, kBoneIdUpperArmB);
    if (armA < 0 || armB < 0) return Fail(kSkeletonNoArms);
    const bool armBOnRight = SideOf(map.world[armA].pos, map.world[armB].pos, map.right) < 0.0f;
    const int32_t rightArmId = armBOnRight ? kBoneIdUpperArmB : kBoneIdUpperArmA;
    const int32_t leftArmId = armBOnRight ? kBoneIdUpperArmA : kBoneIdUpperArmB;
    const bool rightArm = FillLimb(ids, count, RightUpperArm, rightArmId);
    const bool leftArm = FillLimb(ids, count, LeftUpperArm, leftArmId);
    if (!rightArm || !leftArm) return Fail(kSkeletonIncompleteArm);

    // Legs are optional: a missing one only leaves its slots at -1.
    const int legA = FirstNodeWithId(ids, count, kBoneIdThighA);
    const int legB = FirstNodeWithId(ids, count, kBoneIdThighB);
    if (legA >= 0 && legB >= 0) {
        const bool legAOnRight = SideOf(map.world[legB].pos, map.world[legA].pos, map.right) < 0.0f;
        FillLimb(ids, count, RightThigh, legAOnRight ? kBoneIdThighA : kBoneIdThighB);
        FillLimb(ids, count, LeftThigh, legAOnRight ? kBoneIdThighB : kBoneIdThighA);
    }

    float scale =
        Distance(map.world[slot[Neck]].pos, map.world[slot[Pelvis]].pos) / kReferenceNeckHeight;
    if (!(std::fabs(scale) < kMaxMatrixValue && scale >= 0.3f)) scale = 1.0f;
    if (scale > 3.0f) scale = 3.0f;
    map.scale = scale;
    return true;
}
