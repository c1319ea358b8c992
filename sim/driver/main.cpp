// vestaro-sim: loads the library into the simulated game and plays a scenario.
//
//   vestaro-sim [--out DIR] [--library PATH] [--quiet] SCENARIO
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "sim/Scenario.h"

int main(int argc, char** argv) {
    sim::ScenarioOptions options{VESTARO_LIBRARY_PATH, "out", true};
    std::string scenario;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--out" && i + 1 < argc) {
            options.outputDir = argv[++i];
        } else if (arg == "--library" && i + 1 < argc) {
            options.libraryPath = argv[++i];
        } else if (arg == "--quiet") {
            options.echo = false;
        } else if (arg == "--help" || arg == "-h") {
            std::printf("usage: vestaro-sim [--out DIR] [--library PATH] [--quiet] SCENARIO\n");
            return 0;
        } else {
            scenario = arg;
        }
    }
    if (scenario.empty()) {
        std::fprintf(stderr,
                     "usage: vestaro-sim [--out DIR] [--library PATH] [--quiet] SCENARIO\n");
        return 2;
    }
    std::ifstream in(scenario);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", scenario.c_str());
        return 2;
    }
    return sim::RunScenario(in, options) ? 0 : 1;
}
