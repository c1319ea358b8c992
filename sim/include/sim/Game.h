// The simulated game (libGTASA.so stand-in): the world the library plays in,
// the knobs a test turns, and the record of everything the game saw.
//
// Usage: ResetWorld() before loading the library; set up screen, player,
// clothes and failures; load the library (sim/ModHost.h); drive it with Touch,
// GameProcess, UpdateSkeletons, DrawHud or the whole Frame; read the records.
// Every driver call goes through the game's exported function, so the library's
// hooks and event handlers run exactly as they would in the game.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct CPed;
struct RpHAnimHierarchy;
struct RwTexture;

namespace sim {

// [SECTION] World set-up
inline constexpr int kStartScreenWidth = 1280;  // the screen after a reset
inline constexpr int kStartScreenHeight = 720;
void ResetWorld();  // fresh player, outfit, skeletons, screen 1280 x 720; hooks removed
// The same fresh world, but the hooks and the load-time failures (loader, hidden
// symbols, failing hooks) stay: a library that stays loaded plays on in it.
void ResetWorldKeepingHooks();
// The same, and the game's images, rasters and textures stay alive (its counters
// and failure settings start again): a host that keeps several library instances
// loaded lets each keep the textures it built.
void ResetWorldKeepingHooksAndTextures();
void SetScreenSize(int width, int height);
int ScreenWidth();
int ScreenHeight();
void SetUserPause(bool on);
void SetCodePause(bool on);
void SetCutscene(bool on);
void SetPlayerPresent(bool present);  // FindPlayerPed(-1) gives null when absent
void SetInVehicle(bool on);
void SetHealth(float health);
void SetModelIndex(uint16_t model);
void SetPadAvailable(bool available);  // CPad::GetPad(0) gives null when not
void SetMoveStick(int16_t x, int16_t y);
void SetCameraStick(int16_t x, int16_t y);  // current and previous state
// The player's thumb on the camera stick: from now on the game's own code of each
// tick writes (x, y) into the camera stick of the pad's current and previous
// state before the library's tick handler runs, as a game refreshes its pads every
// frame, so a camera the library holds reads 0 after the tick and one it leaves
// alone reads (x, y). Off after ResetWorld; StopCameraInput turns it off again.
void SetCameraInput(int16_t x, int16_t y);
void StopCameraInput();
uint32_t CameraStickWord();  // current state's camera word
uint32_t PreviousCameraStickWord();
// Clothes descriptor keys (what the player wears).
void SetTextureKey(int slot, uint32_t key);
void SetModelKey(int modelSlot, uint32_t key);
uint32_t TextureKey(int slot);
uint32_t ModelKey(int modelSlot);
// Every key at once: texture slots 0 .. textureSlots - 1 and model slots 0 ..
// modelSlots - 1 (at most 18 and 10).
void ReadOutfit(uint32_t* textureKeys, int textureSlots, uint32_t* modelKeys, int modelSlots);
// The model key that goes with texture slot `slot` in the game's slot mapping; 0
// for a slot that has no model slot.
uint32_t ModelKeyOfTextureSlot(int slot);
// The game's own flags and the player's state, as the game reads them.
struct WorldState {
    bool userPause, codePause, cutscene;
    bool playerPresent;  // FindPlayerPed(-1) gives the player
    bool inVehicle;
    float health;
    uint16_t modelIndex;
    bool padAvailable;               // CPad::GetPad(0) gives the pad
    int16_t moveStickX, moveStickY;  // the movement stick of the pad's current state
};
WorldState CurrentWorldState();
CPed* PlayerPed();
void* PlayerClothesDesc();
// A RebuildPlayer gives the player a new skeleton record (as the game does when
// it rebuilds the model); on by default.
void SetRebuildSwapsSkeleton(bool on);
// What RpHAnimHierarchyUpdateMatrices returns.
void SetUpdateMatricesResult(int result);
// The x and y of the forward row of the player ped's matrix (any values).
void SetPedForward(float x, float y);

// [SECTION] Failure injection (set before the library loads, unless noted)
void SetLoaderInterfaceAvailable(bool available);  // GetInterface("AMLInterface") gives null
void HideSymbol(const std::string& mangledName);   // the loader cannot find it
void FailHook(const std::string& mangledName);     // hooking it stores no trampoline
// The game functions a hook can be installed on, in the game's own (mangled) names.
std::vector<std::string> HookableSymbols();
// Hooking it goes live but hands back a null trampoline (a broken loader).
void LoseTrampoline(const std::string& mangledName);
// Hooking it stores the trampoline, then reports failure and leaves the game's
// route as it was (a patch that failed after the original was saved).
void RefuseHookAfterTrampoline(const std::string& mangledName);
// The game calls the touch entry (a move, index 15) and the matrix update (the
// bystander's skeleton) the moment each is hooked, inside the loader's hook call.
void SetCallsDuringHookInstall(bool on);
enum class TextureFailure { None, Image, Pixels, Raster, Texture };
void SetTextureFailure(TextureFailure failure);  // any time: creation fails at that stage
// Which creations the failure stage applies to: attempt i (counted from the world's
// reset, modulo 64) fails only when bit i is set. Every attempt by default.
void SetTextureFailureMask(uint64_t mask);
void SetImageStridePadding(int bytes);  // extra bytes per image row (default 12)

// [SECTION] Driving: each goes through the game's exported entry point
void Touch(int kind, int index, int x, int y);  // AND_TouchEvent
void GameProcess();                             // CGame::Process (one tick)
void UpdateSkeletons();     // RpHAnimHierarchyUpdateMatrices on the player's and a bystander's
                            // skeleton
void RenderScene();         // the world under the HUD: background and the player
void DrawHud();             // CHud::Draw
void ShutdownRenderWare();  // CGame::ShutdownRenderWare
void Restart();             // CGame::ShutDownForRestart
void ReInitialise();        // CGame::InitialiseWhenRestarting
int UpdateMatrices(RpHAnimHierarchy* hierarchy);  // one call, returns the result

// [SECTION] Hook routes: where each hookable game function leads right now. A
// host that keeps several library instances loaded switches between them.
inline constexpr int kHookRouteCount = 7;
struct HookRoutes {
    void* routes[kHookRouteCount];
};
HookRoutes CurrentHookRoutes();
void RestoreHookRoutes(const HookRoutes& routes);
// Whether a hook sits on the hookable game function `mangledName`: its calls no
// longer go straight to the game's own code. False for any other name.
bool GameFunctionHooked(const std::string& mangledName);

// [SECTION] Records
struct TouchRecord {
    int kind, index, x, y;
};
struct ClothesCall {
    enum Kind { SetTextureAndModel, RebuildPlayer } kind;
    const void* target;  // descriptor or ped
    uint32_t textureKey;
    uint32_t modelKey;
    int slot;
    bool flag;     // RebuildPlayer's second argument
    int64_t tick;  // game ticks completed before the call
};
struct DrawRecord {
    const RwTexture* texture;
    int textureWidth, textureHeight;
    float left, top, width, height;
    uint8_t r, g, b, a;
    int64_t frame;  // HUD frames started before the draw (the draw's frame is frame)
};
// The order in which the game's own code and the library's handlers ran. While
// recording, the game notes each run of its own code under the five functions
// the library's events wrap, and each call that shows a handler at work; a run
// of the same entry is noted once.
enum class Call : uint8_t {
    ProcessCode,     // CGame::Process's own code
    HudDrawCode,     // CHud::Draw's own code
    ShutdownRwCode,  // CGame::ShutdownRenderWare's own code
    RestartCode,     // CGame::ShutDownForRestart's own code
    ReInitCode,      // CGame::InitialiseWhenRestarting's own code
    FindPlayerPed,   // the tick handler's first call
    SpriteDraw,      // CSprite2d::Draw: the HUD handler drawing
    TextureDestroy,  // RwTextureDestroy: the shutdown handler releasing
};
std::vector<Call> CallOrder();
// Something the game does inside its own code of a wrapped function, after
// noting the run (for example a skeleton update while it restarts); null for
// nothing. ResetWorld removes every step.
void SetStepInsideGameCode(Call code, void (*step)());

// The game's RenderWare calls, in order, while recording (the sprite draw aside).
struct RenderWareCall {
    enum Kind : uint8_t {
        ImageCreate,
        ImageAllocatePixels,
        ImageDestroy,
        RasterCreate,
        RasterSetFromImage,
        RasterDestroy,
        TextureCreate,
        TextureDestroy,
    } kind;
    int width, height;  // of the image or raster being made; 0 for the other calls
    bool operator==(const RenderWareCall&) const = default;
};
std::vector<RenderWareCall> RenderWareCalls();
// Calls of the game's RenderWare functions (the sprite draw included) made on a
// thread other than the game's: the one that last reset the world or ran a game
// tick or HUD frame.
int RenderWareCallsOffGameThread();
// Real (wall clock) milliseconds spent inside the game's image, raster and texture
// functions since the world was reset: the simulator's own share of a texture build.
double RenderWareWallMs();

std::vector<TouchRecord> TouchesSeen();
std::vector<ClothesCall> ClothesCalls();
std::vector<DrawRecord> Draws();
std::vector<DrawRecord> DrawsOfLastFrame();
// The draws and clothing calls from index `first` on: a reader that follows the
// game frame by frame copies only what is new.
std::vector<DrawRecord> DrawsSince(size_t first);
std::vector<ClothesCall> ClothesCallsSince(size_t first);
void ClearRecords();  // touches, clothes calls, draws, call order (not the log)
// Whether touches, clothing calls and draws are recorded (on after ResetWorld).
// Off, the game itself allocates nothing per frame.
void SetRecording(bool on);
// Whether, while recording, the touches seen, the call order and the RenderWare
// calls are recorded too (on after ResetWorld). A host that reads only the
// clothing calls and the draws (and the counters) turns them off: each is a
// locked append per call.
void SetTraceRecording(bool on);
int64_t TicksDone();
int64_t HudFrames();
int64_t SkeletonUpdates();  // calls of RpHAnimHierarchyUpdateMatrices
// Counters any thread may read while the game runs (records are off then): touch
// events that reached the game's own handler, SetTextureAndModel calls per slot.
int64_t TouchesSeenCount();
int64_t SlotChanges(int textureSlot);
int LiveTextures();
std::vector<const RwTexture*> LiveTexturesInCreationOrder();  // oldest first
int TexturesCreated();
int TextureErrors();  // destroys of a texture that is not alive (double destroy)
int LiveImages();
int LiveRasters();  // rasters not owned by a live texture
// The sprite's texture pointer right now (the library must leave it null).
const RwTexture* SpriteTextureAfterDraw();
int TextureWidth(const RwTexture* texture);
int TextureHeight(const RwTexture* texture);
uint32_t TextureFilterWord(const RwTexture* texture);
const std::vector<uint8_t>& TexturePixels(const RwTexture* texture);  // RGBA, tight rows

// [SECTION] Screen
// The simulator draws pictures of screens of 1 to kLargestPictureSide pixels a
// side; on any other size (which the game can still be told) it draws nothing.
inline constexpr int kLargestPictureSide = 16384;
bool PictureSize(int width, int height);
const std::vector<uint8_t>& Framebuffer();  // RGBA, ScreenWidth x ScreenHeight
// Whether the scene and the sprites are drawn into the framebuffer (on after
// ResetWorld). Draws are recorded either way; tests that never look at the
// pictures turn this off to save the per-pixel work.
void SetPictures(bool on);
// Whether the scene has its small front and side views of the player in the top
// left corner (on after ResetWorld).
void SetCornerViews(bool on);
// Where corner view k (0 front, 1 side) lies on this screen: pixels [left, right)
// x [top, bottom), before clipping to the screen.
struct ScreenRect {
    int left, top, right, bottom;
};
ScreenRect CornerView(int k);

// [SECTION] Skeletons
struct BonePose {
    int boneId;
    int parentNode;  // -1 for the root
    float right[3], up[3], at[3], pos[3];
};
RpHAnimHierarchy* PlayerHierarchy();
RpHAnimHierarchy* BystanderHierarchy();
std::vector<BonePose> ReadSkeleton(const RpHAnimHierarchy* hierarchy);
// The raw 64-byte matrix record of a node (flags and pad words included).
const uint8_t* MatrixRecord(const RpHAnimHierarchy* hierarchy, int node);
uint8_t* MutableMatrixRecord(RpHAnimHierarchy* hierarchy, int node);
struct Placement {
    float x, y, z;
    float headingDegrees;
};
Placement PlayerPlacementInWorld();
// The rest pose from the fixture, in the ped's own space (x right, y forward, z up).
const std::vector<BonePose>& RestPose();
// What the game's own update last wrote into a node's 64-byte matrix record,
// before any hook changed it.
const uint8_t* GameMatrixRecord(const RpHAnimHierarchy* hierarchy, int node);

// Odd player skeletons, as a corrupt or unusual model would give them; applied to
// both player skeletons until the next reset.
struct SkeletonValue {
    int node;   // 0 .. node count - 1
    int value;  // 0..11: right, up, at, pos, x y z each
    float number;
};
struct SkeletonVariant {
    int nodeCount = -1;          // the count the hierarchy reports, at most the real one; -1 real
    bool noMatrices = false;     // the hierarchy's matrix array pointer is null
    bool noNodeRecords = false;  // its node records pointer is null
    std::vector<std::pair<int, int>> boneIds;  // node, bone ID
    std::vector<SkeletonValue> values;         // written by the game's every update
};
void SetPlayerSkeletonVariant(const SkeletonVariant& variant);

}  // namespace sim
