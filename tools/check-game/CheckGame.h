// What the mod would find in a game library, before it is installed: each
// function and variable the mod looks up, found or missing, what would be off,
// and the log lines the mod would write when loaded into that game.
//
// The log lines are the library's own: the host build of the mod is loaded into
// the simulated game with exactly the missing names hidden from the loader, as
// the game library would lack them, and started as the loader of the version
// asked for starts it.
//
// Usage: CheckGame(game library, the mod's host build); FormatReport for people.
#pragma once

#include <string>
#include <vector>

#include "sim/Aml.h"

namespace checkgame {

struct LookupResult {
    const char* mangledName;
    std::string shownName;  // demangled where it is a C++ name
    bool variable;          // a game variable (else a function)
    bool found;
    const char* whenMissing;  // what is off without it
};

struct Report {
    std::string failure;     // empty when the game library was read; else why not, after its name
    std::string machine;     // "AArch64 (64-bit)", ...
    std::string modLibrary;  // the mod's file for that ABI, empty for a machine it has none for
    std::vector<LookupResult> lookups;        // in the mod's own order
    std::vector<std::string> loadLines;       // written while the mod loads
    std::vector<std::string> firstPlayLines;  // then in a frame, a double tap and the opening
    sim::LoaderVersion loader{};              // the loader the load was played with

    int MissingCount() const;
};

// The mod (`modLibrary`, a host build) is loaded into the simulator for the log
// lines; call from a process that holds the simulated game and loader.
Report CheckGame(const std::string& gameLibrary, const std::string& modLibrary,
                 const sim::LoaderVersion& loader = sim::kNewestLoader);
std::string FormatReport(const std::string& gameLibrary, const Report& report);

}  // namespace checkgame
