/*
 * Wraps game functions so that handlers run before and after them. The first subscription through
 * either list of an event installs its hook; the trampoline kept from that leads back to the
 * game's code. When the game calls the function, the hook enters Run, which walks the lists around
 * the trampoline.
 */
#include "platform/Events.h"

#include "platform/Game.h"
#include "platform/GameSymbols.h"
#include "platform/Loader.h"
#include "platform/Messages.h"

namespace {

// One hook function per event: a hook has no context argument.
template <Event* E>
void EventHook() {
    E->Run();
}

}  // namespace

void EventList::operator+=(EventHandler handler) {
    Event& event = *owner;
    // Set before the attempt, so a failed hook is logged once and not retried. Handlers are still
    // stored then, but no hook calls them.
    if (!event.hookTried) {
        event.hookTried = true;
        void* target = game::GameSymbol(event.symbol);
        void* trampoline = nullptr;
        if (target == nullptr) {
            LogEventSymbolMissing(event.name, event.symbol);
        } else if (!platform::HookFunction(target, reinterpret_cast<void*>(event.hook),
                                           &trampoline)) {
            LogEventHookFailed(event.name);
        }
        event.original = reinterpret_cast<EventHandler>(trampoline);
    }
    // With eight handlers held, a further one is dropped silently.
    if (count < kCapacity) handlers[count++] = handler;
}

void Event::Run() {
    for (int i = 0; i < before.count; ++i) before.handlers[i]();
    if (original != nullptr) original();
    for (int i = 0; i < after.count; ++i) after.handlers[i]();
}

// [SECTION] The events and the game functions they wrap.
namespace Events {

// Each list points back to its event, which lets += reach the hook state that both lists share.
#define VESTARO_EVENT(var, label, sym)                                 \
    constinit Event var {                                              \
        label, sym, &EventHook<&var>, nullptr, false, {&var, {}, 0}, { \
            &var, {}, 0                                                \
        }                                                              \
    }

VESTARO_EVENT(gameProcessEvent, "gameProcess", game::kSymbols.gameProcess);
VESTARO_EVENT(drawHudEvent, "drawHud", game::kSymbols.hudDraw);
VESTARO_EVENT(shutdownRwEvent, "shutdownRw", game::kSymbols.shutdownRenderWare);
VESTARO_EVENT(restartGameEvent, "restartGame", game::kSymbols.shutDownForRestart);
VESTARO_EVENT(reInitGameEvent, "reInitGame", game::kSymbols.initialiseWhenRestarting);

#undef VESTARO_EVENT

}  // namespace Events
