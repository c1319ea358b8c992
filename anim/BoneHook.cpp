// The dressing pose laid over the game's own matrices: lean, spine bends, leg
// planting and both arms, for the player's skeleton only, written back all or
// nothing.
#include "anim/BoneHook.h"

#include <cmath>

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

// How the torso values are shared along the spine: the lower values bend pelvis
// and spine, the upper ones chest and neck, each pair splitting every angle
// (the two shares of a pair add up to 1). Bent in this order.
struct SpineShare {
    BoneSlot bone;
    BodyValue pitch, twist, sideBend;  // the values it takes a share of
    float pitchShare, twistShare, sideBendShare;
};
constexpr SpineShare kSpineShares[] = {
    {Pelvis, LowerPitch, LowerTwist, LowerSideBend, 0.45f, 0.4f, 0.4f},
    {Spine, LowerPitch, LowerTwist, LowerSideBend, 0.55f, 0.6f, 0.6f},
    {Chest, UpperPitch, UpperTwist, UpperSideBend, 0.35f, 0.4f, 0.4f},
    {Neck, UpperPitch, UpperTwist, UpperSideBend, 0.65f, 0.6f, 0.6f},
};

void BendSpine(const float body[kBodyValueCount]) {
    for (const SpineShare& s : kSpineShares) {
        BendBone(s.bone, s.pitchShare * body[s.pitch], s.twistShare * body[s.twist],
                 s.sideBendShare * body[s.sideBend]);
    }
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
    for (int i = 0; i < skeletonMap.nodeCount; ++i) {
        if (poseBuffer.changed[i] != 0) game::WriteBoneMatrix(hierarchy, i, poseBuffer.posed[i]);
    }
}

}  // namespace

float LegPlantWeight(float leanBack, float leanDown, float scale) {
    const float lean = std::fabs(leanBack) + std::fabs(leanDown);
    const float weight = lean / (scale * kPlantFullLean);
    return weight > 1.0f ? 1.0f : weight;
}

bool PoseSkeleton(RpHAnimHierarchy* hierarchy, const PoseTargets& targets) {
    if (!RecognizeSkeleton(hierarchy)) return false;
    PreparePoseBuffer();
    Lean(targets.body[LeanBack], targets.body[LeanDown]);
    BendSpine(targets.body);
    const float plant =
        LegPlantWeight(targets.body[LeanBack], targets.body[LeanDown], skeletonMap.scale);
    if (plant > kPlantThreshold) {
        PlantLeg(0, plant);
        PlantLeg(1, plant);
    }
    ReachArm(0, targets.handA);
    ReachArm(1, targets.handB);

    if (ChangedNodesAreSane()) WriteBack(hierarchy);
    return true;
}

extern "C" __attribute__((visibility("default"))) int HookOf_VT_UpdateMatrices(
    RpHAnimHierarchy* hierarchy) {
    // A loader that reported the hook installed without a trampoline leaves no way
    // to the game's update: report failure (0, RenderWare's FALSE) and pose nothing
    // on matrices the game did not compute.
    if (VT_UpdateMatrices == nullptr) return 0;
    const int result = VT_UpdateMatrices(hierarchy);
    if (hierarchy != nullptr && hierarchy == currentHierarchy && poseActive.load()) {
        PoseSkeleton(hierarchy, poseTargets);
    }
    return result;
}
