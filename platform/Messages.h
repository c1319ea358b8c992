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
    LoaderMissing,           // no loader interface: nothing is bound or hooked
    GameLibraryMissing,      // the loader cannot give libGTASA.so
    CalcScreenCoorsMissing,  // looked up, never called
    ClothesMissing,          // SetTextureAndModel or RebuildPlayer: toggles change nothing
    GetPadMissing,           // no camera hold, no movement cancel
    SkeletonGetterMissing,   // no animation, every toggle immediate
    TouchEntryMissing,       // the wheel cannot open
    TouchHookFailed,         // the wheel cannot open
    MatrixHookFailed,        // no animation
    EventSymbolMissing,      // %s event, %s symbol: that event's handlers never run
    EventHookFailed,         // %s event: its handlers never run
    // Running.
    AnimationStarted,       // %d item, %d nodes, %.2f scale
    SkeletonNotRecognised,  // %d failure code, %p skeleton: the toggle is immediate
    TextureBuildFailed,     // a wheel texture could not be made; tried again later
    ScreenOutOfRange,       // %dx%d screen, %d..%d the sides drawn on: the wheel is not drawn
    WheelTextureTooLarge,   // %dx%d screen, %d side it needs, %d the limit: not drawn
    TextureDrawFault,  // %s what was thrown: a fault of the drawing code, not memory; tried again
                       // later
    // Running, once each: a game variable the game library lacks, the first time
    // it is read. It reads as zero from then on.
    UserPauseMissing,     // the user's pause is never seen
    CodePauseMissing,     // the game's own pause is never seen
    CutsceneFlagMissing,  // cutscenes are never seen
    ScreenRecordMissing,  // the screen reads as 0 x 0: the wheel cannot open
};

struct MessageText {
    Message message;
    const char* text;  // exact, or a printf format
};

// clang-format off
inline constexpr MessageText kMessages[] = {
    {Message::LoaderMissing,          "AMLInterface tidak tersedia (libAML.so/GetInterface gagal) -> Vestaro nonaktif, tidak ada hook"},
    {Message::GameLibraryMissing,     "libGTASA.so tidak ketemu lewat AML -> Vestaro nonaktif, tidak ada hook"},
    {Message::CalcScreenCoorsMissing, "symbol CalcScreenCoors tidak ketemu (unused for open)"},
    {Message::ClothesMissing,         "symbol clothes tidak ketemu -> fitur lepas/pasang nonaktif"},
    {Message::GetPadMissing,          "symbol CPad::GetPad tidak ketemu -> camera lock nonaktif"},
    {Message::SkeletonGetterMissing,  "symbol GetAnimHierarchyFromSkinClump tidak ketemu -> animasi nonaktif (toggle langsung)"},
    {Message::TouchEntryMissing,      "symbol AND_TouchEvent tidak ketemu -> roda tidak bisa dibuka"},
    {Message::TouchHookFailed,        "hook AND_TouchEvent gagal -> roda tidak bisa dibuka"},
    {Message::MatrixHookFailed,       "hook UpdateMatrices gagal -> animasi nonaktif"},
    {Message::EventSymbolMissing,     "event %s: symbol %s tidak ketemu -> handler tidak jalan"},
    {Message::EventHookFailed,        "event %s: hook gagal -> handler tidak jalan"},
    {Message::AnimationStarted,       "[Vestaro] animasi item %d mulai (node=%d skala=%.2f)"},
    {Message::SkeletonNotRecognised,  "[Vestaro] skeleton tidak dikenali (kode %d, hier=%p) -> toggle langsung tanpa animasi"},
    {Message::TextureBuildFailed,     "[Vestaro] gagal membuat sebagian tekstur"},
    {Message::ScreenOutOfRange,       "[Vestaro] ukuran layar %dx%d di luar %d..%d piksel -> roda tidak digambar"},
    {Message::WheelTextureTooLarge,   "[Vestaro] layar %dx%d butuh tekstur %d piksel, batas %d -> roda tidak digambar"},
    {Message::TextureDrawFault,       "[Vestaro] kesalahan kode saat menggambar tekstur (%s), bukan kehabisan memori"},
    {Message::UserPauseMissing,       "[Vestaro] variabel CTimer::m_UserPause tidak ketemu -> jeda tidak dikenali, roda tetap tampil saat game dijeda"},
    {Message::CodePauseMissing,       "[Vestaro] variabel CTimer::m_CodePause tidak ketemu -> jeda tidak dikenali, roda tetap tampil saat game dijeda"},
    {Message::CutsceneFlagMissing,    "[Vestaro] variabel CCutsceneMgr::ms_running tidak ketemu -> cutscene tidak dikenali, roda tidak ditutup saat cutscene"},
    {Message::ScreenRecordMissing,    "[Vestaro] variabel RsGlobal tidak ketemu -> ukuran layar tidak diketahui, roda tidak bisa dibuka"},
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
