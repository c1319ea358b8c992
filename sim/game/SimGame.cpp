// The game stand-in: exported game functions and variables, hook slots, the
// world's knobs and the records of what the game saw.
//
// [SECTION] Game variables       CTimer, CCutsceneMgr flags, RsGlobal
// [SECTION] Hook slots           every hookable function runs through one
// [SECTION] Game functions       the exported entry points
// [SECTION] Simulator API        set-up, driving, records
#include <cmath>
#include <iterator>

#include "sim/Clock.h"
#include "sim/Loader.h"
#include "sim/game/SimWorld.h"

// [SECTION] Game variables
extern "C" {
// The asm label gives the variable the game's mangled name as its symbol, so a lookup by that name
// finds it, while code in here uses the plain C++ name.
__attribute__((visibility("default"))) uint8_t simUserPause __asm__("_ZN6CTimer11m_UserPauseE") = 0;
__attribute__((visibility("default"))) uint8_t simCodePause __asm__("_ZN6CTimer11m_CodePauseE") = 0;
__attribute__((visibility("default")))
uint8_t simCutsceneRunning __asm__("_ZN12CCutsceneMgr10ms_runningE") = 0;
// Kept as raw bytes because width and height are reached by offset. Change them through
// SetScreenSize, which also renews the framebuffer; a direct write would leave the picture at the
// old size.
alignas(16) __attribute__((visibility("default"))) uint8_t RsGlobal[64] = {};
}

namespace sim {

// Made on first use, so it can be asked for during another file's static initialisation. It is
// never deleted, so a thread or hook still running at exit finds it intact.
World& TheWorld() {
    static World* world = new World();  // lives as long as the process
    return *world;
}

// Both switches are read before the lock, so untraced runs never wait for it. A call equal to the
// last one noted is dropped: A, A, B, A is kept as A, B, A, so the list shows order and not how
// often.
void NoteCall(Call call) {
    World& world = TheWorld();
    if (!world.recording.load() || !world.traceRecording.load()) return;
    std::lock_guard<std::mutex> guard(world.recordMutex);
    if (world.callOrder.empty() || world.callOrder.back() != call) world.callOrder.push_back(call);
}

namespace {

// [SECTION] Hook slots
// A call of a hookable game function goes through its slot: the game's own code
// until a hook is installed, then the newest hook, whose trampoline holds the
// previous route. A second hook on the same function thus wraps the first.
struct HookSlot {
    // The mangled name, which is also the key the sets of failing hooks are searched by.
    const char* symbol;
    // InstallHook compares its target with this address. It stays the same however many hooks are
    // installed.
    void* entry;     // the exported function's address
    void* original;  // the game's own code
    // Atomic, so a hook can be installed or taken back while another thread is calling the
    // function.
    std::atomic<void*> current;
};

// The numbers index both slots and kSlotSymbols, and HookRoutes stores its pointers in the same
// order. A new function needs its name at the same position, a row in InitSlots and a matching
// kHookRouteCount.
enum SlotId {
    kSlotTouch,
    kSlotUpdateMatrices,
    kSlotProcess,
    kSlotHudDraw,
    kSlotShutdownRw,
    kSlotRestart,
    kSlotReInit,
    kSlotCount
};

// Empty until ResetWorld runs InitSlots. That has to come before the first game call, since until
// then the routes and names are null.
HookSlot slots[kSlotCount];

// The game's name of each hookable function, by slot.
constexpr const char* kSlotSymbols[kSlotCount] = {
    "_Z14AND_TouchEventiiii",
    "_Z30RpHAnimHierarchyUpdateMatricesP16RpHAnimHierarchy",
    "_ZN5CGame7ProcessEv",
    "_ZN4CHud4DrawEv",
    "_ZN5CGame18ShutdownRenderWareEv",
    "_ZN5CGame18ShutDownForRestartEv",
    "_ZN5CGame24InitialiseWhenRestartingEv",
};

// What the game does inside its own code of a wrapped function, by Call.
void (*stepsInsideGameCode[static_cast<int>(Call::ReInitCode) + 1])() = {};

// Fn must be the exact function type of that slot, as nothing checks the cast. The route is read
// anew at each call, so a hook takes effect from the next call on, while a call already under way
// finishes on its old route.
template <typename Fn>
Fn Route(SlotId id) {
    return reinterpret_cast<Fn>(slots[id].current.load());
}

// Frames finished so far: anything recorded during the first frame carries 0, because
// SimGameProcess counts a frame only after it has run.
int64_t CurrentTick() {
    return TheWorld().ticks.load();
}

}  // namespace
}  // namespace sim

using sim::TheWorld;

// [SECTION] Game functions
// Names are the game's mangled names; the C++ names here are the stand-in's own.
#define SIM_EXPORT extern "C" __attribute__((visibility("default")))

