// vestaro-sim: loads the library into the simulated game and plays a scenario.
//
//   vestaro-sim [--out DIR] [--library PATH] [--loader VERSION] [--quiet] [--calls]
//               [--no-fingers] SCENARIO
//
// Exit code 0: the scenario played to its end; 1: a line failed while playing
// (a file that cannot be written; the message names the line); 2: nothing
// played, because the command line, the scenario file (any line of it, checked
// before the first plays), the library or the output folder cannot be used (one
// line naming which, and why).
#include <cstdio>
#include <fstream>
#include <string>

#include "sim/CommandLine.h"
#include "sim/Scenario.h"

namespace {

constexpr const char* kUsage =
    "usage: vestaro-sim [--out DIR] [--library PATH] [--loader VERSION] [--quiet] [--calls]\n"
    "                   [--no-fingers] SCENARIO\n"
    "  --out DIR        where screenshots and recordings go, made if need be (default: out);\n"
    "                   a FILE with an absolute path in the scenario goes where it says\n"
    "  --library PATH   the library to load (default: the one this build made); a name\n"
    "                   without a slash is a file in the current folder\n"
    "  --loader VERSION the AML loader's version to play, 1.0.0.6 or newer (default: %s)\n"
    "  --quiet          print nothing but errors\n"
    "  --calls          also print the game's clothing calls as they arrive\n"
    "  --no-fingers     leave the fingers out of screenshots and recordings\n"
    "  --help, -h       this text\n"
    "  SCENARIO         the scenario file (docs/simulator.md lists its commands)\n"
    "By default it prints each command, what became of each touch, what the player\n"
    "would see (the wheel opened, closed and why, a gesture, a garment taken off or\n"
    "put back) and the library's log.\n"
    "The whole scenario is checked before its first line plays.\n"
    "exit code: 0 played to the end, 1 a line failed while playing (a file that cannot be\n"
    "           written), 2 nothing played: a bad argument or a wrong scenario line\n";

}  // namespace

int main(int argc, char** argv) {
    // One line at a time, so a scenario's error on stderr comes after the lines
    // printed before it when both go to one pipe.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    sim::ScenarioOptions options{VESTARO_LIBRARY_PATH, "out", true};
    sim::CommandLine line{"vestaro-sim", argc, argv};
    std::string scenario;
    for (std::string word; line.Next(word);) {
        if (word == "--help" || word == "-h") {
            std::printf(kUsage, sim::LoaderVersionText(sim::kNewestLoader).c_str());
            return 0;
        } else if (word == "--out") {
            line.Text(word, "a folder", options.outputDir);
        } else if (word == "--library") {
            line.Text(word, "the library's path", options.libraryPath);
        } else if (word == "--loader") {
            line.Loader(word, options.loader);
        } else if (word == "--quiet") {
            options.echo = false;
        } else if (word == "--calls") {
            options.calls = true;
        } else if (word == "--no-fingers") {
            options.fingers = false;
        } else if (word.rfind("--", 0) == 0) {
            line.Unknown(word);
        } else if (!scenario.empty()) {
            line.error = "vestaro-sim: one scenario at a time, not " + scenario + " and " + word;
        } else {
            scenario = word;
        }
    }
    if (line.error.empty() && scenario.empty()) {
        line.error = "vestaro-sim: no SCENARIO given (--help shows the usage)";
    }
    line.InputFile("SCENARIO", scenario, sim::kScenarioMaxBytes);
    line.ModLibrary("--library", options.libraryPath);
    line.OutputFolder("--out", options.outputDir);
    if (!line.error.empty()) {
        std::fprintf(stderr, "%s\n", line.error.c_str());
        return 2;
    }
    std::ifstream in(scenario, std::ios::binary);
    sim::Scenario checked;
    if (!sim::ReadScenario(in, options, checked)) return 2;
    return sim::PlayScenario(checked, options) ? 0 : 1;
}
