// Stand-in for the AML mod loader (libAML.so): GetInterface("AMLInterface")
// hands out an object whose first word points to the table of operations, and
// mods are loaded as the loader of the version being played loads them. The
// versions each fact holds for are in sim/Aml.h, from the loader's public source.
//
// [SECTION] Versions
// [SECTION] Operations        what each position of the table does
// [SECTION] The table         which positions a version has
// [SECTION] Loading a mod     dlopen, ModInfo, the mod's entry points, dlclose
#include <dlfcn.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <string>

#include "sim/Aml.h"
#include "sim/Loader.h"

// The loader object as its callers name it: each operation takes it first, and
// its type is part of the operation's function type.
struct AmlInterface {
    void** operations;
};

namespace sim {
namespace {

// [SECTION] Versions
constexpr const char* kLoaderModId = "net.rusjj.aml";       // the loader's own entry among the mods
constexpr LoaderVersion kFirstWithLibHandle{{1, 0, 1, 0}};  // position 28
constexpr LoaderVersion kLastWritingModInfo{{1, 0, 3, 1}};  // handle and dependencies in ModInfo
constexpr size_t kModInfoSize = 176;                        // what every version reads
constexpr int kOldTableLength = 23;                         // 1.0.0.6: positions 0 to 22
constexpr int kTableCapacity = 64;

bool WritesModInfoTail(const LoaderVersion& version) {
    return CompareLoaderVersions(version, kLastWritingModInfo) <= 0;
}

// The loader being played: set while a mod is added, so that the mod's static
// initialisation meets that version's table; kept for later calls (another mod's
// hook, a test asking the table itself).
LoaderVersion playedVersion = kNewestLoader;
std::atomic<int> pastTheTable{0};
std::atomic<int> unmodelled{0};

// [SECTION] Operations
using LoaderObject = AmlInterface;

// A version text as the loader compares them: dot-separated numbers, missing
// ones 0; anything else reads as no version at all.
bool VersionOfText(const char* text, LoaderVersion& version) {
    return text != nullptr && ReadLoaderVersion(text, version).empty();
}

// "Is there a mod of this id, at least this version?" The loader itself is one.
bool HasModOfVersion(LoaderObject*, const char* guid, const char* version) {
    LoaderVersion wanted{};
    if (guid == nullptr || !VersionOfText(version, wanted)) return false;
    if (std::strcmp(guid, kLoaderModId) != 0) return false;  // no other mod is loaded
    return CompareLoaderVersions(playedVersion, wanted) >= 0;
}

uintptr_t LibraryBase(LoaderObject*, const char* name) {
    void* handle = dlopen(name, RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr) return 0;
    Dl_info info{};
    void* any = dlsym(handle, "_ZN5CGame7ProcessEv");
    uintptr_t base =
        any != nullptr && dladdr(any, &info) != 0 ? reinterpret_cast<uintptr_t>(info.dli_fbase) : 0;
    dlclose(handle);
    return base;
}

void* SymbolAddress(LoaderObject*, void* handle, const char* name) {
    if (handle == nullptr || name == nullptr || SymbolHidden(name)) return nullptr;
    return dlsym(handle, name);
}

// As the real loader does: the trampoline is stored where the mod asks before the
// hook goes live. True when the hook was installed.
bool Hook(LoaderObject*, void* target, void* replacement, void** trampoline) {
    if (target == nullptr || trampoline == nullptr) return false;
    return InstallHook(target, replacement, trampoline);
}

// Swaps the pointer in the slot at `slot` (an import table entry): the slot's old
// value goes to *original first. No code is patched.
void SwapSlot(void* slot, void* replacement, void** original) {
    void** entry = static_cast<void**>(slot);
    if (original != nullptr) *original = *entry;
    *entry = replacement;
}
void HookPltReturningNothing(LoaderObject*, void* slot, void* replacement, void** original) {
    if (slot != nullptr) SwapSlot(slot, replacement, original);
}
bool HookPlt(LoaderObject*, void* slot, void* replacement, void** original) {
    if (slot == nullptr) return false;
    SwapSlot(slot, replacement, original);
    return true;
}

void* LibraryHandle(LoaderObject*, const char* name) {
    // The game is already in the process: give its handle without loading anything.
    return dlopen(name, RTLD_NOW | RTLD_NOLOAD);
}

// A position the played version lacks: whatever followed the loader's table would
// be called there. Counted, and harmless here.
void* PastTheTable() {
    pastTheTable.fetch_add(1);
    return nullptr;
}
// A position the loader has but the stand-in does not model: nothing of the mod
// calls one.
void* Unmodelled() {
    unmodelled.fetch_add(1);
    return nullptr;
}

// [SECTION] The table
void* operationTable[kTableCapacity];
LoaderObject loader{operationTable};

template <typename Fn>
void* Entry(Fn function) {
    return reinterpret_cast<void*>(function);
}

void FillTable(const LoaderVersion& version) {
    const bool hasLibHandle = CompareLoaderVersions(version, kFirstWithLibHandle) >= 0;
    const int length = hasLibHandle ? kTableCapacity : kOldTableLength;
    for (int i = 0; i < kTableCapacity; ++i) {
        operationTable[i] = i < length ? Entry(&Unmodelled) : Entry(&PastTheTable);
    }
    operationTable[3] = Entry(&HasModOfVersion);
    operationTable[4] = Entry(&LibraryBase);
    operationTable[5] = Entry(&SymbolAddress);
    operationTable[6] = Entry(&Hook);
    operationTable[7] =
        WritesModInfoTail(version) ? Entry(&HookPltReturningNothing) : Entry(&HookPlt);
    if (hasLibHandle) operationTable[28] = Entry(&LibraryHandle);
}

// [SECTION] Loading a mod
// Where a loader that writes into ModInfo keeps the mod's handle and dependencies.
void** TailSlot(uint8_t* record, int index) {
    return reinterpret_cast<void**>(record + kModInfoSize) + index;
}

// The handle the loader uses for a mod: read back from the record by the versions
// that keep it there.
void* HandleOf(const AmlMod& mod) {
    return WritesModInfoTail(mod.loader) ? *TailSlot(mod.record, 0) : mod.handle;
}

void CloseLibrary(void*& handle) {
    if (handle != nullptr) dlclose(handle);
    handle = nullptr;
}

}  // namespace

// [SECTION] Versions
int CompareLoaderVersions(const LoaderVersion& a, const LoaderVersion& b) {
    for (int i = 0; i < 4; ++i) {
        if (a.part[i] != b.part[i]) return a.part[i] < b.part[i] ? -1 : 1;
    }
    return 0;
}

std::string LoaderVersionText(const LoaderVersion& version) {
    int shown = 4;
    while (shown > 2 && version.part[shown - 1] == 0) --shown;
    std::string text = std::to_string(version.part[0]);
    for (int i = 1; i < shown; ++i) text += "." + std::to_string(version.part[i]);
    return text;
}

std::string ReadLoaderVersion(const std::string& text, LoaderVersion& version) {
    version = LoaderVersion{};
    const std::string form = "a version is two to four numbers with dots between (1.2.1)";
    size_t at = 0;
    int parts = 0;
    while (true) {
        size_t end = at;
        uint32_t value = 0;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9' && value <= 65535) {
            value = value * 10 + static_cast<uint32_t>(text[end++] - '0');
        }
        if (end == at || parts == 4 || value > 65535) return form;
        version.part[parts++] = static_cast<uint16_t>(value);
        if (end == text.size()) break;
        if (text[end] != '.') return form;
        at = end + 1;
    }
    return parts >= 2 ? std::string() : form;
}

