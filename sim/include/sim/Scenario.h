// Scenarios: small text files a person writes to play the game with the library.
//
// One command per line; '#' starts a comment; names are read in any case. Time
// only moves when a command says so. Commands (the README has them in full):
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
#pragma once

#include <istream>
#include <string>
#include <vector>

#include "sim/Aml.h"

namespace sim {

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

// Plays the scenario; false on the first bad line, with the message ("scenario
// line N: LINE: what is wrong") on stderr and in *error when given. A recording
// still running at the end is an error too, and writes nothing.
bool RunScenario(std::istream& in, const ScenarioOptions& options, std::string* error = nullptr);

}  // namespace sim
