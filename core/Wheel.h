// The wheel's sector geometry, shared by the touch hit test and the textures:
// seven equal sectors clockwise from straight up, y growing downward.
#pragma once

#include "core/Maths.h"

namespace core {

inline constexpr int kSectorCount = 7;
// 2 pi / 7 in radians, 0.8975979 in single precision.
inline constexpr float kSectorAngle = kTwoPi / static_cast<float>(kSectorCount);

// Clockwise angle from straight up of the offset (dx, dy), in [0, 2 pi).
inline float WheelAngle(float dx, float dy) {
    const float theta = std::atan2(dx, -dy);
    return theta < 0.0f ? theta + kTwoPi : theta;
}

// The sector 0..6 an angle of [0, 2 pi) lies in; an angle that rounds to 2 pi
// counts as the last sector.
inline int SectorAt(float angle) {
    const int t = static_cast<int>(angle / kSectorAngle);
    return t > kSectorCount - 1 ? kSectorCount - 1 : t;
}

}  // namespace core
