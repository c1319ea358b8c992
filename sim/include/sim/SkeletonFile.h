// The rest-pose skeleton file (sim/data/ped-skeleton.csv): the game's ped
// skeleton standing at rest, read by the simulator's game stand-in, the tests,
// the gesture tool, the benchmarks and the fuzzers. Host code only, never part
// of the device library.
//
// The format, one line each:
//   # ...                      a comment
//   node,bone_id,right_x,...   the column names (the line starts with "node")
//   (empty)                    ignored
//   0,0,1.0,0.0,...            one node: its index, its bone ID, then twelve
//                              numbers: the rotation rows right, up and at, and
//                              the position (x right, y forward, z up, origin at
//                              the ped's position, scale 1)
// Nodes come in node order, numbered from 0; every number is finite. A UTF-8
// byte-order mark before the first line is no part of it.
//
// Usage (any thread; nothing is kept between calls):
//   ReadRestSkeleton()        the simulator's own file, at RestSkeletonPath()
//   ReadSkeletonFile(path)    another file
//   ParseSkeletonText(text)   text already in memory
// Each returns the nodes, or no nodes and the reason in `failure`.
//   CopyRowMatrix(row, m)     a node's rows into any record with right, up, at
//                             and pos arrays (BoneMatrix, sim::BonePose)
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

struct SkeletonRow {
    int32_t boneId;  // bone ID of the game's ped skeleton
    float right[3];  // rotation rows (orthonormal), ped space
    float up[3];
    float at[3];
    float pos[3];  // ped space, in units of the skeleton's scale
};

struct SkeletonFile {
    std::vector<SkeletonRow> rows;  // row k is node k; empty on failure
    std::string failure;            // empty when read; else what is wrong, and on which line
};

// The simulator's rest-pose file: the one path every reader uses.
const char* RestSkeletonPath();

SkeletonFile ReadRestSkeleton();
SkeletonFile ReadSkeletonFile(const std::string& path);
SkeletonFile ParseSkeletonText(std::string_view text);

template <typename Matrix>
void CopyRowMatrix(const SkeletonRow& row, Matrix& m) {
    for (int i = 0; i < 3; ++i) {
        m.right[i] = row.right[i];
        m.up[i] = row.up[i];
        m.at[i] = row.at[i];
        m.pos[i] = row.pos[i];
    }
}

}  // namespace sim