std::string LoaderVersionProblem(const LoaderVersion& version) {
    if (CompareLoaderVersions(version, kOldestLoader) >= 0) return {};
    return "the simulator plays loaders from " + LoaderVersionText(kOldestLoader) + " on";
}

std::string LoaderGenerationText(const LoaderVersion& version) {
    if (CompareLoaderVersions(version, kFirstWithLibHandle) < 0) {
        return "older than 1.0.1: 23 operations, no GetLibHandle; writes its handle and "
               "dependency list into ModInfo after byte 176";
    }
    if (WritesModInfoTail(version)) {
        return "1.0.1 to 1.0.3.1: writes its handle and dependency list into ModInfo after "
               "byte 176 and reads the handle back";
    }
    return "1.1 or newer: reads the 176 bytes of ModInfo and writes nothing into it";
}

bool AmlAddMod(const std::string& path, const LoaderVersion& version, AmlMod& mod,
               std::string& error) {
    mod = AmlMod{};
    mod.loader = version;
    playedVersion = version;
    FillTable(version);
    pastTheTable.store(0);
    unmodelled.store(0);
    mod.handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);  // static initialisation runs
    if (mod.handle == nullptr) {
        const char* said = dlerror();
        std::string reason = said != nullptr ? said : "dlopen failed";
        if (reason.rfind(path + ": ", 0) == 0) reason.erase(0, path.size() + 2);  // named already
        error = "cannot be loaded: " + reason;
        return false;
    }
    for (const char* name : {"__GetModInfo", "OnModLoad"}) {
        if (dlsym(mod.handle, name) == nullptr) {
            error = std::string("is not the mod: it loads but does not export ") + name;
            CloseLibrary(mod.handle);
            return false;
        }
    }
    if (dlsym(mod.handle, "__GetDepsList") != nullptr) {
        error = "exports __GetDepsList: the simulated loader resolves no dependencies";
        CloseLibrary(mod.handle);
        return false;
    }
    auto getModInfo = reinterpret_cast<uint8_t* (*)()>(dlsym(mod.handle, "__GetModInfo"));
    mod.record = getModInfo();
    if (mod.record == nullptr) {
        error = "is not the mod: __GetModInfo gives no record";
        CloseLibrary(mod.handle);
        return false;
    }
    if (WritesModInfoTail(version)) {
        *TailSlot(mod.record, 0) = mod.handle;
        *TailSlot(mod.record, 1) = nullptr;  // no __GetDepsList: no dependencies
        *TailSlot(mod.record, 1) = nullptr;  // and again once they are checked
    }
    return true;
}

