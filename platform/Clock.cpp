#include "platform/Clock.h"

#include <ctime>

namespace platform {

int64_t SteadyClockMs() {
    // The platform's monotonic clock, read through the C runtime so that a host
    // that provides its own clock_gettime (the simulator) drives every timer.
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const int64_t ns = static_cast<int64_t>(now.tv_sec) * 1000000000LL + now.tv_nsec;
    return ns / 1000000;
}

}  // namespace platform
