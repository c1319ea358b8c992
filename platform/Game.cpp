#include "platform/Game.h"

#include <atomic>

#include "platform/Loader.h"

// The kit's cache of the game library, reused by OnModLoad.
void* g_hMainGameLibrary = nullptr;
uintptr_t g_pMainGameAddress = 0;

namespace game {

constinit Functions fn{};

// [SECTION] Symbol table: every game name the mod binds, in one place.
const char* const kSymSetTextureAndModel = "_ZN15CPedClothesDesc18SetTextureAndModelEjji";
const char* const kSymRebuildPlayer = "_ZN8CClothes13RebuildPlayerEP10CPlayerPedb";
const char* const kSymGetPad = "_ZN4CPad6GetPadEi";
const char* const kSymCalcScreenCoors = "_Z15CalcScreenCoorsRK7CVectorPS_PfS3_";
const char* const kSymGetAnimHierarchy = "_Z29GetAnimHierarchyFromSkinClumpP7RpClump";
const char* const kSymTouchEvent = "_Z14AND_TouchEventiiii";
const char* const kSymUpdateMatrices = "_Z30RpHAnimHierarchyUpdateMatricesP16RpHAnimHierarchy";

namespace {

constexpr const char* kGameLibrary = "libGTASA.so";

constexpr const char* kSymFindPlayerPed = "_Z13FindPlayerPedi";
constexpr const char* kSymSpriteDraw = "_ZN9CSprite2d4DrawEffffRK5CRGBA";
constexpr const char* kSymRwImageCreate = "_Z13RwImageCreateiii";
constexpr const char* kSymRwImageAllocatePixels = "_Z21RwImageAllocatePixelsP7RwImage";
constexpr const char* kSymRwImageDestroy = "_Z14RwImageDestroyP7RwImage";
constexpr const char* kSymRwRasterCreate = "_Z14RwRasterCreateiiii";
constexpr const char* kSymRwRasterSetFromImage = "_Z20RwRasterSetFromImageP8RwRasterP7RwImage";
constexpr const char* kSymRwTextureCreate = "_Z15RwTextureCreateP8RwRaster";
constexpr const char* kSymRwTextureDestroy = "_Z16RwTextureDestroyP9RwTexture";
constexpr const char* kSymRwRasterDestroy = "_Z15RwRasterDestroyP8RwRaster";

constexpr const char* kSymUserPause = "_ZN6CTimer11m_UserPauseE";
constexpr const char* kSymCodePause = "_ZN6CTimer11m_CodePauseE";
constexpr const char* kSymCutsceneRunning = "_ZN12CCutsceneMgr10ms_runningE";
constexpr const char* kSymRsGlobal = "RsGlobal";

template <typename Fn>
Fn Bind(const char* name) {
    return reinterpret_cast<Fn>(GameSymbol(name));
}

// A game variable, looked up on first use. The touch thread may be first to read
// RsGlobal, so the cached address is atomic. A missing variable is bound to a
// block of zero bytes: it reads as "flag clear" or "screen 0 x 0", which turns
// off only what needs it, and it is not looked up again.
constexpr uint8_t kMissingVariable[32] = {};

struct GameVariable {
    const char* symbol;
    std::atomic<const uint8_t*> address;

    const uint8_t* Get() {
        const uint8_t* cached = address.load(std::memory_order_acquire);
        if (cached != nullptr) return cached;
        cached = static_cast<const uint8_t*>(GameSymbol(symbol));
        if (cached == nullptr) cached = kMissingVariable;
        address.store(cached, std::memory_order_release);
        return cached;
    }
};

constinit GameVariable userPause{kSymUserPause, nullptr};
constinit GameVariable codePause{kSymCodePause, nullptr};
constinit GameVariable cutsceneRunning{kSymCutsceneRunning, nullptr};
constinit GameVariable rsGlobal{kSymRsGlobal, nullptr};

bool ReadFlag(GameVariable& variable) {
    return *variable.Get() != 0;
}

}  // namespace

void* GameHandle() {
    if (g_hMainGameLibrary == nullptr) {
        void* handle = platform::LibraryHandle(kGameLibrary);
        if (handle == nullptr) return nullptr;
        g_hMainGameLibrary = handle;
        g_pMainGameAddress = platform::LibraryBase(kGameLibrary);
    }
    return g_hMainGameLibrary;
}

void* GameSymbol(const char* mangledName) {
    return platform::SymbolAddress(GameHandle(), mangledName);
}

void BindGame() {
    fn = Functions{};
    GameHandle();
    fn.findPlayerPed = Bind<FindPlayerPedFn>(kSymFindPlayerPed);
    fn.spriteDraw = Bind<SpriteDrawFn>(kSymSpriteDraw);
    fn.rwImageCreate = Bind<RwImageCreateFn>(kSymRwImageCreate);
    fn.rwImageAllocatePixels = Bind<RwImageAllocatePixelsFn>(kSymRwImageAllocatePixels);
    fn.rwImageDestroy = Bind<RwImageDestroyFn>(kSymRwImageDestroy);
    fn.rwRasterCreate = Bind<RwRasterCreateFn>(kSymRwRasterCreate);
    fn.rwRasterSetFromImage = Bind<RwRasterSetFromImageFn>(kSymRwRasterSetFromImage);
    fn.rwTextureCreate = Bind<RwTextureCreateFn>(kSymRwTextureCreate);
    fn.rwTextureDestroy = Bind<RwTextureDestroyFn>(kSymRwTextureDestroy);
    fn.rwRasterDestroy = Bind<RwRasterDestroyFn>(kSymRwRasterDestroy);
}

bool UserPaused() {
    return ReadFlag(userPause);
}
bool CodePaused() {
    return ReadFlag(codePause);
}
bool CutsceneRunning() {
    return ReadFlag(cutsceneRunning);
}

ScreenSize ReadScreenSize() {
    const uint8_t* global = rsGlobal.Get();
    return {ReadField<int32_t>(global, kLayout.screenWidth),
            ReadField<int32_t>(global, kLayout.screenHeight)};
}

}  // namespace game
