// The game library (libGTASA.so) as the mod sees it: its functions, flags and
// structure fields. Everything a game version can change lives in Game.cpp's
// symbol table and in the layout table below; the rest of the mod calls these
// plain functions and reads these plain values.
//
// Usage order:
//   1. BindGame()            static initialisation (after BindLoader): game handle,
//                            FindPlayerPed, CSprite2d::Draw and the RenderWare functions
//   2. BindModFunctions()    OnModLoad: the five functions of the mod's own table
//   3. any thread            the accessors below (touch thread: ScreenSize only)
// A function that could not be found stays null; its callers check.
#pragma once

#include <cstdint>
#include <cstring>

// Opaque game records; the mod reads them only through the accessors below.
struct CPed;
struct CPad;
struct RpClump;
struct RpHAnimHierarchy;
struct RwImage;
struct RwRaster;
struct RwTexture;

// The game's 2-D sprite: a record holding one texture pointer.
struct CSprite2d {
    RwTexture* texture;
};

// The game's colour: four bytes r, g, b, a.
struct CRGBA {
    uint8_t r, g, b, a;
};
static_assert(sizeof(CRGBA) == 4);

namespace game {

// [SECTION] Layout: byte offsets of the fields the mod reads, per ABI.
struct Layout {
    // ped
    int pedPlacementPos;  // 3 floats
    int pedHeading;       // float, radians
    int pedMatrix;        // pointer to the ped's matrix record
    int pedClump;         // RpClump*
    int pedModelIndex;    // uint16
    int pedPlayerData;    // pointer
    int pedVehicleFlags;  // byte, bit 0 = in a vehicle
    int pedHealth;        // float
    // player data
    int playerClothesDesc;  // CPedClothesDesc*
    // clothes descriptor
    int clothesModelKeys;    // 10 x uint32
    int clothesTextureKeys;  // 18 x uint32
    // matrix record (ped placement, and every bone matrix)
    int matrixForward;   // second row: x, y
    int matrixPosition;  // fourth row: x, y, z
    // pad
    int padMoveStick;            // int16 x, int16 y of the current state
    int padCameraStick;          // one 32-bit word (two int16) of the current state
    int padPreviousCameraStick;  // the same word of the previous state
    // RsGlobal
    int screenWidth;   // int32
    int screenHeight;  // int32
    // RenderWare image and texture
    int imageWidth, imageHeight, imageDepth, imageStride;  // int32 each
    int imagePixels;                                       // pointer
    int textureFilterAddressing;                           // uint32
    // RpHAnimHierarchy
    int hierarchyNodeCount;  // int32
    int hierarchyMatrices;   // pointer to 64-byte matrix records
    int hierarchyNodeInfo;   // pointer to node records
    int nodeInfoSize;        // bytes per node record
    int nodeInfoBoneId;      // int32 within a node record
};

inline constexpr Layout kLayout64{
    0x8,  0x14, 0x18, 0x20, 0x32, 0x540, 0x585, 0x6ac,  // ped
    0x8,                                                // player data
    0x0,  0x28,                                         // clothes descriptor
    0x10, 0x30,                                         // matrix
    0x0,  0x4,  0x34,                                   // pad
    0x8,  0xc,                                          // RsGlobal
    4,    8,    12,   16,   24,   96,                   // image, texture
    4,    8,    24,   24,   0,                          // hierarchy
};

inline constexpr Layout kLayout32{
    0x4,  0x10, 0x14, 0x18, 0x26, 0x444, 0x485, 0x544,  // ped
    0x4,                                                // player data
    0x0,  0x28,                                         // clothes descriptor
    0x10, 0x30,                                         // matrix
    0x0,  0x4,  0x34,                                   // pad
    0x4,  0x8,                                          // RsGlobal
    4,    8,    12,   16,   20,   80,                   // image, texture
    4,    8,    16,   16,   0,                          // hierarchy
};

// The build's ABI decides the table; nothing else in the mod depends on it.
inline constexpr const Layout& kLayout = sizeof(void*) == 8 ? kLayout64 : kLayout32;

// Bone matrix records are 64 bytes on both ABIs: right (0), flags (12), up (16),
// pad (28), at (32), pad (44), pos (48), pad (60).
inline constexpr int kMatrixRecordSize = 64;

// [SECTION] Raw field access (byte offsets from the table above).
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

// [SECTION] Game functions.
using FindPlayerPedFn = CPed* (*)(int);
using SpriteDrawFn = void (*)(CSprite2d*, float left, float top, float width, float height,
                              const CRGBA&);
using RwImageCreateFn = RwImage* (*)(int width, int height, int depth);
using RwImageAllocatePixelsFn = RwImage* (*)(RwImage*);
using RwImageDestroyFn = int (*)(RwImage*);
using RwRasterCreateFn = RwRaster* (*)(int width, int height, int depth, int flags);
using RwRasterSetFromImageFn = RwRaster* (*)(RwRaster*, RwImage*);
using RwTextureCreateFn = RwTexture* (*)(RwRaster*);
using RwRasterDestroyFn = int (*)(RwRaster*);
using RwTextureDestroyFn = int (*)(RwTexture*);
using SetTextureAndModelFn = void (*)(void* clothesDesc, uint32_t textureKey, uint32_t modelKey,
                                      int slot);
using RebuildPlayerFn = void (*)(CPed* player, bool ignoreFatAndMuscle);
using GetPadFn = CPad* (*)(int);
using CalcScreenCoorsFn = bool (*)(const float* in, float* out, float* w, float* h);
using GetAnimHierarchyFn = RpHAnimHierarchy* (*)(RpClump*);
using TouchEventFn = void (*)(int kind, int index, int x, int y);
using UpdateMatricesFn = int (*)(RpHAnimHierarchy*);

struct Functions {
    // Bound by the kit at static initialisation.
    FindPlayerPedFn findPlayerPed;
    SpriteDrawFn spriteDraw;
    RwImageCreateFn rwImageCreate;
    RwImageAllocatePixelsFn rwImageAllocatePixels;
    RwImageDestroyFn rwImageDestroy;
    RwRasterCreateFn rwRasterCreate;
    RwRasterSetFromImageFn rwRasterSetFromImage;
    RwTextureCreateFn rwTextureCreate;
    RwTextureDestroyFn rwTextureDestroy;
    RwRasterDestroyFn rwRasterDestroy;  // frees a raster whose texture could not be made
    // Bound by OnModLoad; each may be missing.
    SetTextureAndModelFn setTextureAndModel;
    RebuildPlayerFn rebuildPlayer;
    GetPadFn getPad;
    CalcScreenCoorsFn calcScreenCoors;
    GetAnimHierarchyFn getAnimHierarchyFromSkinClump;
};

extern Functions fn;

// Mangled names of the functions OnModLoad looks up and hooks.
extern const char* const kSymSetTextureAndModel;
extern const char* const kSymRebuildPlayer;
extern const char* const kSymGetPad;
extern const char* const kSymCalcScreenCoors;
extern const char* const kSymGetAnimHierarchy;
extern const char* const kSymTouchEvent;
extern const char* const kSymUpdateMatrices;

// Static initialisation (after BindLoader): caches the game library's handle and
// load address and binds the kit's functions. Safe without a loader.
void BindGame();
// OnModLoad: the game library's handle, from the cache or asked for now.
void* GameHandle();
// Looks up one game symbol; null when missing or without a loader.
void* GameSymbol(const char* mangledName);

// [SECTION] Game variables, bound by symbol on first use (any thread).
bool UserPaused();       // CTimer::m_UserPause
bool CodePaused();       // CTimer::m_CodePause
bool CutsceneRunning();  // CCutsceneMgr::ms_running
struct ScreenSize {
    int width, height;  // pixels; 0 x 0 when RsGlobal is missing
};
ScreenSize ReadScreenSize();

// [SECTION] Field accessors.
struct Vec2 {
    float x, y;
};
struct Vec3 {
    float x, y, z;
};

inline void* PedPlayerData(const CPed* ped) {
    return ReadField<void*>(ped, kLayout.pedPlayerData);
}
inline void* PlayerClothesDesc(const void* playerData) {
    return ReadField<void*>(playerData, kLayout.playerClothesDesc);
}
inline void* PedClothesDesc(const CPed* ped) {
    void* playerData = PedPlayerData(ped);
    return playerData == nullptr ? nullptr : PlayerClothesDesc(playerData);
}
inline uint16_t PedModelIndex(const CPed* ped) {
    return ReadField<uint16_t>(ped, kLayout.pedModelIndex);
}
inline bool PedInVehicle(const CPed* ped) {
    return (ReadField<uint8_t>(ped, kLayout.pedVehicleFlags) & 1u) != 0;
}
inline float PedHealth(const CPed* ped) {
    return ReadField<float>(ped, kLayout.pedHealth);
}
inline const void* PedMatrix(const CPed* ped) {
    return ReadField<const void*>(ped, kLayout.pedMatrix);
}
inline RpClump* PedClump(const CPed* ped) {
    return ReadField<RpClump*>(ped, kLayout.pedClump);
}
inline Vec3 PedPlacementPosition(const CPed* ped) {
    return ReadField<Vec3>(ped, kLayout.pedPlacementPos);
}
inline float PedHeading(const CPed* ped) {
    return ReadField<float>(ped, kLayout.pedHeading);
}
inline Vec2 MatrixForward(const void* matrix) {
    return ReadField<Vec2>(matrix, kLayout.matrixForward);
}
inline Vec3 MatrixPosition(const void* matrix) {
    return ReadField<Vec3>(matrix, kLayout.matrixPosition);
}
inline uint32_t ClothesTextureKey(const void* desc, int slot) {
    return ReadField<uint32_t>(desc, kLayout.clothesTextureKeys + 4 * slot);
}
inline uint32_t ClothesModelKey(const void* desc, int modelSlot) {
    return ReadField<uint32_t>(desc, kLayout.clothesModelKeys + 4 * modelSlot);
}
// Holds the camera still for this frame: both camera-stick words to 0.
inline void PadClearCameraSticks(CPad* pad) {
    WriteField<uint32_t>(pad, kLayout.padCameraStick, 0u);
    WriteField<uint32_t>(pad, kLayout.padPreviousCameraStick, 0u);
}
// Signed 16-bit movement-stick deflections of the current state.
inline int PadMoveX(const CPad* pad) {
    return ReadField<int16_t>(pad, kLayout.padMoveStick);
}
inline int PadMoveY(const CPad* pad) {
    return ReadField<int16_t>(pad, kLayout.padMoveStick + 2);
}

inline int HierarchyNodeCount(const RpHAnimHierarchy* h) {
    return ReadField<int32_t>(h, kLayout.hierarchyNodeCount);
}
inline uint8_t* HierarchyMatrices(const RpHAnimHierarchy* h) {
    return ReadField<uint8_t*>(h, kLayout.hierarchyMatrices);
}
inline const uint8_t* HierarchyNodeInfo(const RpHAnimHierarchy* h) {
    return ReadField<const uint8_t*>(h, kLayout.hierarchyNodeInfo);
}
inline int HierarchyBoneId(const uint8_t* nodeInfo, int node) {
    return ReadField<int32_t>(nodeInfo + node * kLayout.nodeInfoSize, kLayout.nodeInfoBoneId);
}

}  // namespace game
