// vestaro-check-game against stand-in game libraries built for both ARM ABIs by
// the cross compilers (tests/CMakeLists.txt): the names found and missing, the
// mod's file for the ABI, and the log lines the library itself writes at load.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/GameSymbols.h"
#include "sim/Game.h"
#include "tests/MessageLines.h"
#include "tools/check-game/CheckGame.h"

namespace {

const std::string kFolder = VESTARO_GAME_LIBRARIES;

std::set<std::string> Missing(const checkgame::Report& report) {
    std::set<std::string> missing;
    for (const checkgame::LookupResult& lookup : report.lookups) {
        if (!lookup.found) missing.insert(lookup.mangledName);
    }
    return missing;
}

struct GameLibrary {
    const char* file;
    const char* machine;
    const char* modLibrary;
    std::set<std::string> missing;
    std::vector<std::string> loadLines;
    std::vector<std::string> firstPlayLines;
};

TEST(CheckGameTest, NamesFoundAndMissingAndTheLinesTheModWouldWrite) {
    const GameLibrary libraries[] = {
        {"arm64-every.so", "AArch64 (64-bit)", "libVestaro64.so", {}, {}, {}},
        {"armv7-every.so", "ARM (32-bit)", "libVestaro.so", {}, {}, {}},
        {"arm64-some.so",
         "AArch64 (64-bit)",
         "libVestaro64.so",
         {game::kSymbols.calcScreenCoors, game::kSymbols.getPad, game::kSymbols.touchEvent,
          game::kSymbols.hudDraw, game::kSymbols.userPause},
         {MessageLine(Message::kCalcScreenCoorsMissing), MessageLine(Message::kGetPadMissing),
          MessageLine(Message::kTouchEntryMissing),
          MessageLine(Message::kEventSymbolMissing, "drawHud", game::kSymbols.hudDraw)},
         {MessageLine(Message::kUserPauseMissing)}},
        {"armv7-some.so",
         "ARM (32-bit)",
         "libVestaro.so",
         {game::kSymbols.setTextureAndModel, game::kSymbols.getAnimHierarchy,
          game::kSymbols.shutdownRenderWare, game::kSymbols.rsGlobal,
          game::kSymbols.rwTextureCreate},
         {MessageLine(Message::kClothesMissing), MessageLine(Message::kSkeletonGetterMissing),
          MessageLine(Message::kEventSymbolMissing, "shutdownRw",
                      game::kSymbols.shutdownRenderWare)},
         // No screen size: the double tap never lands in the middle.
         {MessageLine(Message::kScreenRecordMissing)}},
        // Bound when the mod is loaded, said after the lines of OnModLoad's lookups.
        {"arm64-no-player.so",
         "AArch64 (64-bit)",
         "libVestaro64.so",
         {game::kSymbols.findPlayerPed, game::kSymbols.spriteDraw},
         {MessageLine(Message::kPlayerFinderMissing), MessageLine(Message::kSpriteDrawMissing)},
         {}},
        {"armv7-no-sprite.so",
         "ARM (32-bit)",
         "libVestaro.so",
         {game::kSymbols.spriteDraw},
         {MessageLine(Message::kSpriteDrawMissing)},
         {}},
    };
    for (const GameLibrary& library : libraries) {
        SCOPED_TRACE(library.file);
        const checkgame::Report report =
            checkgame::CheckGame(kFolder + "/" + library.file, VESTARO_LIBRARY_PATH);
        ASSERT_EQ(report.failure, "");
        EXPECT_EQ(report.machine, library.machine);
        EXPECT_EQ(report.modLibrary, library.modLibrary);
        EXPECT_EQ(report.lookups.size(), sizeof(game::GameSymbols) / sizeof(const char*));
        EXPECT_EQ(Missing(report), library.missing);
        EXPECT_EQ(report.loadLines, library.loadLines);
        EXPECT_EQ(report.firstPlayLines, library.firstPlayLines);
        const std::string text = checkgame::FormatReport(library.file, report);
        for (const std::string& line : library.loadLines) {
            EXPECT_NE(text.find("  " + line + "\n"), std::string::npos) << line;
        }
        for (const checkgame::LookupResult& lookup : report.lookups) {
            if (lookup.found) continue;
            EXPECT_NE(text.find("  " + lookup.shownName + ": " + lookup.whenMissing + "\n"),
                      std::string::npos)
                << lookup.shownName;
        }
        if (library.missing.empty()) {
            EXPECT_NE(text.find("none: a clean load writes nothing"), std::string::npos);
        }
    }
    EXPECT_EQ(sim::RenderWareCallsOffGameThread(), 0);
}

// The load is played with the loader asked for, and the report says which.
TEST(CheckGameTest, TheLoadIsPlayedWithTheLoaderAskedFor) {
    const struct {
        sim::LoaderVersion loader;
        std::vector<std::string> loadLines;
        const char* says;
    } cases[] = {
        {sim::kNewestLoader, {}, "when AML 1.2.1 loads it (simulated: 1.1 or newer"},
        {{{1, 0, 0, 6}},
         {MessageLine(Message::kLoaderTooOld)},
         "when AML 1.0.0.6 loads it (simulated: older than 1.0.1"},
    };
    for (const auto& c : cases) {
        const checkgame::Report report =
            checkgame::CheckGame(kFolder + "/arm64-every.so", VESTARO_LIBRARY_PATH, c.loader);
        EXPECT_EQ(report.loadLines, c.loadLines) << c.says;
        EXPECT_NE(checkgame::FormatReport("arm64-every.so", report).find(c.says), std::string::npos)
            << c.says;
    }
}

TEST(CheckGameTest, WhatIsNotAGameLibraryIsSaidSo) {
    const std::string text = ::testing::TempDir() + "/not-a-library.so";
    std::ofstream(text) << "not an ELF file\n";
    EXPECT_EQ(checkgame::CheckGame(text, VESTARO_LIBRARY_PATH).failure,
              text + " is not an ELF file");
    EXPECT_EQ(checkgame::CheckGame(kFolder + "/none.so", VESTARO_LIBRARY_PATH).failure,
              "cannot open " + kFolder + "/none.so");
}

}  // namespace
