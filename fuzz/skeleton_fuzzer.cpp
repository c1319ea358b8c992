// Skeleton recognition and the bone hook's posing on arbitrary hierarchies:
// node counts, bone IDs, node orders, parents, and matrices holding NaN,
// infinities, huge and denormal values, with any player placement and any pose
// targets. Every array is exactly as long as the node count says, so a read or
// write outside the hierarchy is a sanitizer finding. The hook writes nothing
// but matrix rows, and every value it writes is finite and below 1e7.
//
// [SECTION] The game's skeleton   buffers of the exact size, in the build's layout
// [SECTION] Decoding              a rest pose edited, or nodes made from scratch
// [SECTION] Checks
// [SECTION] One input
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "FuzzInput.h"
#include "anim/BoneHook.h"
#include "anim/PoseTargets.h"
#include "anim/Skeleton.h"
#include "platform/GameLayout.h"
#include "sim/SkeletonFile.h"

namespace {

// [SECTION] The game's skeleton

struct Node {
    int32_t id;
    float values[12];  // right, up, at, pos
};

constexpr int kMatrixBytes = game::Offset(game::kLayout.matrixSize);
constexpr int kNodeInfoBytes = game::Offset(game::kLayout.nodeInfoSize);
constexpr uint32_t kPadWord = 0xA5A55A5Au;

struct GameSkeleton {
    std::vector<uint8_t> header = std::vector<uint8_t>(48, 0);
    std::vector<uint8_t> matrices;  // exactly count records (none for a count <= 0)
    std::vector<uint8_t> nodeInfo;  // exactly count records

