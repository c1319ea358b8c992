// The seven dressing tracks, one key per line.
//
// Each key: time (s), body 0..7 (pitch, twist, side bend of pelvis+spine in
// degrees; the same of chest+neck; lean back, lean down in scale units), then
// the right hand (A) and the left hand (B) as H(weight, body point, offset
// outward/forward/up in scale units, elbow pole outward/forward/up).
//
// The hands travel from the hip (rest) up to the body point and back. Offsets
// keep them a little in front of and beside the body, so the arms go round it;
// poles keep the elbows outward and down.
// Every target held at full weight lies within the arm's reach at its key, so
// the hand lands on it. Each key stops the hands (the timeline eases in and out
// of every key), so the distance between two keys sets the speed between them:
// no hand or elbow moves more than 0.1 in a tick at 60 ticks per second, and the
// forearms and hands stay 0.1 clear of the spine (vestaro-gesture measures all
// of this, tools/gesture).
#include "anim/Dressing.h"

namespace {

// Short names of the body points, so a key fits on one line.
constexpr int32_t kNeck = PointNeck;
constexpr int32_t kChest = PointChest;
constexpr int32_t kSpine = PointSpine;
constexpr int32_t kPelvis = PointPelvis;
constexpr int32_t kHip = PointHip;
constexpr int32_t kKnee = PointKnee;
constexpr int32_t kFoot = PointFoot;

constexpr HandKey H(float weight, int32_t target, float outward, float forward, float up,
                    float poleOutward, float poleForward, float poleUp) {
    return HandKey{weight, target, {outward, forward, up}, {poleOutward, poleForward, poleUp}};
}
constexpr HandKey R = kRestHand;

// clang-format off

// Lifts the hat off the head with the right hand, the left steadying it; both
// bring it down in front of the belly.
constexpr DressingKey kHatKeys[] = {
    {0.22f, {0, 0, 0,  0, 0, 0, 0, 0}, R, R},
    {0.32f, {0, 0, 0,  0, 0, 0, 0, 0}, H(0.6f, kSpine, 0.16f, 0.22f, -0.18f, 0.7f, 0.1f, -1.0f), H(0.6f, kSpine, 0.16f, 0.22f, -0.18f, 0.7f, 0.1f, -1.0f)},
    {0.42f, {0, 0, 0,  4, 0, 0, 0, 0}, H(1.0f, kNeck, 0.15f, 0.03f, 0.02f, 1.0f, 0.2f, -0.3f),    H(1.0f, kNeck, 0.15f, 0.03f, 0.02f, 1.0f, 0.2f, -0.3f)},
    {0.52f, {0, 0, 0,  6, 0, 0, 0, 0}, H(1.0f, kNeck, 0.11f, 0.05f, 0.15f, 1.0f, 0.4f, 0.0f),     H(1.0f, kNeck, 0.11f, 0.05f, 0.15f, 1.0f, 0.4f, 0.0f)},
    {0.68f, {2, 0, 0, 10, 0, 0, 0, 0}, H(1.0f, kNeck, 0.10f, 0.05f, 0.18f, 1.0f, 0.4f, 0.1f),     H(1.0f, kNeck, 0.10f, 0.05f, 0.18f, 1.0f, 0.4f, 0.1f)},
    {0.82f, {6, 0, 0, 26, 0, 0, 0, 0}, H(1.0f, kNeck, 0.09f, 0.07f, 0.19f, 1.0f, 0.4f, 0.2f),     H(1.0f, kNeck, 0.07f, 0.07f, 0.20f, 1.0f, 0.4f, 0.2f)},
    {0.92f, {6, 0, 0, 24, 0, 0, 0, 0}, H(1.0f, kNeck, 0.22f, 0.00f, 0.40f, 1.0f, 0.0f, 0.2f),     H(1.0f, kNeck, -0.20f, 0.17f, 0.06f, 1.0f, 0.1f, -0.5f)},
    {1.02f, {4, 0, 0, 18, 0, 0, 0, 0}, H(1.0f, kNeck, 0.22f, 0.02f, 0.34f, 1.0f, 0.0f, 0.2f),     H(1.0f, kNeck, -0.22f, 0.17f, 0.02f, 1.0f, 0.1f, -0.5f)},
    {1.12f, {2, 0, 0, 10, 0, 0, 0, 0}, H(1.0f, kNeck, 0.20f, 0.05f, 0.22f, 1.0f, 0.0f, 0.1f),     H(1.0f, kNeck, -0.16f, 0.18f, -0.05f, 1.0f, 0.1f, -0.5f)},
    {1.22f, {0, 0, 0,  4, 0, 0, 0, 0}, H(1.0f, kSpine, -0.03f, 0.24f, 0.00f, 0.8f, 0.0f, -0.8f),  H(1.0f, kSpine, -0.04f, 0.22f, 0.00f, 0.8f, 0.0f, -0.8f)},
    {1.32f, {0, 0, 0,  0, 0, 0, 0, 0}, H(1.0f, kSpine, -0.02f, 0.22f, -0.08f, 0.8f, 0.0f, -0.8f), H(1.0f, kSpine, -0.03f, 0.21f, -0.08f, 0.8f, 0.0f, -0.8f)},
    {1.42f, {0, 0, 0,  0, 0, 0, 0, 0}, H(0.8f, kPelvis, 0.10f, 0.18f, -0.10f, 0.7f, -0.1f, -1.0f), H(0.8f, kPelvis, 0.10f, 0.18f, -0.10f, 0.7f, -0.1f, -1.0f)},
    {1.52f, {0, 0, 0,  0, 0, 0, 0, 0}, H(0.4f, kHip, 0.06f, 0.08f, -0.20f, 0.5f, -0.3f, -1.0f),   H(0.4f, kHip, 0.06f, 0.08f, -0.20f, 0.5f, -0.3f, -1.0f)},
    {1.64f, {0, 0, 0,  0, 0, 0, 0, 0}, R, R},
};

// The left hand brings the mask up over the face and holds it there; the head
// nods into it.
constexpr DressingKey kMaskKeys[] = {
    {0.100f, {0, 0, 0,  0, 0, 0, 0, 0}, R, R},
    {0.180f, {0, 0, 0,  0, 0, 0, 0, 0}, R, H(0.35f, kPelvis, 0.17f, 0.22f, 0.26f, 0.7f, -0.1f, -1.0f)},
    {0.270f, {0, 0, 0,  2, 0, 0, 0, 0}, R, H(0.9f, kChest, 0.12f, 0.22f, -0.03f, 0.8f, 0.0f, -0.9f)},
    {0.360f, {0, 0, 0,  5, 0, 0, 0, 0}, R, H(1.0f, kNeck, 0.07f, 0.20f, 0.04f, 0.7f, 0.2f, -0.8f)},
    {0.500f, {0, 0, 0, 10, 0, 0, 0, 0}, R, H(1.0f, kNeck, 0.02f, 0.16f, 0.10f, 0.6f, 0.3f, -0.8f)},
    {0.650f, {0, 0, 0,  8, 0, 0, 0, 0}, R, H(1.0f, kNeck, 0.01f, 0.15f, 0.11f, 0.6f, 0.3f, -0.8f)},
    {0.800f, {0, 0, 0,  4, 0, 0, 0, 0}, R, H(1.0f, kNeck, 0.06f, 0.19f, 0.05f, 0.7f, 0.2f, -0.8f)},
    {0.920f, {0, 0, 0,  1, 0, 0, 0, 0}, R, H(0.8f, kSpine, 0.13f, 0.20f, 0.14f, 0.8f, 0.0f, -0.8f)},
    {1.020f, {0, 0, 0,  0, 0, 0, 0, 0}, R, H(0.4f, kPelvis, 0.14f, 0.18f, 0.10f, 0.6f, -0.2f, -1.0f)},
    {1.120f, {0, 0, 0,  0, 0, 0, 0, 0}, R, R},
};

// Both hands take the hem at the belly and pull it up the front of the torso to
// the chest, elbows lifting out to the sides; the left hand smooths it down
// again while the right, a little higher, still holds it.
constexpr DressingKey kShirtKeys[] = {
    {0.22f, {0, 0, 0, 0, 0, 0, 0, 0}, R, R},
    {0.32f, {0, 0, 0, 0, 0, 0, 0, 0}, H(0.5f, kPelvis, 0.17f, 0.18f, -0.02f, 0.7f, -0.1f, -1.0f), H(0.5f, kPelvis, 0.17f, 0.18f, -0.02f, 0.7f, -0.1f, -1.0f)},
    {0.41f, {1, 0, 0, 0, 0, 0, 0, 0}, H(1.0f, kPelvis, 0.13f, 0.19f, -0.02f, 0.8f, 0.0f, -0.8f),  H(1.0f, kPelvis, 0.13f, 0.19f, -0.02f, 0.8f, 0.0f, -0.8f)},
    {0.50f, {2, 0, 0, 1, 0, 0, 0, 0}, H(1.0f, kSpine, 0.12f, 0.19f, 0.02f, 0.9f, 0.1f, -0.6f),    H(1.0f, kSpine, 0.12f, 0.19f, 0.02f, 0.9f, 0.1f, -0.6f)},
    {0.63f, {3, 0, 0, 2, 0, 0, 0, 0}, H(1.0f, kSpine, 0.12f, 0.18f, 0.16f, 0.9f, 0.1f, -0.6f),    H(1.0f, kSpine, 0.12f, 0.18f, 0.16f, 0.9f, 0.1f, -0.6f)},
    {0.75f, {3, 0, 0, 3, 0, 0, 0, 0}, H(1.0f, kSpine, 0.11f, 0.17f, 0.30f, 1.0f, 0.1f, -0.4f),    H(1.0f, kSpine, 0.11f, 0.17f, 0.30f, 1.0f, 0.1f, -0.4f)},
    {0.86f, {2, 0, 0, 3, 0, 0, 0, 0}, H(1.0f, kSpine, 0.11f, 0.17f, 0.26f, 1.0f, 0.1f, -0.5f),    H(1.0f, kPelvis, 0.14f, 0.19f, 0.22f, 0.9f, 0.1f, -0.6f)},
    {1.05f, {1, 0, 0, 2, 0, 0, 0, 0}, H(1.0f, kSpine, 0.12f, 0.19f, 0.10f, 0.9f, 0.1f, -0.6f),    H(1.0f, kPelvis, 0.15f, 0.20f, 0.10f, 0.9f, 0.0f, -0.7f)},
    {1.25f, {0, 0, 0, 1, 0, 0, 0, 0}, H(1.0f, kSpine, 0.14f, 0.20f, -0.06f, 0.9f, 0.0f, -0.7f),   H(1.0f, kPelvis, 0.16f, 0.19f, 0.02f, 0.8f, 0.0f, -0.8f)},
    {1.36f, {0, 0, 0, 0, 0, 0, 0, 0}, H(0.7f, kPelvis, 0.16f, 0.17f, -0.04f, 0.7f, -0.1f, -1.0f), H(0.7f, kPelvis, 0.16f, 0.17f, -0.04f, 0.7f, -0.1f, -1.0f)},
    {1.48f, {0, 0, 0, 0, 0, 0, 0, 0}, H(0.25f, kHip, 0.07f, 0.10f, -0.14f, 0.6f, -0.2f, -1.0f),   H(0.25f, kHip, 0.07f, 0.10f, -0.14f, 0.6f, -0.2f, -1.0f)},
    {1.62f, {0, 0, 0, 0, 0, 0, 0, 0}, R, R},
};

// Both hands take the waistband at the hips and push it down the front of the
// thighs while the body bows and sits back, then pull it up again. The targets
// follow the thigh as the planted legs bend: at the deepest bow the hands are
// as far down as the arms reach, about a third of the way to the knees.
constexpr DressingKey kPantsKeys[] = {
    {0.40f, { 0, 0, 0,  0, 0, 0, 0,     0},     R, R},
    {0.50f, { 2, 0, 0,  0, 0, 0, 0,     0},     H(0.4f, kHip, 0.06f, 0.08f, -0.16f, 0.6f, -0.2f, -1.0f),  H(0.4f, kHip, 0.06f, 0.08f, -0.16f, 0.6f, -0.2f, -1.0f)},
    {0.61f, { 8, 0, 0,  2, 0, 0, 0.02f, 0.01f}, H(0.7f, kHip, 0.07f, 0.09f, -0.04f, 0.7f, -0.1f, -1.0f),  H(0.7f, kHip, 0.07f, 0.09f, -0.04f, 0.7f, -0.1f, -1.0f)},
    {0.72f, {18, 0, 0,  4, 0, 0, 0.04f, 0.02f}, H(1.0f, kHip, 0.07f, 0.05f, 0.10f, 0.8f, -0.1f, -0.9f),   H(1.0f, kHip, 0.07f, 0.05f, 0.10f, 0.8f, -0.1f, -0.9f)},
    {0.86f, {38, 0, 0,  8, 0, 0, 0.09f, 0.04f}, H(1.0f, kHip, 0.07f, 0.12f, -0.08f, 0.8f, 0.0f, -0.8f),   H(1.0f, kHip, 0.07f, 0.12f, -0.08f, 0.8f, 0.0f, -0.8f)},
    {1.00f, {56, 0, 0, 10, 0, 0, 0.12f, 0.05f}, H(1.0f, kHip, 0.07f, 0.16f, -0.15f, 0.7f, 0.1f, -0.7f),   H(1.0f, kHip, 0.07f, 0.16f, -0.15f, 0.7f, 0.1f, -0.7f)},
    {1.22f, {38, 0, 0,  8, 0, 0, 0.09f, 0.04f}, H(1.0f, kHip, 0.07f, 0.12f, -0.08f, 0.8f, 0.0f, -0.8f),   H(1.0f, kHip, 0.07f, 0.12f, -0.08f, 0.8f, 0.0f, -0.8f)},
    {1.45f, {12, 0, 0,  4, 0, 0, 0.04f, 0.02f}, H(1.0f, kHip, 0.07f, 0.05f, 0.10f, 0.8f, -0.1f, -0.9f),   H(1.0f, kHip, 0.07f, 0.05f, 0.10f, 0.8f, -0.1f, -0.9f)},
    {1.56f, { 4, 0, 0,  2, 0, 0, 0.01f, 0},     H(0.7f, kHip, 0.07f, 0.09f, -0.06f, 0.7f, -0.1f, -1.0f),  H(0.7f, kHip, 0.07f, 0.09f, -0.06f, 0.7f, -0.1f, -1.0f)},
    {1.68f, { 0, 0, 0,  0, 0, 0, 0,     0},     H(0.35f, kHip, 0.05f, 0.07f, -0.18f, 0.6f, -0.2f, -1.0f), H(0.35f, kHip, 0.05f, 0.07f, -0.18f, 0.6f, -0.2f, -1.0f)},
    {1.84f, { 0, 0, 0,  0, 0, 0, 0,     0},     R, R},
};

// A deep bow, the right hand a little ahead of the left, the hands sliding down
// the shins toward the shoes; the hips sit back and down so the feet stay
// planted. The bow is held at its deepest while both hands are at the shoes,
// each hand straight below its shoulder and just inside the arm's reach: the
// lowest point the planted legs allow.
constexpr DressingKey kShoesKeys[] = {
    {0.42f, { 0, 0, 0,  0, 0, 0, 0,     0     }, R, R},
    {0.51f, {14, 0, 0,  3, 0, 0, 0.03f, 0.015f}, H(0.4f, kHip,  0.07f, 0.10f, -0.14f, 0.6f, -0.1f, -1.0f), H(0.3f, kHip,  0.07f, 0.10f, -0.12f, 0.6f, -0.1f,  -1.0f)},
    {0.60f, {40, 0, 0,  8, 0, 0, 0.09f, 0.045f}, H(0.6f, kHip,  0.08f, 0.14f, -0.22f, 0.7f,  0.0f, -0.9f), H(0.5f, kHip,  0.08f, 0.13f, -0.20f, 0.7f,  0.0f,  -0.9f)},
    {0.69f, {66, 0, 0, 14, 0, 0, 0.16f, 0.08f }, H(0.8f, kKnee, 0.08f, 0.14f,  0.02f, 0.8f,  0.1f, -0.6f), H(0.6f, kHip,  0.08f, 0.22f, -0.40f, 0.7f,  0.05f, -0.8f)},
    {0.78f, {90, 0, 0, 20, 0, 0, 0.22f, 0.115f}, H(1.0f, kFoot, 0.08f, 0.20f,  0.40f, 0.8f,  0.2f, -0.4f), H(1.0f, kKnee, 0.08f, 0.17f, -0.03f, 0.8f,  0.1f,  -0.6f)},
    {0.88f, {98, 0, 0, 24, 0, 0, 0.25f, 0.13f }, H(1.0f, kFoot, 0.08f, 0.17f,  0.335f, 0.8f, 0.2f, -0.4f), H(1.0f, kFoot, 0.08f, 0.17f,  0.335f, 0.8f, 0.2f, -0.4f)},
    {1.00f, {98, 0, 0, 24, 0, 0, 0.25f, 0.13f }, H(1.0f, kFoot, 0.08f, 0.17f,  0.335f, 0.8f, 0.2f, -0.3f), H(1.0f, kFoot, 0.08f, 0.17f,  0.335f, 0.8f, 0.2f, -0.3f)},
    {1.22f, {98, 0, 0, 24, 0, 0, 0.25f, 0.13f }, H(1.0f, kFoot, 0.08f, 0.17f,  0.335f, 0.8f, 0.2f, -0.4f), H(1.0f, kFoot, 0.08f, 0.17f,  0.335f, 0.8f, 0.2f, -0.4f)},
    {1.32f, {80, 0, 0, 18, 0, 0, 0.19f, 0.10f }, H(1.0f, kKnee, 0.08f, 0.14f,  0.06f, 0.8f,  0.1f, -0.6f), H(1.0f, kKnee, 0.08f, 0.14f,  0.06f, 0.8f,  0.1f,  -0.6f)},
    {1.42f, {54, 0, 0, 12, 0, 0, 0.13f, 0.065f}, H(0.8f, kKnee, 0.08f, 0.12f,  0.14f, 0.7f,  0.0f, -0.8f), H(0.8f, kKnee, 0.08f, 0.12f,  0.14f, 0.7f,  0.0f,  -0.8f)},
    {1.52f, {24, 0, 0,  5, 0, 0, 0.05f, 0.025f}, H(0.5f, kHip,  0.08f, 0.12f, -0.20f, 0.6f, -0.1f, -1.0f), H(0.5f, kHip,  0.08f, 0.12f, -0.20f, 0.6f, -0.1f,  -1.0f)},
    {1.63f, { 6, 0, 0,  1, 0, 0, 0.01f, 0.005f}, H(0.2f, kHip,  0.05f, 0.08f, -0.24f, 0.5f, -0.3f, -1.0f), H(0.2f, kHip,  0.05f, 0.08f, -0.24f, 0.5f, -0.3f,  -1.0f)},
    {1.76f, { 0, 0, 0,  0, 0, 0, 0,     0     }, R, R},
};

// Both hands lift the chain from the belly to the chest and hold it below the
// chin, which comes up a little to let it pass.
constexpr DressingKey kChainKeys[] = {
    {1.40f, {0, 0, 0,  0, 0, 0, 0, 0}, R, R},
    {1.50f, {0, 0, 0,  0, 0, 0, 0, 0}, H(0.2f, kPelvis, 0.17f, 0.16f, -0.04f, 0.6f, -0.2f, -1.0f), H(0.8f, kPelvis, 0.16f, 0.18f, -0.02f, 0.7f, -0.1f, -1.0f)},
    {1.61f, {0, 0, 0, -1, 0, 0, 0, 0}, H(0.7f, kSpine, 0.14f, 0.20f, 0.00f, 0.8f, 0.0f, -0.8f),    H(0.9f, kPelvis, 0.13f, 0.20f, 0.10f, 0.8f, 0.0f, -0.8f)},
    {1.72f, {0, 0, 0, -3, 0, 0, 0, 0}, H(1.0f, kChest, 0.10f, 0.18f, 0.02f, 1.0f, 0.1f, -0.5f),    H(1.0f, kChest, 0.10f, 0.18f, 0.00f, 1.0f, 0.1f, -0.5f)},
    {1.86f, {0, 0, 0, -5, 0, 0, 0, 0}, H(1.0f, kChest, 0.07f, 0.16f, 0.10f, 1.0f, 0.2f, -0.3f),    H(1.0f, kChest, 0.07f, 0.16f, 0.09f, 1.0f, 0.2f, -0.3f)},
    {2.00f, {0, 0, 0, -6, 0, 0, 0, 0}, H(1.0f, kChest, 0.05f, 0.14f, 0.16f, 1.0f, 0.3f, -0.2f),    H(1.0f, kChest, 0.05f, 0.14f, 0.15f, 1.0f, 0.3f, -0.2f)},
    {2.20f, {0, 0, 0, -3, 0, 0, 0, 0}, H(1.0f, kChest, 0.08f, 0.16f, 0.08f, 1.0f, 0.2f, -0.4f),    H(1.0f, kChest, 0.08f, 0.16f, 0.07f, 1.0f, 0.2f, -0.4f)},
    {2.31f, {0, 0, 0, -1, 0, 0, 0, 0}, H(1.0f, kSpine, 0.13f, 0.20f, 0.02f, 0.8f, 0.0f, -0.8f),    H(1.0f, kSpine, 0.13f, 0.20f, 0.02f, 0.8f, 0.0f, -0.8f)},
    {2.42f, {0, 0, 0,  0, 0, 0, 0, 0}, H(0.8f, kPelvis, 0.16f, 0.17f, -0.04f, 0.7f, -0.1f, -1.0f), H(0.7f, kPelvis, 0.16f, 0.17f, -0.04f, 0.7f, -0.1f, -1.0f)},
    {2.54f, {0, 0, 0,  0, 0, 0, 0, 0}, R, R},
};

// The left wrist comes up in front of the belly; the right hand reaches across
// to it and fastens the strap; the head looks down at it.
constexpr DressingKey kWatchKeys[] = {
    {0.02f, {0,    0, 0, 0, 0, 0, 0, 0}, R, R},
    {0.12f, {0,    0, 0, 1, 0, 0, 0, 0}, H(0.6f, kPelvis, 0.14f, 0.18f, 0.00f, 0.7f, -0.1f, -1.0f), H(0.3f, kPelvis, 0.15f, 0.16f, 0.00f, 0.6f, -0.2f, -1.0f)},
    {0.22f, {0.5f, 0, 0, 2, 0, 0, 0, 0}, H(1.0f, kSpine, 0.04f, 0.22f, 0.04f, 0.9f, 0.1f, -0.7f),   H(1.0f, kSpine, 0.12f, 0.24f, 0.06f, 0.9f, 0.0f, -0.8f)},
    {0.42f, {1,    0, 0, 4, 0, 0, 0, 0}, H(1.0f, kSpine, -0.04f, 0.24f, 0.06f, 0.9f, 0.1f, -0.6f),  H(1.0f, kSpine, 0.10f, 0.26f, 0.08f, 0.9f, 0.0f, -0.8f)},
    {0.62f, {1,    0, 0, 4, 0, 0, 0, 0}, H(1.0f, kSpine, -0.06f, 0.24f, 0.07f, 0.9f, 0.1f, -0.6f),  H(1.0f, kSpine, 0.10f, 0.26f, 0.08f, 0.9f, 0.0f, -0.8f)},
    {0.85f, {1,    0, 0, 4, 0, 0, 0, 0}, H(1.0f, kSpine, -0.07f, 0.24f, 0.06f, 0.9f, 0.1f, -0.6f),  H(1.0f, kSpine, 0.11f, 0.26f, 0.07f, 0.9f, 0.0f, -0.8f)},
    {1.07f, {0.5f, 0, 0, 2, 0, 0, 0, 0}, H(1.0f, kSpine, -0.03f, 0.23f, 0.05f, 0.9f, 0.1f, -0.7f),  H(1.0f, kSpine, 0.12f, 0.24f, 0.06f, 0.9f, 0.0f, -0.8f)},
    {1.17f, {0,    0, 0, 1, 0, 0, 0, 0}, H(1.0f, kPelvis, 0.10f, 0.20f, 0.06f, 0.8f, 0.0f, -0.8f),  H(1.0f, kPelvis, 0.14f, 0.20f, 0.06f, 0.8f, 0.0f, -0.8f)},
    {1.27f, {0,    0, 0, 0, 0, 0, 0, 0}, H(0.9f, kPelvis, 0.13f, 0.19f, 0.02f, 0.7f, -0.1f, -1.0f), H(0.8f, kPelvis, 0.15f, 0.18f, 0.02f, 0.7f, -0.1f, -1.0f)},
    {1.37f, {0,    0, 0, 0, 0, 0, 0, 0}, H(0.5f, kPelvis, 0.15f, 0.17f, -0.04f, 0.6f, -0.2f, -1.0f), H(0.4f, kPelvis, 0.16f, 0.16f, -0.04f, 0.6f, -0.2f, -1.0f)},
    {1.50f, {0,    0, 0, 0, 0, 0, 0, 0}, H(0.2f, kHip, 0.06f, 0.08f, -0.18f, 0.5f, -0.3f, -1.0f),   H(0.2f, kHip, 0.06f, 0.08f, -0.18f, 0.5f, -0.3f, -1.0f)},
    {1.64f, {0,    0, 0, 0, 0, 0, 0, 0}, R, R},
};

// clang-format on

template <int N>
constexpr DressingTrack Track(const DressingKey (&keys)[N], float applyTime) {
    return DressingTrack{keys, N, applyTime};
}

}  // namespace

const DressingTrack kDressingTracks[kDressingTrackCount] = {
    Track(kHatKeys, 0.817f),    // HAT
    Track(kMaskKeys, 0.52f),    // MASK
    Track(kShirtKeys, 0.75f),   // SHIRT
    Track(kPantsKeys, 1.0f),    // PANTS
    Track(kShoesKeys, 1.0f),    // SHOES
    Track(kChainKeys, 2.0f),    // CHAIN
    Track(kWatchKeys, 1.067f),  // WATCH
};
