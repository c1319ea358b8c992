// Contact sheets of the dressing gestures: one picture per item, a cell per step
// of the track clock, each cell a front view and a side view of the posed
// skeleton (bones as lines) with each hand's target marked by a cross.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/gesture/GestureMeasure.h"

namespace gesture {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // opaque, tight rows, top row first
};

// Cells at the first key time plus multiples of `step` seconds, up to the last key.
Picture DrawContactSheet(GestureRig& rig, int item, float step);

}  // namespace gesture
