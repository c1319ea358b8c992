// Four single-precision values side by side (the compiler's vector extension,
// which GCC and clang share), computed at once by the processor's vector unit.
// Each lane's result is bit for bit that of the scalar operation on its value, so
// a loop over pixels may take them four at a time and give the same bytes: only
// operations that are exact per lane (+ - * /, comparisons, selects by bits) are
// used, never a fused or reordered form.
// Internal to raster/.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace raster::lanes {

// Whether the target computes four lanes at once with IEEE arithmetic (arm64,
// x86-64). Elsewhere (32-bit ARM, whose NEON has no division and flushes
// denormals) the compiler splits every operation into four, dearer than a
// plain loop, so the callers take their scalar loop there.
#if defined(__aarch64__) || defined(__x86_64__)
inline constexpr bool kFourAtOnce = true;
#else
inline constexpr bool kFourAtOnce = false;
#endif

using F4 = float __attribute__((vector_size(16)));
using I4 = int32_t __attribute__((vector_size(16)));  // also the masks comparisons give

inline F4 Splat(float v) {
    return F4{v, v, v, v};
}
inline I4 Splat(int32_t v) {
    return I4{v, v, v, v};
}

// Lane by lane: `yes` where the mask is set (all bits, as a comparison gives), else `no`.
inline F4 Select(I4 mask, F4 yes, F4 no) {
    return std::bit_cast<F4>((std::bit_cast<I4>(yes) & mask) | (std::bit_cast<I4>(no) & ~mask));
}
inline I4 Select(I4 mask, I4 yes, I4 no) {
    return (yes & mask) | (no & ~mask);
}

inline I4 LoadI4(const int32_t* from) {
    I4 v;
    std::memcpy(&v, from, sizeof v);
    return v;
}
inline void Store(int32_t* to, I4 v) {
    std::memcpy(to, &v, sizeof v);
}

}  // namespace raster::lanes
