// What the loader stand-in asks of the game stand-in: hidden symbols and hook slots.
#pragma once

namespace sim {

bool SymbolHidden(const char* mangledName);
bool LoaderInterfaceAvailable();
// Routes calls of the game function at `target` to `replacement`; the previous
// route (the game's code or an earlier hook) is stored in *trampoline first. False,
// with nothing stored, when the target is not hookable or its hook is set to fail,
// and false with the route stored but not changed when it is set to be refused
// after that; a hook set to lose its trampoline is installed with null stored.
bool InstallHook(void* target, void* replacement, void** trampoline);

}  // namespace sim
