/*
 * Loads a mod library, optionally starts it, and reads its info record and symbols for as long as
 * the owning object lives. Construction adds the mod and may start it; destruction resets the
 * world and then unloads it. A failed load or start is thrown as a runtime error.
 */
#include "sim/ModHost.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "sim/CommandLine.h"
#include "sim/Game.h"

namespace sim {

std::string LibraryPathToOpen(const std::string& path) {
    // dlopen searches the library path for a name without a slash, so "libmod.so" becomes
    // "./libmod.so"; "mods/libmod.so" stays as it is.
    return path.find('/') == std::string::npos ? "./" + path : path;
}

std::string ModLibraryProblem(const std::string& path) {
    std::string problem = FileProblem(path);
    if (!problem.empty()) return problem;
    AmlMod mod;
    // A trial load only: the mod is unloaded again without being started.
    if (AmlAddMod(LibraryPathToOpen(path), kNewestLoader, mod, problem)) AmlUnloadMod(mod);
    return problem;
}

LoadedMod::LoadedMod(const std::string& path, bool start, const LoaderVersion& loader) {
    std::string error;
    if (!AmlAddMod(LibraryPathToOpen(path), loader, aml_, error)) {
        throw std::runtime_error(path + ": " + error);
    }
    if (!start) return;
    try {
        Start();
    } catch (...) {
        // The destructor does not run when a constructor throws, so its cleanup is repeated here
        // in the same order.
        ResetWorld();
        AmlUnloadMod(aml_);
        throw;
    }
}

LoadedMod::~LoadedMod() {
    // The game must not call into code that is about to go away.
    ResetWorld();
    if (!AmlUnloadMod(aml_)) {
        std::fprintf(stderr, "libAML.so: ModInfo lost the handle the loader wrote into it\n");
    }
}

void LoadedMod::Start() {
    std::string error;
    if (!AmlStartMod(aml_, error)) throw std::runtime_error(error);
}

ModInfoView LoadedMod::Info() const {
    const uint8_t* record = aml_.record;
    ModInfoView view;
    view.id = reinterpret_cast<const char*>(record);
    view.name = reinterpret_cast<const char*>(record + 48);
    view.versionText = reinterpret_cast<const char*>(record + 96);
    view.author = reinterpret_cast<const char*>(record + 120);
    // The four version numbers are two bytes each, at offsets 168 to 174; memcpy needs no
    // alignment of the record.
    std::memcpy(&view.major, record + 168, 2);
    std::memcpy(&view.minor, record + 170, 2);
    std::memcpy(&view.revision, record + 172, 2);
    std::memcpy(&view.build, record + 174, 2);
    return view;
}

void* LoadedMod::Symbol(const char* name) const {
    return dlsym(aml_.handle, name);
}

}  // namespace sim
