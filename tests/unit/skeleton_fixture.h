// Test skeletons: the ped rest pose read from the simulator's skeleton file,
// edited in memory, and laid out as an RpHAnimHierarchy with the build's ABI layout.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "anim/Skeleton.h"
#include "platform/Game.h"
#include "sim/SkeletonFile.h"

namespace fixture {

struct Node {
    int32_t id;
    BoneMatrix m;
};

// The rest pose of the simulator's skeleton file: x right, y forward, z up,
// origin at the ped's position. A file that does not read fails the test.
inline std::vector<Node> LoadPedSkeleton() {
    const sim::SkeletonFile file = sim::ReadRestSkeleton();
    EXPECT_EQ(file.failure, "");
    std::vector<Node> nodes;
    for (const sim::SkeletonRow& row : file.rows) {
        Node node{row.boneId, {}};
        sim::CopyRowMatrix(row, node.m);
        nodes.push_back(node);
    }
    return nodes;
}

inline int IndexOf(const std::vector<Node>& nodes, int32_t id) {
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i].id == id) return static_cast<int>(i);
    }
    return -1;
}

inline void RemoveIds(std::vector<Node>& nodes, std::initializer_list<int32_t> ids) {
    for (int32_t id : ids) {
        for (int i = IndexOf(nodes, id); i >= 0; i = IndexOf(nodes, id)) {
            nodes.erase(nodes.begin() + i);
        }
    }
}

inline void SetId(std::vector<Node>& nodes, int32_t from, int32_t to) {
    nodes[IndexOf(nodes, from)].id = to;
}

inline void SetPos(std::vector<Node>& nodes, int32_t id, float x, float y, float z) {
    float* pos = nodes[IndexOf(nodes, id)].m.pos;
    pos[0] = x;
    pos[1] = y;
    pos[2] = z;
}

// Moves the node with `id` to just before the node with `before`.
inline void MoveBefore(std::vector<Node>& nodes, int32_t id, int32_t before) {
    const Node node = nodes[IndexOf(nodes, id)];
    nodes.erase(nodes.begin() + IndexOf(nodes, id));
    nodes.insert(nodes.begin() + IndexOf(nodes, before), node);
}

// Mirror image across the plane x = 0. Each bone's own right axis is flipped too,
// so the rotations stay proper: right (x, y, z) -> (x, -y, -z), the other rows
// (x, y, z) -> (-x, y, z).
inline void Mirror(std::vector<Node>& nodes) {
    for (Node& node : nodes) {
        node.m.right[1] = -node.m.right[1];
        node.m.right[2] = -node.m.right[2];
        for (float* row : {node.m.up, node.m.at, node.m.pos}) row[0] = -row[0];
    }
}

// Turns the body by `heading` radians about z (forward (0,1) -> (-sin h, cos h))
// and moves it to (x, y, z).
inline void Place(std::vector<Node>& nodes, float x, float y, float z, float heading) {
    const float c = std::cos(heading);
    const float s = std::sin(heading);
    for (Node& node : nodes) {
        for (float* row : {node.m.right, node.m.up, node.m.at, node.m.pos}) {
            const float rx = row[0] * c - row[1] * s;
            const float ry = row[0] * s + row[1] * c;
            row[0] = rx;
            row[1] = ry;
        }
        node.m.pos[0] += x;
        node.m.pos[1] += y;
        node.m.pos[2] += z;
    }
}

// An RpHAnimHierarchy with its matrix array and node records, in the build's
// layout. Matrix flags and pad words hold a marker so writes to them show.
struct Hierarchy {
    std::vector<uint64_t> header = std::vector<uint64_t>(8, 0);
    std::vector<uint64_t> matrices;
    std::vector<uint64_t> nodeInfo;
    bool withMatrices = true;
    bool withNodeInfo = true;
    int nodeCount = 0;