    RpHAnimHierarchy* get() { return reinterpret_cast<RpHAnimHierarchy*>(header.data()); }
};

GameSkeleton Lay(const std::vector<Node>& nodes, int32_t declaredCount, bool noMatrices,
                 bool noNodeInfo) {
    GameSkeleton s;
    const size_t n = nodes.size();
    s.matrices.assign(n * kMatrixBytes, 0);
    s.nodeInfo.assign(n * kNodeInfoBytes, 0x3c);
    for (size_t i = 0; i < n; ++i) {
        uint8_t* record = s.matrices.data() + i * kMatrixBytes;
        for (int v = 0; v < 12; ++v) {
            game::WriteField<float>(record, (v / 3) * 16 + (v % 3) * 4, nodes[i].values[v]);
        }
        for (int pad : {12, 28, 44, 60}) game::WriteField<uint32_t>(record, pad, kPadWord);
        game::WriteField<int32_t>(s.nodeInfo.data() + i * kNodeInfoBytes,
                                  game::kLayout.nodeInfoBoneId, nodes[i].id);
    }
    game::WriteField<int32_t>(s.header.data(), game::kLayout.hierarchyNodeCount, declaredCount);
    game::WriteField<void*>(s.header.data(), game::kLayout.hierarchyMatrices,
                            noMatrices || n == 0 ? nullptr : s.matrices.data());
    game::WriteField<void*>(s.header.data(), game::kLayout.hierarchyNodeInfo,
                            noNodeInfo || n == 0 ? nullptr : s.nodeInfo.data());
    return s;
}

// The simulator's rest pose; a file that does not read stops the fuzzer.
std::vector<Node> LoadRestPose() {
    const sim::SkeletonFile file = sim::ReadRestSkeleton();
    if (!file.failure.empty()) {
        std::fprintf(stderr, "%s\n", file.failure.c_str());
        std::abort();
    }
    std::vector<Node> nodes;
    for (const sim::SkeletonRow& row : file.rows) {
        Node node{row.boneId, {}};
        const float* rows[] = {row.right, row.up, row.at, row.pos};
        for (int v = 0; v < 12; ++v) node.values[v] = rows[v / 3][v % 3];
        nodes.push_back(node);
    }
    return nodes;
}

const std::vector<Node>& RestPose() {
    static const std::vector<Node> rest = LoadRestPose();
    return rest;
}

// [SECTION] Decoding

int32_t BoneId(fuzz::Input& in) {
    static constexpr int32_t kIds[] = {0,  1,  2,  3,  4,  5,   6,   7,   8,   21, 22, 23,
                                       24, 25, 26, 31, 32, 33,  34,  35,  36,  41, 42, 43,
                                       44, 51, 52, 53, 54, 100, 201, 301, 302, -1, -2};
    return fuzz::Byte(in) < 240 ? fuzz::Pick(in, kIds) : fuzz::Int32(in);
}

// Edits of the rest pose: the deep paths of recognition and posing need a
// skeleton that is almost right.
std::vector<Node> EditedRestPose(fuzz::Input& in) {
    std::vector<Node> nodes = RestPose();
    const int edits = fuzz::Byte(in) % 12;
    for (int e = 0; e < edits; ++e) {
        const uint8_t what = fuzz::Byte(in) % 8;
        const size_t at = nodes.empty() ? 0 : fuzz::Byte(in) % nodes.size();
        if (nodes.empty() && what != 2) continue;
        switch (what) {
            case 0: {  // a value of any kind
                const int value = fuzz::Byte(in) % 12;
                nodes[at].values[value] = fuzz::Number(in);
                break;
            }
            case 1:  // another bone ID
                nodes[at].id = BoneId(in);
                break;
            case 2:  // a node more
                if (nodes.size() < 70)
                    nodes.insert(nodes.begin() + at, nodes.empty() ? Node{} : nodes[at]);
                break;
            case 3:  // a node less
                nodes.erase(nodes.begin() + at);
                break;
            case 4: {  // two nodes swapped
                const size_t other = fuzz::Byte(in) % nodes.size();
                std::swap(nodes[at], nodes[other]);
                break;
            }
            case 5: {  // the whole body scaled
                const float f = fuzz::Number(in);
                for (Node& node : nodes) {
                    for (int v = 9; v < 12; ++v) node.values[v] *= f;
                }
                break;
            }
            case 6: {  // the whole body moved
                const float d[3] = {fuzz::Number(in), fuzz::Number(in), fuzz::Number(in)};
                for (Node& node : nodes) {
                    for (int v = 0; v < 3; ++v) node.values[9 + v] += d[v];
                }
                break;
            }
            case 7: {  // a row shrunk to almost nothing: a degenerate rotation
                const int row = fuzz::Byte(in) % 4;
                const float f = fuzz::InRange(in, -1e-6f, 1e-6f);
                for (int v = 0; v < 3; ++v) nodes[at].values[3 * row + v] *= f;
                break;
            }
        }
    }
    return nodes;
}

std::vector<Node> NodesFromScratch(fuzz::Input& in) {
    std::vector<Node> nodes(fuzz::Byte(in) % 72);
    for (Node& node : nodes) {
        node.id = BoneId(in);
        for (float& v : node.values)
            v = fuzz::Byte(in) < 128 ? fuzz::InRange(in, -2, 2) : fuzz::Number(in);
    }
    return nodes;
}

float Value(fuzz::Input& in, float lo, float hi) {
    return fuzz::Byte(in) < 200 ? fuzz::InRange(in, lo, hi) : fuzz::Number(in);
}

HandKey Hand(fuzz::Input& in) {
    HandKey key{};
    key.weight = Value(in, 0, 1);
    key.target = fuzz::Byte(in) < 240 ? fuzz::Byte(in) % 10 : fuzz::Int32(in);
    for (float& v : key.offset) v = Value(in, -1, 1);
    for (float& v : key.pole) v = Value(in, -1, 1);
    return key;
}

PoseTargets Targets(fuzz::Input& in) {
    PoseTargets t{};
    for (int k = 0; k < kBodyValueCount; ++k)
        t.body[k] = k < 6 ? Value(in, -120, 120) : Value(in, -0.3f, 0.3f);
    for (HandTarget* hand : {&t.handA, &t.handB}) {
        hand->from = Hand(in);
        hand->to = Hand(in);
        hand->blend = Value(in, 0, 1);
        hand->weight = Value(in, 0, 1);
    }
    return t;
}

// [SECTION] Checks

bool Sane(float v) {
    return std::fabs(v) < 10000000.0f;
}

void CheckRecognition(bool recognised, int count) {
    const SkeletonMap& map = skeletonMap;
    if (!recognised) {
        FUZZ_CHECK(map.errorCode >= 1 && map.errorCode <= 8, "failure code %d", map.errorCode);
        return;
    }
    FUZZ_CHECK(map.errorCode == 0 && map.nodeCount == count && count >= 8 && count <= 64,
               "recognised %d of %d nodes, code %d", map.nodeCount, count, map.errorCode);
    for (int i = 0; i < count; ++i) {
        FUZZ_CHECK(map.parent[i] >= -1 && map.parent[i] < i, "node %d has parent %d", i,
                   map.parent[i]);
    }
    for (int s = 0; s < kBoneSlotCount; ++s) {
        FUZZ_CHECK(map.boneIndex[s] >= -1 && map.boneIndex[s] < count, "slot %d names node %d", s,
                   map.boneIndex[s]);
    }
    const float length = map.forward[0] * map.forward[0] + map.forward[1] * map.forward[1];
    FUZZ_CHECK(std::fabs(length - 1.0f) < 1e-3f && map.forward[2] == 0.0f,
               "forward axis of length %g", static_cast<double>(length));
    FUZZ_CHECK(map.scale >= 0.3f && map.scale <= 3.0f, "scale %g", static_cast<double>(map.scale));
}

// Only matrix values change, each to a finite value below 1e7; when the
// skeleton was refused nothing changes at all.
void CheckWrites(const GameSkeleton& before, const GameSkeleton& after, bool recognised) {
    FUZZ_CHECK(before.header == after.header, "the hierarchy record was written");
    FUZZ_CHECK(before.nodeInfo == after.nodeInfo, "a node record was written");
    if (!recognised) {
        FUZZ_CHECK(before.matrices == after.matrices, "a refused skeleton was written");
        return;
    }
    for (size_t r = 0; r * kMatrixBytes < after.matrices.size(); ++r) {
        const uint8_t* a = before.matrices.data() + r * kMatrixBytes;
        const uint8_t* b = after.matrices.data() + r * kMatrixBytes;
        for (int word = 0; word < 16; ++word) {
            if (std::memcmp(a + 4 * word, b + 4 * word, 4) == 0) continue;
            FUZZ_CHECK(word % 4 != 3, "node %zu: flags or pad word %d written", r, word);
            float v;
            std::memcpy(&v, b + 4 * word, 4);
            FUZZ_CHECK(Sane(v), "node %zu word %d: %g written", r, word, static_cast<double>(v));
        }
    }
}

int GameUpdate(RpHAnimHierarchy*) {
    return 0x5eed;
}

}  // namespace

