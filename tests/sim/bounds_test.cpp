// Odd but possible values from the game, through the simulator: screen sizes the
// wheel cannot take (nothing built, drawn or published, one line per size and
// again after a drawn frame), and a player whose forward direction overflows (the
// skeleton left as the game made it, the garment changed at once).
#include <climits>
#include <cstring>

#include "SimTest.h"
#include "overlay/TextureTable.h"
#include "tests/MessageLines.h"

namespace {

struct RefusedScreen {
    int width, height;
    bool tooLarge;  // else out of range
    int side;       // the texture side it would need, when too large
};

// The sizes a corrupt, unset or enormous screen record can hold.
constexpr RefusedScreen kRefusedScreens[] = {
    {0, 0, false, 0},
    {-1280, 720, false, 0},
    {1280, -720, false, 0},
    {99, 720, false, 0},
    {16385, 720, false, 0},
    {100000, 50000, false, 0},
    {INT_MAX, INT_MAX, false, 0},
    {INT_MIN, INT_MIN, false, 0},
    {16384, 8815, true, 8192},
};

std::string LineFor(const RefusedScreen& s) {
    if (s.tooLarge)
        return MessageLine(Message::kWheelTextureTooLarge, s.width, s.height, s.side, 4096);
    return MessageLine(Message::kScreenOutOfRange, s.width, s.height, 100, 16384);
}

std::string Size(const RefusedScreen& s) {
    return std::to_string(s.width) + " x " + std::to_string(s.height);
}

class BoundsTest : public SimTest {
  protected:
    static int RebuildCalls() {
        int count = 0;
        for (const sim::ClothesCall& call : sim::ClothesCalls()) {
            if (call.kind == sim::ClothesCall::RebuildPlayer) ++count;
        }
        return count;
    }
    static std::vector<uint8_t> Records(const RpHAnimHierarchy* hierarchy) {
        const size_t nodes = sim::ReadSkeleton(hierarchy).size();
        std::vector<uint8_t> bytes(nodes * 64);
        for (size_t i = 0; i < nodes; ++i) {
            std::memcpy(&bytes[i * 64], sim::MatrixRecord(hierarchy, static_cast<int>(i)), 64);
        }
        return bytes;
    }
};

TEST_F(BoundsTest, ARefusedSizeDrawsNothingBuildsNothingAndSaysWhyOnce) {
    Load();
    sim::DoubleTapCentre();
    sim::Frames(12);
    ASSERT_EQ(sim::DrawsOfLastFrame().size(), 9u);
    for (const RefusedScreen& screen : kRefusedScreens) {
        sim::SetScreenSize(screen.width, screen.height);
        sim::Frames(5);
        EXPECT_TRUE(sim::DrawsOfLastFrame().empty()) << Size(screen);
        EXPECT_EQ(sim::TexturesCreated(), kWheelTextureCount) << Size(screen) << ": nothing built";
        EXPECT_EQ(sim::CountLog(LineFor(screen)), 1) << Size(screen);

        // Back on the size the textures were made for: drawn again, no rebuild.
        sim::SetScreenSize(1280, 720);
        sim::Frame();
        EXPECT_EQ(sim::DrawsOfLastFrame().size(), 9u) << Size(screen);
        EXPECT_EQ(sim::TexturesCreated(), kWheelTextureCount) << Size(screen);
    }
    // Refused sizes one after another, each differing from the last in one side
    // only: each is a new size and says so, once.
    constexpr RefusedScreen kInARow[] = {
        {50, 720, false, 0}, {50, 721, false, 0}, {51, 721, false, 0}};
    for (const RefusedScreen& screen : kInARow) {
        sim::SetScreenSize(screen.width, screen.height);
        sim::Frames(3);
        EXPECT_EQ(sim::CountLog(LineFor(screen)), 1) << Size(screen);
    }
    // A size refused again after a drawn frame says so again, once.
    sim::SetScreenSize(1280, 720);
    sim::Frame();
    sim::SetScreenSize(0, 0);
    sim::Frames(3);
    EXPECT_EQ(sim::CountLog(LineFor(kRefusedScreens[0])), 2);
    EXPECT_EQ(sim::LogLines().size(), std::size(kRefusedScreens) + std::size(kInARow) + 1)
        << "no other line";
    EXPECT_EQ(sim::TextureErrors(), 0);
}

// The line is written once per refused size, until a frame is drawn on a size
// the wheel takes: the same size refused again after that says so again, for
// either refusal.
TEST_F(BoundsTest, ASizeRefusedAgainAfterADrawnFrameSaysSoAgain) {
    // 0 x 0, out of range; the last, too large.
    const RefusedScreen refusals[] = {kRefusedScreens[0],
                                      kRefusedScreens[std::size(kRefusedScreens) - 1]};
    ASSERT_FALSE(refusals[0].tooLarge);
    ASSERT_TRUE(refusals[1].tooLarge);
    Load();
    sim::DoubleTapCentre();
    sim::Frames(12);
    ASSERT_EQ(sim::DrawsOfLastFrame().size(), 9u);
    for (const RefusedScreen& screen : refusals) {
        sim::ClearLog();
        for (int time = 1; time <= 2; ++time) {
            sim::SetScreenSize(screen.width, screen.height);
            sim::Frames(3);
            EXPECT_TRUE(sim::DrawsOfLastFrame().empty()) << Size(screen);
            EXPECT_EQ(sim::CountLog(LineFor(screen)), time) << Size(screen) << ", time " << time;

            sim::SetScreenSize(1280, 720);  // the size the textures were built for
            sim::Frame();
            EXPECT_EQ(sim::DrawsOfLastFrame().size(), 9u) << Size(screen) << ", time " << time;
        }
        EXPECT_EQ(sim::LogLines().size(), 2u) << Size(screen) << ": no other line";
    }
    EXPECT_EQ(sim::TexturesCreated(), kWheelTextureCount) << "nothing built on a refused size";
}

TEST_F(BoundsTest, OnARefusedSizeFromTheStartAPressHitsNothing) {
    for (const RefusedScreen& screen : kRefusedScreens) {
        if (screen.width < 3 || screen.height < 3) continue;  // no centre cell to double tap
        sim::ResetWorld();
        sim::ClearLog();
        sim::SetScreenSize(screen.width, screen.height);
        Load();
        sim::DoubleTapCentre();
        sim::Frames(12);
        sim::Tap(sim::SectorPoint(0));  // where the hat's sector would be
        sim::Frames(120);
        EXPECT_TRUE(sim::Draws().empty()) << Size(screen);
        EXPECT_EQ(sim::TexturesCreated(), 0) << Size(screen);
        EXPECT_EQ(RebuildCalls(), 0) << Size(screen) << ": no geometry, no sector";
        EXPECT_EQ(LogTexts(), std::vector<std::string>{LineFor(screen)}) << Size(screen);
        mod.reset();
    }
}

TEST_F(BoundsTest, AClockThatGoesBackNeitherHidesNorFreezesTheWheel) {
    Load();
    // The clock is the process's: it goes back 400 s twice, and forward again at the end.
    // Fading in, the clock goes back: the fade waits, then goes on.
    sim::DoubleTapCentre();
    sim::Frames(3);
    ASSERT_EQ(sim::DrawsOfLastFrame().at(0).a, 55);
    sim::AdvanceMs(-400000);
    sim::Frame();
    EXPECT_EQ(sim::DrawsOfLastFrame().at(0).a, 55) << "no time passed";
    sim::Frames(7);
    EXPECT_EQ(sim::DrawsOfLastFrame().at(0).a, 255) << "fully faded in after ten steps";

    // Fading out, likewise: the wheel disappears after its ten steps, not never.
    sim::Tap(sim::WheelCentre());
    sim::Frames(3);
    sim::AdvanceMs(-400000);
    sim::Frame();
    int drawn = 0;
    for (int frame = 0; frame < 20; ++frame) {
        sim::Frame();
        const std::vector<sim::DrawRecord> draws = sim::DrawsOfLastFrame();
        if (draws.empty()) continue;
        ++drawn;
        EXPECT_LE(draws[0].a, 255);
    }
    EXPECT_EQ(drawn, 6) << "the rest of the fade-out";
    sim::AdvanceMs(800000);
}

TEST_F(BoundsTest, AnOverflowingForwardDirectionLeavesTheSkeletonAsTheGameMadeIt) {
    Load();
    sim::SetRebuildSwapsSkeleton(false);
    sim::Frames(2);
    RpHAnimHierarchy* player = sim::PlayerHierarchy();
    const std::vector<uint8_t> plain = Records(player);
    sim::DoubleTapCentre();
    sim::Frames(12);

    // During a gesture the hook poses the player ...
    sim::Tap(sim::SectorPoint(0));
    sim::Frames(20);
    ASSERT_NE(Records(player), plain);
    // ... until the ped's forward direction overflows: each update is left alone.
    sim::SetPedForward(2e19f, 1.0f);
    for (int frame = 0; frame < 10; ++frame) {
        sim::Frame();
        EXPECT_EQ(Records(player), plain) << "frame " << frame;
    }

    // A gesture that would start now cannot: the shirt changes at once.
    sim::Frames(80);  // the hat's gesture ends
    sim::ClearRecords();
    sim::Tap(sim::SectorPoint(2));
    sim::Frame();
    EXPECT_EQ(RebuildCalls(), 1);
    EXPECT_EQ(sim::CountLog(MessageLine(Message::kSkeletonNotRecognised, 8,
                                        static_cast<const void*>(player))),
              1);
    EXPECT_EQ(Records(player), plain);
}

}  // namespace
