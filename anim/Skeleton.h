// Skeleton recognition: the player's RpHAnimHierarchy turned into SkeletonMap,
// a snapshot of its world matrices with parent links, 17 bone roles, body axes
// and a size factor, or a failure code.
//
// Usage (game thread only):
//   CapturePlayerPlacement(ped)      every tick the player may use the wheel
//   RecognizeSkeleton(hierarchy)     at an animation's start and on every matrix
//                                    update of the player's skeleton during one
// Nothing here allocates, logs or writes to the game's skeleton.
#pragma once

#include <cstdint>

#include "core/Maths.h"
#include "platform/Game.h"

using core::BoneMatrix;

enum BoneSlot : int {
    Root = 0,
    Pelvis,
    Spine,
    Chest,
    Neck,
    RightUpperArm,
    RightForearm,
    RightHand,
    LeftUpperArm,
    LeftForearm,
    LeftHand,
    RightThigh,
    RightCalf,
    RightFoot,
    LeftThigh,
    LeftCalf,
    LeftFoot,
    kBoneSlotCount
};

// The game's ped bone IDs (the ID field of a node record) that fill the slots. A
// limb is three consecutive IDs from its first: upper arm, forearm, hand; thigh,
// calf, foot. Which of the two arms (A, B) and legs is on the body's right is
// read from the skeleton itself.
enum PedBoneId : int32_t {
    kBoneIdRoot = 1,
    kBoneIdPelvis = 2,
    kBoneIdSpine = 3,
    kBoneIdChest = 4,
    kBoneIdNeck = 5,
    kBoneIdUpperArmA = 22,  // under the clavicle 21
    kBoneIdUpperArmB = 32,  // under the clavicle 31
    kBoneIdThighA = 41,
    kBoneIdThighB = 51,
};

inline constexpr int kMaxSkeletonNodes = 64;

struct SkeletonMap {
    int32_t nodeCount;                    // 8..64 after a success
    BoneMatrix world[kMaxSkeletonNodes];  // the game's matrices, by node index
    int32_t parent[kMaxSkeletonNodes];    // parent node index, -1 for none; always < own index
    int32_t boneIndex[kBoneSlotCount];    // node index of each BoneSlot, -1 when not found
    float right[3];                       // body axes: unit, horizontal (up is always z)
    float forward[3];
    float up[3];
    float scale;        // body size factor, 1.0 at the reference size, 0.3..3.0
    int32_t errorCode;  // 0 after a success, else the failure code of the latest recognition
};

// The player's forward direction (as read, not normalised) and position.
struct PlayerPlacement {
    float forwardX, forwardY;
    float posX, posY, posZ;
};

extern SkeletonMap skeletonMap;
extern PlayerPlacement playerPlacement;

// Failure codes left in skeletonMap.errorCode.
enum SkeletonError : int32_t {
    kSkeletonOk = 0,
    kSkeletonBadHierarchy = 1,   // node count outside 8..64, or no matrices / node records
    kSkeletonBadMatrix = 2,      // a matrix value not finite or >= 1e7 in magnitude
    kSkeletonBadOrder = 3,       // a node's ancestor comes at or after it
    kSkeletonNoPelvis = 4,       // none of IDs 2, 1, 3
    kSkeletonNoNeck = 5,         // ID 5 missing
    kSkeletonNoArms = 6,         // ID 22 or ID 32 missing
    kSkeletonIncompleteArm = 7,  // one of IDs 22..24, 32..34 missing
    kSkeletonBadAxes = 8,        // the player's forward direction overflows: no body axes
};

bool RecognizeSkeleton(const RpHAnimHierarchy* hierarchy);
// Parent bone ID of a bone ID in the game's ped skeleton; -1 at the top, -2 unlisted.
int32_t ParentNodeId(int32_t id);
void CapturePlayerPlacement(const CPed* ped);

// The parent-link step of RecognizeSkeleton, on its own for tests: fills
// skeletonMap.parent[0..nodeCount) from the nodes' bone IDs, falling back to the
// nearest earlier node by skeletonMap.world positions. False (code 3's check) when
// a node's nearest listed ancestor comes at or after it.
bool LinkSkeletonParents(const int32_t* boneIds, int nodeCount);
