// Mod entry: static initialisation, the exported entry points and OnModLoad.
//
// [SECTION] Static initialisation   loader, kit bindings, ModInfo (one initialiser,
//                                   so the order never depends on the linker)
// [SECTION] Exports                 __GetModInfo, OnModLoad
#include "anim/BoneHook.h"
#include "clothing/OutfitQueue.h"
#include "input/WheelInput.h"
#include "mod/ModInfo.h"
#include "overlay/OverlayFrame.h"
#include "overlay/WheelTextures.h"
#include "platform/Events.h"
#include "platform/Game.h"
#include "platform/Loader.h"
#include "platform/Logger.h"

#define VESTARO_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

constinit ModInfo theModInfo{};

// [SECTION] Static initialisation
// The touch mutex and the overlay sprite are constant-initialised, so they exist
// before any code of the library runs; this one initialiser does the rest in order.
struct StaticInit {
    StaticInit() {
        platform::BindLoader();  // 1. the loader first: everything else asks it
        game::BindGame();        // 2. the kit's game bindings
        BuildModInfo(theModInfo, "com.vestaro.radial", "Vestaro Radial", "1.1", "Vestaro");
        modinfo = &theModInfo;  // 3.
    }
};
StaticInit staticInit;

template <typename Fn>
Fn Lookup(const char* symbol) {
    return reinterpret_cast<Fn>(game::GameSymbol(symbol));
}

void InstallTouchHook() {
    void* touchEntry = game::GameSymbol(game::kSymTouchEvent);
    if (touchEntry == nullptr) {
        logger->Info("symbol AND_TouchEvent tidak ketemu -> roda tidak bisa dibuka");
        return;
    }
    void* trampoline = nullptr;
    if (!platform::HookFunction(touchEntry, reinterpret_cast<void*>(&HookOf_VT_AND_TouchEvent),
                                &trampoline)) {
        logger->Info("hook AND_TouchEvent gagal -> roda tidak bisa dibuka");
        return;
    }
    VT_AND_TouchEvent = reinterpret_cast<game::TouchEventFn>(trampoline);
}

void InstallMatrixHook() {
    void* update = game::GameSymbol(game::kSymUpdateMatrices);
    void* trampoline = nullptr;
    if (update != nullptr) {
        platform::HookFunction(update, reinterpret_cast<void*>(&HookOf_VT_UpdateMatrices),
                               &trampoline);
    }
    VT_UpdateMatrices = reinterpret_cast<game::UpdateMatricesFn>(trampoline);
    if (VT_UpdateMatrices == nullptr) {
        game::fn.getAnimHierarchyFromSkinClump = nullptr;
        logger->Info("hook UpdateMatrices gagal -> animasi nonaktif");
    }
}

}  // namespace

// [SECTION] Exports
extern "C" {
__attribute__((visibility("default"))) ModInfo* modinfo = nullptr;
}

VESTARO_EXPORT ModInfo* __GetModInfo() {
    return modinfo;
}

VESTARO_EXPORT void OnModLoad() {
    logger->SetTag("Vestaro");
    if (aml == nullptr) {
        // Without the loader nothing can be bound or hooked; stay loaded and idle.
        logger->Info(
            "AMLInterface tidak tersedia (libAML.so/GetInterface gagal) -> Vestaro "
            "nonaktif, tidak ada hook");
        return;
    }
    if (game::GameHandle() == nullptr) {
        logger->Info("libGTASA.so tidak ketemu lewat AML -> Vestaro nonaktif, tidak ada hook");
        return;
    }

    game::fn.setTextureAndModel = Lookup<game::SetTextureAndModelFn>(game::kSymSetTextureAndModel);
    game::fn.rebuildPlayer = Lookup<game::RebuildPlayerFn>(game::kSymRebuildPlayer);
    game::fn.getPad = Lookup<game::GetPadFn>(game::kSymGetPad);
    game::fn.calcScreenCoors = Lookup<game::CalcScreenCoorsFn>(game::kSymCalcScreenCoors);
    game::fn.getAnimHierarchyFromSkinClump =
        Lookup<game::GetAnimHierarchyFn>(game::kSymGetAnimHierarchy);

    if (game::fn.calcScreenCoors == nullptr) {
        logger->Info("symbol CalcScreenCoors tidak ketemu (unused for open)");
    }
    if (game::fn.setTextureAndModel == nullptr || game::fn.rebuildPlayer == nullptr) {
        logger->Info("symbol clothes tidak ketemu -> fitur lepas/pasang nonaktif");
    }
    if (game::fn.getPad == nullptr) {
        logger->Info("symbol CPad::GetPad tidak ketemu -> camera lock nonaktif");
    }
    if (game::fn.getAnimHierarchyFromSkinClump == nullptr) {
        logger->Info(
            "symbol GetAnimHierarchyFromSkinClump tidak ketemu -> animasi nonaktif (toggle "
            "langsung)");
    }

    InstallTouchHook();
    if (game::fn.getAnimHierarchyFromSkinClump != nullptr) InstallMatrixHook();

    Events::drawHudEvent.after += OnDrawHud;
    Events::gameProcessEvent.after += OnGameProcess;
    Events::shutdownRwEvent.before += OnShutdownRw;
    Events::restartGameEvent.after += OnGameRestart;
    Events::reInitGameEvent.after += OnGameRestart;
}
