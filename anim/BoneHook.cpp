// The dressing pose laid over the game's own matrices: lean, spine bends, leg
// planting and both arms, for the player's skeleton only, written back all or
// nothing.
#include "anim/BoneHook.h"

#include <cmath>
#include <cstring>

#include "anim/PoseSolver.h"
#include "anim/PoseTargets.h"
#include "anim/Skeleton.h"

extern "C" {
__attribute__((visibility("default"))) game::UpdateMatricesFn VT_UpdateMatrices = nullptr;
}

namespace {

constexpr float kLeanThreshold = 0.0001f;  // |lean back| + |lean down|, scale units
constexpr float kPlantFullLean = 0.04f;    // lean (scale units) that plants the legs fully
constexpr float kPlantThreshold = 0.01f;   // planting weight below this does nothing
constexpr float kSaneMagnitude = 10000000.0f;

void Lean(float back, float down) {
    const int root = skeletonMap.boneIndex[Root];
    const float lean = std::fabs(back) + std::fabs(down);
    if (root < 0 || !(lean > kLeanThreshold)) return;  // a NaN lean moves nothing
    BoneMatrix& posed = poseBuffer.posed[root];
    for (int k = 0; k < 3; ++k) {
        posed.pos[k] -= skeletonMap.scale * back * skeletonMap.forward[k] +
                        skeletonMap.scale * down * skeletonMap.up[k];
    }
    poseBuffer.changed[root] = 1;
    PropagatePose(root);
}

void BendSpine(const float body[8]) {
    BendBone(Pelvis, 0.45f * body[0], 0.4f * body[1], 0.4f * body[2]);
    BendBone(Spine, 0.55f * body[0], 0.6f * body[1], 0.6f * body[2]);
    BendBone(Chest, 0.35f * body[3], 0.4f * body[4], 0.4f * body[5]);
    BendBone(Neck, 0.65f * body[3], 0.6f * body[4], 0.6f * body[5]);
}

bool ChangedNodesAreSane() {
    for (int i = 0; i < skeletonMap.nodeCount; ++i) {
        if (poseBuffer.changed[i] == 0) continue;
        const float* values = &poseBuffer.posed[i].right[0];
        for (int v = 0; v < 12; ++v) {
            if (!(std::fabs(values[v]) < kSaneMagnitude)) return false;
        }
    }
    return true;
}

// Right, up, at and pos of each changed node; the flags and pad words stay.
void WriteBack(RpHAnimHierarchy* hierarchy) {
    uint8_t* matrices = game::HierarchyMatrices(hierarchy);
    for (int i = 0; i < skeletonMap.nodeCount; ++i) {
        if (poseBuffer.changed[i] == 0) continue;
        const BoneMatrix& posed = poseBuffer.posed[i];
        uint8_t* record = matrices + static_cast<size_t>(i) * game::kMatrixRecordSize;
        std::memcpy(record + 0, posed.right, 12);
        std::memcpy(record + 16, posed.up, 12);
        std::memcpy(record + 32, posed.at, 12);
        std::memcpy(record + 48, posed.pos, 12);
    }
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int HookOf_VT_UpdateMatrices(
    RpHAnimHierarchy* hierarchy) {
    const int result = VT_UpdateMatrices(hierarchy);
    if (hierarchy == nullptr || hierarchy != currentHierarchy || !poseActive.load() ||
        !RecognizeSkeleton(hierarchy)) {
        return result;
    }

    PreparePoseBuffer();
    const PoseTargets& targets = poseTargets;
    Lean(targets.body[6], targets.body[7]);
    BendSpine(targets.body);
    const float lean = std::fabs(targets.body[6]) + std::fabs(targets.body[7]);
    float plant = lean / (skeletonMap.scale * kPlantFullLean);
    if (plant > 1.0f) plant = 1.0f;
    if (plant > kPlantThreshold) {
        PlantLeg(0, plant);
        PlantLeg(1, plant);
    }
    ReachArm(0, targets.handA);
    ReachArm(1, targets.handB);

    if (ChangedNodesAreSane()) WriteBack(hierarchy);
    return result;
}
