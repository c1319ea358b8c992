/*
 * Obtains the loader's interface object from libAML.so and calls its operations by their position
 * in the object's table. BindLoader publishes the object in the exported `aml`, and the helpers
 * after it read that pointer on each call. Until it is set they return null, 0 or false, so
 * BindLoader has to run first.
 */
#include "platform/Loader.h"

#include <dlfcn.h>

extern "C" {
__attribute__((visibility("default"))) AmlInterface* aml = nullptr;
}

namespace platform {
namespace {

// The cast is unchecked: Fn must match the signature of the entry at `position`.
template <typename Fn>
Fn Operation(int position) {
    return reinterpret_cast<Fn>(aml->operations[position]);
}

}  // namespace

void BindLoader() {
    aml = nullptr;
    void* handle = dlopen("libAML.so", RTLD_NOW);
    if (handle == nullptr) return;
    using GetInterfaceFn = void* (*)(const char*);
    auto getInterface = reinterpret_cast<GetInterfaceFn>(dlsym(handle, "GetInterface"));
    if (getInterface == nullptr) return;
    aml = static_cast<AmlInterface*>(getInterface("AMLInterface"));
    // An object without a table counts as no loader, so testing `aml` alone is enough before
    // Operation indexes the table.
    if (aml != nullptr && aml->operations == nullptr) aml = nullptr;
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
    Operation<void (*)(AmlInterface*, void*, void*, void**)>(kOpHookFunction)(
        aml, target, replacement, trampoline);
    // The operation returns nothing; the pointer was cleared beforehand, so a non-null value here
    // means the loader stored a trampoline.
    return *trampoline != nullptr;
}

}  // namespace platform
