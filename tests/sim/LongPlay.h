// Long play: the wheel used as a player would over hours, cycle after cycle
// (open, presses and their gestures, close), with everything around it that
// happens in a long session: screen size changes, pauses, renderer shutdowns,
// restarts and textures the game cannot make for a while. All on the game
// thread, on the simulator's clock, with a fixed sequence of choices, so a run
// of the same length plays the same frames every time.
//
// Usage: a fresh world, the library loaded; then PlayLong(frames, any symbol of
// the library), which tells the counting allocator (CountingAllocator.h) where
// the library lies. While it plays, the simulator's records and its kept log are
// off (they grow with the run by design) and the library's heap is tracked; at
// the end they are as a fresh world has them.
#pragma once

#include <cstdint>

struct LongPlayFigures {
    int64_t frames = 0;
    int64_t cycles = 0;  // each ends at a quiet point: closed, faded, no gesture
    // Quiet points at which the game saw the wheel still there (a sprite drawn,
    // the camera held, a touch kept from the game), and the first such cycle.
    int64_t quietPointsNotQuiet = 0;
    int64_t firstCycleNotQuiet = -1;
    int64_t texturesCreated = 0;  // 37 per successful build
    int64_t toggles = 0;          // garments taken off or put back
    // The library's live heap at the first quiet point, after its first build,
    // and how many later quiet points found it different (the first such cycle).
    int64_t heapBlocks = 0;
    int64_t heapBytes = 0;
    int64_t quietPointsOffLevel = 0;
    int64_t firstCycleOffLevel = -1;
    // The most the library held at the end of any frame, and at any moment (the
    // canvases of a build).
    int64_t heapBytesMaxAtFrameEnd = 0;
    int64_t heapBytesPeak = 0;
    // The process's resident size (kB) at the first quiet point, at the first
    // after a tenth of the frames (the allocator has seen every screen size by
    // then), the largest at any quiet point, and at the last.
    int64_t residentKbFirst = 0;
    int64_t residentKbAtTenth = 0;
    int64_t residentKbMax = 0;
    int64_t residentKbLast = 0;
};

LongPlayFigures PlayLong(int64_t frames, const void* librarySymbol);
