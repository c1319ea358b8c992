// One full posing pass on the fixture ped skeleton: prepare the buffer, lean the
// hips, two spine bends, both legs planted, both arms reaching.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "anim/PoseSolver.h"

namespace {

#ifdef VESTARO_FIXTURE_DIR
const std::string kFixtureDir = VESTARO_FIXTURE_DIR;
#else
// The fixture sits beside this file's folder: <repo>/sim/data.
const std::string kFixtureDir = [] {
    std::string path = __FILE__;
    path.erase(path.find_last_of('/'));
    path.erase(path.find_last_of('/') + 1);
    return path + "sim/data";
}();
#endif

constexpr int kSlotIds[kBoneSlotCount] = {1,  2,  3,  4,  5,  22, 23, 24, 32,
                                          33, 34, 41, 42, 43, 51, 52, 53};

// Fills skeletonMap from the fixture file as recognition would; false if unreadable.
bool LoadFixture() {
    std::memset(&skeletonMap, 0, sizeof skeletonMap);
    std::ifstream in(kFixtureDir + "/ped-skeleton.csv");
    int ids[kMaxSkeletonNodes] = {};
    std::string line;
    int n = 0;
    while (std::getline(in, line) && n < kMaxSkeletonNodes) {
        int node = 0, id = 0;
        float v[12];
        if (std::sscanf(line.c_str(), "%d,%d,%f,%f,%f,%f,%f,%f,%f,%f,%f,%f,%f,%f", &node, &id,
                        &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8], &v[9],
                        &v[10], &v[11]) != 14) {
            continue;
        }
        ids[n] = id;
        std::memcpy(&skeletonMap.world[n], v, sizeof v);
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
        state.SkipWithError("fixture ped-skeleton.csv not readable");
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
