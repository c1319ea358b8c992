// The kit's game events: each wraps one game function with two handler lists.
//
// Usage (loader thread, OnModLoad): Events::drawHudEvent.after += OnDrawHud;
// The first subscription to an event hooks its game function; from then on a
// call of that function runs the before handlers, the game's code and the after
// handlers, each list in subscription order, on the thread that called it.
#pragma once

using EventHandler = void (*)();

struct EventList {
    static constexpr int kCapacity = 8;
    struct Event* owner;
    EventHandler handlers[kCapacity];
    int count;

    void operator+=(EventHandler handler);
};

struct Event {
    const char* name;       // for the log
    const char* symbol;     // mangled name of the wrapped game function
    EventHandler hook;      // the function installed over the game's
    EventHandler original;  // trampoline to the game's code; null until hooked
    bool hookTried;
    EventList before;
    EventList after;

    // Called by the hook: before handlers, the game, after handlers.
    void Run();
};

namespace Events {
extern Event gameProcessEvent;  // CGame::Process
extern Event drawHudEvent;      // CHud::Draw
extern Event shutdownRwEvent;   // CGame::ShutdownRenderWare
extern Event restartGameEvent;  // CGame::ShutDownForRestart
extern Event reInitGameEvent;   // CGame::InitialiseWhenRestarting
}  // namespace Events
