// Every name the mod looks up in the game library, in one table: the game's
// functions, the functions the kit's events wrap, and the game variables. A new
// game build is an edit here (names) and in GameLayout.h (offsets).
#pragma once

namespace game {

struct GameSymbols {
    // Bound at static initialisation (the kit's bindings).
    const char* findPlayerPed;
    const char* spriteDraw;
    const char* rwImageCreate;
    const char* rwImageAllocatePixels;
    const char* rwImageDestroy;
    const char* rwRasterCreate;
    const char* rwRasterSetFromImage;
    const char* rwTextureCreate;
    const char* rwTextureDestroy;
    const char* rwRasterDestroy;
    // Looked up by OnModLoad; each may be missing.
    const char* setTextureAndModel;
    const char* rebuildPlayer;
    const char* getPad;
    const char* calcScreenCoors;
    const char* getAnimHierarchy;
    // Hooked by OnModLoad.
    const char* touchEvent;
    const char* updateMatrices;
    // Wrapped by the kit's events.
    const char* gameProcess;
    const char* hudDraw;
    const char* shutdownRenderWare;
    const char* shutDownForRestart;
    const char* initialiseWhenRestarting;
    // Game variables, bound on first use.
    const char* userPause;
    const char* codePause;
    const char* cutsceneRunning;
    const char* rsGlobal;
};

// clang-format off
inline constexpr GameSymbols kSymbols{
    .findPlayerPed            = "_Z13FindPlayerPedi",
    .spriteDraw               = "_ZN9CSprite2d4DrawEffffRK5CRGBA",
    .rwImageCreate            = "_Z13RwImageCreateiii",
    .rwImageAllocatePixels    = "_Z21RwImageAllocatePixelsP7RwImage",
    .rwImageDestroy           = "_Z14RwImageDestroyP7RwImage",
    .rwRasterCreate           = "_Z14RwRasterCreateiiii",
    .rwRasterSetFromImage     = "_Z20RwRasterSetFromImageP8RwRasterP7RwImage",
    .rwTextureCreate          = "_Z15RwTextureCreateP8RwRaster",
    .rwTextureDestroy         = "_Z16RwTextureDestroyP9RwTexture",
    .rwRasterDestroy          = "_Z15RwRasterDestroyP8RwRaster",
    .setTextureAndModel       = "_ZN15CPedClothesDesc18SetTextureAndModelEjji",
    .rebuildPlayer            = "_ZN8CClothes13RebuildPlayerEP10CPlayerPedb",
    .getPad                   = "_ZN4CPad6GetPadEi",
    .calcScreenCoors          = "_Z15CalcScreenCoorsRK7CVectorPS_PfS3_",
    .getAnimHierarchy         = "_Z29GetAnimHierarchyFromSkinClumpP7RpClump",
    .touchEvent               = "_Z14AND_TouchEventiiii",
    .updateMatrices           = "_Z30RpHAnimHierarchyUpdateMatricesP16RpHAnimHierarchy",
    .gameProcess              = "_ZN5CGame7ProcessEv",
    .hudDraw                  = "_ZN4CHud4DrawEv",
    .shutdownRenderWare       = "_ZN5CGame18ShutdownRenderWareEv",
    .shutDownForRestart       = "_ZN5CGame18ShutDownForRestartEv",
    .initialiseWhenRestarting = "_ZN5CGame24InitialiseWhenRestartingEv",
    .userPause                = "_ZN6CTimer11m_UserPauseE",
    .codePause                = "_ZN6CTimer11m_CodePauseE",
    .cutsceneRunning          = "_ZN12CCutsceneMgr10ms_runningE",
    .rsGlobal                 = "RsGlobal",
};
// clang-format on

}  // namespace game
