// Loads the unchanged library the way the AML loader does on a phone (sim/Aml.h):
// the game and the loader are already in the process, dlopen runs the library's
// static initialisation, the loader reads __GetModInfo, adds the mod and calls
// its entry points once.
#pragma once

#include <cstdint>
#include <string>

#include "sim/Aml.h"

namespace sim {

struct ModInfoView {
    std::string id, name, versionText, author;
    uint16_t major, minor, revision, build;
};

class LoadedMod {
  public:
    // Loads the library at `path` (default: the one this build made; a name
    // without a slash is a file in the current folder) as a loader of version
    // `loader` does, and starts it unless `start` is false; throws
    // std::runtime_error when it cannot be loaded or is not the mod (tools ask
    // ModLibraryProblem first), or when it broke what the loader wrote into it.
    explicit LoadedMod(const std::string& path = VESTARO_LIBRARY_PATH, bool start = true,
                       const LoaderVersion& loader = kNewestLoader);
    ~LoadedMod();  // removes the hooks, then unloads the library
    LoadedMod(const LoadedMod&) = delete;
    LoadedMod& operator=(const LoadedMod&) = delete;

    // The loader's calls into the mod: OnModPreLoad, OnModLoad, OnAllModsLoaded.
    void Start();
    ModInfoView Info() const;
    // The record as the loader sees it, the words it may have written after byte
    // 176 included.
    const uint8_t* Record() const { return aml_.record; }
    void* Handle() const { return aml_.handle; }
    const LoaderVersion& Loader() const { return aml_.loader; }
    // An exported symbol of the library (null when missing).
    void* Symbol(const char* name) const;

  private:
    AmlMod aml_;
};

// The path dlopen is given for `path`: a name without a slash is a file in the
// current folder (dlopen would search the system's library path for it).
std::string LibraryPathToOpen(const std::string& path);

// Why the file at `path` cannot be loaded as the mod: it cannot be read
// (FileProblem), dlopen refuses it (another machine's build, a missing
// dependency), or it loads but lacks the mod's exports; empty when it can. The
// library is loaded to find out, without starting it, and unloaded again.
std::string ModLibraryProblem(const std::string& path);

}  // namespace sim
