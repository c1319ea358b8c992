// The bone-matrix hook through the simulator: only the player's skeleton during
// a gesture is posed, only its matrix rows change, and the game's result always
// comes back.
#include <cstring>

#include "SimTest.h"

namespace {

class BoneHookTest : public SimTest {
  protected:
    void SetUp() override {
        SimTest::SetUp();
        Load();
        sim::SetUpdateMatricesResult(0x5eed);
        sim::Frames(2);
    }

    // The game's own matrices for a skeleton: what its update computes alone.
    static std::vector<uint8_t> Records(const RpHAnimHierarchy* hierarchy) {
        const std::vector<sim::BonePose> bones = sim::ReadSkeleton(hierarchy);
        std::vector<uint8_t> bytes(bones.size() * 64);
        for (size_t i = 0; i < bones.size(); ++i) {
            std::memcpy(&bytes[i * 64], sim::MatrixRecord(hierarchy, static_cast<int>(i)), 64);
        }
        return bytes;
    }

    void StartHatGesture() {
        sim::DoubleTapCentre();
        sim::Frames(12);
        sim::Tap(sim::SectorPoint(0));
        sim::Frames(30);  // hands at the neck
    }
};

TEST_F(BoneHookTest, IdlePlayerAndBystandersPassThroughWithTheGamesResult) {
    const std::vector<uint8_t> before = Records(sim::PlayerHierarchy());
    EXPECT_EQ(sim::UpdateMatrices(sim::PlayerHierarchy()), 0x5eed);
    EXPECT_EQ(Records(sim::PlayerHierarchy()), before);

    StartHatGesture();
    const std::vector<uint8_t> bystander = Records(sim::BystanderHierarchy());
    EXPECT_EQ(sim::UpdateMatrices(sim::BystanderHierarchy()), 0x5eed);
    EXPECT_EQ(Records(sim::BystanderHierarchy()), bystander);
    EXPECT_EQ(sim::UpdateMatrices(nullptr), 0x5eed);
}

TEST_F(BoneHookTest, DuringAGestureOnlyMatrixRowsOfThePlayerChange) {
    StartHatGesture();
    RpHAnimHierarchy* player = sim::PlayerHierarchy();
    EXPECT_EQ(sim::UpdateMatrices(player), 0x5eed);
    const std::vector<uint8_t> posed = Records(player);

    // What the game alone computes for this update, for comparison.
    sim::SetRebuildSwapsSkeleton(false);
    sim::Restart();  // the gesture is forgotten: the hook falls idle
    sim::GameProcess();
    EXPECT_EQ(sim::UpdateMatrices(player), 0x5eed);
    const std::vector<uint8_t> plain = Records(player);

    int changedNodes = 0;
    for (size_t node = 0; node * 64 < posed.size(); ++node) {
        const uint8_t* a = &posed[node * 64];
        const uint8_t* b = &plain[node * 64];
        for (int word : {12, 28, 44, 60}) {
            EXPECT_EQ(std::memcmp(a + word, b + word, 4), 0) << "node " << node << " word " << word;
        }
        changedNodes += std::memcmp(a, b, 64) != 0 ? 1 : 0;
    }
    EXPECT_GT(changedNodes, 4) << "arms and spine are posed";
}

}  // namespace
