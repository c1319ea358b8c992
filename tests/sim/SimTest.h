// Shared fixture of the end-to-end tests: a fresh simulated game, the real
// library loaded into it as the loader does on a phone.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "sim/Actions.h"
#include "sim/Clock.h"
#include "sim/Game.h"
#include "sim/Log.h"
#include "sim/ModHost.h"

class SimTest : public ::testing::Test {
  public:
    // Whether the wheel is shown, seen from the game: open and drawn by the latest
    // HUD frame, so it takes the touches. An event with an index the wheel does not
    // track reaches the game only while the wheel is not shown (closed, or open but
    // not on screen: paused, a cutscene, a screen it cannot be drawn on). Counted
    // whether the game records touches or not; from a touch thread, only while the
    // game is held (GameLoop.h), or the answer may be stale when it arrives.
    static bool WheelShown() {
        const int64_t before = sim::TouchesSeenCount();
        sim::Touch(sim::kMove, 16, 0, 0);
        return sim::TouchesSeenCount() == before;
    }

  protected:
    void SetUp() override {
        sim::ResetWorld();
        sim::ClearLog();
        sim::SetPictures(false);  // the tests read records, not pictures
    }
    void TearDown() override {
        // Textures, images, rasters and sprites are the game thread's alone, workers or not.
        EXPECT_EQ(sim::RenderWareCallsOffGameThread(), 0);
        mod.reset();
    }

    // Set up failures and the world first, then load (by the newest loader unless
    // another is named).
    void Load(const sim::LoaderVersion& loader = sim::kNewestLoader) {
        mod.reset();  // never two loads of one library instance
        mod = std::make_unique<sim::LoadedMod>(VESTARO_LIBRARY_PATH, true, loader);
        sim::SetPictures(false);
    }

    template <typename T>
    T& Exported(const char* name) {
        return *static_cast<T*>(mod->Symbol(name));
    }

    static std::vector<std::string> LogTexts() {
        std::vector<std::string> texts;
        for (const sim::LogLine& line : sim::LogLines()) texts.push_back(line.text);
        return texts;
    }

    std::unique_ptr<sim::LoadedMod> mod;
};
