// The game library (libGTASA.so) as the mod sees it: plain functions over the
// game's functions, flags and structures. Names live in GameSymbols.h, offsets
// in GameLayout.h; a missing game function is checked here, once, so callers
// never test a pointer.
//
// Usage order:
//   1. BindGame()            static initialisation (after BindLoader): the game's
//                            handle, FindPlayerPed, CSprite2d::Draw, RenderWare
//   2. BindModFunctions()    OnModLoad: the five functions of the mod's own table
//   3. any thread            ReadScreenSize (the touch thread reads it too)
//      game thread           everything else
//
// [SECTION] Game records         opaque records, the sprite and its colour
// [SECTION] Binding              handle, symbols, the bound functions
// [SECTION] Game variables       pause and cutscene flags, the screen size
// [SECTION] Player               the ped, its placement, its clothes descriptor
// [SECTION] Pad                  camera hold, movement stick
// [SECTION] Clothes              keys, slots, changing one slot
// [SECTION] Skeletons            the player's skeleton, its nodes and bone matrices
// [SECTION] Sprites and textures (RenderWare.cpp)
#pragma once

#include <cstdint>

#include "core/Maths.h"
#include "platform/GameLayout.h"

// [SECTION] Game records: opaque; the mod reads them only through this file.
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

// [SECTION] Binding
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

// The game functions as bound; null where missing. Only platform/ calls them.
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

// Static initialisation (after BindLoader): caches the game library's handle and
// load address and binds the kit's functions. Safe without a loader.
void BindGame();
// OnModLoad: the five functions the mod calls itself, each null when missing.
void BindModFunctions();
// OnModLoad: the game library's handle, from the kit's cache or asked for now.
void* GameHandle();
// One game symbol by mangled name; null when missing or without a loader.
void* GameSymbol(const char* mangledName);

// What OnModLoad found (after BindModFunctions).
bool HasCalcScreenCoors();
bool HasClothingFunctions();  // SetTextureAndModel and RebuildPlayer both
bool HasPad();
bool HasSkeletonGetter();
// What BindGame found, among the kit's functions: without the first the player
// is never found (the wheel never opens), without the second nothing is drawn.
bool HasPlayerFinder();
bool HasSpriteDraw();
// The matrix hook could not be installed: no skeleton is ever looked up again.
void DisableSkeletonGetter();

// [SECTION] Game variables, bound by symbol on first use (any thread). A missing
// variable reads as zero: flag clear, screen 0 x 0; the first read writes its one
// log line (Messages.h), on whichever thread reads it first: for the screen that
// is usually the touch thread, inside the wheel's lock, once.
bool UserPaused();       // CTimer::m_UserPause
bool CodePaused();       // CTimer::m_CodePause
bool CutsceneRunning();  // CCutsceneMgr::ms_running
struct ScreenSize {
    int width, height;  // pixels
};
ScreenSize ReadScreenSize();

// [SECTION] Player
// The local player's ped (FindPlayerPed(-1)), or null.
CPed* FindPlayer();
void* PedClothesDesc(const CPed* ped);  // through its player data; null when either is
uint16_t PedModelIndex(const CPed* ped);
bool PedInVehicle(const CPed* ped);
float PedHealth(const CPed* ped);
const void* PedMatrix(const CPed* ped);  // null when the ped has none
core::Vec3 PedPlacementPosition(const CPed* ped);
float PedHeading(const CPed* ped);  // radians
core::Vec2 MatrixForward(const void* matrix);
core::Vec3 MatrixPosition(const void* matrix);

// [SECTION] Pad
// Holds the camera still for this frame: player 0's camera stick, current and
// previous state, to 0. Nothing without a pad.
void HoldCamera();
struct MoveStick {
    bool available;  // a pad was given
    int x, y;        // signed 16-bit deflections of the current state
};
MoveStick ReadMoveStick();

// [SECTION] Clothes: the descriptor as ten model keys and eighteen texture keys.
inline constexpr int kTextureSlotCount = 18;
uint32_t ClothesTextureKey(const void* desc, int slot);
uint32_t ClothesModelKey(const void* desc, int modelSlot);
// The model slot that belongs to a texture slot, or -1 for none.
int ModelIndexForSlot(int textureSlot);
// CPedClothesDesc::SetTextureAndModel then nothing else; only when
// HasClothingFunctions().
void SetTextureAndModel(void* desc, uint32_t textureKey, uint32_t modelKey, int slot);
// CClothes::RebuildPlayer(ped, false); only when HasClothingFunctions().
void RebuildPlayer(CPed* ped);

// [SECTION] Skeletons
// The ped's skeleton (GetAnimHierarchyFromSkinClump of its clump); null when the
// getter is missing, the ped has no clump or the game gives none.
RpHAnimHierarchy* SkeletonOfPed(const CPed* ped);
int HierarchyNodeCount(const RpHAnimHierarchy* hierarchy);
// The matrix records and the node records are both present.
bool HierarchyHasRecords(const RpHAnimHierarchy* hierarchy);
int HierarchyBoneId(const RpHAnimHierarchy* hierarchy, int node);
// Right, up, at and pos of node's matrix record; the flags and pad words are
// neither read nor written.
core::BoneMatrix ReadBoneMatrix(const RpHAnimHierarchy* hierarchy, int node);
void WriteBoneMatrix(RpHAnimHierarchy* hierarchy, int node, const core::BoneMatrix& m);

// [SECTION] Sprites and textures
// The part of a picture that may hold anything but transparent black: the pixels
// [left, right] x [top, bottom] (none when left > right or top > bottom).
struct PictureBounds {
    int32_t left, top, right, bottom;
};
// A new game texture holding a copy of width x height RGBA pixels (tight rows,
// straight alpha), linear filtering, clamped; null on any failure. Only the
// pixels within `bounds` are read; every other one is written transparent black.
// The caller owns the texture until DestroyTexture.
RwTexture* CreateTexture(int32_t width, int32_t height, const uint8_t* rgba,
                         const PictureBounds& bounds);
void DestroyTexture(RwTexture* texture);
// CSprite2d::Draw of `texture` with the sprite, which holds the texture only
// for the call.
void DrawSprite(CSprite2d& sprite, RwTexture* texture, float left, float top, float width,
                float height, const CRGBA& colour);

}  // namespace game
