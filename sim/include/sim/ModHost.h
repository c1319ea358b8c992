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
    // Loads and starts the library at `path` (default: the one this build made).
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

}  // namespace sim
