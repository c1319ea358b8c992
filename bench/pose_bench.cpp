// One full posing pass on the simulator's ped skeleton: prepare the buffer, lean the
// hips, two spine bends, both legs planted, both arms reaching.
#include <benchmark/benchmark.h>

#include <cstring>

#include "anim/PoseSolver.h"
#include "sim/SkeletonFile.h"

namespace {

constexpr int kSlotIds[kBoneSlotCount] = {1,  2,  3,  4,  5,  22, 23, 24, 32,
                                          33, 34, 41, 42, 43, 51, 52, 53};

// Fills skeletonMap from the simulator's skeleton file as recognition would;
// false if it does not read.
bool LoadFixture() {
    std::memset(&skeletonMap, 0, sizeof skeletonMap);
    const sim::SkeletonFile file = sim::ReadRestSkeleton();
    int ids[kMaxSkeletonNodes] = {};
    int n = 0;
    for (const sim::SkeletonRow& row : file.rows) {
        if (n == kMaxSkeletonNodes) break;
        ids[n] = row.boneId;
        sim::CopyRowMatrix(row, skeletonMap.world[n]);
        ++n;
    }
    if (n < 8) return false;
    skeletonMap.nodeCount = n;
    auto nodeOf = [&](int id) {
        for (int i = 0; i < n; ++i) {
            if (ids[i] == id) return i;
        }
        return -1;
    };
    for (int i = 0; i < n; ++i) skeletonMap.parent[i] = nodeOf(ParentNodeId(ids[i]));
    for (int s = 0; s < kBoneSlotCount; ++s) skeletonMap.boneIndex[s] = nodeOf(kSlotIds[s]);
    const float right[3] = {1, 0, 0}, forward[3] = {0, 1, 0}, up[3] = {0, 0, 1};
    std::memcpy(skeletonMap.right, right, sizeof right);
    std::memcpy(skeletonMap.forward, forward, sizeof forward);
    std::memcpy(skeletonMap.up, up, sizeof up);
    skeletonMap.scale = 1.0f;
    return true;
}

void BM_FullPosingPass(benchmark::State& state) {
    if (!LoadFixture()) {
        state.SkipWithError("the simulator's skeleton file does not read");
        return;
    }
    // A frame of the HAT gesture: hands at the neck, torso bent, hips lowered.
    const HandKey atNeck{1.0f, 0, {0.1f, 0.05f, 0.18f}, {1, 0.4f, 0.1f}};
    const HandKey atNeckLater{1.0f, 0, {0.09f, 0.07f, 0.19f}, {1, 0.4f, 0.2f}};
    const HandTarget hand{atNeck, atNeckLater, 0.4f, 1.0f};
    const int root = skeletonMap.boneIndex[Root];
    for (auto _ : state) {
        PreparePoseBuffer();
        poseBuffer.posed[root].pos[2] -= 0.02f;
        poseBuffer.changed[root] = 1;
        PropagatePose(root);
        BendBone(Spine, 4.0f, 0.0f, 0.0f);
        BendBone(Chest, 12.0f, 0.0f, 0.0f);
        PlantLeg(0, 0.5f);
        PlantLeg(1, 0.5f);
        ReachArm(0, hand);
        ReachArm(1, hand);
        benchmark::DoNotOptimize(poseBuffer);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FullPosingPass);

}  // namespace
