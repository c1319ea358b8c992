// Stand-in for the platform's monotonic clock and processor count.
#include <dlfcn.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <ctime>

#include "sim/Clock.h"

namespace {
// Starts well away from zero: the library treats a time of 0 ms as "never".
std::atomic<int64_t> simulatedNs{1000LL * 1000000000LL};
std::atomic<int> processorCount{0};  // 0: the machine's own
}  // namespace

extern "C" int get_nprocs() {
    const int count = processorCount.load();
    if (count > 0) return count;
    using Real = int (*)();
    static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "get_nprocs"));
    return real != nullptr ? real() : 1;
}

extern "C" int clock_gettime(clockid_t clock, struct timespec* out) {
    if (clock == CLOCK_MONOTONIC) {
        const int64_t ns = simulatedNs.load();
        out->tv_sec = static_cast<time_t>(ns / 1000000000LL);
        out->tv_nsec = static_cast<long>(ns % 1000000000LL);
        return 0;
    }
    // The C library's own, which reads the other clocks without entering the
    // kernel: a system call per reading made the simulator's timing of the
    // game's texture functions, and the fuzzers' own clock readings, cost more
    // than what they time.
    using Real = int (*)(clockid_t, struct timespec*);
    static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "clock_gettime"));
    if (real != nullptr) return real(clock, out);
    return static_cast<int>(syscall(SYS_clock_gettime, clock, out));
}

namespace sim {

int64_t ClockNs() {
    return simulatedNs.load();
}
void SetClockNs(int64_t ns) {
    simulatedNs.store(ns);
}
void AdvanceClockMs(int64_t ms) {
    simulatedNs.fetch_add(ms * 1000000LL);
}
void SetProcessorCount(int count) {
    processorCount.store(count);
}

}  // namespace sim
