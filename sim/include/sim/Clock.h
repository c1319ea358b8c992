// The simulator's clock. libsimclock.so provides clock_gettime for the whole
// process: CLOCK_MONOTONIC is the simulated time, which only moves when the
// simulator moves it; every other clock is the real one.
#pragma once

#include <cstdint>

namespace sim {

int64_t ClockNs();
void SetClockNs(int64_t ns);
void AdvanceClockMs(int64_t ms);

}  // namespace sim
