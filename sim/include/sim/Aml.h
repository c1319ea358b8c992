// The loader stand-in (libAML.so) as a host drives it: which loader version it
// plays, and loading a mod the way that version does on a phone.
//
// Usage (one thread, the one that plays the game):
//   sim::AmlMod mod;
//   if (!sim::AmlAddMod(path, sim::kNewestLoader, mod, error)) ...  // dlopen, ModInfo
//   if (!sim::AmlStartMod(mod, error)) ...    // OnModPreLoad, OnModLoad, OnAllModsLoaded
//   ... play ...
//   sim::AmlUnloadMod(mod);                   // dlclose
//
// The loader's generations, as its public source has them (tags 1.0.0.0 to 1.2.1):
//   1.0.0.6            a table of 23 operations (positions 0 to 22); ModInfo with the
//                      handle and dependency pointers after byte 176, written by it
//   1.0.1 to 1.0.3.1   position 28 (GetLibHandle) is there; ModInfo as 1.0.0.6, and
//                      the handle read back from it for each call into the mod
//   1.1 and later      ModInfo is 176 bytes and only read
// Every generation has HasModOfVersion at position 3 and registers itself as the
// mod "net.rusjj.aml" with its own version before it loads any mod; Hook
// (position 6) returns whether it hooked from 1.0.0.5 on; HookPLT (position 7)
// returns nothing up to 1.0.3.1 and whether it hooked later.
#pragma once

#include <cstdint>
#include <string>

namespace sim {

// A loader version: up to four dot-separated numbers, missing ones 0.
struct LoaderVersion {
    uint16_t part[4];
};
inline constexpr LoaderVersion kOldestLoader{{1, 0, 0, 6}};  // the oldest one modelled
inline constexpr LoaderVersion kNewestLoader{{1, 2, 1, 0}};
// One version of each generation that behaves differently, oldest first.
inline constexpr LoaderVersion kLoaderGenerations[] = {
    {{1, 0, 0, 6}}, {{1, 0, 1, 0}}, {{1, 0, 3, 1}}, {{1, 1, 0, 0}}, {{1, 2, 1, 0}}};

// -1, 0 or 1 as a is older than, the same as or newer than b.
int CompareLoaderVersions(const LoaderVersion& a, const LoaderVersion& b);
// "1.0.3.1", "1.1", "1.2.1": trailing zero parts after the second left out.
std::string LoaderVersionText(const LoaderVersion& version);
// Reads two to four dot-separated whole numbers (decimal digits, each at most
// 65535) into `version`; the empty string when it did, else why not.
std::string ReadLoaderVersion(const std::string& text, LoaderVersion& version);
// Why the simulator cannot play a loader of this version ("the simulator plays
// loaders from 1.0.0.6 on"); empty when it can.
std::string LoaderVersionProblem(const LoaderVersion& version);
// What the version does that the mod meets, in a few words ("1.0.1 to 1.0.3.1:
// writes its handle and dependency list into ModInfo after byte 176").
std::string LoaderGenerationText(const LoaderVersion& version);

// The loader's view of one mod it has added.
struct AmlMod {
    LoaderVersion loader{};
    void* handle = nullptr;     // dlopen's handle, as the loader keeps it
    uint8_t* record = nullptr;  // what __GetModInfo gave
    bool started = false;
};

// Loads the library at `path` as a loader of `version`: that version's operation
// table goes live, dlopen runs the library's static initialisation, __GetModInfo
// gives the record and the mod is added (1.0.0.6 to 1.0.3.1 write the handle and
// a null dependency list into the record after byte 176). False, with the
// library unloaded again and the reason in `error` ("is not the mod: it loads
// but does not export OnModLoad"), when it cannot be loaded or is not a mod.
bool AmlAddMod(const std::string& path, const LoaderVersion& version, AmlMod& mod,
               std::string& error);
// Calls the mod's OnModPreLoad, OnModLoad and OnAllModsLoaded where it exports
// them, in that order, each looked up through the handle where that loader keeps
// it (1.0.0.6 to 1.0.3.1: in the record). False, calling nothing more, when the
// record no longer holds what the loader wrote there.
bool AmlStartMod(AmlMod& mod, std::string& error);
// dlclose through the handle where the loader keeps it; the mod is gone after it.
// False when the record no longer held that handle (a real loader would close
// whatever it found there; this one closes the library all the same).
bool AmlUnloadMod(AmlMod& mod);

// Calls of operation-table positions the loader version being played lacks
// (past the end of its table) or that the stand-in does not model, since the
// last AmlAddMod. Each such call returns zero.
int OperationsPastTheTable();
int UnmodelledOperations();

}  // namespace sim
