// vestaro-check-game: which functions and variables the mod would find in a game
// library, what would be off without the others, and the log lines the mod would
// write at load; for 32- and 64-bit game libraries, before anything is installed.
//
//   vestaro-check-game [--library PATH] [--loader VERSION] GAME_LIBRARY
//
// Exit code 0: everything found; 1: something missing; 2: the game library cannot
// be read (or a bad argument: one line naming it and why).
#include <cstdio>
#include <string>

#include "sim/CommandLine.h"
#include "tools/check-game/CheckGame.h"

namespace {

constexpr const char* kUsage =
    "usage: vestaro-check-game [--library PATH] [--loader VERSION] GAME_LIBRARY\n"
    "  GAME_LIBRARY     the game's libGTASA.so (from the phone: adb pull the APK, unzip its lib/)\n"
    "  --library PATH   the mod's host build to play the load with (default: this build's)\n"
    "  --loader VERSION the AML loader's version to play the load with, 1.0.0.6 or newer\n"
    "                   (default: the newest the simulator knows, %s)\n"
    "  --help, -h       this text\n"
    "exit code: 0 everything found, 1 something missing, 2 the game library cannot be read\n"
    "           (or another bad argument)\n";

}  // namespace

int main(int argc, char** argv) {
    sim::CommandLine line{"vestaro-check-game", argc, argv};
    std::string modLibrary = VESTARO_LIBRARY_PATH, gameLibrary;
    sim::LoaderVersion loader = sim::kNewestLoader;
    for (std::string word; line.Next(word);) {
        if (word == "--help" || word == "-h") {
            std::printf(kUsage, sim::LoaderVersionText(sim::kNewestLoader).c_str());
            return 0;
        } else if (word == "--library") {
            line.Text(word, "the library's path", modLibrary);
        } else if (word == "--loader") {
            line.Loader(word, loader);
        } else if (word.rfind("--", 0) == 0) {
            line.Unknown(word);
        } else if (!gameLibrary.empty()) {
            line.error = "vestaro-check-game: one game library at a time, not " + gameLibrary +
                         " and " + word;
        } else {
            gameLibrary = word;
        }
    }
    if (line.error.empty() && gameLibrary.empty()) {
        line.error = "vestaro-check-game: no GAME_LIBRARY given (--help shows the usage)";
    }
    line.InputFile("GAME_LIBRARY", gameLibrary);
    line.ModLibrary("--library", modLibrary);
    if (!line.error.empty()) {
        std::fprintf(stderr, "%s\n", line.error.c_str());
        return 2;
    }
    const checkgame::Report report = checkgame::CheckGame(gameLibrary, modLibrary, loader);
    if (!report.failure.empty()) {  // read, but not a shared library
        std::fprintf(stderr, "vestaro-check-game: GAME_LIBRARY %s: %s\n", gameLibrary.c_str(),
                     report.failure.c_str());
        return 2;
    }
    std::fputs(checkgame::FormatReport(gameLibrary, report).c_str(), stdout);
    return report.MissingCount() == 0 ? 0 : 1;
}
