// vestaro-sim: loads the library into the simulated game and plays a scenario.
//
//   vestaro-sim [--out DIR] [--library PATH] [--quiet] [--calls] [--no-fingers] SCENARIO
#include <cstdio>
#include <fstream>
#include <string>

#include "sim/CommandLine.h"
#include "sim/Scenario.h"

namespace {

constexpr const char* kUsage =
    "usage: vestaro-sim [--out DIR] [--library PATH] [--quiet] [--calls] [--no-fingers] "
    "SCENARIO\n"
    "  --out DIR        where screenshots and recordings go (default: out)\n"
    "  --library PATH   the library to load (default: the one this build made)\n"
    "  --quiet          print nothing but errors\n"
    "  --calls          also print the game's clothing calls as they arrive\n"
    "  --no-fingers     leave the fingers out of screenshots and recordings\n"
    "  SCENARIO         the scenario file (docs/simulator.md lists its commands)\n"
    "By default it prints each command, what became of each touch, what the player\n"
    "would see (the wheel opened, closed and why, a gesture, a garment taken off or\n"
    "put back) and the library's log.\n";

}  // namespace

int main(int argc, char** argv) {
    sim::ScenarioOptions options{VESTARO_LIBRARY_PATH, "out", true};
    sim::CommandLine line{"vestaro-sim", argc, argv};
    std::string scenario;
    for (std::string word; line.Next(word);) {
        if (word == "--help" || word == "-h") {
            std::printf("%s", kUsage);
            return 0;
        } else if (word == "--out") {
            line.Text(word, "a folder", options.outputDir);
        } else if (word == "--library") {
            line.Text(word, "the library's path", options.libraryPath);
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
    if (line.error.empty() && scenario.empty()) line.error = "vestaro-sim: no SCENARIO given";
    if (!line.error.empty()) {
        std::fprintf(stderr, "%s\n%s", line.error.c_str(), kUsage);
        return 2;
    }
    std::ifstream in(scenario);
    if (!in) {
        std::fprintf(stderr, "vestaro-sim: cannot read %s\n", scenario.c_str());
        return 2;
    }
    return sim::RunScenario(in, options) ? 0 : 1;
}