// [SECTION] One input
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in{data, size};
    const uint8_t shape = fuzz::Byte(in);
    const std::vector<Node> nodes = shape < 200 ? EditedRestPose(in) : NodesFromScratch(in);
    const uint8_t flags = fuzz::Byte(in);
    const int32_t count = static_cast<int32_t>(nodes.size());
    // The game never claims more nodes than it has; fewer, or a negative count, it may.
    int32_t declared = count;
    if ((flags & 0x30) == 0x30) declared = count - fuzz::Byte(in) % 4;
    if ((flags & 0x30) == 0x20) declared = -static_cast<int32_t>(fuzz::Byte(in));
    GameSkeleton skeleton = Lay(nodes, declared, (flags & 0x7) == 0x7, (flags & 0xc0) == 0xc0);

    const Node* root = nodes.empty() ? nullptr : &nodes[0];
    playerPlacement =
        PlayerPlacement{Value(in, -1, 1), Value(in, -1, 1), root ? root->values[9] : 0.0f,
                        root ? root->values[10] : 0.0f, root ? root->values[11] : 0.0f};
    if (fuzz::Byte(in) >= 200) {
        playerPlacement.posX = fuzz::Number(in);
        playerPlacement.posZ = fuzz::Number(in);
    }

    // Recognition alone: it reads the skeleton and never writes it.
    const GameSkeleton original = skeleton;
    const bool recognised = RecognizeSkeleton(skeleton.get());
    if (std::getenv("VESTARO_FUZZ_TRACE") != nullptr) {
        std::fprintf(stderr, "%d nodes (%d declared): %s, code %d\n", count, declared,
                     recognised ? "recognised" : "refused", skeletonMap.errorCode);
    }
    CheckRecognition(recognised, declared);
    CheckWrites(original, skeleton, false);

    // The hook, for the player's skeleton during an animation.
    poseTargets = Targets(in);
    currentHierarchy = skeleton.get();
    poseActive.store(true);
    VT_UpdateMatrices = &GameUpdate;
    FUZZ_CHECK(HookOf_VT_UpdateMatrices(skeleton.get()) == 0x5eed, "the game's result was lost");
    CheckWrites(original, skeleton, recognised);
    poseActive.store(false);
    currentHierarchy = nullptr;
    return 0;
}
