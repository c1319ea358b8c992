// The game's own structure layouts, per ABI (the game stand-in's knowledge, kept
// apart from the mod's table so that a wrong offset in either shows up in tests).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace sim {

// Byte offsets and sizes of the game's records for both pointer widths, with two helpers that move
// values in and out of raw memory. The build's pointer size picks one value of each pair at
// compile time. Callers hand Get or Put a record's base address and one of these offsets and name
// the field's type themselves; nothing checks that type against the offset.
inline constexpr bool k64 = sizeof(void*) == 8;

inline constexpr size_t kPedPlacementPos = k64 ? 0x8 : 0x4;
inline constexpr size_t kPedHeading = k64 ? 0x14 : 0x10;
inline constexpr size_t kPedMatrix = k64 ? 0x18 : 0x14;
inline constexpr size_t kPedClump = k64 ? 0x20 : 0x18;
inline constexpr size_t kPedModelIndex = k64 ? 0x32 : 0x26;
inline constexpr size_t kPedPlayerData = k64 ? 0x540 : 0x444;
inline constexpr size_t kPedVehicleFlags = k64 ? 0x585 : 0x485;
inline constexpr size_t kPedHealth = k64 ? 0x6ac : 0x544;
inline constexpr size_t kPedSize = 0x700;

inline constexpr size_t kPlayerDataClothes = k64 ? 0x8 : 0x4;
inline constexpr size_t kClothesModelKeys = 0x0;
inline constexpr size_t kClothesTextureKeys = 0x28;
// Model keys fill the first 0x28 bytes and eighteen 4-byte texture keys follow, so the record is
// 40 + 72 = 112 bytes long.
inline constexpr size_t kClothesSize = 0x28 + 18 * 4;
// The game's own slot mapping: texture slot -> model slot (-1: a texture only).
inline constexpr int kModelSlotOfTextureSlot[18] = {0,  1,  3,  4,  -1, -1, -1, -1, -1,
                                                    -1, -1, -1, -1, 5,  6,  7,  8,  9};

inline constexpr size_t kPadMoveStick = 0x0;
inline constexpr size_t kPadCameraStick = 0x4;
inline constexpr size_t kPadPreviousCameraStick = 0x34;
inline constexpr size_t kPadSize = 0x60;

inline constexpr size_t kRsGlobalWidth = k64 ? 0x8 : 0x4;
inline constexpr size_t kRsGlobalHeight = k64 ? 0xc : 0x8;

inline constexpr size_t kImageWidth = 4, kImageHeight = 8, kImageDepth = 12, kImageStride = 16;
inline constexpr size_t kImagePixels = k64 ? 24 : 20;
inline constexpr size_t kImageSize = 48;
inline constexpr size_t kTextureRaster = 0;
inline constexpr size_t kTextureFilter = k64 ? 96 : 80;
inline constexpr size_t kTextureSize = 128;

inline constexpr size_t kHierarchyNodeCount = 4;
inline constexpr size_t kHierarchyMatrices = 8;
inline constexpr size_t kHierarchyNodeInfo = k64 ? 24 : 16;
inline constexpr size_t kHierarchySize = 48;
inline constexpr size_t kNodeInfoSize = k64 ? 24 : 16;
inline constexpr size_t kMatrixSize = 64;

// The bytes are copied out rather than read through a cast pointer, so the offset need not be
// aligned for T. T must be trivially copyable.
template <typename T>
T Get(const void* base, size_t offset) {
    T v;
    std::memcpy(&v, static_cast<const uint8_t*>(base) + offset, sizeof v);
    return v;
}
// T decides how many bytes are written, so naming it, as in Put<int32_t>, keeps a literal from
// changing the width.
template <typename T>
void Put(void* base, size_t offset, T v) {
    std::memcpy(static_cast<uint8_t*>(base) + offset, &v, sizeof v);
}

}  // namespace sim
