// The AML mod loader, as the mod sees it.
//
// Usage order (loader thread, once):
//   1. BindLoader()            static initialisation: fills `aml` from libAML.so, but
//                              only from a loader that is 1.0.1 or newer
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

// Positions in the loader's operation table (counting from 0), and the loader
// versions that have them. 1.0.0.6's table ends at position 22.
inline constexpr int kOpHasModOfVersion = 3;  // (obj, guid, version) -> bool, "at least"; 1.0.0.0
inline constexpr int kOpLibraryBase = 4;      // (obj, name) -> load address
inline constexpr int kOpSymbolAddress = 5;    // (obj, handle, name) -> address or null
// (obj, target, replacement, trampolineOut) -> bool, true when hooked (1.0.0.5 on).
// Position 7 is the loader's HookPLT, which swaps a pointer slot (an import table
// entry) and patches no code; nothing here uses it.
inline constexpr int kOpHookFunction = 6;
inline constexpr int kOpLibraryHandle = 28;  // (obj, name) -> handle; 1.0.1 on

// The loader registers itself as a mod under this id, with its own version,
// before it loads any mod; the oldest version whose table holds every position
// above.
inline constexpr const char* kLoaderModId = "net.rusjj.aml";
inline constexpr const char* kOldestLoaderVersion = "1.0.1";

// Static initialisation step 1: dlopen("libAML.so"), GetInterface("AMLInterface"),
// then the loader's version. `aml` stays null when any step fails.
void BindLoader();
// The loader answered but is older than kOldestLoaderVersion: `aml` is null and
// nothing is bound or hooked.
bool LoaderTooOld();

void* LibraryHandle(const char* name);
uintptr_t LibraryBase(const char* name);
void* SymbolAddress(void* handle, const char* name);
// Installs `replacement` over `target`; the loader stores the trampoline (which
// calls the unhooked target) into *trampoline, which should be the very pointer
// the replacement calls through. True when a trampoline was stored.
bool HookFunction(void* target, void* replacement, void** trampoline);

}  // namespace platform
