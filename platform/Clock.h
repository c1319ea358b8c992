// The steady clock every timer of the mod reads: gestures, HUD frames, ticks.
#pragma once

#include <cstdint>

namespace platform {

// Monotonic clock in whole milliseconds (nanoseconds / 1,000,000, truncated).
int64_t SteadyClockMs();

}  // namespace platform
