// What a tick of the model of the wheel's rules reports it made of the sector
// bits it took, of its queue and of its gesture: the simulator's narrator tells
// exactly this, so each fate is checked here on the model alone, from a queue
// and a gesture set up by hand.
#include <gtest/gtest.h>

#include <vector>

#include "WheelModel.h"

namespace {

using model::BitFate;

constexpr int kHat = 0, kMask = 1, kShirt = 2, kPants = 3, kWatch = 6;

struct ReportCase {
    const char* name;
    std::vector<int> queue;  // queued before the tick
    int running;             // the item whose gesture plays, -1 for none
    bool paused;
    uint32_t bits;                    // the sector bits the tick takes
    std::vector<BitFate> fates;       // per item, HAT to WATCH
    std::vector<int> queueAfterBits;  // the queue once the bits are appended
    std::vector<int> emptied;         // the entries a tick the player cannot use drops
};

void PrintTo(const ReportCase& c, std::ostream* out) {
    *out << c.name;
}

constexpr BitFate kNo = BitFate::kNotSet, kQueued = BitFate::kQueued;

const ReportCase kCases[] = {
    {"OneTickQueuesInSectorOrderNotPressOrder",
     {},
     -1,
     false,
     (1u << kWatch) | (1u << kHat),
     {kQueued, kNo, kNo, kNo, kNo, kNo, kQueued},
     {kHat, kWatch},
     {}},
    {"TheQueuesLastEntryIsNotAppendedAgain",
     {kMask},
     kHat,
     false,
     1u << kMask,
     {kNo, BitFate::kSameAsLast, kNo, kNo, kNo, kNo, kNo},
     {kMask},
     {}},
    // Its entry has left the queue: a second toggle, to put the hat back.
    {"HatsOwnPlayingGestureDoesNotCount",
     {},
     kHat,
     false,
     1u << kHat,
     {kQueued, kNo, kNo, kNo, kNo, kNo, kNo},
     {kHat},
     {}},
    {"AFullQueueDrops",
     {kHat, kMask, kHat, kMask, kHat, kMask, kHat, kMask},
     kShirt,
     false,
     (1u << kShirt) | (1u << kPants),
     {kNo, kNo, BitFate::kQueueFull, BitFate::kQueueFull, kNo, kNo, kNo},
     {kHat, kMask, kHat, kMask, kHat, kMask, kHat, kMask},
     {}},
    {"APauseDiscardsTheBitsAndDropsTheQueue",
     {kPants},
     kShirt,
     true,
     1u << kHat,
     {BitFate::kDiscarded, kNo, kNo, kNo, kNo, kNo, kNo},
     {},
     {kPants}},
};

class ModelReportTest : public ::testing::TestWithParam<ReportCase> {};

TEST_P(ModelReportTest, SaysWhatBecameOfEachBit) {
    const ReportCase& c = GetParam();
    model::World world;
    world.clockNs = int64_t{5} * 1000000000;
    world.screenWidth = 1280;
    world.screenHeight = 720;
    world.userPause = c.paused;
    for (int k = 0; k < model::kItems; ++k) world.outfit.texture[model::kItemTextureSlot[k]] = 7;
    model::WheelModel m = model::LoadedModel(model::Features{}, world);
    for (const int item : c.queue) m.queue[m.queueCount++] = item;
    if (c.running >= 0) {
        m.gesture = {true, c.running, model::kTrackTimes[c.running].firstKey, false, false, 1.0f};
    }
    m.pendingSectors = c.bits;
    model::Tick(m);
    const model::TickReport& r = m.report;
    EXPECT_EQ(std::vector<BitFate>(r.fates, r.fates + model::kItems), c.fates);
    if (!c.paused) {
        EXPECT_EQ(std::vector<int>(r.queue, r.queue + r.queueCount), c.queueAfterBits);
        EXPECT_EQ(r.runningItem, c.running);
    }
    EXPECT_EQ(std::vector<int>(r.emptied, r.emptied + r.emptiedCount), c.emptied);
    EXPECT_EQ(r.dropped.active, c.paused && c.running >= 0);
    EXPECT_EQ(r.dropped.item, c.paused ? c.running : -1);
}

INSTANTIATE_TEST_SUITE_P(Cases, ModelReportTest, ::testing::ValuesIn(kCases),
                         [](const auto& c) { return std::string(c.param.name); });

}  // namespace
