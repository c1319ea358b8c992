// Loads the unchanged library the way the AML loader does on a phone: the game
// and the loader are already in the process, dlopen runs the library's static
// initialisation, the loader reads __GetModInfo and calls OnModLoad once.
#pragma once

#include <cstdint>
#include <string>

namespace sim {

struct ModInfoView {
    std::string id, name, versionText, author;
    uint16_t major, minor, revision, build;
};

class LoadedMod {
  public:
    // Loads and starts the library at `path` (default: the one this build made);
    // throws std::runtime_error when it cannot be loaded or is not the mod (tools
    // ask ModLibraryProblem first).
    explicit LoadedMod(const std::string& path = VESTARO_LIBRARY_PATH, bool callOnModLoad = true);
    ~LoadedMod();  // removes the hooks, then unloads the library
    LoadedMod(const LoadedMod&) = delete;
    LoadedMod& operator=(const LoadedMod&) = delete;

    void OnModLoad();
    ModInfoView Info() const;
    // An exported symbol of the library (null when missing).
    void* Symbol(const char* name) const;

  private:
    void* handle_ = nullptr;
};

// Why the file at `path` cannot be loaded as the mod: it cannot be read
// (FileProblem), dlopen refuses it (another machine's build, a missing
// dependency), or it loads but lacks the mod's exports; empty when it can. The
// library is loaded to find out, without its OnModLoad, and unloaded again.
std::string ModLibraryProblem(const std::string& path);

}  // namespace sim
