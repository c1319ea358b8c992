// Scenarios: small text files a person writes to play the game with the library.
//
// One command per line; '#' starts a comment; names are read in any case. Time
// only moves when a command says so. Commands (docs/simulator.md has them in full):
//   screen W H                    screen size in pixels
//   loader VERSION | noloader | hide SYMBOL | failhook SYMBOL
//                                 set-up before the library loads: the loader's version
//                                 (sim/Aml.h), no loader interface, a symbol the
//                                 loader cannot find, a hook it refuses
//   load                          load the library (done by the first other command)
//   wait MS                       let MS milliseconds pass
//   frame [COUNT] [MS]            full frames MS apart (default 1 frame, 16 ms):
//                                 game tick, skeleton update, scene, HUD
//   tick [COUNT] [MS] | hud [COUNT] [MS]        only the game tick / only the HUD
//   touch press|release|move INDEX X Y
//   tap X Y [INDEX]               press and release
//   doubletap                     two taps 100 ms apart in the screen's centre
//   sector NAME|K [FRACTION]      tap on a sector of the wheel (HAT..WATCH or 0..6), at
//                                 FRACTION from the centre disc's edge (0) to the rim (1)
//   hold NAME|K [FRACTION]        press on a sector and keep the finger down (index 0)
//   release [INDEX]               lift a finger
//   centre                        tap on the wheel's centre disc
//   pause|codepause|cutscene|vehicle on|off, health VALUE, model INDEX, player on|off
//   stick X Y                     movement stick, X and Y each -128..127
//   textures fail image|pixels|raster|texture|none
//   restart | reinit | shutdown   the game's restart, re-initialisation, renderer shutdown
//   screenshot FILE               PNG of the screen, into the output folder
//   record start FILE [EVERY] | record stop    the screen at the start, after every
//                                 EVERY-th drawn frame and at the stop, into one
//                                 animated WebP in the output folder
//   echo TEXT
//
// A scenario is checked whole before anything plays (ReadScenario): every line
// is text, every command and argument is read and checked, and what a line needs
// from the lines before it holds (set-up before the load, a picture drawn before
// a screenshot, recordings started and stopped in pairs). Playing it
// (PlayScenario) can then fail only on what the run itself meets: a file that
// cannot be written, a library that cannot be loaded.
//
// Usage:
//   sim::Scenario scenario;
//   if (!sim::ReadScenario(in, options, scenario)) ... refused: nothing played
//   if (!sim::PlayScenario(scenario, options)) ... stopped on the line that failed
// or RunScenario(in, options) for both.
#pragma once

#include <istream>
#include <string>
#include <vector>

#include "sim/Aml.h"

namespace sim {

// The largest scenario file read, in bytes.
inline constexpr long long kScenarioMaxBytes = 16 << 20;

struct ScenarioOptions {
    std::string libraryPath;  // the library to load
    std::string outputDir;    // where screenshots go
    // Print each command, what became of each touch and what the player would see
    // (sim/Narrator.h), and the library's log.
    bool echo = true;
    bool calls = false;    // with echo: also the game's clothing calls, as they arrive
    bool fingers = true;   // draw the fingers into screenshots and recordings
    bool pictures = true;  // draw the game's picture at all (a test that reads none saves the work)
    // When given, the narrator's lines are also collected here (echo or not).
    std::vector<std::string>* narration = nullptr;
    LoaderVersion loader = kNewestLoader;  // the loader's version, unless `loader` says
};

struct ScenarioCommand;  // one line, read and checked (Scenario.cpp)

// A scenario read and checked whole, ready to play.
struct Scenario {
    Scenario();
    ~Scenario();
    Scenario(const Scenario&) = delete;
    Scenario& operator=(const Scenario&) = delete;

    std::vector<ScenarioCommand> commands;
};

// Reads and checks every line; false on the first bad line, with the message
// ("scenario line N: LINE: what is wrong", or without LINE when it is not text)
// on stderr and in *error when given.
bool ReadScenario(std::istream& in, const ScenarioOptions& options, Scenario& scenario,
                  std::string* error = nullptr);
// Plays a scenario that ReadScenario accepted; false when a line fails while
// playing, with the message as above.
bool PlayScenario(const Scenario& scenario, const ScenarioOptions& options,
                  std::string* error = nullptr);
// ReadScenario, then PlayScenario.
bool RunScenario(std::istream& in, const ScenarioOptions& options, std::string* error = nullptr);

}  // namespace sim
