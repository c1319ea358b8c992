// The garments the simulator draws on the player: a table of capsules designed
// on the rest pose, each end fixed to a bone, and the game's clothes descriptor
// read the way the game reads it.
#include "sim/Garments.h"
#include "sim/game/SimWorld.h"

namespace sim {

const GarmentLook kGarmentLooks[kGarmentCount] = {
    {"PANTS", 2, {120, 132, 58}, false},  // olive
    {"SHIRT", 0, {34, 140, 150}, false},  // teal
    {"SHOES", 3, {240, 240, 236}, true},  // white trainers
    {"CHAIN", 13, {250, 200, 50}, true},  // gold
    {"WATCH", 14, {160, 96, 230}, true},  // violet
    {"MASK", 15, {64, 190, 110}, true},   // green
    {"HAT", 16, {204, 44, 58}, true},     // crimson cap
};

namespace {

// One capsule of a garment, in the rest pose's ped space (x right, y forward,
// z up, scale 1): end a rides on bone boneA, end b on bone boneB. Bone IDs: 1
// pelvis, 2 spine, 3 chest, 5 head, 22/32 right/left upper arm, 33 left forearm,
// 41/51 thighs, 42/52 calves, 43/53 feet, 44/54 toes.
struct CapsuleDesign {
    Garment garment;
    int boneA;
    float a[3];
    int boneB;
    float b[3];
    float radius;
};

constexpr CapsuleDesign kDesigns[] = {
    // Trousers: a waistband, then thighs and calves down to above the ankles.
    {kGarmentTrousers, 1, {-0.10f, 0.0f, -0.01f}, 1, {0.10f, 0.0f, -0.01f}, 0.075f},
    {kGarmentTrousers, 41, {0.09f, 0.0f, -0.03f}, 42, {0.10f, 0.02f, -0.48f}, 0.07f},
    {kGarmentTrousers, 51, {-0.09f, 0.0f, -0.03f}, 52, {-0.10f, 0.02f, -0.48f}, 0.07f},
    {kGarmentTrousers, 42, {0.10f, 0.02f, -0.48f}, 43, {0.10f, -0.01f, -0.86f}, 0.058f},
    {kGarmentTrousers, 52, {-0.10f, 0.02f, -0.48f}, 53, {-0.10f, -0.01f, -0.86f}, 0.058f},
    // Shoes: heel to toe.
    {kGarmentShoes, 43, {0.10f, -0.04f, -0.945f}, 44, {0.10f, 0.15f, -0.955f}, 0.055f},
    {kGarmentShoes, 53, {-0.10f, -0.04f, -0.945f}, 54, {-0.10f, 0.15f, -0.955f}, 0.055f},
    // Shirt: two columns from the waist (spine) to the shoulders (chest), short sleeves.
    {kGarmentShirt, 2, {0.085f, 0.0f, 0.05f}, 3, {0.10f, 0.0f, 0.40f}, 0.085f},
    {kGarmentShirt, 2, {-0.085f, 0.0f, 0.05f}, 3, {-0.10f, 0.0f, 0.40f}, 0.085f},
    {kGarmentShirt, 22, {0.18f, -0.01f, 0.45f}, 22, {0.195f, -0.015f, 0.32f}, 0.055f},
    {kGarmentShirt, 32, {-0.18f, -0.01f, 0.45f}, 32, {-0.195f, -0.015f, 0.32f}, 0.055f},
    // Chain: round the back of the neck, a V over the chest, a pendant.
    {kGarmentChain, 3, {-0.075f, 0.05f, 0.43f}, 3, {0.0f, -0.06f, 0.38f}, 0.018f},
    {kGarmentChain, 3, {0.075f, 0.05f, 0.43f}, 3, {0.0f, -0.06f, 0.38f}, 0.018f},
    {kGarmentChain, 3, {-0.075f, 0.05f, 0.43f}, 3, {0.0f, 0.095f, 0.31f}, 0.016f},
    {kGarmentChain, 3, {0.075f, 0.05f, 0.43f}, 3, {0.0f, 0.095f, 0.31f}, 0.016f},
    {kGarmentChain, 3, {0.0f, 0.10f, 0.30f}, 3, {0.0f, 0.10f, 0.27f}, 0.024f},
    // Watch: a strap across the left wrist, its face on the outside.
    {kGarmentWatch, 33, {-0.255f, 0.0f, -0.015f}, 33, {-0.18f, 0.0f, -0.015f}, 0.025f},
    {kGarmentWatch, 33, {-0.24f, 0.0f, -0.012f}, 33, {-0.24f, 0.0f, -0.018f}, 0.04f},
    // Mask: a band across the face at the eyes.
    {kGarmentMask, 5, {-0.065f, 0.07f, 0.625f}, 5, {0.065f, 0.07f, 0.625f}, 0.04f},
    // Hat: a cap, its crown on the top of the head, a brim and a peak to the front.
    {kGarmentHat, 5, {0.0f, -0.005f, 0.74f}, 5, {0.0f, -0.005f, 0.78f}, 0.075f},
    {kGarmentHat, 5, {-0.125f, 0.0f, 0.70f}, 5, {0.125f, 0.0f, 0.70f}, 0.02f},
    {kGarmentHat, 5, {0.0f, 0.02f, 0.70f}, 5, {0.0f, 0.16f, 0.69f}, 0.02f},
};

const BonePose* FindBone(const std::vector<BonePose>& bones, int boneId) {
    for (const BonePose& bone : bones) {
        if (bone.boneId == boneId) return &bone;
    }
    return nullptr;
}

// A rest-space point carried by its bone from the rest pose to the posed one:
// its coordinates in the bone's rest frame, laid along the posed frame's rows.
void Carry(const BonePose& rest, const BonePose& posed, const float p[3], float scale,
           float out[3]) {
    const float d[3] = {p[0] - rest.pos[0], p[1] - rest.pos[1], p[2] - rest.pos[2]};
    const float* rows[3] = {rest.right, rest.up, rest.at};
    const float* posedRows[3] = {posed.right, posed.up, posed.at};
    for (int c = 0; c < 3; ++c) out[c] = posed.pos[c];
    for (int r = 0; r < 3; ++r) {
        const float local = d[0] * rows[r][0] + d[1] * rows[r][1] + d[2] * rows[r][2];
        for (int c = 0; c < 3; ++c) out[c] += scale * local * posedRows[r][c];
    }
}

}  // namespace

bool GarmentWorn(int garment) {
    if (garment < 0 || garment >= kGarmentCount) return false;
    const int slot = kGarmentLooks[garment].textureSlot;
    if (TextureKey(slot) != 0) return true;
    const int modelSlot = kModelSlotOfTextureSlot[slot];
    return modelSlot >= 0 && ModelKey(modelSlot) != 0;
}

void PlaceGarment(int garment, const std::vector<BonePose>& rest,
                  const std::vector<BonePose>& posed, float scale, std::vector<Capsule>& out) {
    for (const CapsuleDesign& design : kDesigns) {
        if (design.garment != garment) continue;
        const BonePose* restA = FindBone(rest, design.boneA);
        const BonePose* restB = FindBone(rest, design.boneB);
        const BonePose* posedA = FindBone(posed, design.boneA);
        const BonePose* posedB = FindBone(posed, design.boneB);
        if (!restA || !restB || !posedA || !posedB) continue;
        Capsule capsule{};
        Carry(*restA, *posedA, design.a, scale, capsule.a);
        Carry(*restB, *posedB, design.b, scale, capsule.b);
        capsule.radius = scale * design.radius;
        out.push_back(capsule);
    }
}

}  // namespace sim
