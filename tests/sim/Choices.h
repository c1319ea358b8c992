// A fixed sequence of choices (xorshift) for the long-running tests: the same
// seed makes the same choices on every run and every machine.
#pragma once

#include <cstdint>

struct Choices {
    uint64_t state;
    // 0 .. n - 1
    uint32_t Next(uint32_t n) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return static_cast<uint32_t>(state % n);
    }
};
