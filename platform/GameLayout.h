// Where the game keeps the fields the mod reads and writes: one row per field,
// the byte offset on 64-bit ARM and on 32-bit ARM side by side. A new game build
// is an edit here (offsets) and in GameSymbols.h (names), nowhere else.
//
// Usage: the accessors of Game.h and RenderWare.cpp read through these rows;
// ReadField / WriteField take a row and pick the build's column.
#pragma once

#include <cstdint>
#include <cstring>

namespace game {

struct FieldOffset {
    int abi64;  // bytes from the record's start on arm64 (and any 64-bit build)
    int abi32;  // bytes on armv7 (and any 32-bit build)
};

struct GameLayout {
    // ped
    FieldOffset pedPlacementPos;  // 3 floats
    FieldOffset pedHeading;       // float, radians
    FieldOffset pedMatrix;        // pointer to the ped's matrix record
    FieldOffset pedClump;         // RpClump*
    FieldOffset pedModelIndex;    // uint16
    FieldOffset pedPlayerData;    // pointer
    FieldOffset pedVehicleFlags;  // byte, bit 0 = in a vehicle
    FieldOffset pedHealth;        // float
    // player data
    FieldOffset playerClothesDesc;  // CPedClothesDesc*
    // clothes descriptor
    FieldOffset clothesModelKeys;    // 10 x uint32
    FieldOffset clothesTextureKeys;  // 18 x uint32
    // matrix record (the ped's placement and every bone matrix), 64 bytes
    FieldOffset matrixRight;     // 3 floats
    FieldOffset matrixFlags;     // uint32, never touched
    FieldOffset matrixForward;   // second row, 3 floats: a bone's up axis, a ped's forward
    FieldOffset matrixAt;        // 3 floats
    FieldOffset matrixPosition;  // 3 floats
    FieldOffset matrixSize;      // bytes per record
    // pad
    FieldOffset padMoveStick;            // int16 x, int16 y of the current state
    FieldOffset padCameraStick;          // one 32-bit word (two int16) of the current state
    FieldOffset padPreviousCameraStick;  // the same word of the previous state
    // RsGlobal
    FieldOffset screenWidth;   // int32
    FieldOffset screenHeight;  // int32
    // RwImage
    FieldOffset imageWidth;   // int32
    FieldOffset imageHeight;  // int32
    FieldOffset imageDepth;   // int32
    FieldOffset imageStride;  // int32, bytes per row
    FieldOffset imagePixels;  // pointer
    // RwTexture
    FieldOffset textureFilterAddressing;  // uint32
    // RpHAnimHierarchy and its node records
    FieldOffset hierarchyNodeCount;  // int32
    FieldOffset hierarchyMatrices;   // pointer to the matrix records
    FieldOffset hierarchyNodeInfo;   // pointer to the node records
    FieldOffset nodeInfoSize;        // bytes per node record
    FieldOffset nodeInfoBoneId;      // int32 within a node record
};

// clang-format off
inline constexpr GameLayout kLayout{
    //                          arm64   armv7
    .pedPlacementPos         = {0x8,    0x4},
    .pedHeading              = {0x14,   0x10},
    .pedMatrix               = {0x18,   0x14},
    .pedClump                = {0x20,   0x18},
    .pedModelIndex           = {0x32,   0x26},
    .pedPlayerData           = {0x540,  0x444},
    .pedVehicleFlags         = {0x585,  0x485},
    .pedHealth               = {0x6ac,  0x544},
    .playerClothesDesc       = {0x8,    0x4},
    .clothesModelKeys        = {0x0,    0x0},
    .clothesTextureKeys      = {0x28,   0x28},
    .matrixRight             = {0,      0},
    .matrixFlags             = {12,     12},
    .matrixForward           = {16,     16},
    .matrixAt                = {32,     32},
    .matrixPosition          = {48,     48},
    .matrixSize              = {64,     64},
    .padMoveStick            = {0x0,    0x0},
    .padCameraStick          = {0x4,    0x4},
    .padPreviousCameraStick  = {0x34,   0x34},
    .screenWidth             = {0x8,    0x4},
    .screenHeight            = {0xc,    0x8},
    .imageWidth              = {4,      4},
    .imageHeight             = {8,      8},
    .imageDepth              = {12,     12},
    .imageStride             = {16,     16},
    .imagePixels             = {24,     20},
    .textureFilterAddressing = {96,     80},
    .hierarchyNodeCount      = {4,      4},
    .hierarchyMatrices       = {8,      8},
    .hierarchyNodeInfo       = {24,     16},
    .nodeInfoSize            = {24,     16},
    .nodeInfoBoneId          = {0,      0},
};
// clang-format on

// The build's ABI picks the column; nothing else in the mod depends on it.
inline constexpr bool kAbi64 = sizeof(void*) == 8;
constexpr int Offset(FieldOffset field) {
    return kAbi64 ? field.abi64 : field.abi32;
}

// Raw field access at a byte offset (unaligned-safe).
template <typename T>
inline T ReadField(const void* base, int offset) {
    T value;
    std::memcpy(&value, static_cast<const uint8_t*>(base) + offset, sizeof(T));
    return value;
}
template <typename T>
inline void WriteField(void* base, int offset, T value) {
    std::memcpy(static_cast<uint8_t*>(base) + offset, &value, sizeof(T));
}
template <typename T>
inline T ReadField(const void* base, FieldOffset field) {
    return ReadField<T>(base, Offset(field));
}
template <typename T>
inline void WriteField(void* base, FieldOffset field, T value) {
    WriteField<T>(base, Offset(field), value);
}

}  // namespace game
