// Internal state of the game stand-in, shared by its source files.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "sim/Game.h"
#include "sim/game/SimLayout.h"

// The game's own 2-D sprite and colour records.
struct CSprite2d {
    RwTexture* texture;
};
struct CRGBA {
    uint8_t r, g, b, a;
};
struct RwImage;
struct RwRaster;
// Game records the stand-in hands out by pointer; the exported functions carry
// the game's own parameter types, as the mod calls them.
struct CPad;
struct RpClump;

namespace sim {

// One game-side skeleton: the hierarchy record with its node records and
// matrix array, plus the rest pose and placement the game animates it from.
struct SimSkeleton {
    alignas(16) uint8_t hierarchy[kHierarchySize];
    std::vector<uint8_t> nodeInfo;
    std::vector<uint8_t> matrixStorage;  // 64-byte records, 16-byte aligned inside
    uint8_t* matrices = nullptr;
    int nodeCount = 0;
    Placement placement{};
    std::vector<SkeletonValue> edits;   // written after the game's own update
    std::vector<uint8_t> gameMatrices;  // what the game's update last wrote, as matrices
};

struct SimRaster {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // tight rows
};

struct World {
    // Player
    alignas(16) uint8_t ped[kPedSize];
    alignas(16) uint8_t playerData[32];
    alignas(16) uint8_t clothes[kClothesSize];
    alignas(16) uint8_t pad[kPadSize];
    alignas(16) uint8_t pedMatrix[kMatrixSize];
    alignas(16) uint8_t clump[16];
    alignas(16) uint8_t bystanderClump[16];
    bool playerPresent = true;
    bool padAvailable = true;
    bool cameraInputOn = false;  // the game writes cameraInput into the pad each tick
    int16_t cameraInput[2] = {0, 0};
    bool rebuildSwapsSkeleton = true;
    int updateMatricesResult = 1;
    SimSkeleton playerSkeletons[2];
    int activePlayerSkeleton = 0;
    SimSkeleton bystander;

    // Failure injection
    bool loaderAvailable = true;
    std::set<std::string> hiddenSymbols;
    std::set<std::string> failingHooks;
    std::set<std::string> trampolineLosingHooks;
    std::set<std::string> refusedAfterTrampolineHooks;
    bool callsDuringHookInstall = false;
    TextureFailure textureFailure = TextureFailure::None;
    uint64_t textureFailureMask = ~0ull;
    int textureAttempts = 0;           // creations begun since the reset
    bool currentAttemptFails = false;  // the creation under way is to fail
    int imageStridePadding = 12;

    // Records
    std::mutex recordMutex;  // touches arrive on other threads
    std::atomic<bool> recording{true};
    std::atomic<bool> traceRecording{true};  // touches, call order, RenderWare calls
    std::vector<TouchRecord> touches;
    std::vector<ClothesCall> clothesCalls;
    std::vector<DrawRecord> draws;
    std::vector<Call> callOrder;
    std::vector<RenderWareCall> renderWareCalls;
    // The game's thread: the one that last reset the world or ran a tick or a HUD frame.
    std::atomic<std::thread::id> gameThread{};
    std::atomic<int> renderWareCallsOffGameThread{0};
    double renderWareWallMs = 0;  // game thread only
    std::atomic<int64_t> ticks{0};
    std::atomic<int64_t> hudFrames{0};
    std::atomic<int64_t> skeletonUpdates{0};
    std::atomic<int64_t> touchesSeenCount{0};   // recorded or not
    std::atomic<int64_t> slotChanges[18] = {};  // SetTextureAndModel calls per texture slot

    // RenderWare
    std::set<const void*> liveTextures;
    std::vector<const void*> textureOrder;  // live textures, oldest first
    std::set<const void*> liveImages;
    std::set<const void*> liveRasters;
    int texturesCreated = 0;
    int textureErrors = 0;
    std::vector<uint8_t> framebuffer;  // see EnsureFramebuffer
    bool framebufferDue = false;       // the screen's framebuffer is yet to be made
    bool pictures = true;
    bool cornerViews = true;  // the small front and side views of the player
};

World& TheWorld();

// Notes a call in the call order (a repeat of the last entry is not noted again).
void NoteCall(Call call);

// SimSkeleton.cpp
void BuildSkeletons(World& world);
void UpdateSkeletonMatrices(SimSkeleton& skeleton);
SimSkeleton* SkeletonOfHierarchy(const RpHAnimHierarchy* hierarchy);
void RenderWorldScene(World& world);
// Makes the screen's (black) framebuffer if it is due: before any draw into it or read of it.
void EnsureFramebuffer(World& world);

// SimRenderWare.cpp
// The world's records and counters of RenderWare back to none; the images,
// rasters and textures too unless `keepObjects`.
void ResetRenderWare(World& world, bool keepObjects);
// A fresh world; the RenderWare objects the library holds stay when asked.
void ResetWorldState(bool keepRenderWareObjects);
// Notes a call of the game's RenderWare functions: in the record while recording,
// and counted when it comes from a thread other than the game's.
void NoteRenderWareCall(RenderWareCall::Kind kind, int width = 0, int height = 0);
// Adds the real time from its construction to its end to renderWareWallMs.
class RenderWareTimer {
  public:
    RenderWareTimer();
    ~RenderWareTimer();
    RenderWareTimer(const RenderWareTimer&) = delete;
    RenderWareTimer& operator=(const RenderWareTimer&) = delete;

  private:
    double startMs_;
};
// The creation under way fails at `stage` (the failure knob and its mask).
bool Failing(const World& world, TextureFailure stage);

}  // namespace sim
