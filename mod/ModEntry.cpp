// Mod entry: static initialisation, the exported entry points and OnModLoad.
//
// [SECTION] Static initialisation   loader, kit bindings, ModInfo (one initialiser,
//                                   so the order never depends on the linker)
// [SECTION] Exports                 __GetModInfo, OnModLoad
#include "anim/BoneHook.h"
#include "clothing/GameTick.h"
#include "input/WheelInput.h"
#include "mod/Lifecycle.h"
#include "mod/ModInfo.h"
#include "mod/Version.h"
#include "overlay/OverlayFrame.h"
#include "overlay/WheelTextures.h"
#include "platform/Events.h"
#include "platform/Game.h"
#include "platform/GameSymbols.h"
#include "platform/Loader.h"
#include "platform/Logger.h"
#include "platform/Messages.h"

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
        BuildModInfo(theModInfo, "com.vestaro.radial", "Vestaro Radial", kModVersionText,
                     "Vestaro");
        modinfo = &theModInfo;  // 3.
    }
};
StaticInit staticInit;

void InstallTouchHook() {
    void* touchEntry = game::GameSymbol(game::kSymbols.touchEvent);
    if (touchEntry == nullptr) {
        LogMessage(Message::kTouchEntryMissing);
        return;
    }
    // The loader stores the trampoline straight into the exported pointer, so it is
    // set before the hook can run.
    if (!platform::HookFunction(touchEntry, reinterpret_cast<void*>(&HookOf_VT_AND_TouchEvent),
                                reinterpret_cast<void**>(&VT_AND_TouchEvent))) {
        LogMessage(Message::kTouchHookFailed);
    }
}

void InstallMatrixHook() {
    void* update = game::GameSymbol(game::kSymbols.updateMatrices);
    if (update != nullptr) {
        platform::HookFunction(update, reinterpret_cast<void*>(&HookOf_VT_UpdateMatrices),
                               reinterpret_cast<void**>(&VT_UpdateMatrices));
    }
    if (VT_UpdateMatrices == nullptr) {
        game::DisableSkeletonGetter();
        LogMessage(Message::kMatrixHookFailed);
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
        // Without the loader (or with one whose table lacks what the kit calls)
        // nothing can be bound or hooked; stay loaded and idle.
        LogMessage(platform::LoaderTooOld() ? Message::kLoaderTooOld : Message::kLoaderMissing);
        return;
    }
    if (game::GameHandle() == nullptr) {
        LogMessage(Message::kGameLibraryMissing);
        return;
    }

    game::BindModFunctions();
    if (!game::HasCalcScreenCoors()) LogMessage(Message::kCalcScreenCoorsMissing);
    if (!game::HasClothingFunctions()) LogMessage(Message::kClothesMissing);
    if (!game::HasPad()) LogMessage(Message::kGetPadMissing);
    if (!game::HasSkeletonGetter()) LogMessage(Message::kSkeletonGetterMissing);

    InstallTouchHook();
    if (game::HasSkeletonGetter()) InstallMatrixHook();

    Events::drawHudEvent.after += OnDrawHud;
    Events::gameProcessEvent.after += OnGameProcess;
    Events::shutdownRwEvent.before += OnShutdownRw;
    Events::restartGameEvent.after += OnGameRestart;
    Events::reInitGameEvent.after += OnGameRestart;

    // Bound when the library was loaded; said last, so the lines above keep their order.
    if (!game::HasPlayerFinder()) LogMessage(Message::kPlayerFinderMissing);
    if (!game::HasSpriteDraw()) LogMessage(Message::kSpriteDrawMissing);
}