    RpHAnimHierarchy* get() {
        void* base = header.data();
        game::WriteField<int32_t>(base, game::kLayout.hierarchyNodeCount, nodeCount);
        game::WriteField<void*>(base, game::kLayout.hierarchyMatrices,
                                withMatrices ? static_cast<void*>(matrices.data()) : nullptr);
        game::WriteField<void*>(base, game::kLayout.hierarchyNodeInfo,
                                withNodeInfo ? static_cast<void*>(nodeInfo.data()) : nullptr);
        return static_cast<RpHAnimHierarchy*>(base);
    }
    uint8_t* MatrixRecord(int node) {
        return reinterpret_cast<uint8_t*>(matrices.data()) +
               node * game::Offset(game::kLayout.matrixSize);
    }
    // Value v (0..11: right, up, at, pos) of a node's matrix record.
    void SetValue(int node, int v, float value) {
        game::WriteField<float>(MatrixRecord(node), (v / 3) * 16 + (v % 3) * 4, value);
    }
};

inline constexpr uint32_t kPadMarker = 0xA5A5A5A5u;

inline Hierarchy BuildHierarchy(const std::vector<Node>& nodes) {
    Hierarchy h;
    const int n = static_cast<int>(nodes.size());
    h.nodeCount = n;
    h.matrices.assign(static_cast<size_t>(n) * game::Offset(game::kLayout.matrixSize) / 8 + 1, 0);
    h.nodeInfo.assign(static_cast<size_t>(n) * game::Offset(game::kLayout.nodeInfoSize) / 8 + 1, 0);
    for (int i = 0; i < n; ++i) {
        uint8_t* record = h.MatrixRecord(i);
        const float* rows[4] = {nodes[i].m.right, nodes[i].m.up, nodes[i].m.at, nodes[i].m.pos};
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 3; ++c) game::WriteField<float>(record, r * 16 + c * 4, rows[r][c]);
            game::WriteField<uint32_t>(record, r * 16 + 12, kPadMarker);
        }
        uint8_t* info = reinterpret_cast<uint8_t*>(h.nodeInfo.data());
        game::WriteField<int32_t>(info + i * game::Offset(game::kLayout.nodeInfoSize),
                                  game::kLayout.nodeInfoBoneId, nodes[i].id);
    }
    return h;
}

// A player ped with the build's layout: player data -> clothes descriptor, a
// clump, model index 0, and optionally a matrix. Not copyable: it points into itself.
struct FakePed {
    alignas(16) uint8_t ped[0x800] = {};
    alignas(16) uint8_t playerData[0x40] = {};
    alignas(16) uint8_t clothesDesc[0x80] = {};
    alignas(16) uint8_t matrix[0x40] = {};
    alignas(16) uint8_t clump[0x10] = {};

    FakePed() {
        game::WriteField<void*>(ped, game::kLayout.pedPlayerData, playerData);
        game::WriteField<void*>(playerData, game::kLayout.playerClothesDesc, clothesDesc);
        game::WriteField<void*>(ped, game::kLayout.pedClump, clump);
        game::WriteField<uint16_t>(ped, game::kLayout.pedModelIndex, 0);
        game::WriteField<float>(ped, game::kLayout.pedHealth, 100.0f);
    }
    FakePed(const FakePed&) = delete;
    FakePed& operator=(const FakePed&) = delete;

    CPed* get() { return reinterpret_cast<CPed*>(ped); }
    RpClump* Clump() { return reinterpret_cast<RpClump*>(clump); }
    void SetTextureKey(int slot, uint32_t key) {
        game::WriteField<uint32_t>(clothesDesc,
                                   game::Offset(game::kLayout.clothesTextureKeys) + 4 * slot, key);
    }
    uint32_t TextureKey(int slot) const { return game::ClothesTextureKey(clothesDesc, slot); }
    void SetMatrix(float forwardX, float forwardY, float x, float y, float z) {
        game::WriteField<void*>(ped, game::kLayout.pedMatrix, matrix);
        game::WriteField<core::Vec2>(matrix, game::kLayout.matrixForward, {forwardX, forwardY});
        game::WriteField<core::Vec3>(matrix, game::kLayout.matrixPosition, {x, y, z});
    }
    void SetPlacement(float heading, float x, float y, float z) {
        game::WriteField<void*>(ped, game::kLayout.pedMatrix, nullptr);
        game::WriteField<float>(ped, game::kLayout.pedHeading, heading);
        game::WriteField<core::Vec3>(ped, game::kLayout.pedPlacementPos, {x, y, z});
    }
};

}  // namespace fixture