// A function definition cannot carry an asm label, so each function is declared here with the
// game's symbol and defined further down. The parameter types must agree with the mangled name,
// since callers go by that.
SIM_EXPORT void SimTouchEvent(int, int, int, int) __asm__("_Z14AND_TouchEventiiii");
SIM_EXPORT int SimUpdateMatrices(RpHAnimHierarchy*) __asm__(
    "_Z30RpHAnimHierarchyUpdateMatricesP16RpHAnimHierarchy");
SIM_EXPORT void SimGameProcess() __asm__("_ZN5CGame7ProcessEv");
SIM_EXPORT void SimHudDraw() __asm__("_ZN4CHud4DrawEv");
SIM_EXPORT void SimShutdownRw() __asm__("_ZN5CGame18ShutdownRenderWareEv");
SIM_EXPORT void SimRestart() __asm__("_ZN5CGame18ShutDownForRestartEv");
SIM_EXPORT void SimReInit() __asm__("_ZN5CGame24InitialiseWhenRestartingEv");
SIM_EXPORT CPed* SimFindPlayerPed(int) __asm__("_Z13FindPlayerPedi");
SIM_EXPORT void SimSetTextureAndModel(void*, uint32_t, uint32_t,
                                      int) __asm__("_ZN15CPedClothesDesc18SetTextureAndModelEjji");
SIM_EXPORT void SimRebuildPlayer(CPed*, bool) __asm__("_ZN8CClothes13RebuildPlayerEP10CPlayerPedb");
SIM_EXPORT CPad* SimGetPad(int) __asm__("_ZN4CPad6GetPadEi");
SIM_EXPORT bool SimCalcScreenCoors(const float*, float*, float*,
                                   float*) __asm__("_Z15CalcScreenCoorsRK7CVectorPS_PfS3_");
SIM_EXPORT RpHAnimHierarchy* SimGetAnimHierarchy(RpClump*) __asm__(
    "_Z29GetAnimHierarchyFromSkinClumpP7RpClump");

namespace {

// Reached only when the route leads here, so a touch that a hook keeps to itself is neither
// counted nor recorded. The count goes on even with recording off.
void OwnTouchEvent(int kind, int index, int x, int y) {
    sim::World& world = TheWorld();
    world.touchesSeenCount.fetch_add(1);
    // No lock while nothing is recorded.
    if (!world.recording.load() || !world.traceRecording.load()) return;
    // Recording may have been switched off while this thread waited for the lock, hence the second
    // check below.
    std::lock_guard<std::mutex> guard(world.recordMutex);
    if (world.recording.load()) world.touches.push_back({kind, index, x, y});
}
// A hierarchy that belongs to no simulated skeleton is passed over, yet the result is the same:
// the value from SetUpdateMatricesResult is returned whether or not anything was updated.
int OwnUpdateMatrices(RpHAnimHierarchy* hierarchy) {
    sim::SimSkeleton* skeleton = sim::SkeletonOfHierarchy(hierarchy);
    if (skeleton != nullptr) sim::UpdateSkeletonMatrices(*skeleton);
    return TheWorld().updateMatricesResult;
}
// The game's own code of the five functions the library's events wrap: noted in
// the call order, then any step a test put inside it.
void RunGameCode(sim::Call code) {
    // Noted before the step runs, so calls made by the step come after the game's own code in the
    // order. The value indexes stepsInsideGameCode, which ends at ReInitCode; a later Call must
    // not be passed.
    sim::NoteCall(code);
    void (*step)() = sim::stepsInsideGameCode[static_cast<int>(code)];
    if (step != nullptr) step();
}
// With camera input on, the stick is rewritten here each frame. A value that a hook stores before
// calling its trampoline is therefore replaced, and one stored after it stays until the next
// frame.
void OwnProcess() {
    sim::World& world = TheWorld();
    // The game reads its pads at the start of its frame: the player's camera input.
    if (world.cameraInputOn) sim::SetCameraStick(world.cameraInput[0], world.cameraInput[1]);
    RunGameCode(sim::Call::ProcessCode);
}
void OwnHudDraw() {
    RunGameCode(sim::Call::HudDrawCode);
}
void OwnShutdownRw() {
    RunGameCode(sim::Call::ShutdownRwCode);
}
void OwnRestart() {
    RunGameCode(sim::Call::RestartCode);
}
void OwnReInit() {
    RunGameCode(sim::Call::ReInitCode);
}

}  // namespace

void SimTouchEvent(int kind, int index, int x, int y) {
    sim::Route<void (*)(int, int, int, int)>(sim::kSlotTouch)(kind, index, x, y);
}
// Counted before the route is taken, so updates that a hook does not pass on count too, unlike
// touches, which are counted in the game's own code.
int SimUpdateMatrices(RpHAnimHierarchy* hierarchy) {
    TheWorld().skeletonUpdates.fetch_add(1);
    return sim::Route<int (*)(RpHAnimHierarchy*)>(sim::kSlotUpdateMatrices)(hierarchy);
}
void SimGameProcess() {
    sim::Route<void (*)()>(sim::kSlotProcess)();
    // Counted last, so the hooks and the game's own code of one frame all see the same tick
    // number.
    TheWorld().ticks.fetch_add(1);
}
void SimHudDraw() {
    sim::Route<void (*)()>(sim::kSlotHudDraw)();
}
void SimShutdownRw() {
    sim::Route<void (*)()>(sim::kSlotShutdownRw)();
}
void SimRestart() {
    sim::Route<void (*)()>(sim::kSlotRestart)();
}
void SimReInit() {
    sim::Route<void (*)()>(sim::kSlotReInit)();
}

