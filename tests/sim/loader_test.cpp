// The library loaded by every generation of the loader that behaves differently:
// what each writes into ModInfo, which table positions each has, and the wheel
// working afterwards; a loader too old stays without the mod. Then the loader's
// versions as the simulator reads them, and its operation 7.
#include <dlfcn.h>

#include <cstring>
#include <sstream>

#include "SimTest.h"
#include "platform/GameSymbols.h"
#include "sim/Aml.h"
#include "sim/Scenario.h"
#include "tests/MessageLines.h"

namespace {

// Loads the library under one loader version after another and checks the effects from outside:
// touches that reach the game, sprites drawn, the hat's texture key, the log and the bytes of the
// mod's record. The two version bounds split the generations, and the parameterised test picks its
// expectations by comparing the running loader with them. Whatever alters loading, such as a
// refused hook, has to be set before Load. The later tests cover version text, scenarios that name
// a loader, and the pointer swap called directly through the loader's table.
constexpr sim::LoaderVersion kFirstWithLibHandle{{1, 0, 1, 0}};
constexpr sim::LoaderVersion kLastWritingModInfo{{1, 0, 3, 1}};
constexpr int kHatSlot = 16;

bool Older(const sim::LoaderVersion& a, const sim::LoaderVersion& b) {
    return sim::CompareLoaderVersions(a, b) < 0;
}

// Reads one of the pointer-sized words that follow the record's first 176 bytes; with 8-byte
// pointers, index 1 is at byte 184. Copying with memcpy keeps the read valid whatever the record's
// alignment.
void* TailWord(const uint8_t* record, int index) {
    void* word = nullptr;
    std::memcpy(&word, record + 176 + index * sizeof(void*), sizeof word);
    return word;
}

using LoaderTest = SimTest;

class LoaderGenerationTest : public SimTest,
                             public ::testing::WithParamInterface<sim::LoaderVersion> {};

TEST_P(LoaderGenerationTest, TheLibraryWorksOrStaysOffWithOneLineAndTheRecordHoldsWhatItWrote) {
    const sim::LoaderVersion loader = GetParam();
    // Read before Load, so it is the untouched key that the end of the test must find again.
    const uint32_t hat = sim::TextureKey(kHatSlot);
    Load(loader);
    EXPECT_EQ(sim::OperationsPastTheTable(), 0) << "read past the end of the loader's table";
    EXPECT_EQ(sim::UnmodelledOperations(), 0);
    const bool writesTail = !Older(kLastWritingModInfo, loader);
    EXPECT_EQ(TailWord(mod->Record(), 0), writesTail ? mod->Handle() : nullptr);
    EXPECT_EQ(TailWord(mod->Record(), 1), nullptr);

    sim::Frames(2);
    sim::DoubleTapCentre();
    sim::Frames(12);
    sim::Tap(sim::SectorPoint(0));
    sim::Frames(120);
    // The double tap's two presses and two releases plus the tap's own pair make 6 touches. With a
    // working library the wheel keeps both later taps, which leaves 4.
    if (Older(loader, kFirstWithLibHandle)) {
        EXPECT_EQ(LogTexts(), std::vector<std::string>{MessageLine(Message::kLoaderTooOld)});
        EXPECT_EQ(Exported<void*>("aml"), nullptr);
        EXPECT_EQ(sim::TouchesSeenCount(), 6) << "every touch reaches the game";
        EXPECT_TRUE(sim::Draws().empty());
        EXPECT_EQ(sim::TextureKey(kHatSlot), hat);
        return;
    }
    EXPECT_EQ(LogTexts(),
              std::vector<std::string>{MessageLine(Message::kAnimationStarted, 0, 32, 1.0)});
    EXPECT_EQ(sim::TextureKey(kHatSlot), 0u) << "the hat came off";
    sim::Tap(sim::SectorPoint(0));
    sim::Frames(120);
    EXPECT_EQ(sim::TextureKey(kHatSlot), hat) << "and went back on";
    EXPECT_EQ(sim::TouchesSeenCount(), 4) << "only the double tap reaches the game";
    EXPECT_EQ(TailWord(mod->Record(), 0), writesTail ? mod->Handle() : nullptr);
    EXPECT_EQ(sim::OperationsPastTheTable(), 0);
}

std::string VersionName(const ::testing::TestParamInfo<sim::LoaderVersion>& info) {
    std::string name = "AML_" + sim::LoaderVersionText(info.param);
    for (char& c : name) {
        if (c == '.') c = '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Generations, LoaderGenerationTest,
                         ::testing::ValuesIn(sim::kLoaderGenerations), VersionName);

// Hook (position 6) says whether it hooked: a trampoline stored by a hook that
// failed leads nowhere, and the game keeps its touches.
TEST_F(LoaderTest, AHookTheLoaderRefusesAfterStoringTheTrampolineIsAFailedHook) {
    // Set before Load, because the touch hook is placed while the library loads.
    sim::RefuseHookAfterTrampoline(game::kSymbols.touchEvent);
    Load();
    EXPECT_EQ(LogTexts(), std::vector<std::string>{MessageLine(Message::kTouchHookFailed)});
    EXPECT_EQ(Exported<void*>("VT_AND_TouchEvent"), nullptr);
    sim::DoubleTapCentre();
    sim::Frames(12);
    EXPECT_EQ(sim::TouchesSeenCount(), 4);
    EXPECT_TRUE(sim::Draws().empty()) << "the double tap never reached the library";
}

struct VersionCase {
    const char* text;
    bool read;
    const char* shown;  // when read
};

TEST(LoaderVersions, AreTwoToFourDottedNumbersShownWithoutTrailingZeros) {
    const VersionCase cases[] = {
        {"1.2.1", true, "1.2.1"}, {"1.0.3.1", true, "1.0.3.1"}, {"1.1", true, "1.1"},
        {"1.1.0.0", true, "1.1"}, {"01.0.1", true, "1.0.1"},    {"1", false, ""},
        {"1.2.3.4.5", false, ""}, {"1..2", false, ""},          {"1.2.", false, ""},
        {"+1.2", false, ""},      {"1.65536", false, ""},       {"", false, ""},
        {"1.0x10", false, ""},    {" 1.1", false, ""},
    };
    for (const VersionCase& c : cases) {
        sim::LoaderVersion version{};
        const std::string problem = sim::ReadLoaderVersion(c.text, version);
        EXPECT_EQ(problem.empty(), c.read) << '"' << c.text << '"';
        if (c.read) {
            EXPECT_EQ(sim::LoaderVersionText(version), c.shown) << c.text;
        }
    }
    EXPECT_LT(sim::CompareLoaderVersions({{1, 0, 3, 1}}, {{1, 1, 0, 0}}), 0);
    EXPECT_GT(sim::CompareLoaderVersions({{1, 0, 1, 0}}, {{1, 0, 0, 6}}), 0);
    EXPECT_NE(sim::LoaderVersionProblem({{1, 0, 0, 5}}), "") << "older than any modelled";
    EXPECT_EQ(sim::LoaderVersionProblem(sim::kOldestLoader), "");
}

// A scenario names the loader before the library loads, and says which it was.
TEST(LoaderVersions, AScenarioPlaysTheLoaderItNames) {
    struct Case {
        const char* scenario;
        const char* says;  // in the error, or in what the scenario printed
    } cases[] = {
        {"loader 1.0.0.6\nload\n", "with AML 1.0.0.6 (older than 1.0.1"},
        {"loader 1.0.3.1\nload\n", "with AML 1.0.3.1 (1.0.1 to 1.0.3.1"},
        {"load\n", "with AML 1.2.1 (1.1 or newer"},
        {"loader 1.0.0.5\n",
         "scenario line 1: loader 1.0.0.5: the simulator plays loaders from "
         "1.0.0.6 on, not 1.0.0.5"},
        {"loader 1.x\n", "scenario line 1: loader 1.x: a version is two to four numbers"},
        {"load\nloader 1.1\n", "scenario line 2: loader 1.1: loader must come before the library"},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.scenario);
        std::string error;
        testing::internal::CaptureStdout();
        const bool played =
            sim::RunScenario(in, {VESTARO_LIBRARY_PATH, ::testing::TempDir(), true}, &error);
        const std::string printed = testing::internal::GetCapturedStdout();
        const std::string said = played ? printed : error;
        EXPECT_NE(said.find(c.says), std::string::npos) << c.scenario << " said: " << said;
    }
}

// Position 7 is HookPLT: it swaps a pointer slot and patches no code; it returns
// nothing up to 1.0.3.1 and whether it swapped later.
TEST_F(LoaderTest, OperationSevenSwapsAPointerSlot) {
    for (const sim::LoaderVersion& loader : {kLastWritingModInfo, sim::kNewestLoader}) {
        Load(loader);
        // RTLD_NOLOAD only finds the libAML.so already in the process, yet it adds a reference
        // that dlclose below has to give back.
        void* amlHandle = dlopen("libAML.so", RTLD_NOW | RTLD_NOLOAD);
        ASSERT_NE(amlHandle, nullptr);
        auto getInterface =
            reinterpret_cast<void** (*)(const char*)>(dlsym(amlHandle, "GetInterface"));
        void** object = getInterface("AMLInterface");
        void* operation = static_cast<void**>(*object)[7];
        int before = 0, after = 0;
        void* slot = &before;
        void* original = nullptr;
        // The object goes in as the first argument, as for a member function. The cast has to
        // match the loader's real return type: a result read from a function that returns nothing
        // would be arbitrary.
        if (Older(kLastWritingModInfo, loader)) {
            auto hookPlt = reinterpret_cast<bool (*)(void*, void*, void*, void**)>(operation);
            EXPECT_TRUE(hookPlt(object, &slot, &after, &original));
        } else {
            auto hookPlt = reinterpret_cast<void (*)(void*, void*, void*, void**)>(operation);
            hookPlt(object, &slot, &after, &original);
        }
        EXPECT_EQ(original, &before);
        EXPECT_EQ(slot, &after);
        // Both go before the next turn of the loop, so that the second loader is loaded afresh.
        dlclose(amlHandle);
        mod.reset();
    }
}

}  // namespace

namespace sim {
// Test names and failures show the version as text.
void PrintTo(const LoaderVersion& version, std::ostream* out) {
    *out << "AML " << LoaderVersionText(version);
}
}  // namespace sim
