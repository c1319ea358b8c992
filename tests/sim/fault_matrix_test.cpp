// The fault matrix: the library loaded with the game's optional functions
// missing (the five looked up at start, and the player finder and sprite draw
// bound at load), hooks refused, texture creation failing at each stage, the touch
// entry missing and the loader interface missing, alone and together, then
// played through one standard session: open the wheel, toggle every item,
// close it, restart, shut the renderer down. Every row checks the exact log,
// the outfit at the end and that every texture was released once.
//
// The rows: each fault alone, then the combinations in which one fault
// changes what another shows (a missing skeleton getter keeps the matrix hook
// from being tried; no touch entry keeps the wheel shut, so no texture is
// built and nothing changes; failing textures publish no geometry, so no
// toggle happens; no loader hides everything), and everything at once, each a
// test of its own with a name to read. A last test plays every combination.
#include <cctype>
#include <string>

#include "SimTest.h"
#include "overlay/TextureTable.h"
#include "platform/GameSymbols.h"
#include "tests/MessageLines.h"

namespace {

using game::kSymbols;

#ifdef VESTARO_SLOW_TARGET
constexpr bool kSlowTarget = true;
#else
constexpr bool kSlowTarget = false;
#endif

enum Fault : uint32_t {
    kNoCalcScreenCoors = 1u << 0,
    kNoSetTextureAndModel = 1u << 1,
    kNoRebuildPlayer = 1u << 2,
    kNoGetPad = 1u << 3,
    kNoSkeletonGetter = 1u << 4,
    kMatrixHookRefused = 1u << 5,
    kNoTouchEntry = 1u << 6,
    kTouchHookRefused = 1u << 7,
    kNoLoader = 1u << 8,
    kNoFindPlayerPed = 1u << 9,
    kNoSpriteDraw = 1u << 10,
};
constexpr uint32_t kNoOptionalFunction =
    kNoCalcScreenCoors | kNoSetTextureAndModel | kNoRebuildPlayer | kNoGetPad | kNoSkeletonGetter;

struct FaultRow {
    const char* name;
    uint32_t faults;
    sim::TextureFailure textures;
};

using TF = sim::TextureFailure;
// clang-format off
constexpr FaultRow kRows[] = {
    {"nothing missing",                        0,                                             TF::None},
    // Each fault alone.
    {"no CalcScreenCoors",                     kNoCalcScreenCoors,                            TF::None},
    {"no SetTextureAndModel",                  kNoSetTextureAndModel,                         TF::None},
    {"no RebuildPlayer",                       kNoRebuildPlayer,                              TF::None},
    {"no CPad::GetPad",                        kNoGetPad,                                     TF::None},
    {"no skeleton getter",                     kNoSkeletonGetter,                             TF::None},
    {"matrix hook refused",                    kMatrixHookRefused,                            TF::None},
    {"images fail",                            0,                                             TF::Image},
    {"image pixels fail",                      0,                                             TF::Pixels},
    {"rasters fail",                           0,                                             TF::Raster},
    {"textures fail",                          0,                                             TF::Texture},
    {"no touch entry",                         kNoTouchEntry,                                 TF::None},
    {"touch hook refused",                     kTouchHookRefused,                             TF::None},
    {"no loader",                              kNoLoader,                                     TF::None},
    {"no FindPlayerPed",                       kNoFindPlayerPed,                              TF::None},
    {"no CSprite2d::Draw",                     kNoSpriteDraw,                                 TF::None},
    // Faults that change what another shows.
    {"no getter, matrix hook refused",         kNoSkeletonGetter | kMatrixHookRefused,        TF::None},
    {"no clothes functions, rasters fail",     kNoSetTextureAndModel | kNoRebuildPlayer,      TF::Raster},
    {"no getter, image pixels fail",           kNoSkeletonGetter,                             TF::Pixels},
    {"matrix hook refused, no CalcScreenCoors, textures fail",
                                               kMatrixHookRefused | kNoCalcScreenCoors,       TF::Texture},
    {"no touch entry, rasters fail",           kNoTouchEntry,                                 TF::Raster},
    {"touch hook refused, no pad, no getter, images fail", kTouchHookRefused | kNoGetPad | kNoSkeletonGetter, TF::Image},
    {"no RebuildPlayer, matrix hook refused, no pad",
                                               kNoRebuildPlayer | kMatrixHookRefused | kNoGetPad, TF::None},
    {"no optional function",                   kNoOptionalFunction,                           TF::None},
    {"no FindPlayerPed, no optional function, no touch entry", kNoFindPlayerPed | kNoOptionalFunction | kNoTouchEntry, TF::None},
    {"no CSprite2d::Draw, matrix hook refused, no pad", kNoSpriteDraw | kMatrixHookRefused | kNoGetPad, TF::None},
    {"no CSprite2d::Draw, rasters fail",       kNoSpriteDraw,                                 TF::Raster},
    {"no FindPlayerPed, no CSprite2d::Draw",   kNoFindPlayerPed | kNoSpriteDraw,              TF::None},
    {"no loader, no FindPlayerPed, no CSprite2d::Draw", kNoLoader | kNoFindPlayerPed | kNoSpriteDraw, TF::None},
    {"no optional function, matrix hook refused, images fail", kNoOptionalFunction | kMatrixHookRefused, TF::Image},
    {"no loader, everything else failing too", kNoOptionalFunction | kMatrixHookRefused | kNoTouchEntry | kNoLoader,
                                                                                              TF::Raster},
};
// clang-format on

// The standard session, in 16 ms frames.
constexpr int kOpenFrames = 12;
constexpr int kToggleFrames = 120;  // a gesture takes about 103
constexpr int kCloseFrames = 12;
constexpr int kFadeOutFrames = 9;  // drawn after the wheel closes
constexpr int kRestartFrames = 12;
constexpr int kRetryFrames = 63;  // a failed build waits 1000 ms: 63 frames
constexpr int kItems = 7;
constexpr int kItemTextureSlot[kItems] = {16, 15, 0, 2, 3, 13, 14};
constexpr int kTouchesSent = 2 * (2 + kItems + 1);  // the double tap, the sectors, the centre

void PrintTo(const FaultRow& row, std::ostream* out) {
    *out << row.name;
}

bool Has(const FaultRow& row, uint32_t fault) {
    return (row.faults & fault) != 0;
}

// Whether the wheel ever opens and builds its textures: a wheel the game cannot
// draw does not open, so it never takes a touch the player cannot see.
bool WheelOpens(const FaultRow& row) {
    return !Has(row,
                kNoLoader | kNoTouchEntry | kTouchHookRefused | kNoFindPlayerPed | kNoSpriteDraw);
}

// Whether the session takes every item off.
bool ItemsComeOff(const FaultRow& row) {
    return WheelOpens(row) && !Has(row, kNoSetTextureAndModel | kNoRebuildPlayer) &&
           row.textures == TF::None;
}

// The log the library writes for a row, line by line, from its table of texts.
std::vector<std::string> ExpectedLog(const FaultRow& row) {
    if (Has(row, kNoLoader)) return {MessageLine(Message::kLoaderMissing)};
    std::vector<std::string> log;
    if (Has(row, kNoCalcScreenCoors)) log.push_back(MessageLine(Message::kCalcScreenCoorsMissing));
    if (Has(row, kNoSetTextureAndModel | kNoRebuildPlayer)) {
        log.push_back(MessageLine(Message::kClothesMissing));
    }
    if (Has(row, kNoGetPad)) log.push_back(MessageLine(Message::kGetPadMissing));
    if (Has(row, kNoSkeletonGetter)) log.push_back(MessageLine(Message::kSkeletonGetterMissing));
    if (Has(row, kNoTouchEntry)) log.push_back(MessageLine(Message::kTouchEntryMissing));
    if (Has(row, kTouchHookRefused)) log.push_back(MessageLine(Message::kTouchHookFailed));
    const bool animation = !Has(row, kNoSkeletonGetter | kMatrixHookRefused);
    if (!Has(row, kNoSkeletonGetter) && Has(row, kMatrixHookRefused)) {
        log.push_back(MessageLine(Message::kMatrixHookFailed));
    }
    if (Has(row, kNoFindPlayerPed)) log.push_back(MessageLine(Message::kPlayerFinderMissing));
    if (Has(row, kNoSpriteDraw)) log.push_back(MessageLine(Message::kSpriteDrawMissing));

    // Without the touch entry, the player or the sprite draw the wheel never opens.
    if (!WheelOpens(row)) return log;
    if (row.textures != TF::None) {
        // No geometry is ever published: no press hits a sector, not even the
        // centre, so the wheel stays open until the restart and fades out after it.
        const int drawnFrames =
            kOpenFrames + kItems * kToggleFrames + kCloseFrames + kFadeOutFrames;
        const int attempts = 1 + (drawnFrames - 1) / kRetryFrames;
        for (int i = 0; i < attempts; ++i) log.push_back(MessageLine(Message::kTextureBuildFailed));
        return log;
    }
    for (int item = 0; item < kItems; ++item) {
        log.push_back(animation ? MessageLine(Message::kAnimationStarted, item, 32, 1.0)
                                : MessageLine(Message::kSkeletonNotRecognised, 0,
                                              static_cast<const void*>(nullptr)));
    }
    return log;
}

class FaultMatrixTest : public SimTest {
  protected:
    // Loads the library with the row's faults into a fresh world, plays the
    // standard session and checks what the row expects.
    void PlayAndCheck(const FaultRow& row);
};

void FaultMatrixTest::PlayAndCheck(const FaultRow& row) {
    sim::ResetWorld();
    sim::ClearLog();
    sim::SetLoaderInterfaceAvailable(!Has(row, kNoLoader));
    const struct {
        Fault fault;
        const char* symbol;
    } hidden[] = {{kNoCalcScreenCoors, kSymbols.calcScreenCoors},
                  {kNoSetTextureAndModel, kSymbols.setTextureAndModel},
                  {kNoRebuildPlayer, kSymbols.rebuildPlayer},
                  {kNoGetPad, kSymbols.getPad},
                  {kNoSkeletonGetter, kSymbols.getAnimHierarchy},
                  {kNoTouchEntry, kSymbols.touchEvent},
                  {kNoFindPlayerPed, kSymbols.findPlayerPed},
                  {kNoSpriteDraw, kSymbols.spriteDraw}};
    for (const auto& h : hidden) {
        if (Has(row, h.fault)) sim::HideSymbol(h.symbol);
    }
    if (Has(row, kMatrixHookRefused)) sim::FailHook(kSymbols.updateMatrices);
    if (Has(row, kTouchHookRefused)) sim::FailHook(kSymbols.touchEvent);
    sim::SetTextureFailure(row.textures);
    sim::SetScreenSize(320, 180);  // small textures: a failing row builds fourteen times
    std::vector<uint32_t> worn;
    for (int slot : kItemTextureSlot) worn.push_back(sim::TextureKey(slot));
    Load();

    sim::Frames(2);
    sim::DoubleTapCentre();
    sim::Frames(kOpenFrames);
    for (int item = 0; item < kItems; ++item) {
        sim::Tap(sim::SectorPoint(item));
        sim::Frames(kToggleFrames);
    }
    sim::Tap(sim::WheelCentre());
    sim::Frames(kCloseFrames);
    sim::Restart();
    sim::Frames(kRestartFrames);
    sim::ShutdownRenderWare();
    sim::Frames(2);

    EXPECT_EQ(LogTexts(), ExpectedLog(row));
    if (!WheelOpens(row)) {
        EXPECT_EQ(sim::TouchesSeenCount(), kTouchesSent) << "a wheel that is not open takes none";
    }
    for (int item = 0; item < kItems; ++item) {
        EXPECT_EQ(sim::TextureKey(kItemTextureSlot[item]), ItemsComeOff(row) ? 0u : worn[item])
            << "item " << item;
    }
    EXPECT_EQ(sim::TexturesCreated(),
              WheelOpens(row) && row.textures == TF::None ? kWheelTextureCount : 0);
    EXPECT_EQ(sim::LiveTextures(), 0);
    EXPECT_EQ(sim::TextureErrors(), 0);
    EXPECT_EQ(sim::LiveImages(), 0);
    EXPECT_EQ(sim::LiveRasters(), 0);
    mod.reset();
}

class FaultMatrixRows : public FaultMatrixTest, public ::testing::WithParamInterface<FaultRow> {};

TEST_P(FaultMatrixRows, LoadsPlaysTheSessionAndSaysExactlyWhatIsMissing) {
    PlayAndCheck(GetParam());
}

std::string RowName(const ::testing::TestParamInfo<FaultRow>& info) {
    std::string name;
    for (const char* c = info.param.name; *c != '\0'; ++c) {
        if (std::isalnum(static_cast<unsigned char>(*c))) name.push_back(*c);
    }
    return std::to_string(info.index) + "_" + name;
}

INSTANTIATE_TEST_SUITE_P(Rows, FaultMatrixRows, ::testing::ValuesIn(kRows), RowName);

// Every combination of the faults, in one test: 2^5 sets of optional functions
// missing, the matrix hook refused or not, five texture outcomes, the touch
// entry there, missing or refused, the player finder or the sprite draw
// missing or neither, and no loader under all of that. Emulated and sanitizer
// builds play every seventh combination (seven is prime to every factor, so
// each fault still meets each other one).
TEST_F(FaultMatrixTest, EveryCombinationPlaysTheSessionAsItsFaultsSay) {
    constexpr TF kTextureOutcomes[] = {TF::None, TF::Image, TF::Pixels, TF::Raster, TF::Texture};
    constexpr uint32_t kTouchFaults[] = {0, kNoTouchEntry, kTouchHookRefused};
    constexpr uint32_t kKitFaults[] = {0, kNoFindPlayerPed, kNoSpriteDraw};
    constexpr uint32_t kFunctionSets = 1u << 5;  // the five optional-function bits come first
    int combination = 0, played = 0;
    for (uint32_t functions = 0; functions < kFunctionSets; ++functions) {
        for (uint32_t matrixHook : {0u, uint32_t{kMatrixHookRefused}}) {
            for (TF textures : kTextureOutcomes) {
                for (uint32_t touch : kTouchFaults) {
                    for (uint32_t kit : kKitFaults) {
                        for (uint32_t loader : {0u, uint32_t{kNoLoader}}) {
                            if (kSlowTarget && combination++ % 7 != 0) continue;
                            const FaultRow row{"", functions | matrixHook | touch | kit | loader,
                                               textures};
                            SCOPED_TRACE(testing::Message()
                                         << "faults 0x" << std::hex << row.faults << std::dec
                                         << ", texture failure " << static_cast<int>(textures));
                            PlayAndCheck(row);
                            ++played;
                            if (HasFailure()) return;  // one combination's story is enough
                        }
                    }
                }
            }
        }
    }
    EXPECT_EQ(played, kSlowTarget ? (5760 + 6) / 7 : 5760);
}

}  // namespace