// The call is noted even when there is no player. The argument is ignored: every number gives the
// one simulated ped.
CPed* SimFindPlayerPed(int) {
    sim::NoteCall(sim::Call::FindPlayerPed);
    sim::World& world = TheWorld();
    return world.playerPresent ? reinterpret_cast<CPed*>(world.ped) : nullptr;
}

// The call is recorded first, whatever its slot; only slots 0 to 17 then change the outfit. It
// works on the description passed in and rebuilds nothing.
void SimSetTextureAndModel(void* desc, uint32_t textureKey, uint32_t modelKey, int slot) {
    sim::World& world = TheWorld();
    if (world.recording.load()) {
        std::lock_guard<std::mutex> guard(world.recordMutex);
        // Checked again under the lock, since recording may have been switched off between the
        // first check and getting it.
        if (world.recording.load())
            world.clothesCalls.push_back({sim::ClothesCall::SetTextureAndModel, desc, textureKey,
                                          modelKey, slot, false, sim::CurrentTick()});
    }
    // Counts calls and not differences: setting a slot to the key it already holds adds one as
    // well.
    if (slot >= 0 && slot < 18) world.slotChanges[slot].fetch_add(1);
    if (slot < 0 || slot >= 18) return;
    // Keys are 4 bytes each, so slot 16 lies 64 bytes after the first texture key.
    sim::Put<uint32_t>(desc, sim::kClothesTextureKeys + 4 * slot, textureKey);
    const int modelSlot = sim::kModelSlotOfTextureSlot[slot];
    // A negative entry means the texture slot has no model slot, and then modelKey is ignored.
    if (modelSlot >= 0) sim::Put<uint32_t>(desc, sim::kClothesModelKeys + 4 * modelSlot, modelKey);
}

void SimRebuildPlayer(CPed* ped, bool flag) {
    sim::World& world = TheWorld();
    if (world.recording.load()) {
        std::lock_guard<std::mutex> guard(world.recordMutex);
        if (world.recording.load())
            world.clothesCalls.push_back(
                {sim::ClothesCall::RebuildPlayer, ped, 0, 0, 0, flag, sim::CurrentTick()});
    }
    // Flips between skeletons 0 and 1, so a hierarchy pointer fetched before the rebuild no longer
    // belongs to the active skeleton. This lets a test see whether the library fetches it again.
    if (world.rebuildSwapsSkeleton) world.activePlayerSkeleton ^= 1;
}

// Only pad 0 exists; any other number gives null, as does pad 0 while it is set unavailable.
CPad* SimGetPad(int number) {
    sim::World& world = TheWorld();
    return number == 0 && world.padAvailable ? reinterpret_cast<CPad*>(world.pad) : nullptr;
}

// No point ever projects to the screen here, and the output pointers are left untouched, so
// callers must go by the result.
bool SimCalcScreenCoors(const float*, float*, float*, float*) {
    return false;
}

// The player's clump stays the same across rebuilds while the hierarchy returned for it follows
// activePlayerSkeleton. A clump that is neither the player's nor the bystander's gives null.
RpHAnimHierarchy* SimGetAnimHierarchy(RpClump* clumpRecord) {
    sim::World& world = TheWorld();
    const void* clump = clumpRecord;
    if (clump == world.clump) {
        return reinterpret_cast<RpHAnimHierarchy*>(
            world.playerSkeletons[world.activePlayerSkeleton].hierarchy);
    }
    if (clump == world.bystanderClump) {
        return reinterpret_cast<RpHAnimHierarchy*>(world.bystander.hierarchy);
    }
    return nullptr;
}

