// Contact sheets of the dressing gestures: one picture per item, a cell per step
// of the track clock, each cell a front view and a side view of the posed
// skeleton (bones as lines) wearing the simulator's garments, with each hand's
// target marked by a cross. Animation frames: the same at one moment, seen from
// behind, the front and the side.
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

// One frame of the item's gesture at track time t: behind, front and side views,
// the item's garment worn until its apply time.
Picture DrawGestureFrame(GestureRig& rig, int item, float t);

}  // namespace gesture
