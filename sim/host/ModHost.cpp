/*
 * Opens the mod as a shared library and gives access to its exported functions. ModLibraryProblem
 * opens it just to report what is wrong and closes it again, while LoadedMod keeps it open for its
 * lifetime and throws instead. Both go through OpenModLibrary, so they accept the same libraries.
 */
#include "sim/ModHost.h"

#include <dlfcn.h>

#include <cstring>
#include <stdexcept>

#include "sim/CommandLine.h"
#include "sim/Game.h"

namespace sim {
namespace {

// The loader's two entry points: a library without them is not a mod.
constexpr const char* kModExports[] = {"__GetModInfo", "OnModLoad"};

// The library opened, or null with the reason in `error`.
void* OpenModLibrary(const std::string& path, std::string& error) {
    // RTLD_NOW makes an unresolved function fail here and not at its first call. The library's
    // static initialisers run during this call, even for a mere check.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        // dlerror clears the message as it returns it, so it is read once and kept.
        const char* said = dlerror();
        std::string reason = said != nullptr ? said : "dlopen failed";
        if (reason.rfind(path + ": ", 0) == 0) reason.erase(0, path.size() + 2);  // named already
        error = "cannot be loaded: " + reason;
        return nullptr;
    }
    for (const char* name : kModExports) {
        if (dlsym(handle, name) == nullptr) {
            error = std::string("is not the mod: it loads but does not export ") + name;
            dlclose(handle);
            return nullptr;
        }
    }
    return handle;
}

}  // namespace

std::string ModLibraryProblem(const std::string& path) {
    // Checked first so that a missing or empty file gets a plain reason instead of the loader's.
    std::string problem = FileProblem(path);
    if (!problem.empty()) return problem;
    void* handle = OpenModLibrary(path, problem);
    if (handle != nullptr) dlclose(handle);
    return problem;
}

LoadedMod::LoadedMod(const std::string& path, bool callOnModLoad) {
    std::string error;
    handle_ = OpenModLibrary(path, error);
    if (handle_ == nullptr) throw std::runtime_error(path + ": " + error);
    if (callOnModLoad) OnModLoad();
}

LoadedMod::~LoadedMod() {
    // The game must not call into code that is about to go away.
    ResetWorld();
    dlclose(handle_);
}

void LoadedMod::OnModLoad() {
    auto entry = reinterpret_cast<void (*)()>(Symbol("OnModLoad"));
    if (entry == nullptr) throw std::runtime_error("OnModLoad is not exported");
    entry();
}

ModInfoView LoadedMod::Info() const {
    auto getInfo = reinterpret_cast<const uint8_t* (*)()>(Symbol("__GetModInfo"));
    if (getInfo == nullptr) throw std::runtime_error("__GetModInfo is not exported");
    // The record is read by fixed byte offsets: text at 0, 48, 96 and 120, then four 2-byte
    // numbers from 168. Another layout would be misread without an error.
    const uint8_t* record = getInfo();
    if (record == nullptr) throw std::runtime_error("__GetModInfo gave null");
    ModInfoView view;
    view.id = reinterpret_cast<const char*>(record);
    view.name = reinterpret_cast<const char*>(record + 48);
    view.versionText = reinterpret_cast<const char*>(record + 96);
    view.author = reinterpret_cast<const char*>(record + 120);
    // memcpy reads the numbers whatever the record's alignment.
    std::memcpy(&view.major, record + 168, 2);
    std::memcpy(&view.minor, record + 170, 2);
    std::memcpy(&view.revision, record + 172, 2);
    std::memcpy(&view.build, record + 174, 2);
    return view;
}

// Null when the name is not found, which OnModLoad and Info turn into exceptions.
void* LoadedMod::Symbol(const char* name) const {
    return dlsym(handle_, name);
}

}  // namespace sim
