// The per-tick driver called directly, for what the simulator cannot line up:
// the touch thread and the game thread meeting within one tick.
#include <gtest/gtest.h>

#include "clothing/Clothing.h"
#include "clothing/GameTick.h"
#include "input/WheelInput.h"
#include "mod/Lifecycle.h"
#include "skeleton_fixture.h"
#include "tests/support/Restored.h"

namespace {

fixture::FakePed* thePlayer = nullptr;
CPed* FakeFindPlayerPed(int) {
    return thePlayer != nullptr ? thePlayer->get() : nullptr;
}

class GameTickTest : public ::testing::Test {
  protected:
    void SetUp() override {
        game::fn = game::Functions{};
        game::fn.findPlayerPed = FakeFindPlayerPed;
        thePlayer = &player;
        OnGameRestart();
    }
    void TearDown() override {
        // A restart keeps the fingers and an open request: the input's own verbs drop them.
        OnGameRestart();
        CloseWheel();
        TakeOpenRequest();
        thePlayer = nullptr;
    }

    fixture::FakePed player;
    const Restored<game::Functions> functions{game::fn};
};

// A double tap can finish on the touch thread just as the game thread opens the
// wheel for an earlier one. The next tick then finds a request with the wheel
// open: it closes the wheel and lets go of every finger.
TEST_F(GameTickTest, ARequestThatFindsTheWheelOpenClosesIt) {
    OpenWheel();
    wheelInput.hoveredSector.store(2);
    wheelInput.slots[3] = TouchSlot{1, 1, 2};
    wheelInput.openRequested.store(true);
    OnGameProcess();
    EXPECT_FALSE(wheelInput.isOpen.load());
    EXPECT_FALSE(wheelInput.openRequested.load());
    EXPECT_EQ(wheelInput.hoveredSector.load(), -1);
    EXPECT_EQ(wheelInput.slots[3].down, 0);
    EXPECT_EQ(wheelInput.slots[3].sector, -1);
}

}  // namespace
