// The game side of the wheel, once per game tick: OnGameProcess decides whether
// the player may use the wheel, opens and closes it, holds the camera while it is
// open, turns the pressed sectors into queued toggles and plays them out, at once
// or as a dressing animation whose change it makes when the animation says so.
// It also publishes takenOffMask for the overlay. Everything else the game side
// does in a tick is called from here.
//
// Usage (game thread only): OnGameProcess after CGame::Process every tick. A
// restart is mod/Lifecycle.h's OnGameRestart.
#pragma once

#include <atomic>
#include <cstdint>

// Bit k: item k is shown as taken off (its backup's `removed` flag, flipped while
// its animation has not yet made the change). Stored once at the end of every tick.
extern std::atomic<uint32_t> takenOffMask;

void OnGameProcess();
