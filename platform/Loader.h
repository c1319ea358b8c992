// The AML mod loader, as the mod sees it.
//
// Usage order (loader thread, once):
//   1. BindLoader()            static initialisation: fills `aml` from libAML.so
//   2. the kit's bindings      (Game.h) use LibraryHandle / SymbolAddress
//   3. OnModLoad               HookFunction for the touch entry and the matrix update
// Every helper here is safe to call when `aml` is null: it returns null / false.
#pragma once

#include <cstdint>

// The loader object handed out by GetInterface("AMLInterface"). Its first word
// points to a table of operations; each operation takes the object first.
struct AmlInterface {
    void** operations;
};

extern "C" {
extern AmlInterface* aml;
}

namespace platform {

// Positions in the loader's operation table (counting from 0).
inline constexpr int kOpLibraryBase = 4;     // (obj, name) -> load address
inline constexpr int kOpSymbolAddress = 5;   // (obj, handle, name) -> address or null
inline constexpr int kOpHookFunction = 6;    // (obj, target, replacement, trampolineOut)
inline constexpr int kOpHookFunction2 = 7;   // second hook form, same arguments
inline constexpr int kOpLibraryHandle = 28;  // (obj, name) -> handle

// Static initialisation step 1: dlopen("libAML.so"), GetInterface("AMLInterface").
void BindLoader();

void* LibraryHandle(const char* name);
uintptr_t LibraryBase(const char* name);
void* SymbolAddress(void* handle, const char* name);
// Installs `replacement` over `target`; the loader stores the trampoline (which
// calls the unhooked target) into *trampoline, which should be the very pointer
// the replacement calls through. True when a trampoline was stored.
bool HookFunction(void* target, void* replacement, void** trampoline);

}  // namespace platform
