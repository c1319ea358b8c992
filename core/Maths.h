// The maths every part of the library shares: constants, 3-vectors and bone
// transforms, interpolation, easing and the frame step. Single precision
// throughout, evaluated left to right as written (the builds contract nothing
// into fused multiply-adds), so every target computes the same bits.
//
// [SECTION] Constants
// [SECTION] Vectors           Vec2, Vec3 and their operations
// [SECTION] Bone transforms   BoneMatrix
// [SECTION] Interpolation     Lerp, Smoothstep
// [SECTION] Time              FrameStepSeconds
#pragma once

#include <cmath>
#include <cstdint>

namespace core {

// [SECTION] Constants
inline constexpr float kPi = 3.1415927f;
inline constexpr float kTwoPi = 6.2831855f;
inline constexpr float kDegreesToRadians = 0.017453292f;

// [SECTION] Vectors
struct Vec2 {
    float x, y;
};

struct Vec3 {
    float x, y, z;
};

inline Vec3 Add(Vec3 a, Vec3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vec3 Sub(Vec3 a, Vec3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vec3 Scaled(Vec3 v, float s) {
    return {v.x * s, v.y * s, v.z * s};
}
inline Vec3 DividedBy(Vec3 v, float s) {
    return {v.x / s, v.y / s, v.z / s};
}
inline float Dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float Length(Vec3 v) {
    return std::sqrt(Dot(v, v));
}
inline Vec3 Load(const float v[3]) {
    return {v[0], v[1], v[2]};
}
inline void Store(Vec3 v, float out[3]) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

// [SECTION] Bone transforms
// A bone's world transform in the game's matrix order, without the record's flags
// and pad words. Row vectors: a point p of the bone lies at
// p.x*right + p.y*up + p.z*at + pos.
struct BoneMatrix {
    float right[3];
    float up[3];
    float at[3];
    float pos[3];
};

// [SECTION] Interpolation
inline float Lerp(float a, float b, float s) {
    return a + (b - a) * s;
}
inline Vec3 Lerp(Vec3 a, Vec3 b, float s) {
    return Add(a, Scaled(Sub(b, a), s));
}
// 0 at 0, 1 at 1, flat at both ends.
inline float Smoothstep(float r) {
    return r * r * (3.0f - 2.0f * r);
}

// [SECTION] Time
// Seconds between two steady-clock readings in whole milliseconds: 0.016 for the
// first (lastMs 0), else the difference, unclamped (each caller caps it its own way).
inline float FrameStepSeconds(int64_t lastMs, int64_t nowMs) {
    if (lastMs == 0) return 0.016f;
    return static_cast<float>(nowMs - lastMs) / 1000.0f;
}

}  // namespace core
