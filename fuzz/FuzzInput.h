// The bytes of one fuzz input read as values: bytes, integers, floats and
// choices from tables of telling values. Past the end every read gives zero, so
// any input, however short, is a complete one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace fuzz {

struct Input {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
};

inline bool AtEnd(const Input& in) {
    return in.at >= in.size;
}

inline uint8_t Byte(Input& in) {
    return in.at < in.size ? in.data[in.at++] : 0;
}

inline uint32_t Bits32(Input& in) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(Byte(in)) << (8 * i);
    return v;
}

inline int32_t Int32(Input& in) {
    const uint32_t bits = Bits32(in);
    int32_t v;
    std::memcpy(&v, &bits, 4);
    return v;
}

inline uint64_t Bits64(Input& in) {
    return static_cast<uint64_t>(Bits32(in)) | static_cast<uint64_t>(Bits32(in)) << 32;
}

// An entry of `table`, chosen by one byte.
template <typename T, size_t N>
const T& Pick(Input& in, const T (&table)[N]) {
    return table[Byte(in) % N];
}

// A float that is more often than not one of the values that break arithmetic:
// zeros, units, the bounds the library tests against, huge, tiny, denormal,
// infinite and NaN; else any bit pattern.
inline float Number(Input& in) {
    static constexpr float kTelling[] = {
        0.0f,
        -0.0f,
        1.0f,
        -1.0f,
        0.5f,
        0.52f,
        2.0f,
        0.04f,
        0.0001f,
        0.002f,
        9999999.0f,
        1e7f,
        -1e7f,
        1.8e19f,
        2e19f,
        1e30f,
        -1e30f,
        1e-6f,
        1e-30f,
        1e-40f,
        -1e-45f,
        std::numeric_limits<float>::max(),
        -std::numeric_limits<float>::max(),
        std::numeric_limits<float>::min(),
        std::numeric_limits<float>::infinity(),
        -std::numeric_limits<float>::infinity(),
        std::numeric_limits<float>::quiet_NaN(),
    };
    const uint8_t choice = Byte(in);
    constexpr size_t kCount = sizeof kTelling / sizeof kTelling[0];
    if (choice < 2 * kCount) return kTelling[choice % kCount];
    const uint32_t bits = Bits32(in);
    float v;
    std::memcpy(&v, &bits, 4);
    return v;
}

// A float in [lo, hi] from two bytes (for values with a contract, such as colours).
inline float InRange(Input& in, float lo, float hi) {
    const uint32_t low = Byte(in);
    const uint32_t high = Byte(in);
    const float t = static_cast<float>(low | high << 8) / 65535.0f;
    return lo + (hi - lo) * t;
}

}  // namespace fuzz

// A broken promise: said on stderr, then abort, which the fuzzer reports with
// the input that did it.
#define FUZZ_CHECK(condition, ...)                                                        \
    do {                                                                                  \
        if (!(condition)) {                                                               \
            std::fprintf(stderr, "FUZZ_CHECK failed: %s (%s:%d): ", #condition, __FILE__, \
                         __LINE__);                                                       \
            std::fprintf(stderr, __VA_ARGS__);                                            \
            std::fprintf(stderr, "\n");                                                   \
            std::abort();                                                                 \
        }                                                                                 \
    } while (0)