namespace {
// The record holds what the loader wrote into it (nothing to hold for a loader
// that writes nothing).
bool RecordKept(const AmlMod& mod) {
    return !WritesModInfoTail(mod.loader) ||
           (*TailSlot(mod.record, 0) == mod.handle && *TailSlot(mod.record, 1) == nullptr);
}
}  // namespace

bool AmlStartMod(AmlMod& mod, std::string& error) {
    for (const char* entry : {"OnModPreLoad", "OnModLoad", "OnAllModsLoaded"}) {
        if (!RecordKept(mod)) {
            error = std::string("before ") + entry +
                    ": ModInfo no longer holds the handle and dependency list the loader wrote "
                    "after byte 176";
            return false;
        }
        auto call = reinterpret_cast<void (*)()>(dlsym(HandleOf(mod), entry));
        if (call != nullptr) call();
    }
    mod.started = true;
    return true;
}

bool AmlUnloadMod(AmlMod& mod) {
    const bool kept = mod.record == nullptr || RecordKept(mod);
    CloseLibrary(mod.handle);
    mod = AmlMod{};
    return kept;
}

int OperationsPastTheTable() {
    return pastTheTable.load();
}

int UnmodelledOperations() {
    return unmodelled.load();
}

}  // namespace sim

extern "C" __attribute__((visibility("default"))) void* GetInterface(const char* name) {
    if (name == nullptr || std::strcmp(name, "AMLInterface") != 0) return nullptr;
    if (!sim::LoaderInterfaceAvailable()) return nullptr;
    sim::FillTable(sim::playedVersion);
    return &sim::loader;
}
