// Measuring the dressing gestures.
//
// [SECTION] Rest skeleton and rig
// [SECTION] The game's update
// [SECTION] Can it be measured
// [SECTION] Posing one frame
// [SECTION] Measures
// [SECTION] Report
#include "tools/gesture/GestureMeasure.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "anim/BoneHook.h"
#include "anim/Dressing.h"
#include "anim/PoseTargets.h"
#include "clothing/Clothing.h"
#include "platform/Game.h"

namespace gesture {

using core::Vec3;

// [SECTION] Rest skeleton and rig
namespace {

// Row vector (x, y) turned about z by the heading: x -> (c, s), y -> (-s, c).
void Turn(float row[3], float c, float s) {
    // Both results are taken from the old row before either is stored. With c = 0 and s = 1, (1,
    // 0) becomes (0, 1); the third value, z, stays.
    const float x = row[0] * c - row[1] * s;
    const float y = row[0] * s + row[1] * c;
    row[0] = x;
    row[1] = y;
}

constexpr uint32_t kPadMarker = 0xA5A5A5A5u;

}  // namespace

// Builds two things from the rest rows: `game`, the rest pose placed on the stage, and a block of
// memory laid out by game::kLayout, so that the library's own code can read and write it as a
// hierarchy.
GestureRig::GestureRig(const std::vector<sim::SkeletonRow>& rest, const Stage& where)
    : stage(where) {
    nodeCount = static_cast<int>(rest.size());
    const float h = stage.headingDegrees * core::kDegreesToRadians;
    const float c = std::cos(h), s = std::sin(h);
    for (const sim::SkeletonRow& bone : rest) {
        BoneMatrix m;
        sim::CopyRowMatrix(bone, m);
        // Size comes first, then the turn, then the stage offset, so the body grows and turns
        // about its own origin and not about the world's. The axis rows are not scaled and keep
        // their length.
        for (float& v : m.pos) v *= stage.size;
        for (float* row : {m.right, m.up, m.at, m.pos}) Turn(row, c, s);
        m.pos[0] += stage.x;
        m.pos[1] += stage.y;
        m.pos[2] += stage.z;
        game.push_back(m);
        ids.push_back(bone.boneId);
    }

    header.assign(8, 0);
    // Sizes are in units of 8 bytes, and the extra one covers the remainder: 100 bytes would give
    // 12 + 1. It also keeps the storage from being empty when there are no nodes.
    matrices.assign(static_cast<size_t>(nodeCount) * game::Offset(game::kLayout.matrixSize) / 8 + 1,
                    0);
    nodeInfo.assign(
        static_cast<size_t>(nodeCount) * game::Offset(game::kLayout.nodeInfoSize) / 8 + 1, 0);
    // The hierarchy keeps raw pointers into these vectors, so they must not be resized after this
    // point.
    uint8_t* records = reinterpret_cast<uint8_t*>(matrices.data());
    uint8_t* info = reinterpret_cast<uint8_t*>(nodeInfo.data());
    for (int i = 0; i < nodeCount; ++i) {
        // These are the byte offsets of the fourth word in each 16-byte row, after the three
        // floats of right, up, at and pos. GameUpdate leaves them alone.
        for (int word : {12, 28, 44, 60}) {
            game::WriteField<uint32_t>(records + i * game::Offset(game::kLayout.matrixSize), word,
                                       kPadMarker);
        }
        // The bone IDs are how the library finds pelvis, neck and arms, since node numbers differ
        // between skeletons.
        game::WriteField<int32_t>(info + i * game::Offset(game::kLayout.nodeInfoSize),
                                  game::kLayout.nodeInfoBoneId, ids[i]);
    }
    void* base = header.data();
    game::WriteField<int32_t>(base, game::kLayout.hierarchyNodeCount, nodeCount);
    game::WriteField<void*>(base, game::kLayout.hierarchyMatrices, records);
    game::WriteField<void*>(base, game::kLayout.hierarchyNodeInfo, info);
    hierarchy = static_cast<RpHAnimHierarchy*>(base);
}

// [SECTION] The game's update
namespace {

// The game's matrix update: the placed rest pose, every time (right, up, at, pos;
// flags and pad words left alone).
void GameUpdate(const GestureRig& rig) {
    // Posing overwrites the matrices in place, so each recognition or pose starts by putting the
    // rest pose back; otherwise one frame's pose would be added to the one before.
    for (int i = 0; i < rig.nodeCount; ++i) game::WriteBoneMatrix(rig.hierarchy, i, rig.game[i]);
}

// The player's placement the skeleton is recognised against, put back afterwards.
class StagePlacement {
  public:
    explicit StagePlacement(const Stage& stage) : saved_(playerPlacement) {
        const float h = stage.headingDegrees * core::kDegreesToRadians;
        // The first two values are the facing direction, the y axis turned as Turn does it:
        // heading 0 gives (0, 1), 90 degrees gives (-1, 0). It has to agree with the turn in the
        // rig's constructor.
        playerPlacement = {-std::sin(h), std::cos(h), stage.x, stage.y, stage.z};
    }
    // playerPlacement is a global shared with the library, so it is restored on early returns as
    // well.
    ~StagePlacement() { playerPlacement = saved_; }
    // A copy would write the saved placement back a second time, possibly over a newer one.
    StagePlacement(const StagePlacement&) = delete;
    StagePlacement& operator=(const StagePlacement&) = delete;

