#include "platform/Loader.h"

#include <dlfcn.h>

extern "C" {
__attribute__((visibility("default"))) AmlInterface* aml = nullptr;
}

namespace platform {
namespace {

bool loaderTooOld = false;

template <typename Fn>
Fn Operation(const AmlInterface* loader, int position) {
    return reinterpret_cast<Fn>(loader->operations[position]);
}

template <typename Fn>
Fn Operation(int position) {
    return Operation<Fn>(aml, position);
}

}  // namespace

void BindLoader() {
    aml = nullptr;
    loaderTooOld = false;
    void* handle = dlopen("libAML.so", RTLD_NOW);
    if (handle == nullptr) return;
    using GetInterfaceFn = void* (*)(const char*);
    auto getInterface = reinterpret_cast<GetInterfaceFn>(dlsym(handle, "GetInterface"));
    if (getInterface == nullptr) return;
    auto* loader = static_cast<AmlInterface*>(getInterface("AMLInterface"));
    if (loader == nullptr || loader->operations == nullptr) return;
    // Position 3 is in every loader's table; position 28 only from 1.0.1 on, and
    // an older table ends before it, so ask before anything reads it.
    using HasModOfVersionFn = bool (*)(AmlInterface*, const char*, const char*);
    if (!Operation<HasModOfVersionFn>(loader, kOpHasModOfVersion)(loader, kLoaderModId,
                                                                  kOldestLoaderVersion)) {
        loaderTooOld = true;
        return;
    }
    aml = loader;
}

bool LoaderTooOld() {
    return loaderTooOld;
}

void* LibraryHandle(const char* name) {
    if (aml == nullptr) return nullptr;
    return Operation<void* (*)(AmlInterface*, const char*)>(kOpLibraryHandle)(aml, name);
}

uintptr_t LibraryBase(const char* name) {
    if (aml == nullptr) return 0;
    return Operation<uintptr_t (*)(AmlInterface*, const char*)>(kOpLibraryBase)(aml, name);
}

void* SymbolAddress(void* handle, const char* name) {
    if (aml == nullptr || handle == nullptr) return nullptr;
    return Operation<void* (*)(AmlInterface*, void*, const char*)>(kOpSymbolAddress)(aml, handle,
                                                                                     name);
}

bool HookFunction(void* target, void* replacement, void** trampoline) {
    if (aml == nullptr || target == nullptr) return false;
    *trampoline = nullptr;
    const bool hooked = Operation<bool (*)(AmlInterface*, void*, void*, void**)>(kOpHookFunction)(
        aml, target, replacement, trampoline);
    // A hook that went live without a trampoline cannot reach the game's code; one
    // the loader says failed may have left a trampoline that leads nowhere.
    if (!hooked) *trampoline = nullptr;
    return hooked && *trampoline != nullptr;
}

}  // namespace platform
