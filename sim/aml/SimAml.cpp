// Stand-in for the AML mod loader (libAML.so): GetInterface("AMLInterface")
// hands out an object whose first word points to the table of operations.
#include <dlfcn.h>

#include <cstdint>
#include <cstring>

#include "sim/Loader.h"

// The loader object as its callers name it: each operation takes it first, and
// its type is part of the operation's function type.
struct AmlInterface {
    void** operations;
};

namespace {

constexpr int kOperationCount = 64;

using LoaderObject = AmlInterface;

void* LibraryHandle(LoaderObject*, const char* name) {
    // The game is already in the process: give its handle without loading anything.
    return dlopen(name, RTLD_NOW | RTLD_NOLOAD);
}

uintptr_t LibraryBase(LoaderObject* self, const char* name) {
    void* handle = LibraryHandle(self, name);
    if (handle == nullptr) return 0;
    Dl_info info{};
    void* any = dlsym(handle, "_ZN5CGame7ProcessEv");
    uintptr_t base =
        any != nullptr && dladdr(any, &info) != 0 ? reinterpret_cast<uintptr_t>(info.dli_fbase) : 0;
    dlclose(handle);
    return base;
}

void* SymbolAddress(LoaderObject*, void* handle, const char* name) {
    if (handle == nullptr || name == nullptr || sim::SymbolHidden(name)) return nullptr;
    return dlsym(handle, name);
}

// As the real loader does: the trampoline is stored where the mod asks before the
// hook goes live.
void HookFunction(LoaderObject*, void* target, void* replacement, void** trampoline) {
    if (target == nullptr || trampoline == nullptr) return;
    sim::InstallHook(target, replacement, trampoline);
}

void Unsupported() {}

void* operationTable[kOperationCount];
LoaderObject loader{operationTable};

void FillTable() {
    for (void*& op : operationTable) op = reinterpret_cast<void*>(&Unsupported);
    operationTable[4] = reinterpret_cast<void*>(&LibraryBase);
    operationTable[5] = reinterpret_cast<void*>(&SymbolAddress);
    operationTable[6] = reinterpret_cast<void*>(&HookFunction);
    operationTable[7] = reinterpret_cast<void*>(&HookFunction);
    operationTable[28] = reinterpret_cast<void*>(&LibraryHandle);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void* GetInterface(const char* name) {
    if (name == nullptr || std::strcmp(name, "AMLInterface") != 0) return nullptr;
    if (!sim::LoaderInterfaceAvailable()) return nullptr;
    FillTable();
    return &loader;
}
