// Every line the mod writes to the Android log, in one table: what happened and
// the exact text (a printf format where the line carries values). Tests read the
// texts from here rather than copying them.
//
// Usage: any thread may call the writers below once OnModLoad has set the tag.
// Lines written while running start with "[Vestaro] "; the load-time lines do not.
#pragma once

#include <cstdint>

enum class Message : int32_t {
    // Load time (OnModLoad, the kit's events).
    kLoaderMissing,           // no loader interface: nothing is bound or hooked
    kLoaderTooOld,            // a loader older than 1.0.1: nothing is bound or hooked
    kGameLibraryMissing,      // the loader cannot give libGTASA.so
    kCalcScreenCoorsMissing,  // looked up, never called
    kClothesMissing,          // SetTextureAndModel or RebuildPlayer: toggles change nothing
    kGetPadMissing,           // no camera hold, no movement cancel
    kSkeletonGetterMissing,   // no animation, every toggle immediate
    kTouchEntryMissing,       // the wheel cannot open
    kTouchHookFailed,         // the wheel cannot open
    kMatrixHookFailed,        // no animation
    kEventSymbolMissing,      // %s event, %s symbol: that event's handlers never run
    kEventHookFailed,         // %s event: its handlers never run
    kPlayerFinderMissing,     // FindPlayerPed: the wheel never opens, nothing toggles
    kSpriteDrawMissing,       // CSprite2d::Draw: the wheel cannot be drawn, so it never opens
    // Running.
    kAnimationStarted,       // %d item, %d nodes, %.2f scale
    kSkeletonNotRecognised,  // %d failure code, %p skeleton: the toggle is immediate
    kTextureBuildFailed,     // a wheel texture could not be made; tried again later
    kScreenOutOfRange,       // %dx%d screen, %d..%d the sides drawn on: the wheel is not drawn
    kWheelTextureTooLarge,   // %dx%d screen, %d side it needs, %d the limit: not drawn
    kTextureDrawFault,       // %s what was thrown: a fault of the drawing code; tried again later
    // Running, once each: a game variable the game library lacks, the first time
    // it is read. It reads as zero from then on.
    kUserPauseMissing,     // the user's pause is never seen
    kCodePauseMissing,     // the game's own pause is never seen
    kCutsceneFlagMissing,  // cutscenes are never seen
    kScreenRecordMissing,  // the screen reads as 0 x 0: the wheel cannot open
};

struct MessageText {
    Message message;
    const char* text;  // exact, or a printf format
};

// clang-format off
inline constexpr MessageText kMessages[] = {
    {Message::kLoaderMissing,          "AMLInterface tidak tersedia (libAML.so/GetInterface gagal) -> Vestaro nonaktif, tidak ada hook"},
    {Message::kLoaderTooOld,           "AML lebih lama dari 1.0.1 -> Vestaro nonaktif, tidak ada hook"},
    {Message::kGameLibraryMissing,     "libGTASA.so tidak ketemu lewat AML -> Vestaro nonaktif, tidak ada hook"},
    {Message::kCalcScreenCoorsMissing, "symbol CalcScreenCoors tidak ketemu (unused for open)"},
    {Message::kClothesMissing,         "symbol clothes tidak ketemu -> fitur lepas/pasang nonaktif"},
    {Message::kGetPadMissing,          "symbol CPad::GetPad tidak ketemu -> camera lock nonaktif"},
    {Message::kSkeletonGetterMissing,  "symbol GetAnimHierarchyFromSkinClump tidak ketemu -> animasi nonaktif (toggle langsung)"},
    {Message::kTouchEntryMissing,      "symbol AND_TouchEvent tidak ketemu -> roda tidak bisa dibuka"},
    {Message::kTouchHookFailed,        "hook AND_TouchEvent gagal -> roda tidak bisa dibuka"},
    {Message::kMatrixHookFailed,       "hook UpdateMatrices gagal -> animasi nonaktif"},
    {Message::kEventSymbolMissing,     "event %s: symbol %s tidak ketemu -> handler tidak jalan"},
    {Message::kEventHookFailed,        "event %s: hook gagal -> handler tidak jalan"},
    {Message::kPlayerFinderMissing,    "symbol FindPlayerPed tidak ketemu -> roda tidak bisa dibuka, tidak ada lepas/pasang"},
    {Message::kSpriteDrawMissing,      "symbol CSprite2d::Draw tidak ketemu -> roda tidak bisa digambar, jadi tidak dibuka"},
    {Message::kAnimationStarted,       "[Vestaro] animasi item %d mulai (node=%d skala=%.2f)"},
    {Message::kSkeletonNotRecognised,  "[Vestaro] skeleton tidak dikenali (kode %d, hier=%p) -> toggle langsung tanpa animasi"},
    {Message::kTextureBuildFailed,     "[Vestaro] gagal membuat sebagian tekstur"},
    {Message::kScreenOutOfRange,       "[Vestaro] ukuran layar %dx%d di luar %d..%d piksel -> roda tidak digambar"},
    {Message::kWheelTextureTooLarge,   "[Vestaro] layar %dx%d butuh tekstur %d piksel, batas %d -> roda tidak digambar"},
    {Message::kTextureDrawFault,       "[Vestaro] kesalahan kode saat menggambar tekstur (%s), bukan kehabisan memori"},
    {Message::kUserPauseMissing,       "[Vestaro] variabel CTimer::m_UserPause tidak ketemu -> jeda tidak dikenali, roda tetap tampil saat game dijeda"},
    {Message::kCodePauseMissing,       "[Vestaro] variabel CTimer::m_CodePause tidak ketemu -> jeda tidak dikenali, roda tetap tampil saat game dijeda"},
    {Message::kCutsceneFlagMissing,    "[Vestaro] variabel CCutsceneMgr::ms_running tidak ketemu -> cutscene tidak dikenali, roda tidak ditutup saat cutscene"},
    {Message::kScreenRecordMissing,    "[Vestaro] variabel RsGlobal tidak ketemu -> ukuran layar tidak diketahui, roda tidak bisa dibuka"},
};
// clang-format on

// The text of a message (its row in the table above).
constexpr const char* MessageTextOf(Message message) {
    return kMessages[static_cast<int32_t>(message)].text;
}

// Each row sits at its own index.
constexpr bool MessagesInOrder() {
    for (int32_t i = 0; i < static_cast<int32_t>(sizeof kMessages / sizeof kMessages[0]); ++i) {
        if (static_cast<int32_t>(kMessages[i].message) != i) return false;
    }
    return true;
}
static_assert(MessagesInOrder());

// Writers: one line each, through the kit's logger.
void LogMessage(Message message);  // a line without values
void LogEventSymbolMissing(const char* event, const char* symbol);
void LogEventHookFailed(const char* event);
void LogAnimationStarted(int32_t item, int32_t nodeCount, float scale);
void LogSkeletonNotRecognised(int32_t code, const void* hierarchy);
void LogScreenOutOfRange(int32_t width, int32_t height, int32_t minSide, int32_t maxSide);
void LogWheelTextureTooLarge(int32_t width, int32_t height, int32_t side, int32_t maxSide);
void LogTextureDrawFault(const char* what);
