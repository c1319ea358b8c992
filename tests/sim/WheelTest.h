// Shared fixture of the wheel's end-to-end tests (wheel_*_test.cpp): the library
// loaded into a fresh game, with the HUD's first frames drawn so the wheel's
// geometry is published.
#pragma once

#include <vector>

#include "SimTest.h"
#include "platform/GameSymbols.h"

inline constexpr int kHatSlot = 16;      // the hat's texture slot in the clothes descriptor
inline constexpr int kHatModelSlot = 8;  // and its model slot
inline constexpr const char* kGetAnimHierarchy = game::kSymbols.getAnimHierarchy;

class WheelTest : public SimTest {
  protected:
    void SetUp() override {
        SimTest::SetUp();
        Load();
        sim::Frames(2);  // the HUD publishes the wheel's geometry once it draws
    }

    void OpenWheel() {
        sim::DoubleTapCentre();
        sim::Frames(12);  // opened on the first tick, fully faded in after ten frames
        ASSERT_TRUE(WheelShown());
    }

    // The library loaded again into a fresh game without the skeleton getter (so
    // every toggle is immediate), the wheel open.
    void OpenWheelWithoutAnimation() {
        mod.reset();
        sim::ResetWorld();
        sim::ClearLog();
        sim::HideSymbol(kGetAnimHierarchy);
        Load();
        sim::Frames(2);
        OpenWheel();
    }

    static std::vector<sim::ClothesCall> CallsForSlot(int slot) {
        std::vector<sim::ClothesCall> calls;
        for (const sim::ClothesCall& call : sim::ClothesCalls()) {
            if (call.kind == sim::ClothesCall::SetTextureAndModel && call.slot == slot) {
                calls.push_back(call);
            }
        }
        return calls;
    }
};
