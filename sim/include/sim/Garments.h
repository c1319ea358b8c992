// What the player wears, as the simulator draws it: one simple shape per garment
// slot of the wheel (hat, mask, shirt, trousers, shoes, chain, watch), made of
// capsules (segments with round ends) fixed to the bones of the posed skeleton,
// so a garment follows the body through a gesture and is gone once taken off.
//
// Usage: GarmentWorn(g) says whether the game's clothes descriptor holds garment
// g right now; PlaceGarment(g, rest, posed, scale, out) gives its capsules on a
// posed skeleton. The scene (every view) and the gesture tool's pictures project
// the capsules and draw them in garment order: the clothes under the bones, so
// the pose stays readable, the small things over them, so they always show.
#pragma once

#include <cstdint>
#include <vector>

#include "sim/Game.h"

namespace sim {

// Drawing order too: a later garment covers an earlier one.
enum Garment : int {
    kGarmentTrousers,
    kGarmentShirt,
    kGarmentShoes,
    kGarmentChain,
    kGarmentWatch,
    kGarmentMask,
    kGarmentHat,
    kGarmentCount
};

struct GarmentLook {
    const char* name;  // the wheel's label of the slot
    int textureSlot;   // the game's clothes descriptor slot that holds it
    uint8_t rgb[3];    // opaque colour
    bool overBones;    // drawn over the skeleton's bones, not under them
};
extern const GarmentLook kGarmentLooks[kGarmentCount];

// A world-space capsule: every point within `radius` of the segment a-b.
struct Capsule {
    float a[3], b[3];
    float radius;  // world units
};

// Whether the player's clothes descriptor holds the garment (a texture key or a
// model key in its slot), as the game decides what to draw.
bool GarmentWorn(int garment);

// Appends the garment's capsules on the posed skeleton. `rest` is the rest pose
// in the ped's own space (x right, y forward, z up) that the shapes are designed
// on; `posed` the same bones posed in the world; `scale` the body's size (1 for
// the simulator's ped). A capsule whose bone is missing is left out.
void PlaceGarment(int garment, const std::vector<BonePose>& rest,
                  const std::vector<BonePose>& posed, float scale, std::vector<Capsule>& out);

}  // namespace sim
