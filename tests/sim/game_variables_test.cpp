// A game library that lacks one of the variables the mod reads (the pause flags,
// the cutscene flag, the screen record): the variable reads as zero, and the
// first read says so in the log, once.
#include "SimTest.h"
#include "platform/GameSymbols.h"
#include "tests/MessageLines.h"

namespace {

using GameVariablesTest = SimTest;

// Opens the wheel; true when it is shown afterwards.
bool OpenedByADoubleTap() {
    sim::DoubleTapCentre();
    sim::Frames(12);
    return SimTest::WheelShown();
}

TEST_F(GameVariablesTest, EachMissingVariableSaysSoOnceWhenFirstReadAndReadsAsZero) {
    const struct {
        const char* symbol;
        Message line;
        void (*firstRead)();  // the first call of the game's that reads it
        bool (*readsAsZero)();
    } cases[] = {
        // The first tick reads both pause flags and the cutscene flag (may the
        // player use the wheel?). Unseen, a pause leaves the open wheel on screen.
        {game::kSymbols.userPause, Message::kUserPauseMissing, [] { sim::Frame(); },
         [] {
             sim::SetUserPause(true);
             return OpenedByADoubleTap() && (sim::Frames(5), WheelShown());
         }},
        {game::kSymbols.codePause, Message::kCodePauseMissing, [] { sim::Frame(); },
         [] {
             sim::SetCodePause(true);
             return OpenedByADoubleTap() && (sim::Frames(5), WheelShown());
         }},
        // An unseen cutscene neither closes the wheel nor hides it.
        {game::kSymbols.cutsceneRunning, Message::kCutsceneFlagMissing, [] { sim::Frame(); },
         [] {
             if (!OpenedByADoubleTap()) return false;
             sim::SetCutscene(true);
             sim::Frames(5);
             return WheelShown();
         }},
        // A press with the wheel closed reads the screen (is it in the centre
        // cell?); 0 x 0 has no centre cell, so the wheel never opens.
        {game::kSymbols.rsGlobal, Message::kScreenRecordMissing,
         [] { sim::Tap(sim::ScreenCentre()); }, [] { return !OpenedByADoubleTap(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.symbol);
        mod.reset();
        sim::ResetWorld();
        sim::ClearLog();
        sim::HideSymbol(c.symbol);
        Load();
        EXPECT_TRUE(LogTexts().empty()) << "loading reads no game variable";
        c.firstRead();
        EXPECT_EQ(LogTexts(), std::vector<std::string>{MessageLine(c.line)});
        EXPECT_TRUE(c.readsAsZero());
        sim::Frames(20);
        sim::Tap(sim::ScreenCentre());
        EXPECT_EQ(LogTexts(), std::vector<std::string>{MessageLine(c.line)}) << "said once";
    }
}

}  // namespace
