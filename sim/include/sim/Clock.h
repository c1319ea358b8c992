// The simulator's clock and processor count. libsimclock.so provides
// clock_gettime for the whole process: CLOCK_MONOTONIC is the simulated time,
// which only moves when the simulator moves it; every other clock is the real
// one. It also provides get_nprocs, which the C++ runtime's
// std::thread::hardware_concurrency asks: the processor count the simulator sets.
#pragma once

#include <cstdint>

namespace sim {

int64_t ClockNs();
void SetClockNs(int64_t ns);
void AdvanceClockMs(int64_t ms);
// The processors the process reports from now on; 0: the machine's own.
void SetProcessorCount(int count);

}  // namespace sim
