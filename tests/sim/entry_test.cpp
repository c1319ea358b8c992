// Loading the library as the loader does, and what OnModLoad binds, logs and hooks.
#include <dlfcn.h>

#include <set>
#include <sstream>

#include "SimTest.h"
#include "platform/GameSymbols.h"
#include "tests/MessageLines.h"
#ifdef VESTARO_EXPORTS
#include "tools/elf/ElfSymbols.h"
#endif

namespace {

constexpr const char* kCalcScreenCoors = game::kSymbols.calcScreenCoors;
constexpr const char* kSetTextureAndModel = game::kSymbols.setTextureAndModel;
constexpr const char* kRebuildPlayer = game::kSymbols.rebuildPlayer;
constexpr const char* kGetPad = game::kSymbols.getPad;
constexpr const char* kGetAnimHierarchy = game::kSymbols.getAnimHierarchy;
constexpr const char* kTouchEvent = game::kSymbols.touchEvent;
constexpr const char* kUpdateMatrices = game::kSymbols.updateMatrices;

const std::string kLineCalc = MessageLine(Message::kCalcScreenCoorsMissing);
const std::string kLineClothes = MessageLine(Message::kClothesMissing);
const std::string kLinePad = MessageLine(Message::kGetPadMissing);
const std::string kLineAnim = MessageLine(Message::kSkeletonGetterMissing);
const std::string kLineHookFailed = MessageLine(Message::kMatrixHookFailed);

using EntryTest = SimTest;

TEST_F(EntryTest, LoaderReadsModInfoAndEveryLogLineCarriesTheTag) {
    Load();
    const sim::ModInfoView info = mod->Info();
    EXPECT_EQ(info.id, "com.vestaro.radial");
    EXPECT_EQ(info.name, "Vestaro Radial");
    EXPECT_EQ(info.versionText, "1.1");
    EXPECT_EQ(info.author, "Vestaro");
    EXPECT_EQ(info.major, 1);
    EXPECT_EQ(info.minor, 1);
    EXPECT_EQ(info.revision, 0);
    EXPECT_EQ(info.build, 0);
    EXPECT_TRUE(LogTexts().empty()) << "nothing is missing, nothing to say";
    EXPECT_NE(Exported<void*>("aml"), nullptr);
    EXPECT_NE(Exported<void*>("VT_AND_TouchEvent"), nullptr);
    EXPECT_NE(Exported<void*>("VT_UpdateMatrices"), nullptr);
}

struct MissingCase {
    std::vector<const char*> hidden;
    std::vector<std::string> lines;
    bool matrixHook;
};

TEST_F(EntryTest, EachMissingFunctionLogsItsLineInOrder) {
    const MissingCase cases[] = {
        {{kCalcScreenCoors}, {kLineCalc}, true},
        {{kSetTextureAndModel}, {kLineClothes}, true},
        {{kRebuildPlayer}, {kLineClothes}, true},
        {{kSetTextureAndModel, kRebuildPlayer}, {kLineClothes}, true},
        {{kGetPad}, {kLinePad}, true},
        // Without the skeleton getter the matrix hook is not even tried.
        {{kGetAnimHierarchy}, {kLineAnim}, false},
        {{kGetAnimHierarchy, kGetPad, kRebuildPlayer, kCalcScreenCoors},
         {kLineCalc, kLineClothes, kLinePad, kLineAnim},
         false},
        {{kUpdateMatrices}, {kLineHookFailed}, false},
    };
    for (const MissingCase& c : cases) {
        sim::ResetWorld();
        sim::ClearLog();
        for (const char* symbol : c.hidden) sim::HideSymbol(symbol);
        Load();
        EXPECT_EQ(LogTexts(), c.lines) << c.hidden.front();
        EXPECT_EQ(Exported<void*>("VT_UpdateMatrices") != nullptr, c.matrixHook)
            << c.hidden.front();
        EXPECT_NE(Exported<void*>("VT_AND_TouchEvent"), nullptr) << c.hidden.front();
        for (const sim::LogLine& line : sim::LogLines()) EXPECT_EQ(line.tag, "Vestaro");
        mod.reset();
    }
}

TEST_F(EntryTest, FailedMatrixHookSwitchesTheAnimationOff) {
    sim::FailHook(kUpdateMatrices);
    Load();
    EXPECT_EQ(LogTexts(), std::vector<std::string>{kLineHookFailed});
    EXPECT_EQ(Exported<void*>("VT_UpdateMatrices"), nullptr);
    // The game's own update still runs untouched.
    sim::SetUpdateMatricesResult(7);
    EXPECT_EQ(sim::UpdateMatrices(sim::PlayerHierarchy()), 7);
}

// The loader stores each trampoline into the library's exported pointer before
// the hook goes live, so a touch or a skeleton update in that moment reaches the
// game's own code.
TEST_F(EntryTest, ATouchOrUpdateWhileTheHookGoesLiveReachesTheGame) {
    sim::SetCallsDuringHookInstall(true);
    Load();
    const std::vector<sim::TouchRecord> seen = sim::TouchesSeen();
    ASSERT_EQ(seen.size(), 1u) << "the touch that arrived while the hook went live";
    EXPECT_EQ(seen[0].index, 15);
    EXPECT_TRUE(LogTexts().empty());
}

// A broken loader reports the hook installed and hands back no trampoline: the
// library cannot reach the game's code, says so, and never calls through null.
TEST_F(EntryTest, AHookWithoutATrampolineIsLoggedAndNeverCalledThrough) {
    sim::LoseTrampoline(kTouchEvent);
    sim::LoseTrampoline(kUpdateMatrices);
    Load();
    EXPECT_EQ(LogTexts(),
              (std::vector<std::string>{MessageLine(Message::kTouchHookFailed), kLineHookFailed}));
    EXPECT_EQ(Exported<void*>("VT_AND_TouchEvent"), nullptr);
    EXPECT_EQ(Exported<void*>("VT_UpdateMatrices"), nullptr);
    sim::SetUpdateMatricesResult(7);
    EXPECT_EQ(sim::UpdateMatrices(sim::PlayerHierarchy()), 0) << "no game update to report";
    // The wheel still works; a toggle is immediate (no animation without the update).
    sim::DoubleTapCentre();
    sim::Frames(12);
    sim::Tap(sim::SectorPoint(0));
    sim::Frame();
    EXPECT_EQ(sim::TextureKey(16), 0u) << "the hat came off at once";
    EXPECT_TRUE(sim::TouchesSeen().empty());
}

TEST_F(EntryTest, WithoutTheLoaderInterfaceTheLibraryStaysLoadedAndIdle) {
    sim::SetLoaderInterfaceAvailable(false);
    Load();
    EXPECT_EQ(Exported<void*>("aml"), nullptr);
    ASSERT_EQ(LogTexts().size(), 1u);
    EXPECT_NE(LogTexts()[0].find("AMLInterface"), std::string::npos);
    // Nothing is hooked: the game sees its touches and runs its frames as before.
    sim::DoubleTapCentre();
    sim::Frames(5);
    EXPECT_EQ(sim::TouchesSeen().size(), 4u);
    EXPECT_TRUE(sim::Draws().empty());
    EXPECT_EQ(sim::TicksDone(), 5);
}

TEST_F(EntryTest, WithoutTheTouchEntryTheRestStillLoads) {
    sim::HideSymbol(kTouchEvent);
    Load();
    EXPECT_EQ(LogTexts(), std::vector<std::string>{MessageLine(Message::kTouchEntryMissing)});
    EXPECT_EQ(Exported<void*>("VT_AND_TouchEvent"), nullptr);
    EXPECT_NE(Exported<void*>("VT_UpdateMatrices"), nullptr);
    sim::Tap(sim::ScreenCentre());
    sim::Frames(3);
    EXPECT_EQ(sim::TouchesSeen().size(), 2u);
}

TEST_F(EntryTest, FailedTouchHookIsLoggedAndHarmless) {
    sim::FailHook(kTouchEvent);
    Load();
    EXPECT_EQ(LogTexts(), std::vector<std::string>{MessageLine(Message::kTouchHookFailed)});
    sim::Tap(sim::ScreenCentre());
    EXPECT_EQ(sim::TouchesSeen().size(), 2u);
}

TEST_F(EntryTest, ReloadingStartsFromFreshState) {
    // The simulator unloads the library between runs; a second load must behave
    // as the first (static state rebuilt, hooks installed again).
    for (int run = 0; run < 3; ++run) {
        sim::ResetWorld();
        sim::ClearLog();
        Load();
        EXPECT_TRUE(LogTexts().empty());
        EXPECT_NE(Exported<void*>("VT_AND_TouchEvent"), nullptr);
        mod.reset();
        EXPECT_EQ(dlopen(VESTARO_LIBRARY_PATH, RTLD_NOW | RTLD_NOLOAD), nullptr)
            << "the library did not unload";
    }
}

// Another mod hooking the touch entry after this one wraps it: its trampoline
// leads into the library's hook, whose trampoline leads into the game.
void (*otherModTrampoline)(int, int, int, int) = nullptr;
int otherModCalls = 0;
void OtherModTouchHook(int kind, int index, int x, int y) {
    ++otherModCalls;
    otherModTrampoline(kind, index, x, y);
}

TEST_F(EntryTest, HooksOfTwoModsChainThroughTheirTrampolines) {
    Load();
    void* amlHandle = dlopen("libAML.so", RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(amlHandle, nullptr);
    auto getInterface = reinterpret_cast<void** (*)(const char*)>(dlsym(amlHandle, "GetInterface"));
    void** loader = getInterface("AMLInterface");
    auto operations = static_cast<void**>(*loader);
    auto symbolAddress = reinterpret_cast<void* (*)(void*, void*, const char*)>(operations[5]);
    auto libraryHandle = reinterpret_cast<void* (*)(void*, const char*)>(operations[28]);
    auto hook = reinterpret_cast<void (*)(void*, void*, void*, void**)>(operations[6]);
    void* touchEntry = symbolAddress(loader, libraryHandle(loader, "libGTASA.so"), kTouchEvent);
    ASSERT_NE(touchEntry, nullptr);
    hook(loader, touchEntry, reinterpret_cast<void*>(&OtherModTouchHook),
         reinterpret_cast<void**>(&otherModTrampoline));
    ASSERT_NE(otherModTrampoline, nullptr);
    otherModCalls = 0;

    sim::Frames(2);
    sim::DoubleTapCentre();  // through the other mod, the library, then the game
    sim::Frames(12);
    EXPECT_EQ(otherModCalls, 4);
    EXPECT_EQ(sim::TouchesSeen().size(), 4u);
    sim::Tap(sim::SectorPoint(3));  // the wheel is open: the library swallows it
    EXPECT_EQ(otherModCalls, 6);
    EXPECT_EQ(sim::TouchesSeen().size(), 4u);
    dlclose(amlHandle);
}

#ifdef VESTARO_EXPORTS
// [SECTION] The dynamic symbol table of the built library (host builds: the cross
// builds check it with their readelf, tests/ExportTable.cmake).
TEST(ExportTable, OnlyTheLoaderInterfaceLeavesTheLibrary) {
    const elf::DynamicSymbols symbols = elf::ReadDynamicSymbols(VESTARO_LIBRARY_PATH);
    ASSERT_EQ(symbols.failure, "");
    std::set<std::string> exported = symbols.functions;
    exported.insert(symbols.variables.begin(), symbols.variables.end());
    exported.insert(symbols.others.begin(), symbols.others.end());
    std::set<std::string> expected;
    std::stringstream names(VESTARO_EXPORTS);
    for (std::string name; std::getline(names, name, ',');) expected.insert(name);
    EXPECT_EQ(expected.size(), 9u);
    EXPECT_EQ(exported, expected);
    // The entry points are code, the bindings data.
    EXPECT_EQ(symbols.functions.count("OnModLoad"), 1u);
    EXPECT_EQ(symbols.variables.count("modinfo"), 1u);
}
#endif

}  // namespace