namespace sim {
namespace {

// Also takes every installed hook out of the route, because current goes back to the game's own
// code. Rows are placed by id, so their order in the table does not matter.
void InitSlots() {
    const struct {
        SlotId id;
        void* entry;
        void* original;
    } table[] = {
        {kSlotTouch, reinterpret_cast<void*>(&SimTouchEvent),
         reinterpret_cast<void*>(&OwnTouchEvent)},
        {kSlotUpdateMatrices, reinterpret_cast<void*>(&SimUpdateMatrices),
         reinterpret_cast<void*>(&OwnUpdateMatrices)},
        {kSlotProcess, reinterpret_cast<void*>(&SimGameProcess),
         reinterpret_cast<void*>(&OwnProcess)},
        {kSlotHudDraw, reinterpret_cast<void*>(&SimHudDraw), reinterpret_cast<void*>(&OwnHudDraw)},
        {kSlotShutdownRw, reinterpret_cast<void*>(&SimShutdownRw),
         reinterpret_cast<void*>(&OwnShutdownRw)},
        {kSlotRestart, reinterpret_cast<void*>(&SimRestart), reinterpret_cast<void*>(&OwnRestart)},
        {kSlotReInit, reinterpret_cast<void*>(&SimReInit), reinterpret_cast<void*>(&OwnReInit)},
    };
    for (const auto& row : table) {
        HookSlot& slot = slots[row.id];
        slot.symbol = kSlotSymbols[row.id];
        // This has to be the exported function, the address a symbol lookup returns, or
        // InstallHook would not recognise its target.
        slot.entry = row.entry;
        slot.original = row.original;
        slot.current.store(row.original);
    }
}

void DefaultOutfit(World& world) {
    // Something in every slot the wheel toggles; keys are arbitrary but distinct.
    std::memset(world.clothes, 0, sizeof world.clothes);
    const struct {
        int textureSlot, modelSlot;
        uint32_t texture, model;
    } worn[] = {
        {16, 8, 0x4a7c1e01u, 0x6b21aa08u},  // hat
        {15, 7, 0x4a7c1e02u, 0x6b21aa07u},  // mask
        {0, 0, 0x4a7c1e03u, 0x6b21aa00u},   // shirt
        {2, 3, 0x4a7c1e04u, 0x6b21aa03u},   // pants
        {3, 4, 0x4a7c1e05u, 0x6b21aa04u},   // shoes
        {13, 5, 0x4a7c1e06u, 0x6b21aa05u},  // chain
        {14, 6, 0x4a7c1e07u, 0x6b21aa06u},  // watch
        {1, 1, 0x4a7c1e08u, 0x6b21aa01u},   // head (not on the wheel)
    };
    // Texture and model keys are two separate arrays of 4-byte keys. The hat, for example, goes 64
    // bytes into the first (16 * 4) and 32 bytes into the second (8 * 4). Slots not listed stay 0.
    for (const auto& item : worn) {
        Put<uint32_t>(world.clothes, kClothesTextureKeys + 4 * item.textureSlot, item.texture);
        Put<uint32_t>(world.clothes, kClothesModelKeys + 4 * item.modelSlot, item.model);
    }
}

}  // namespace

// [SECTION] Simulator API
bool LoaderInterfaceAvailable() {
    // While this is false, the loader's GetInterface returns null, as if it had no such interface.
    return TheWorld().loaderAvailable;
}
void SetLoaderInterfaceAvailable(bool available) {
    TheWorld().loaderAvailable = available;
}

bool SymbolHidden(const char* mangledName) {
    // The lookup builds a string from the name, so it must not be null; the loader's symbol
    // operation checks that before asking.
    return TheWorld().hiddenSymbols.count(mangledName) != 0;
}

// Saves where each slot leads now, not the trampolines that hooks hold. The assertion keeps the
// public array as long as the slot list.
HookRoutes CurrentHookRoutes() {
    static_assert(kHookRouteCount == kSlotCount);
    HookRoutes routes{};
    for (int i = 0; i < kSlotCount; ++i) routes.routes[i] = slots[i].current.load();
    return routes;
}

// Puts back hook addresses as well as the game's own code, so the library those routes lead into
// must still be loaded.
void RestoreHookRoutes(const HookRoutes& routes) {
    for (int i = 0; i < kSlotCount; ++i) slots[i].current.store(routes.routes[i]);
}

bool GameFunctionHooked(const std::string& mangledName) {
    for (const HookSlot& slot : slots) {
        // Goes by the route alone: an install that was refused leaves it unchanged and does not
        // count, and after InitSlots nothing counts as hooked. An unknown name gives false.
        if (mangledName == slot.symbol) return slot.current.load() != slot.original;
    }
    return false;
}

namespace {

// A touch or a skeleton update that arrives the moment the hook goes live, while
// the loader is still in its hook call.
void CallNewRoute(const HookSlot& slot) {
    World& world = TheWorld();
    if (&slot == &slots[kSlotTouch]) {
        // Takes the route just stored, so the replacement itself receives this touch before
        // InstallHook has returned to the loader.
        Route<void (*)(int, int, int, int)>(kSlotTouch)(3, 15, 1, 1);
    } else if (&slot == &slots[kSlotUpdateMatrices]) {
        // Calls the route directly and not SimUpdateMatrices, so this update is left out of
        // skeletonUpdates.
        Route<int (*)(RpHAnimHierarchy*)>(kSlotUpdateMatrices)(
            reinterpret_cast<RpHAnimHierarchy*>(world.bystander.hierarchy));
    }
}

}  // namespace

// Wraps whatever route is current. With hook A installed and then B, A's trampoline is the game's
// own code and B's is A, so a call runs B, then A, then the game. A target that is not a slot's
// entry gives false, and so does a function set to fail, with the trampoline untouched.
bool InstallHook(void* target, void* replacement, void** trampoline) {
    for (HookSlot& slot : slots) {
        if (slot.entry != target) continue;
        if (TheWorld().failingHooks.count(slot.symbol) != 0) return false;
        // Here the trampoline is filled in although the result is false and the route unchanged,
        // so a caller has to judge by the result and not by the pointer.
        if (TheWorld().refusedAfterTrampolineHooks.count(slot.symbol) != 0) {
            *trampoline = slot.current.load();  // saved, then the patch fails
            return false;
        }
        // The opposite case: the hook goes live and the result is true, but the trampoline is
        // null, so the replacement has no way on to the game's code.
        const bool lost = TheWorld().trampolineLosingHooks.count(slot.symbol) != 0;
        *trampoline = lost ? nullptr : slot.current.load();
        // Stored after the trampoline, because another thread may enter the replacement from this
        // moment and need the way on.
        slot.current.store(replacement);
        if (TheWorld().callsDuringHookInstall) CallNewRoute(slot);
        return true;
    }
    return false;
}

// The full reset: it removes all hooks and clears the loader and hook failure settings, which the
// two resets below leave as they are. Set such failures after this call and before the library
// installs its hooks.
void ResetWorld() {
    World& world = TheWorld();
    InitSlots();
    world.loaderAvailable = true;
    world.hiddenSymbols.clear();
    world.failingHooks.clear();
    world.trampolineLosingHooks.clear();
    world.refusedAfterTrampolineHooks.clear();
    world.callsDuringHookInstall = false;
    ResetWorldKeepingHooks();
}

void ResetWorldKeepingHooks() {
    ResetWorldState(false);
}

void ResetWorldKeepingHooksAndTextures() {
    ResetWorldState(true);
}

// The order matters in places: skeletons are built before their placement is read, pictures is set
// before the screen size, and records are cleared near the end, so that what the reset itself
// caused does not stay in them.
void ResetWorldState(bool keepRenderWareObjects) {
    World& world = TheWorld();
    // The resetting thread counts as the game's until GameProcess or DrawHud runs on another one.
    world.gameThread.store(std::this_thread::get_id());
    world.renderWareCallsOffGameThread.store(0);
    world.renderWareWallMs = 0;
    std::memset(world.ped, 0, sizeof world.ped);
    std::memset(world.playerData, 0, sizeof world.playerData);
    std::memset(world.pad, 0, sizeof world.pad);
    std::memset(world.pedMatrix, 0, sizeof world.pedMatrix);
    DefaultOutfit(world);
    // Links the records as the library will follow them: ped to player data to clothes. This comes
    // after the zeroing above, which would wipe the pointers.
    Put<void*>(world.playerData, kPlayerDataClothes, world.clothes);
    Put<void*>(world.ped, kPedPlayerData, world.playerData);
    Put<void*>(world.ped, kPedClump, world.clump);
    Put<void*>(world.ped, kPedMatrix, world.pedMatrix);
    Put<uint16_t>(world.ped, kPedModelIndex, 0);
    Put<float>(world.ped, kPedHealth, 100.0f);
    world.playerPresent = true;
    world.padAvailable = true;
    world.cameraInputOn = false;
    world.rebuildSwapsSkeleton = true;
    world.updateMatricesResult = 1;
    world.textureFailure = TextureFailure::None;
    world.textureFailureMask = ~0ull;
    world.imageStridePadding = 12;
    world.pictures = true;
    world.cornerViews = true;
    world.recording.store(true);
    world.traceRecording.store(true);
    // Steps put inside game code do not survive a reset, so a test sets them afterwards.
    for (auto& step : stepsInsideGameCode) step = nullptr;
    simUserPause = simCodePause = simCutsceneRunning = 0;
    BuildSkeletons(world);
    // The ped's placement follows the player's skeleton placement.
    const Placement& at = world.playerSkeletons[0].placement;
    const float h = at.headingDegrees * 3.14159265f / 180.0f;
    // A heading of 0 faces +y. At 90 degrees, h is about 1.571, which makes forward (-1, 0, 0) and
    // right (0, 1, 0).
    const float forward[3] = {-std::sin(h), std::cos(h), 0};
    const float right[3] = {std::cos(h), std::sin(h), 0};
    const float up[3] = {0, 0, 1};
    const float pos[3] = {at.x, at.y, at.z};
    // Each row of the matrix takes 16 bytes but only three floats are copied; the fourth stays 0
    // from the memset.
    std::memcpy(world.pedMatrix + 0, right, 12);
    std::memcpy(world.pedMatrix + 16, forward, 12);
    std::memcpy(world.pedMatrix + 32, up, 12);
    std::memcpy(world.pedMatrix + 48, pos, 12);
    // Position and heading are also kept in the ped itself, apart from the matrix. The two must
    // agree, whichever the library reads. The heading is stored in radians.
    Put<float>(world.ped, kPedPlacementPos, at.x);
    Put<float>(world.ped, kPedPlacementPos + 4, at.y);
    Put<float>(world.ped, kPedPlacementPos + 8, at.z);
    Put<float>(world.ped, kPedHeading, h);
    ResetRenderWare(world, keepRenderWareObjects);
    // Must follow the setting of world.pictures, which decides whether a framebuffer becomes due.
    SetScreenSize(kStartScreenWidth, kStartScreenHeight);
    ClearRecords();
    world.ticks.store(0);
    world.hudFrames.store(0);
    world.touchesSeenCount.store(0);
    for (std::atomic<int64_t>& changes : world.slotChanges) changes.store(0);
}

namespace {

// A framebuffer of the screen's size while pictures are drawn; none otherwise,
// and none for sizes no picture can have (values of a corrupt screen record).
// A new one is made (black) when first drawn into or read, not at every change
// of the screen or the world: a program that resets the world thousands of
// times a second without looking at pictures pays nothing for them.
void SizeFramebuffer() {
    World& world = TheWorld();
    // Swapping with an empty vector gives the memory back; clear() would keep it reserved.
    std::vector<uint8_t>().swap(world.framebuffer);
    const int width = ScreenWidth();
    const int height = ScreenHeight();
    world.framebufferDue = world.pictures && PictureSize(width, height);
}

}  // namespace

// Bounding both sides also bounds the byte count computed in EnsureFramebuffer. A side of exactly
// kLargestPictureSide still passes; 0 and negative sizes do not.
bool PictureSize(int width, int height) {
    return width > 0 && height > 0 && width <= kLargestPictureSide && height <= kLargestPictureSide;
}

// Call before touching the pixels. It allocates at most once after each change, and the buffer
// stays empty when pictures are off or the size is impossible, so callers have to allow for that.
void EnsureFramebuffer(World& world) {
    if (!world.framebufferDue) return;
    world.framebufferDue = false;
    // Four bytes a pixel: 1280 by 720 takes 3,686,400 bytes. The sides are widened before
    // multiplying so the product is not formed in int.
    world.framebuffer.assign(
        static_cast<size_t>(ScreenWidth()) * static_cast<size_t>(ScreenHeight()) * 4, 0);
}

// Takes any values, even impossible ones, and stores them as given. The current picture is dropped
// even if the size is unchanged.
void SetScreenSize(int width, int height) {
    Put<int32_t>(RsGlobal, kRsGlobalWidth, width);
    Put<int32_t>(RsGlobal, kRsGlobalHeight, height);
    SizeFramebuffer();
}
int ScreenWidth() {
    return Get<int32_t>(RsGlobal, kRsGlobalWidth);
}
int ScreenHeight() {
    return Get<int32_t>(RsGlobal, kRsGlobalHeight);
}
void SetUserPause(bool on) {
    simUserPause = on ? 1 : 0;
}
void SetCodePause(bool on) {
    simCodePause = on ? 1 : 0;
}
void SetCutscene(bool on) {
    simCutsceneRunning = on ? 1 : 0;
}
void SetPlayerPresent(bool present) {
    // Only the lookup by the game function is affected: the ped's record stays filled, and
    // PlayerPed still returns it.
    TheWorld().playerPresent = present;
}
void SetInVehicle(bool on) {
    uint8_t flags = Get<uint8_t>(TheWorld().ped, kPedVehicleFlags);
    // Changes bit 0 alone, so other flags in the byte survive: 5 becomes 4 when switched off and 5
    // again when switched on.
    flags = static_cast<uint8_t>(on ? (flags | 1u) : (flags & ~1u));
    Put<uint8_t>(TheWorld().ped, kPedVehicleFlags, flags);
}
void SetHealth(float health) {
    Put<float>(TheWorld().ped, kPedHealth, health);
}
void SetModelIndex(uint16_t model) {
    Put<uint16_t>(TheWorld().ped, kPedModelIndex, model);
}
void SetPadAvailable(bool available) {
    TheWorld().padAvailable = available;
}
void SetMoveStick(int16_t x, int16_t y) {
    Put<int16_t>(TheWorld().pad, kPadMoveStick, x);
    Put<int16_t>(TheWorld().pad, kPadMoveStick + 2, y);
}
void SetCameraStick(int16_t x, int16_t y) {
    // Current and previous readings are set alike, so the stick looks held in place and not just
    // moved.
    for (size_t offset : {kPadCameraStick, kPadPreviousCameraStick}) {
        Put<int16_t>(TheWorld().pad, offset, x);
        Put<int16_t>(TheWorld().pad, offset + 2, y);
    }
}
// Held input: OwnProcess writes it to the pad at every frame, whereas SetCameraStick writes once
// and at once.
void SetCameraInput(int16_t x, int16_t y) {
    TheWorld().cameraInput[0] = x;
    TheWorld().cameraInput[1] = y;
    TheWorld().cameraInputOn = true;
}
void StopCameraInput() {
    // Ends the rewriting only; the last values stay in the pad until something else writes them.
    TheWorld().cameraInputOn = false;
}
uint32_t CameraStickWord() {
    // Both axes in one word, so one comparison covers them. On a little-endian machine x is the
    // low half: x = 1, y = 2 reads as 0x00020001.
    return Get<uint32_t>(TheWorld().pad, kPadCameraStick);
}
uint32_t PreviousCameraStickWord() {
    return Get<uint32_t>(TheWorld().pad, kPadPreviousCameraStick);
}
// Writes the key straight into the record, with no clothes call recorded and no slot change
// counted. The slot is not checked, so callers keep it within range.
void SetTextureKey(int slot, uint32_t key) {
    Put<uint32_t>(TheWorld().clothes, kClothesTextureKeys + 4 * slot, key);
}
void SetModelKey(int modelSlot, uint32_t key) {
    Put<uint32_t>(TheWorld().clothes, kClothesModelKeys + 4 * modelSlot, key);
}
uint32_t TextureKey(int slot) {
    return Get<uint32_t>(TheWorld().clothes, kClothesTextureKeys + 4 * slot);
}
uint32_t ModelKey(int modelSlot) {
    return Get<uint32_t>(TheWorld().clothes, kClothesModelKeys + 4 * modelSlot);
}
void ReadOutfit(uint32_t* textureKeys, int textureSlots, uint32_t* modelKeys, int modelSlots) {
    const uint8_t* clothes = TheWorld().clothes;
    // The counts are numbers of keys, not bytes, and the caller's arrays must have room for that
    // many.
    std::memcpy(textureKeys, clothes + kClothesTextureKeys, 4 * static_cast<size_t>(textureSlots));
    std::memcpy(modelKeys, clothes + kClothesModelKeys, 4 * static_cast<size_t>(modelSlots));
}
uint32_t ModelKeyOfTextureSlot(int slot) {
    // 0 stands for a slot out of range, a slot without a model and an empty model key alike.
    if (slot < 0 || slot >= 18 || kModelSlotOfTextureSlot[slot] < 0) return 0;
    return ModelKey(kModelSlotOfTextureSlot[slot]);
}
WorldState CurrentWorldState() {
    const World& world = TheWorld();
    // Filled in by position, so the order here must follow the order of WorldState's fields.
    return {simUserPause != 0,
            simCodePause != 0,
            simCutsceneRunning != 0,
            world.playerPresent,
            (Get<uint8_t>(world.ped, kPedVehicleFlags) & 1u) != 0,
            Get<float>(world.ped, kPedHealth),
            Get<uint16_t>(world.ped, kPedModelIndex),
            world.padAvailable,
            Get<int16_t>(world.pad, kPadMoveStick),
            Get<int16_t>(world.pad, kPadMoveStick + 2)};
}
CPed* PlayerPed() {
    return reinterpret_cast<CPed*>(TheWorld().ped);
}
void* PlayerClothesDesc() {
    return TheWorld().clothes;
}
void SetRebuildSwapsSkeleton(bool on) {
    TheWorld().rebuildSwapsSkeleton = on;
}
void SetUpdateMatricesResult(int result) {
    TheWorld().updateMatricesResult = result;
}
void SetPedForward(float x, float y) {
    // Changes only x and y of the forward row, without normalising them. The ped's stored heading
    // and the other rows keep their values.
    std::memcpy(TheWorld().pedMatrix + 16, &x, 4);
    std::memcpy(TheWorld().pedMatrix + 20, &y, 4);
}
void HideSymbol(const std::string& mangledName) {
    // Works on lookups through the loader's symbol operation and lasts until ResetWorld.
    TheWorld().hiddenSymbols.insert(mangledName);
}
void FailHook(const std::string& mangledName) {
    // Read only while a hook is being installed, so a hook already in place is unaffected.
    TheWorld().failingHooks.insert(mangledName);
}
std::vector<std::string> HookableSymbols() {
    return {std::begin(kSlotSymbols), std::end(kSlotSymbols)};
}
void LoseTrampoline(const std::string& mangledName) {
    TheWorld().trampolineLosingHooks.insert(mangledName);
}
void RefuseHookAfterTrampoline(const std::string& mangledName) {
    TheWorld().refusedAfterTrampolineHooks.insert(mangledName);
}
void SetCallsDuringHookInstall(bool on) {
    TheWorld().callsDuringHookInstall = on;
}
void SetTextureFailure(TextureFailure failure) {
    TheWorld().textureFailure = failure;
}
void SetTextureFailureMask(uint64_t mask) {
    TheWorld().textureFailureMask = mask;
}
void SetImageStridePadding(int bytes) {
    TheWorld().imageStridePadding = bytes;
}

void Touch(int kind, int index, int x, int y) {
    // Enters by the exported function, so an installed hook meets the touch just as it would the
    // game's own.
    SimTouchEvent(kind, index, x, y);
}
void GameProcess() {
    TheWorld().gameThread.store(std::this_thread::get_id());
    SimGameProcess();
}
void UpdateSkeletons() {
    World& world = TheWorld();
    // The player's active skeleton first, then the bystander's, so a hook also sees a hierarchy
    // that is not the player's.
    SimUpdateMatrices(reinterpret_cast<RpHAnimHierarchy*>(
        world.playerSkeletons[world.activePlayerSkeleton].hierarchy));
    SimUpdateMatrices(reinterpret_cast<RpHAnimHierarchy*>(world.bystander.hierarchy));
}
void RenderScene() {
    if (TheWorld().pictures) RenderWorldScene(TheWorld());
}
void SetPictures(bool on) {
    TheWorld().pictures = on;
    // Switching off frees the framebuffer; switching on makes a new black one due.
    SizeFramebuffer();
}
void SetCornerViews(bool on) {
    TheWorld().cornerViews = on;
}
void DrawHud() {
    TheWorld().gameThread.store(std::this_thread::get_id());
    // Counted before drawing, so hudFrames is the number of the frame being drawn, which
    // DrawsOfLastFrame compares with. Ticks work the other way round.
    TheWorld().hudFrames.fetch_add(1);
    SimHudDraw();
}
void ShutdownRenderWare() {
    SimShutdownRw();
}
void Restart() {
    SimRestart();
}
void ReInitialise() {
    SimReInit();
}
int UpdateMatrices(RpHAnimHierarchy* hierarchy) {
    return SimUpdateMatrices(hierarchy);
}

std::vector<TouchRecord> TouchesSeen() {
    // The list is copied under the lock, so the caller can walk through it while other threads go
    // on recording.
    std::lock_guard<std::mutex> guard(TheWorld().recordMutex);
    return TheWorld().touches;
}
std::vector<ClothesCall> ClothesCalls() {
    std::lock_guard<std::mutex> guard(TheWorld().recordMutex);
    return TheWorld().clothesCalls;
}
std::vector<DrawRecord> Draws() {
    std::lock_guard<std::mutex> guard(TheWorld().recordMutex);
    return TheWorld().draws;
}
std::vector<Call> CallOrder() {
    std::lock_guard<std::mutex> guard(TheWorld().recordMutex);
    return TheWorld().callOrder;
}
void SetStepInsideGameCode(Call code, void (*step)()) {
    // Codes past ReInitCode have no place in the array and are ignored; null removes a step. The
    // step runs only if the hooks pass the call on to the game's own code.
    if (code <= Call::ReInitCode) stepsInsideGameCode[static_cast<int>(code)] = step;
}
std::vector<DrawRecord> DrawsOfLastFrame() {
    std::vector<DrawRecord> result;
    const int64_t frame = TheWorld().hudFrames.load();
    for (const DrawRecord& draw : Draws()) {
        if (draw.frame == frame) result.push_back(draw);
    }
    return result;
}
namespace {
// Takes the live list by reference and reads its size only under the lock. With 5 records, first =
// 3 gives the last two and first = 5 gives none. After ClearRecords a caller has to count from 0
// again.
template <typename Record>
std::vector<Record> RecordsSince(const std::vector<Record>& records, size_t first) {
    std::lock_guard<std::mutex> guard(TheWorld().recordMutex);
    if (first >= records.size()) return {};
    return {records.begin() + static_cast<std::ptrdiff_t>(first), records.end()};
}
}  // namespace
std::vector<DrawRecord> DrawsSince(size_t first) {
    return RecordsSince(TheWorld().draws, first);
}
std::vector<ClothesCall> ClothesCallsSince(size_t first) {
    return RecordsSince(TheWorld().clothesCalls, first);
}
void SetRecording(bool on) {
    // Stops touches, call order and clothes calls. SetTraceRecording stops only the first two, and
    // the plain counters go on under either.
    TheWorld().recording.store(on);
}
void SetTraceRecording(bool on) {
    TheWorld().traceRecording.store(on);
}

void ClearRecords() {
    World& world = TheWorld();
    // One lock covers all the lists, so no reader finds some cleared and others not. The counters
    // are left alone.
    std::lock_guard<std::mutex> guard(world.recordMutex);
    world.touches.clear();
    world.clothesCalls.clear();
    world.draws.clear();
    world.callOrder.clear();
    world.renderWareCalls.clear();
}
int64_t TicksDone() {
    return TheWorld().ticks.load();
}
int64_t HudFrames() {
    return TheWorld().hudFrames.load();
}
int64_t SkeletonUpdates() {
    return TheWorld().skeletonUpdates.load();
}
int64_t TouchesSeenCount() {
    return TheWorld().touchesSeenCount.load();
}
int64_t SlotChanges(int slot) {
    return slot >= 0 && slot < 18 ? TheWorld().slotChanges[slot].load() : 0;
}
Placement PlayerPlacementInWorld() {
    // Read from skeleton 0 even when the other one is active.
    return TheWorld().playerSkeletons[0].placement;
}
RpHAnimHierarchy* PlayerHierarchy() {
    World& world = TheWorld();
    // The active skeleton's hierarchy; ask again after a rebuild, which may have swapped it.
    return reinterpret_cast<RpHAnimHierarchy*>(
        world.playerSkeletons[world.activePlayerSkeleton].hierarchy);
}
RpHAnimHierarchy* BystanderHierarchy() {
    return reinterpret_cast<RpHAnimHierarchy*>(TheWorld().bystander.hierarchy);
}

}  // namespace sim
