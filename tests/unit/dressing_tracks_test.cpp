// The seven tracks against the bounds they are designed within.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "anim/Dressing.h"
#include "clothing/Clothing.h"

namespace {

// BodyPoint codes.
constexpr int32_t N = 0, C = 1, S = 2, P = 3, H = 6, K = 7, F = 8;

// Consecutive keys of one hand with the same target and weight; times < 0 are
// not prescribed.
struct Run {
    // A BodyPoint code from the constants above, compared exactly with the target of each key
    // merged into the run.
    int32_t target;
    // Compared with exact float equality, so the literal here has to be the one the track uses.
    float weight;
    float firstTime = -1.0f;
    float lastTime = -1.0f;
};
// Zero weight aimed at H with both times left unchecked. A table entry holding only this, like
// hand A of MASK, says that the hand keeps this target and weight from first key to last.
const Run kRest{H, 0.0f};

// One torso channel and the value it must actually hit. A checked channel with no entry gets a
// peak of 0, which forces it to stay at 0.
struct Peak {
    int body;
    float extreme;  // > 0: every value in 0..extreme; < 0: every value in extreme..0
};

// Expected shape of one track. Rows are matched to kDressingTracks by index alone and the name
// only labels failures, so reordering either table breaks the pairing.
struct TrackBounds {
    const char* name;
    int keyCount;
    float firstTime, lastTime, applyTime;
    // Runs in time order, as RunsOf produces them. Neighbouring entries must differ in target or
    // weight, since equal neighbours would have been merged into one.
    std::vector<Run> handA, handB;
    std::vector<Peak> peaks;
    bool bFollowsA;  // hand B equals hand A in every key outside [differFrom, differTo]
    // Both ends belong to the exempt range because the test compares with strict < and >. For HAT
    // the keys at 0.82 and 1.32 may differ between hands, while the one at 1.42 must match.
    float differFrom, differTo;
};

// Built once on the first call and then shared by reference. The row order must be that of the
// item indices.
const std::vector<TrackBounds>& Bounds() {
    static const std::vector<TrackBounds> bounds = {
        {"HAT",
         14,
         0.22f,
         1.64f,
         0.817f,
         {kRest, {S, 0.6f}, {N, 1, 0.42f, 1.12f}, {S, 1}, {P, 0.8f}, {H, 0.4f}, kRest},
         {kRest, {S, 0.6f}, {N, 1, 0.42f, 1.12f}, {S, 1}, {P, 0.8f}, {H, 0.4f}, kRest},
         {{0, 6}, {3, 26}},
         true,
         0.82f,
         1.32f},
        {"MASK",
         10,
         0.1f,
         1.12f,
         0.52f,
         {kRest},
         {kRest, {P, 0.35f}, {C, 0.9f}, {N, 1, 0.36f, 0.8f}, {S, 0.8f}, {P, 0.4f}, kRest},
         {{3, 10}},
         false,
         0,
         0},
        {"SHIRT",
         12,
         0.22f,
         1.62f,
         0.75f,
         {kRest, {P, 0.5f}, {P, 1}, {S, 1, 0.5f, 1.25f}, {P, 0.7f}, {H, 0.25f}, kRest},
         {kRest,
          {P, 0.5f},
          {P, 1},
          {S, 1, 0.5f},
          {P, 1, 0.86f, 1.25f},
          {P, 0.7f},
          {H, 0.25f},
          kRest},
         {{0, 3}, {3, 3}},
         true,
         0.86f,
         1.25f},
        {"PANTS",
         11,
         0.4f,
         1.84f,
         1.0f,
         {kRest, {H, 0.4f}, {H, 0.7f}, {H, 1, 0.72f, 1.45f}, {H, 0.7f}, {H, 0.35f}, kRest},
         {kRest, {H, 0.4f}, {H, 0.7f}, {H, 1, 0.72f, 1.45f}, {H, 0.7f}, {H, 0.35f}, kRest},
         {{0, 56}, {3, 10}, {6, 0.12f}, {7, 0.05f}},
         true,
         1.0f,
         0.0f},  // empty range: the hands are the same throughout
        {"SHOES",
         13,
         0.42f,
         1.76f,
         1.0f,
         {kRest,
          {H, 0.4f},
          {H, 0.6f},
          {K, 0.8f},
          {F, 1, 0.78f, 1.22f},
          {K, 1},
          {K, 0.8f},
          {H, 0.5f},
          {H, 0.2f},
          kRest},
         {kRest,
          {H, 0.3f},
          {H, 0.5f},
          {H, 0.6f},
          {K, 1},
          {F, 1, 0.88f, 1.22f},
          {K, 1},
          {K, 0.8f},
          {H, 0.5f},
          {H, 0.2f},
          kRest},
         {{0, 98}, {3, 24}, {6, 0.25f}, {7, 0.13f}},
         true,
         0.0f,
         1.22f},
        {"CHAIN",
         10,
         1.4f,
         2.54f,
         2.0f,
         {kRest, {P, 0.2f}, {S, 0.7f}, {C, 1, 1.72f, 2.2f}, {S, 1}, {P, 0.8f}, kRest},
         {kRest, {P, 0.8f}, {P, 0.9f}, {C, 1, 1.72f, 2.2f}, {S, 1}, {P, 0.7f}, kRest},
         {{3, -6}},
         false,
         0,
         0},
        {"WATCH",
         12,
         0.02f,
         1.64f,
         1.067f,
         {kRest, {P, 0.6f}, {S, 1, 0.22f, 1.07f}, {P, 1}, {P, 0.9f}, {P, 0.5f}, {H, 0.2f}, kRest},
         {kRest, {P, 0.3f}, {S, 1, 0.22f, 1.07f}, {P, 1}, {P, 0.8f}, {P, 0.4f}, {H, 0.2f}, kRest},
         {{0, 1}, {3, 4}},
         false,
         0,
         0},
    };
    return bounds;
}

// Compares bytes, not values: 0.0f and -0.0f count as different here, although EXPECT_EQ would
// accept them as equal.
bool SameHand(const HandKey& a, const HandKey& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Checks the full rest pose, offsets and poles included, where kRest covers only target and
// weight. Tracks must start and end on it.
void ExpectRestKey(const DressingKey& key, const char* where) {
    for (int j = 0; j < 8; ++j) EXPECT_EQ(key.body[j], 0.0f) << where << " body " << j;
    for (const HandKey* hand : {&key.handA, &key.handB}) {
        EXPECT_EQ(hand->weight, 0.0f) << where;
        // 6 is the code H.
        EXPECT_EQ(hand->target, 6) << where;
        EXPECT_EQ(hand->offset[0], 0.03f) << where;
        EXPECT_EQ(hand->offset[1], 0.05f) << where;
        EXPECT_EQ(hand->offset[2], -0.26f) << where;
        EXPECT_EQ(hand->pole[0], 0.5f) << where;
        EXPECT_EQ(hand->pole[1], -0.3f) << where;
        EXPECT_EQ(hand->pole[2], -1.0f) << where;
    }
}

// The hand's keys merged into runs of equal target and weight.
std::vector<Run> RunsOf(const DressingTrack& track, bool handB) {
    std::vector<Run> runs;
    for (int i = 0; i < track.keyCount; ++i) {
        const DressingKey& key = track.keys[i];
        const HandKey& hand = handB ? key.handB : key.handA;
        // Only neighbours merge, and the weights must match exactly. A target that comes back
        // later, or changes weight, opens a new run. The 14 HAT keys give 7 runs per hand: the
        // seven keys from 0.42 to 1.12 share target N and weight 1 and become one, and the two S
        // keys at weight 1 become another.
        if (runs.empty() || runs.back().target != hand.target ||
            runs.back().weight != hand.weight) {
            // First and last time start out equal, so a run of a single key reports that key's
            // time for both.
            runs.push_back({hand.target, hand.weight, key.time, key.time});
        } else {
            runs.back().lastTime = key.time;
        }
    }
    return runs;
}

void ExpectRuns(const std::vector<Run>& actual, const std::vector<Run>& expected,
                const std::string& where) {
    // Stops before the loop could index past the end of the shorter list. The assertion leaves
    // only this helper, so the calling test goes on to its next check.
    ASSERT_EQ(actual.size(), expected.size()) << where;
    for (size_t r = 0; r < expected.size(); ++r) {
        EXPECT_EQ(actual[r].target, expected[r].target) << where << " run " << r;
        EXPECT_EQ(actual[r].weight, expected[r].weight) << where << " run " << r;
        // Either end can be prescribed alone: the S run of SHIRT's hand B fixes its start at 0.5
        // and leaves its end open.
        if (expected[r].firstTime >= 0) {
            EXPECT_EQ(actual[r].firstTime, expected[r].firstTime) << where << " run " << r;
        }
        if (expected[r].lastTime >= 0) {
            EXPECT_EQ(actual[r].lastTime, expected[r].lastTime) << where << " run " << r;
        }
    }
}

TEST(DressingTracks, EveryTrackKeepsItsBounds) {
    // Guards the Bounds()[item] lookup below: a new wheel item without a row fails here instead of
    // reading past the vector.
    ASSERT_EQ(Bounds().size(), static_cast<size_t>(kWheelItemCount));
    for (int item = 0; item < kWheelItemCount; ++item) {
        const TrackBounds& b = Bounds()[item];
        const DressingTrack& track = kDressingTracks[item];
        SCOPED_TRACE(b.name);
        // Fatal for the whole test, so a wrong count also leaves the later tracks unchecked. Past
        // this point the first and last key can be indexed, as every row expects at least ten
        // keys.
        ASSERT_EQ(track.keyCount, b.keyCount);
        EXPECT_EQ(track.keys[0].time, b.firstTime);
        EXPECT_EQ(track.keys[track.keyCount - 1].time, b.lastTime);
        EXPECT_EQ(track.applyTime, b.applyTime);
        ExpectRestKey(track.keys[0], "first key");
        ExpectRestKey(track.keys[track.keyCount - 1], "last key");

        for (int i = 1; i < track.keyCount; ++i) {
            // 0.08 s apart, allowing for the float spelling of the times.
            EXPECT_GE(track.keys[i].time - track.keys[i - 1].time, 0.08f - 1e-6f) << "key " << i;
        }
        for (int i = 0; i < track.keyCount; ++i) {
            const DressingKey& key = track.keys[i];
            // These four torso channels are unused by all seven tracks. The other four are checked
            // against the peaks further down.
            for (int j : {1, 2, 4, 5}) EXPECT_EQ(key.body[j], 0.0f) << "key " << i << " body " << j;
            for (const HandKey* hand : {&key.handA, &key.handB}) {
                EXPECT_GE(hand->weight, 0.0f) << "key " << i;
                EXPECT_LE(hand->weight, 1.0f) << "key " << i;
                // 0 to 8 spans the BodyPoint codes, F being the highest one named here.
                EXPECT_TRUE(hand->target >= 0 && hand->target <= 8) << "key " << i;
            }
            // With PANTS' range of 1.0 to 0.0, any time is below 1.0 or above 0.0, so every key is
            // compared.
            if (b.bFollowsA && (key.time < b.differFrom || key.time > b.differTo)) {
                EXPECT_TRUE(SameHand(key.handA, key.handB)) << "key " << i;
            }
        }

        // Torso: named values stay between 0 and their peak and reach it; the
        // others stay 0.
        for (int j : {0, 3, 6, 7}) {
            // Without a matching entry this stays 0, and the range check below then accepts
            // nothing but 0.
            float peak = 0.0f;
            for (const Peak& p : b.peaks) {
                if (p.body == j) peak = p.extreme;
            }
            // Tracks the value furthest from 0 in the direction of the peak's sign. For CHAIN's
            // body 3 the peak is -6, so values must lie in -6..0 and the lowest one is kept.
            float reached = 0.0f;
            for (int i = 0; i < track.keyCount; ++i) {
                const float v = track.keys[i].body[j];
                if (peak >= 0.0f) {
                    EXPECT_TRUE(v >= 0.0f && v <= peak) << "key " << i << " body " << j;
                    if (v > reached) reached = v;
                } else {
                    EXPECT_TRUE(v <= 0.0f && v >= peak) << "key " << i << " body " << j;
                    if (v < reached) reached = v;
                }
            }
            // Makes the bound tight: a track that stays within the range but stops short of the
            // peak fails too.
            EXPECT_EQ(reached, peak) << "body " << j;
        }

        ExpectRuns(RunsOf(track, false), b.handA, std::string(b.name) + " hand A");
        ExpectRuns(RunsOf(track, true), b.handB, std::string(b.name) + " hand B");
    }
}

TEST(DressingTracks, MaskLeavesTheRightHandAtRest) {
    const DressingTrack& mask = kDressingTracks[kItemMask];
    for (int i = 0; i < mask.keyCount; ++i) {
        // The first hat key serves as the reference because the bounds test pins it to the rest
        // pose. This compares offset and pole in each key, which the run check for MASK leaves
        // out.
        EXPECT_TRUE(SameHand(mask.keys[i].handA, kDressingTracks[kItemHat].keys[0].handA)) << i;
    }
}

// The hat's track as designed, value for value.
struct HatRow {
    float time;
    // Values for body[0] and body[3], the only channels the hat moves.
    float body0, body3;
    HandKey a, b;
};

TEST(DressingTracks, HatTrackIsExact) {
    // Same numbers as ExpectRestKey, needed here as a whole key to compare by bytes.
    const HandKey rest{0, 6, {0.03f, 0.05f, -0.26f}, {0.5f, -0.3f, -1}};
    const HatRow rows[] = {
        {0.22f, 0, 0, rest, rest},
        {0.32f,
         0,
         0,
         {0.6f, 2, {0.16f, 0.22f, -0.18f}, {0.7f, 0.1f, -1}},
         {0.6f, 2, {0.16f, 0.22f, -0.18f}, {0.7f, 0.1f, -1}}},
        {0.42f,
         0,
         4,
         {1, 0, {0.15f, 0.03f, 0.02f}, {1, 0.2f, -0.3f}},
         {1, 0, {0.15f, 0.03f, 0.02f}, {1, 0.2f, -0.3f}}},
        {0.52f,
         0,
         6,
         {1, 0, {0.11f, 0.05f, 0.15f}, {1, 0.4f, 0}},
         {1, 0, {0.11f, 0.05f, 0.15f}, {1, 0.4f, 0}}},
        {0.68f,
         2,
         10,
         {1, 0, {0.1f, 0.05f, 0.18f}, {1, 0.4f, 0.1f}},
         {1, 0, {0.1f, 0.05f, 0.18f}, {1, 0.4f, 0.1f}}},
        {0.82f,
         6,
         26,
         {1, 0, {0.09f, 0.07f, 0.19f}, {1, 0.4f, 0.2f}},
         {1, 0, {0.07f, 0.07f, 0.2f}, {1, 0.4f, 0.2f}}},
        {0.92f,
         6,
         24,
         {1, 0, {0.22f, 0, 0.4f}, {1, 0, 0.2f}},
         {1, 0, {-0.2f, 0.17f, 0.06f}, {1, 0.1f, -0.5f}}},
        {1.02f,
         4,
         18,
         {1, 0, {0.22f, 0.02f, 0.34f}, {1, 0, 0.2f}},
         {1, 0, {-0.22f, 0.17f, 0.02f}, {1, 0.1f, -0.5f}}},
        {1.12f,
         2,
         10,
         {1, 0, {0.2f, 0.05f, 0.22f}, {1, 0, 0.1f}},
         {1, 0, {-0.16f, 0.18f, -0.05f}, {1, 0.1f, -0.5f}}},
        {1.22f,
         0,
         4,
         {1, 2, {-0.03f, 0.24f, 0}, {0.8f, 0, -0.8f}},
         {1, 2, {-0.04f, 0.22f, 0}, {0.8f, 0, -0.8f}}},
        {1.32f,
         0,
         0,
         {1, 2, {-0.02f, 0.22f, -0.08f}, {0.8f, 0, -0.8f}},
         {1, 2, {-0.03f, 0.21f, -0.08f}, {0.8f, 0, -0.8f}}},
        {1.42f,
         0,
         0,
         {0.8f, 3, {0.1f, 0.18f, -0.1f}, {0.7f, -0.1f, -1}},
         {0.8f, 3, {0.1f, 0.18f, -0.1f}, {0.7f, -0.1f, -1}}},
        {1.52f,
         0,
         0,
         {0.4f, 6, {0.06f, 0.08f, -0.2f}, {0.5f, -0.3f, -1}},
         {0.4f, 6, {0.06f, 0.08f, -0.2f}, {0.5f, -0.3f, -1}}},
        {1.64f, 0, 0, rest, rest},
    };
    const DressingTrack& hat = kDressingTracks[kItemHat];
    // Must equal the number of rows above, since the loop indexes both the rows and the track's
    // keys up to 14.
    ASSERT_EQ(hat.keyCount, 14);
    for (int i = 0; i < 14; ++i) {
        const DressingKey& key = hat.keys[i];
        // Spelling out all eight channels lets one memcmp also prove that the six the hat doesn't
        // use are exactly zero.
        const float body[8] = {rows[i].body0, 0, 0, rows[i].body3, 0, 0, 0, 0};
        EXPECT_EQ(key.time, rows[i].time) << i;
        EXPECT_EQ(std::memcmp(key.body, body, sizeof body), 0) << i;
        EXPECT_TRUE(SameHand(key.handA, rows[i].a)) << i;
        EXPECT_TRUE(SameHand(key.handB, rows[i].b)) << i;
    }
}

}  // namespace