  private:
    PlayerPlacement saved_;
};

}  // namespace

// [SECTION] Can it be measured
namespace {

const char* SkeletonErrorText(int32_t code) {
    switch (code) {
        case kSkeletonBadHierarchy:
            return "a node count outside what the library takes";
        case kSkeletonBadMatrix:
            return "a matrix value out of range";
        case kSkeletonBadOrder:
            return "a node before its parent";
        case kSkeletonNoPelvis:
            return "no pelvis bone (ID 2, 1 or 3)";
        case kSkeletonNoNeck:
            return "no neck bone (ID 5)";
        case kSkeletonNoArms:
            return "no upper arm bone (ID 22 or 32)";
        case kSkeletonIncompleteArm:
            return "an arm without all of IDs 22..24 or 32..34";
        case kSkeletonBadAxes:
            return "no body axes";
        default:
            return "an unknown reason";
    }
}

// The library's recognition of the rig's skeleton on its stage: false with the
// code in skeletonMap.errorCode; the neck's distance from the pelvis in `neck`.
bool Recognise(const GestureRig& rig, float& neck) {
    const StagePlacement placement(rig.stage);
    // An earlier PoseFrame may have left a posed skeleton in the matrices; recognition is to see
    // the rest pose.
    GameUpdate(rig);
    if (!RecognizeSkeleton(rig.hierarchy)) return false;
    const BoneMatrix* world = skeletonMap.world;
    // skeletonMap describes the skeleton recognised last, so these positions must be read before
    // another rig is recognised.
    neck = core::Length(core::Sub(core::Load(world[skeletonMap.boneIndex[Neck]].pos),
                                  core::Load(world[skeletonMap.boneIndex[Pelvis]].pos)));
    return true;
}

}  // namespace

// Returns an empty string when the rig can be measured, else the reason. The reference is
// recognised first to learn which scale the library gives to a known neck height.
std::string RigProblem(const GestureRig& rig, const GestureRig& reference) {
    float neck = 0.0f, referenceNeck = 0.0f;
    if (!Recognise(reference, referenceNeck))
        return "the simulator's own skeleton is not recognised";
    // Copied now, because recognising the other rig overwrites skeletonMap.
    const float referenceScale = skeletonMap.scale;
    if (rig.nodeCount > kMaxSkeletonNodes || !Recognise(rig, neck)) {
        return "the library does not recognise it as a ped skeleton (code " +
               std::to_string(skeletonMap.errorCode) + ": " +
               SkeletonErrorText(skeletonMap.errorCode) + ")";
    }
    // The library measures a body by its neck's height over its pelvis; one it
    // takes measures as the reference does, scale for scale.
    const float size = neck / referenceNeck * referenceScale;
    // With a reference neck of 0.5 at scale 1, a neck of 0.6 should measure 1.2, give or take
    // 0.001. Written as a negated <= so that a NaN counts as a mismatch too.
    if (!(std::fabs(skeletonMap.scale - size) <= 1e-3f * referenceScale)) {
        char text[160];
        std::snprintf(text, sizeof text,
                      "the library measures its body (neck to pelvis) as %.3g times the ped's "
                      "size, not the %.3g it is",
                      static_cast<double>(skeletonMap.scale / referenceScale),
                      static_cast<double>(size / referenceScale));
        return text;
    }
    return {};
}

// [SECTION] Posing one frame
bool PoseFrame(GestureRig& rig, int item, float t, PosedFrame& out) {
    // The item indexes kDressingTracks and the node count bounds the loop over out.bones, so both
    // are checked before anything is touched; `out` is then left as it was.
    if (item < 0 || item >= kWheelItemCount || rig.nodeCount > kMaxSkeletonNodes) return false;
    // Stays in force to the end of the function, as the skeleton is recognised against the
    // player's placement.
    const StagePlacement placement(rig.stage);
    PoseTargets targets{};
    EvaluateDressingPose(kDressingTracks[item], t, 1.0f, targets);

    // As the bone hook does on a skeleton update: the game's matrices first, then the pose.
    GameUpdate(rig);
    // The result is kept and not returned at once, so that `out` is filled for a refused skeleton
    // as well.
    const bool recognised = PoseSkeleton(rig.hierarchy, targets);

    out.time = t;
    out.nodeCount = rig.nodeCount;
    bool anyChanged = false, allWritten = true;
    for (int i = 0; i < rig.nodeCount; ++i) {
        // Read back from the hierarchy and not from poseBuffer, so the frame shows what really
        // arrived in the matrices.
        out.bones[i] = game::ReadBoneMatrix(rig.hierarchy, i);
        if (recognised && poseBuffer.changed[i] != 0) {
            anyChanged = true;
            // A bytewise comparison: a single changed bone that differs from the computed pose
            // makes the whole frame count as not written.
            allWritten = allWritten &&
                         std::memcmp(&out.bones[i], &poseBuffer.posed[i], sizeof(BoneMatrix)) == 0;
        }
    }
    out.changed = recognised && anyChanged;
    // Also false when no bone changed, so a discarded pose is `changed` without `written`, the
    // pair MeasureItem looks for.
    out.written = out.changed && allWritten;
    // The map is copied into the frame so that the measures can work from the frame alone, after
    // the global has moved on.
    std::memcpy(out.parent, skeletonMap.parent, sizeof out.parent);
    std::memcpy(out.boneIndex, skeletonMap.boneIndex, sizeof out.boneIndex);
    std::memcpy(out.right, skeletonMap.right, sizeof out.right);
    std::memcpy(out.forward, skeletonMap.forward, sizeof out.forward);
    std::memcpy(out.up, skeletonMap.up, sizeof out.up);
    out.scale = skeletonMap.scale;
    // Body points read the posed buffer; the arms' own turns do not move them.
    out.handTarget[0] = HandTargetPosition(targets.handA, 0);
    // Side 0 is the right hand and takes handA, side 1 the left and takes handB, as in MeasureKey
    // and the slot tables.
    out.handTarget[1] = HandTargetPosition(targets.handB, 1);
    out.handWeight[0] = targets.handA.weight;
    out.handWeight[1] = targets.handB.weight;
    // MeasureTick checks the feet only on frames where this reaches full weight.
    out.plantWeight =
        LegPlantWeight(targets.body[LeanBack], targets.body[LeanDown], skeletonMap.scale);
    return recognised;
}

// [SECTION] Measures
float SegmentDistance(Vec3 p, Vec3 a, Vec3 b) {
    // Projects p onto the line and clamps to the segment. For a = (0,0,0), b = (2,0,0) and p =
    // (3,1,0), t is 6 / 4 = 1.5, clamped to 1, so the distance is to b: about 1.414.
    const Vec3 ab = core::Sub(b, a);
    const float length2 = core::Dot(ab, ab);
    // A segment of almost no length would divide by nearly zero; it is treated as the point a.
    float t = length2 > 1e-12f ? core::Dot(core::Sub(p, a), ab) / length2 : 0.0f;
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    return core::Length(core::Sub(p, core::Add(a, core::Scaled(ab, t))));
}

float SegmentsDistance(Vec3 a0, Vec3 a1, Vec3 b0, Vec3 b1) {
    // The closest pair either involves an end of one segment, or lies inside both,
    // where the lines' common perpendicular meets them.
    float best = SegmentDistance(a0, b0, b1);
    best = std::fmin(best, SegmentDistance(a1, b0, b1));
    best = std::fmin(best, SegmentDistance(b0, a0, a1));
    best = std::fmin(best, SegmentDistance(b1, a0, a1));
    const Vec3 da = core::Sub(a1, a0);
    const Vec3 db = core::Sub(b1, b0);
    const Vec3 r = core::Sub(a0, b0);
    const float aa = core::Dot(da, da), bb = core::Dot(db, db), ab = core::Dot(da, db);
    const float ar = core::Dot(da, r), br = core::Dot(db, r);
    const float denominator = aa * bb - ab * ab;
    // The denominator is aa * bb times the squared sine of the angle between the segments, so this
    // asks for more than about 0.001 radians whatever their lengths. A zero-length segment makes
    // both sides 0 and fails the test.
    if (denominator > 1e-6f * aa * bb) {  // not parallel, neither a point
        // Solves for the points where the connecting line is perpendicular to both. For a from
        // (0,0,0) to (2,0,0) and b from (1,-1,1) to (1,1,1), s and t are both 0.5 and the distance
        // is 1, while the closest end is about 1.414 away.
        const float s = (ab * br - ar * bb) / denominator;
        const float t = (aa * br - ab * ar) / denominator;
        // Outside this range the closest pair involves an end, which the four distances above have
        // covered.
        if (s > 0.0f && s < 1.0f && t > 0.0f && t < 1.0f) {
            const Vec3 pa = core::Add(a0, core::Scaled(da, s));
            const Vec3 pb = core::Add(b0, core::Scaled(db, t));
            best = std::fmin(best, core::Length(core::Sub(pa, pb)));
        }
    }
    return best;
}

namespace {

// Takes a node number, not a bone slot; callers go through boneIndex first.
Vec3 NodePos(const PosedFrame& f, int node) {
    return core::Load(f.bones[node].pos);
}

void KeepLargest(Extreme& e, float value, float time, int side) {
    // A negative time means nothing has been kept yet, so the first value is taken whatever it is.
    // Equal values keep the earlier time.
    if (e.time < 0.0f || value > e.value) e = {value, time, side};
}

void KeepSmallest(Extreme& e, float value, float time, int side) {
    if (e.time < 0.0f || value < e.value) e = {value, time, side};
}

// These tables share one order, right then left, with Extreme's side and handTarget; changing one
// alone would mix up the arms.
constexpr BoneSlot kHands[2] = {RightHand, LeftHand};
constexpr BoneSlot kForearms[2] = {RightForearm, LeftForearm};
constexpr BoneSlot kUpperArms[2] = {RightUpperArm, LeftUpperArm};
constexpr BoneSlot kFeet[2] = {RightFoot, LeftFoot};

// The first child of node, or node itself when it has none. The ped skeleton's
// hand (ID 24, 34) carries its fingers (ID 25, 35) 0.06 further along the
// forearm, with the finger tips (ID 26, 36) below them: the hand segment runs
// from the hand node to the fingers.
int FirstChildOrSelf(const PosedFrame& f, int node) {
    // Starting after the node is enough, because a recognised skeleton has no node before its
    // parent.
    for (int i = node + 1; i < f.nodeCount; ++i) {
        if (f.parent[i] == node) return i;
    }
    return node;
}

// Where the hands and elbows are: right hand, left hand, right elbow, left elbow.
struct ArmPoints {
    Vec3 p[4];
};

// The matrices are passed separately so that the same bone map also serves the rig's rest pose,
// which MeasureItem uses before the first tick and after the last.
ArmPoints ArmPointsOf(const PosedFrame& f, const BoneMatrix* bones) {
    ArmPoints a;
    for (int side = 0; side < 2; ++side) {
        a.p[side] = pose::PositionOf(bones[f.boneIndex[kHands[side]]]);
        a.p[2 + side] = pose::PositionOf(bones[f.boneIndex[kForearms[side]]]);
    }
    return a;
}

// (d) from one tick's points to the next's; time is the later tick's.
void MeasureSteps(const ArmPoints& before, const ArmPoints& after, float time, float scale,
                  ItemMeasure& m) {
    for (int k = 0; k < 4; ++k) {
        // Divided by the body's scale, so that one limit fits skeletons of different sizes.
        const float d = core::Length(core::Sub(after.p[k], before.p[k])) / scale;
        // k = 0 and 1 are the hands, 2 and 3 the elbows, and k % 2 is the side: k = 3 is the left
        // elbow.
        KeepLargest(k < 2 ? m.handStep : m.elbowStep, d, time, k % 2);
    }
}

// (b), (c) and (e) on one tick.
void MeasureTick(const GestureRig& rig, const PosedFrame& f, ItemMeasure& m) {
    // The line from pelvis to neck stands for the torso; the clearances below are distances to
    // that axis, not to a body surface.
    const Vec3 pelvis = NodePos(f, f.boneIndex[Pelvis]);
    const Vec3 neck = NodePos(f, f.boneIndex[Neck]);
    for (int side = 0; side < 2; ++side) {
        const int handNode = f.boneIndex[kHands[side]];
        const Vec3 hand = NodePos(f, handNode);
        const Vec3 elbow = NodePos(f, f.boneIndex[kForearms[side]]);
        const Vec3 fingers = NodePos(f, FirstChildOrSelf(f, handNode));
        KeepSmallest(m.handClearance, SegmentDistance(hand, pelvis, neck) / f.scale, f.time, side);
        KeepSmallest(m.forearmClearance, SegmentDistance(elbow, pelvis, neck) / f.scale, f.time,
                     side);
        // The whole segment is measured besides its ends, since a forearm can cross close to the
        // torso while both hand and elbow are well away from it.
        KeepSmallest(m.forearmSegmentClearance,
                     SegmentsDistance(elbow, hand, pelvis, neck) / f.scale, f.time, side);
        KeepSmallest(m.handSegmentClearance,
                     SegmentsDistance(hand, fingers, pelvis, neck) / f.scale, f.time, side);
    }
    // At a lower weight the legs are not fully held, so moving feet would say nothing about
    // planting.
    if (f.plantWeight >= 1.0f) {
        ++m.plantedFrames;
        for (int side = 0; side < 2; ++side) {
            const int foot = f.boneIndex[kFeet[side]];
            // A skeleton may have no foot bone: recognition has error codes for pelvis, neck and
            // arms, but none for feet.
            if (foot < 0) continue;
            // Compared with the placed rest pose, where the game's update put the foot before the
            // gesture was applied.
            const float d =
                core::Length(core::Sub(NodePos(f, foot), core::Load(rig.game[foot].pos)));
            KeepLargest(m.foot, d / f.scale, f.time, side);
        }
    }
}

// (a) on one key, for each hand held at full weight.
void MeasureKey(const PosedFrame& f, const DressingKey& key, ItemMeasure& m) {
    for (int side = 0; side < 2; ++side) {
        const HandKey& hand = side == 0 ? key.handA : key.handB;
        // The exact comparison picks keys that set the weight to 1; at a partial weight the hand
        // need not arrive at its target.
        if (hand.weight != 1.0f) continue;
        const Vec3 upper = NodePos(f, f.boneIndex[kUpperArms[side]]);
        const Vec3 forearm = NodePos(f, f.boneIndex[kForearms[side]]);
        const Vec3 handPos = NodePos(f, f.boneIndex[kHands[side]]);
        // The arm's full stretch, from the bone lengths in the posed frame itself.
        const float reach =
            core::Length(core::Sub(forearm, upper)) + core::Length(core::Sub(handPos, forearm));
        const float distance = core::Length(core::Sub(f.handTarget[side], upper));
        // A target no arm of this length can touch is counted apart, so it does not spoil the
        // reach measure. With bones of 0.28 and 0.26 and a target 0.60 away, it lies 0.06 beyond.
        if (distance > reach) {
            ++m.outOfReachKeys;
            KeepLargest(m.beyondReach, (distance - reach) / f.scale, f.time, side);
            continue;
        }
        ++m.reachKeys;
        KeepLargest(m.reach, core::Length(core::Sub(handPos, f.handTarget[side])) / f.scale, f.time,
                    side);
    }
}

}  // namespace

// Plays one item's gesture twice: tick by tick for clearance, feet and smoothness, then at the key
// times alone for reach.
ItemMeasure MeasureItem(GestureRig& rig, int item) {
    ItemMeasure m;
    m.item = item;
    if (item < 0 || item >= kWheelItemCount) return m;
    const DressingTrack& track = kDressingTracks[item];
    // The tail keeps the clock running past the last key, so the way back to the game's pose is
    // measured too.
    const float endTime = track.keys[track.keyCount - 1].time + kTrackTail;
    PosedFrame frame;

    // The timeline's clock: the start tick already advances by one step. The tick
    // before the start and the one after the end show the game's own pose.
    ArmPoints previous{};
    float elapsed = track.keys[0].time + kTickSeconds;
    for (; elapsed < endTime; elapsed += kTickSeconds) {
        ++m.frames;
        // Counts ticks where the skeleton was refused or a changed pose did not arrive in the
        // matrices. A tick that changes nothing is not a discard.
        if (!PoseFrame(rig, item, elapsed, frame) || (frame.changed && !frame.written)) {
            ++m.framesDiscarded;
        }
        m.scale = frame.scale;
        MeasureTick(rig, frame, m);
        const ArmPoints now = ArmPointsOf(frame, frame.bones);
        // The first step starts at the rest pose, so a jump into the gesture shows up as a large
        // step. It needs the frame's bone map and so can only be taken after PoseFrame.
        if (m.frames == 1) previous = ArmPointsOf(frame, rig.game.data());
        MeasureSteps(previous, now, elapsed, frame.scale, m);
        previous = now;
    }
    if (m.frames > 0) {
        // The matching step out: from the last posed tick back to the rest pose, stamped with the
        // first clock value not below endTime. Without a single tick there would be no bone map to
        // use.
        MeasureSteps(previous, ArmPointsOf(frame, rig.game.data()), elapsed, frame.scale, m);
    }
    // Ticks seldom fall exactly on a key, so the keys get frames of their own, which are not
    // counted in m.frames.
    for (int i = 0; i < track.keyCount; ++i) {
        const DressingKey& key = track.keys[i];
        if (key.handA.weight != 1.0f && key.handB.weight != 1.0f) continue;
        PoseFrame(rig, item, key.time, frame);
        MeasureKey(frame, key, m);
    }
    return m;
}

bool MeasuresFinite(const ItemMeasure& m) {
    // Each Extreme in this list is tested; one added to ItemMeasure has to be added here too, or a
    // NaN in it would go unnoticed.
    const Extreme* extremes[] = {
        &m.reach,    &m.beyondReach, &m.handClearance,           &m.forearmClearance,    &m.foot,
        &m.handStep, &m.elbowStep,   &m.forearmSegmentClearance, &m.handSegmentClearance};
    for (const Extreme* extreme : extremes) {
        if (!std::isfinite(extreme->value)) return false;
    }
    return std::isfinite(m.scale);
}

bool ReachHolds(const ItemMeasure& m) {
    // A track without a reachable full-weight key has nothing to miss, so it passes.
    return m.reach.time < 0.0f || m.reach.value <= kReachTolerance;
}
bool ClearanceHolds(const ItemMeasure& m) {
    // Unlike reach, clearance has to have been measured: an item with no ticks does not pass.
    return m.handClearance.time >= 0.0f && m.handClearance.value >= kHandClearance;
}
bool FeetHold(const ItemMeasure& m) {
    // Passes when no planted foot was measured, as a gesture need not plant the feet.
    return m.foot.time < 0.0f || m.foot.value <= kFootTolerance;
}

Extreme LargestStep(const ItemMeasure& m) {
    // On a tie the hand's step is returned, and FormatMeasures labels it by the same rule.
    return m.elbowStep.value > m.handStep.value ? m.elbowStep : m.handStep;
}
Extreme ArmClearance(const ItemMeasure& m) {
    // On a tie the forearm is returned, which again matches the label in FormatMeasures.
    return m.handSegmentClearance.value < m.forearmSegmentClearance.value
               ? m.handSegmentClearance
               : m.forearmSegmentClearance;
}
bool MotionSmooth(const ItemMeasure& m) {
    const Extreme step = LargestStep(m);
    // The limit applies to the worst of both hands and elbows over all ticks, the steps into and
    // out of the gesture included.
    return step.time >= 0.0f && step.value <= kTickStepLimit;
}
bool ArmsOutsideTorso(const ItemMeasure& m) {
    const Extreme clearance = ArmClearance(m);
    return clearance.time >= 0.0f && clearance.value >= kArmClearance;
}

// [SECTION] Report
namespace {

std::string Cell(const Extreme& e) {
    // Nothing was measured. Otherwise 0.0312 at 1.25 seconds on the right side reads "0.0312
    // @1.250s R".
    if (e.time < 0.0f) return "-";
    char text[48];
    std::snprintf(text, sizeof text, "%.4f @%.3fs %s", static_cast<double>(e.value),
                  static_cast<double>(e.time), e.side == 0 ? "R" : "L");
    return text;
}

}  // namespace

std::string FormatMeasures(const std::vector<ItemMeasure>& measures) {
    std::string text;
    char line[384];
    // The column widths here and in the row format below must be changed together, or the table
    // loses its alignment.
    std::snprintf(line, sizeof line, "%-6s %6s  %-24s %9s  %-24s %-24s %-24s %7s  %-30s %-32s %s\n",
                  "item", "frames", "(a) worst reach", "keys/out", "(b) min hand clearance",
                  "min forearm clearance", "(c) worst planted foot", "planted",
                  "(d) largest step in a tick", "(e) min forearm/hand segment", "holds");
    text += line;
    for (const ItemMeasure& m : measures) {
        char keys[24];
        std::snprintf(keys, sizeof keys, "%d/%d", m.reachKeys, m.outOfReachKeys);
        const Extreme step = LargestStep(m);
        const Extreme arm = ArmClearance(m);
        // LargestStep returns a copy without saying which joint it came from, so that is found
        // again by comparing values.
        const std::string stepCell =
            Cell(step) +
            (step.time < 0.0f ? "" : (step.value == m.handStep.value ? " hand" : " elbow"));
        const std::string armCell =
            Cell(arm) +
            (arm.time < 0.0f
                 ? ""
                 : (arm.value == m.forearmSegmentClearance.value ? " forearm" : " hand"));
        // Each measure that holds shows its letter, each that fails a '!'.
        const char holds[6] = {ReachHolds(m) ? 'a' : '!',       ClearanceHolds(m) ? 'b' : '!',
                               FeetHold(m) ? 'c' : '!',         MotionSmooth(m) ? 'd' : '!',
                               ArmsOutsideTorso(m) ? 'e' : '!', '\0'};
        // The item number indexes kWheelItems directly, so each measure passed in must be for a
        // valid wheel item.
        std::snprintf(
            line, sizeof line, "%-6s %6d  %-24s %9s  %-24s %-24s %-24s %7d  %-30s %-32s %s\n",
            kWheelItems[m.item].label, m.frames, Cell(m.reach).c_str(), keys,
            Cell(m.handClearance).c_str(), Cell(m.forearmClearance).c_str(), Cell(m.foot).c_str(),
            m.plantedFrames, stepCell.c_str(), armCell.c_str(), holds);
        text += line;
        // The detail lines appear only for items that have something to report, so an ordinary
        // item takes one row.
        if (m.outOfReachKeys > 0) {
            std::snprintf(line, sizeof line, "       out of reach by up to %s\n",
                          Cell(m.beyondReach).c_str());
            text += line;
        }
        if (m.framesDiscarded > 0) {
            std::snprintf(line, sizeof line, "       %d ticks discarded by the hook\n",
                          m.framesDiscarded);
            text += line;
        }
    }
    // The limits are printed from the constants that the checks use, so the text follows when one
    // is changed.
    std::snprintf(line, sizeof line,
                  "limits (scale units): (a) <= %.2f, (b) >= %.2f, (c) <= %.2f, (d) <= %.2f, "
                  "(e) >= %.2f; keys/out: full-weight hand keys within / out of reach\n",
                  static_cast<double>(kReachTolerance), static_cast<double>(kHandClearance),
                  static_cast<double>(kFootTolerance), static_cast<double>(kTickStepLimit),
                  static_cast<double>(kArmClearance));
    text += line;
    return text;
}

}  // namespace gesture
