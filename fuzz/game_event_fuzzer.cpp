// Game events from bytes, played through the simulator against the real
// library and, side by side, against the model of the wheel's rules
// (sim/model/WheelModel.h): touches of every kind, index and place; ticks,
// frames and HUD frames with any time step, backwards and huge included; screen
// sizes of every kind; pause, cutscene, vehicle, death, no player; garments
// changed through the game; restart and RenderWare shutdown; odd player
// skeletons; texture creation failing at any stage of any creation; one to four
// processors; and nine load configurations (optional functions missing, hooks
// refused, no touch entry, no loader). After every step:
//   - what the game observed is what the rules say it must observe: the keys of
//     every clothes slot, each clothing call, whether a touch reached the game,
//     whether the HUD frame drew the wheel and whether it built textures, the
//     camera stick, the log lines written while running;
//   - live textures never above 37, zero after a shutdown, none destroyed twice,
//     no image or raster left behind, the sprite holding no texture;
//   - nothing non-finite (nor 1e7 or more) written into any skeleton, nothing
//     but matrix rows written, bystanders untouched;
//   - every log line is a row of the library's table.
// At the end of the input every garment the wheel holds goes back, through the
// wheel, with exactly its keys.
//
// [SECTION] Library instances   one per load configuration, each loaded once
// [SECTION] Invariants
// [SECTION] Events
// [SECTION] One input
#include <dlfcn.h>
#include <unistd.h>

#include <cctype>
#include <climits>
#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "FuzzInput.h"
#include "ModelCheck.h"
#include "overlay/TextureTable.h"
#include "platform/GameSymbols.h"
#include "platform/Messages.h"
#include "sim/Actions.h"
#include "sim/Clock.h"
#include "sim/Game.h"
#include "sim/Log.h"

namespace {

// [SECTION] Library instances
//
// A library cannot be unloaded under libFuzzer (its coverage counters would
// go), so each load configuration gets its own copy of the library file,
// loaded once and kept; an input switches the game's hooks to its instance.

struct LoadConfiguration {
    const char* name;
    std::vector<const char*> hidden;        // symbols the loader cannot find
    std::vector<const char*> failingHooks;  // hooks the loader refuses
    bool noLoader;
    model::Features features;  // what the library can do so
};

const std::vector<LoadConfiguration>& Configurations() {
    using game::kSymbols;
    // Features: loaded, touch hook, clothing, pad, animation.
    static const std::vector<LoadConfiguration> configurations = {
        {"everything there", {}, {}, false, {true, true, true, true, true}},
        {"no clothes functions",
         {kSymbols.setTextureAndModel, kSymbols.rebuildPlayer},
         {},
         false,
         {true, true, false, true, true}},
        {"no pad", {kSymbols.getPad}, {}, false, {true, true, true, false, true}},
        {"no skeleton getter",
         {kSymbols.getAnimHierarchy},
         {},
         false,
         {true, true, true, true, false}},
        {"matrix hook refused",
         {},
         {kSymbols.updateMatrices},
         false,
         {true, true, true, true, false}},
        {"no touch entry", {kSymbols.touchEvent}, {}, false, {true, false, true, true, true}},
        {"touch hook refused", {}, {kSymbols.touchEvent}, false, {true, false, true, true, true}},
        {"every optional function missing",
         {kSymbols.setTextureAndModel, kSymbols.rebuildPlayer, kSymbols.getPad,
          kSymbols.calcScreenCoors, kSymbols.getAnimHierarchy},
         {},
         false,
         {true, true, false, false, false}},
        {"no loader", {}, {}, true, {false, false, false, false, false}},
    };
    return configurations;
}

// Between inputs an instance keeps the textures it built (a build costs more
// than most inputs), always the same ones: at the resting screen size.
struct LibraryInstance {
    void* handle;
    sim::HookRoutes routes;
    model::Features features;
    model::Textures texturesAtRest;  // what it holds between inputs
    int liveTextures;                // how many
};

std::vector<LibraryInstance> instances;
bool tracing = false;  // VESTARO_FUZZ_TRACE set: each step and the log are printed

LibraryInstance LoadInstance(const LoadConfiguration& configuration, size_t index) {
    sim::ResetWorld();
    sim::SetLoaderInterfaceAvailable(!configuration.noLoader);
    for (const char* symbol : configuration.hidden) sim::HideSymbol(symbol);
    for (const char* symbol : configuration.failingHooks) sim::FailHook(symbol);

    const std::string copy = std::string(P_tmpdir) + "/vestaro-fuzz-" + std::to_string(getpid()) +
                             "-" + std::to_string(index) + ".so";
    {
        std::ifstream from(VESTARO_LIBRARY_PATH, std::ios::binary);
        std::ofstream to(copy, std::ios::binary);
        to << from.rdbuf();
    }
    void* handle = dlopen(copy.c_str(), RTLD_NOW | RTLD_LOCAL);
    // Mapped: the file is no longer needed, but a profiler needs it to name the
    // library's functions (VESTARO_FUZZ_KEEP_COPIES set: left in place).
    if (std::getenv("VESTARO_FUZZ_KEEP_COPIES") == nullptr) std::remove(copy.c_str());
    FUZZ_CHECK(handle != nullptr, "%s", dlerror());
    auto onModLoad = reinterpret_cast<void (*)()>(dlsym(handle, "OnModLoad"));
    FUZZ_CHECK(onModLoad != nullptr, "no OnModLoad");
    onModLoad();
    return {handle, sim::CurrentHookRoutes(), configuration.features, {}, 0};
}

// [SECTION] Invariants

constexpr int kWheelTextures = kWheelTextureCount;
constexpr int64_t kInputStartNs = int64_t{1000} * 1000000000;  // 1000 s, as the simulator starts

modelcheck::Session session;

void CheckTextures(const char* when) {
    const int live = sim::LiveTextures() - session.otherTextures;
    FUZZ_CHECK(live >= 0 && live <= kWheelTextures, "%s: %d live textures", when, live);
    FUZZ_CHECK(sim::TextureErrors() == 0, "%s: a texture destroyed twice", when);
    FUZZ_CHECK(sim::LiveImages() == 0, "%s: %d images left", when, sim::LiveImages());
    FUZZ_CHECK(sim::LiveRasters() == 0, "%s: %d rasters left", when, sim::LiveRasters());
    FUZZ_CHECK(sim::SpriteTextureAfterDraw() == nullptr, "%s: the sprite keeps a texture", when);
}

// What the hook wrote over the game's own update: matrix rows only, each value
// finite and below 1e7; a bystander nothing at all.
void CheckSkeleton(const RpHAnimHierarchy* hierarchy, bool bystander, const char* when) {
    const int nodes = static_cast<int>(sim::RestPose().size());
    const uint8_t* now = sim::MatrixRecord(hierarchy, 0);
    const uint8_t* game = sim::GameMatrixRecord(hierarchy, 0);
    // Most updates leave the skeleton as the game computed it: one comparison of
    // the whole array says so.
    if (std::memcmp(now, game, 64 * static_cast<size_t>(nodes)) == 0) return;
    for (int word = 0; word < 16 * nodes; ++word) {
        uint32_t written, computed;
        std::memcpy(&written, now + 4 * word, 4);
        std::memcpy(&computed, game + 4 * word, 4);
        if (written == computed) continue;
        const int node = word / 16;
        FUZZ_CHECK(!bystander, "%s: a bystander's node %d was written", when, node);
        FUZZ_CHECK(word % 4 != 3, "%s: node %d flags or pad word %d written", when, node,
                   word % 16);
        float v;
        std::memcpy(&v, &written, 4);
        FUZZ_CHECK(std::fabs(v) < 10000000.0f, "%s: node %d word %d holds %g", when, node,
                   word % 16, static_cast<double>(v));
    }
}

bool MatchesFormat(const char* format, const char* text) {
    while (*format != '\0') {
        if (*format != '%') {
            if (*format++ != *text++) return false;
            continue;
        }
        ++format;
        if (*format == 'd') {
            ++format;
            if (*text == '-') ++text;
            if (!std::isdigit(static_cast<unsigned char>(*text))) return false;
            while (std::isdigit(static_cast<unsigned char>(*text))) ++text;
        } else if (*format == 'p') {
            ++format;
            if (std::strncmp(text, "(nil)", 5) == 0) {
                text += 5;
                continue;
            }
            if (std::strncmp(text, "0x", 2) != 0) return false;
            text += 2;
            if (!std::isxdigit(static_cast<unsigned char>(*text))) return false;
            while (std::isxdigit(static_cast<unsigned char>(*text))) ++text;
        } else if (std::strncmp(format, ".2f", 3) == 0) {
            format += 3;
            if (*text == '-') ++text;
            if (std::strncmp(text, "nan", 3) == 0 || std::strncmp(text, "inf", 3) == 0) {
                text += 3;
                continue;
            }
            if (!std::isdigit(static_cast<unsigned char>(*text))) return false;
            while (std::isdigit(static_cast<unsigned char>(*text))) ++text;
            if (*text++ != '.') return false;
            for (int i = 0; i < 2; ++i) {
                if (!std::isdigit(static_cast<unsigned char>(*text++))) return false;
            }
        } else if (*format == 's') {
            ++format;
            for (const char* end = text;; ++end) {
                if (MatchesFormat(format, end)) return true;
                if (*end == '\0') return false;
            }
        } else {
            return false;
        }
    }
    return *text == '\0';
}

size_t linesChecked = 0;

void CheckLog(const char* when) {
    if (sim::LogLineCount() == linesChecked) return;
    const std::vector<sim::LogLine> lines = sim::LogLines();
    for (; linesChecked < lines.size(); ++linesChecked) {
        bool known = false;
        for (const MessageText& row : kMessages)
            known = known || MatchesFormat(row.text, lines[linesChecked].text.c_str());
        FUZZ_CHECK(known, "%s: unknown log line \"%s\"", when, lines[linesChecked].text.c_str());
    }
}

// Skeletons change only when the game updates them (frames, skeleton updates).
void CheckAll(const char* when, bool skeletonsUpdated) {
    CheckTextures(when);
    if (skeletonsUpdated) {
        CheckSkeleton(sim::PlayerHierarchy(), false, when);
        CheckSkeleton(sim::BystanderHierarchy(), true, when);
    }
    CheckLog(when);
}

// A step of the library and the model: the game's observations must agree.
#define AS_THE_RULES_SAY(step) FUZZ_CHECK(step, "%s", session.why)

// [SECTION] Events

int64_t TimeStep(fuzz::Input& in) {
    static constexpr int64_t kSteps[] = {16,
                                         16,
                                         16,
                                         0,
                                         1,
                                         17,
                                         33,
                                         100,
                                         101,
                                         499,
                                         500,
                                         501,
                                         999,
                                         1000,
                                         1001,
                                         5000,
                                         -1,
                                         -16,
                                         -1000,
                                         int64_t{1} << 30,
                                         -(int64_t{1} << 30)};
    return fuzz::Pick(in, kSteps);
}

struct Screen {
    int width, height;
};

void SetScreen(fuzz::Input& in) {
    static constexpr Screen kScreens[] = {
        {160, 100},         {178, 100},    {100, 100},     {200, 112},      {240, 135},
        {100, 160},         {99, 100},     {100, 99},      {0, 0},          {-1, -1},
        {-160, 100},        {16385, 100},  {100, 16385},   {100000, 50000}, {INT_MAX, INT_MAX},
        {INT_MIN, INT_MIN}, {16384, 8815}, {INT_MAX, 100}, {160, INT_MIN},
    };
    const Screen screen =
        fuzz::Byte(in) < 250 ? fuzz::Pick(in, kScreens) : Screen{fuzz::Int32(in), fuzz::Int32(in)};
    // Raw sizes that the wheel would take (up to 16384 x 8814) cost seconds a
    // build; the table has the cheap ones and the boundaries.
    const bool costly = screen.width >= 100 && screen.height > 480 && screen.width <= 16384 &&
                        screen.height <= 8814;
    modelcheck::SetScreenSize(session, screen.width, costly ? 100 : screen.height);
}

sim::ScreenPoint Place(fuzz::Input& in) {
    switch (fuzz::Byte(in) % 6) {
        case 0:
            return sim::ScreenCentre();
        case 1: {
            static constexpr float kFractions[] = {0.0f, 0.5f, 1.0f, 1.14f, 1.16f, -0.01f};
            const int sector = fuzz::Byte(in) % 7;
            return sim::SectorPoint(sector, fuzz::Pick(in, kFractions));
        }
        case 2: {
            const sim::ScreenPoint c = sim::WheelCentre();
            const int dx = static_cast<int8_t>(fuzz::Byte(in));
            const int dy = static_cast<int8_t>(fuzz::Byte(in));
            return {c.x + dx, c.y + dy};
        }
        case 3:
            return {fuzz::Int32(in), fuzz::Int32(in)};
        default: {
            const int x = fuzz::Byte(in);
            const int y = fuzz::Byte(in);
            return {x, y};
        }
    }
}

void Touch(fuzz::Input& in) {
    static constexpr int kKinds[] = {1, 2, 3, 1, 2, 0, -1, 7, INT_MIN};
    static constexpr int kOddIndices[] = {16, 17, -1, INT_MAX, INT_MIN};
    const int kind = fuzz::Pick(in, kKinds);
    const uint8_t indexByte = fuzz::Byte(in);
    const int index = indexByte < 240 ? indexByte % 16 : kOddIndices[indexByte % 5];
    const sim::ScreenPoint at = Place(in);
    AS_THE_RULES_SAY(modelcheck::Touch(session, kind, index, at.x, at.y));
}

void TapAt(sim::ScreenPoint at, int index) {
    AS_THE_RULES_SAY(modelcheck::Touch(session, sim::kPress, index, at.x, at.y));
    AS_THE_RULES_SAY(modelcheck::Touch(session, sim::kRelease, index, at.x, at.y));
}

// Two taps 100 ms apart in the screen's centre.
void DoubleTap() {
    TapAt(sim::ScreenCentre(), 0);
    modelcheck::AdvanceClock(session, 100);
    TapAt(sim::ScreenCentre(), 0);
}

void Frame(int64_t ms) {
    AS_THE_RULES_SAY(modelcheck::Frame(session, ms));
}

void Tick(int64_t ms) {
    modelcheck::AdvanceClock(session, ms);
    AS_THE_RULES_SAY(modelcheck::Tick(session));
}

void SkeletonVariant(fuzz::Input& in) {
    static constexpr int kCounts[] = {-1, -1, -1, 0, 7, 8, 20, 31};
    static constexpr int kIds[] = {0,  1,  2,  3,  4,  5,  21, 22,  23,
                                   24, 31, 32, 33, 34, 41, 51, 100, -1};
    sim::SkeletonVariant variant;
    variant.nodeCount = fuzz::Pick(in, kCounts);
    const uint8_t flags = fuzz::Byte(in);
    variant.noMatrices = (flags & 0x0f) == 0x0f;
    variant.noNodeRecords = (flags & 0xf0) == 0xf0;
    for (int i = fuzz::Byte(in) % 4; i > 0; --i) {
        const int node = fuzz::Byte(in) % 32;
        variant.boneIds.push_back({node, fuzz::Pick(in, kIds)});
    }
    for (int i = fuzz::Byte(in) % 5; i > 0; --i) {
        const int node = fuzz::Byte(in) % 32;
        const int value = fuzz::Byte(in) % 12;
        variant.values.push_back({node, value, fuzz::Number(in)});
    }
    sim::SetPlayerSkeletonVariant(variant);
    modelcheck::MarkSkeletonOdd(session);
}

void TextureFailure(fuzz::Input& in) {
    static constexpr sim::TextureFailure kStages[] = {
        sim::TextureFailure::None, sim::TextureFailure::Image, sim::TextureFailure::Pixels,
        sim::TextureFailure::Raster, sim::TextureFailure::Texture};
    static constexpr uint64_t kMasks[] = {
        ~0ull, 1ull, 1ull << 36, 0x5555555555555555ull, 0x0000001000000000ull, ~1ull};
    const sim::TextureFailure stage = fuzz::Pick(in, kStages);
    const uint64_t mask = fuzz::Byte(in) < 200 ? fuzz::Pick(in, kMasks) : fuzz::Bits64(in);
    modelcheck::SetTextureFailure(session, stage, mask);
}

// A garment through the game (a clothes shop): another one, the one worn before,
// or the slot emptied; a texture without a model or a model without a texture.
void DressThroughGame(fuzz::Input& in) {
    static constexpr uint32_t kKeys[][2] = {
        {0x5e110001u, 0x7e110001u}, {0x5e110002u, 0u}, {0u, 0x7e110003u}, {0u, 0u}};
    const int item = fuzz::Byte(in) % model::kItems;
    const auto& keys = fuzz::Pick(in, kKeys);
    modelcheck::DressThroughGame(session, item, keys[0], keys[1]);
}

enum Op : uint8_t {
    kTouch,
    kTouch2,
    kTouch3,
    kTick,
    kFrame,
    kFrame2,
    kFrames,
    kHud,
    kSkeletons,
    kScreen,
    kPause,
    kCodePause,
    kCutscene,
    kVehicle,
    kHealth,
    kPlayer,
    kModel,
    kRestart,
    kReInit,
    kShutdown,
    kTextures,
    kVariant,
    kForward,
    kPad,
    kStick,
    kClock,
    kDoubleTap,
    kTapSector,
    kTapCentre,
    kSwap,
    kDress,
    kCamera,
    kProcessors,
    kOpCount
};

// Changes of the game's world that the model follows; `what` names the step.
bool PlayWorldChange(Op op, fuzz::Input& in, const char*& what) {
    static constexpr float kHealths[] = {100.0f, 0.0f, -1.0f, 0.0001f, NAN, INFINITY, -INFINITY};
    static constexpr uint16_t kModels[] = {0, 0, 1, 7, 65535};
    switch (op) {
        case kScreen:
            what = "screen size";
            SetScreen(in);
            return true;
        case kPause:
            what = "pause";
            modelcheck::SetUserPause(session, fuzz::Byte(in) & 1);
            return true;
        case kCodePause:
            what = "code pause";
            modelcheck::SetCodePause(session, fuzz::Byte(in) & 1);
            return true;
        case kCutscene:
            what = "cutscene";
            modelcheck::SetCutscene(session, fuzz::Byte(in) & 1);
            return true;
        case kVehicle:
            what = "vehicle";
            modelcheck::SetInVehicle(session, fuzz::Byte(in) & 1);
            return true;
        case kHealth:
            what = "health";
            modelcheck::SetHealth(session, fuzz::Pick(in, kHealths));
            return true;
        case kPlayer:
            what = "player";
            modelcheck::SetPlayerPresent(session, fuzz::Byte(in) % 4 != 0);
            return true;
        case kModel:
            what = "model";
            modelcheck::SetModelIndex(session, fuzz::Pick(in, kModels));
            return true;
        case kPad:
            what = "pad";
            modelcheck::SetPadAvailable(session, fuzz::Byte(in) % 4 != 0);
            return true;
        case kStick: {
            what = "stick";
            const int16_t x = static_cast<int8_t>(fuzz::Byte(in));
            const int16_t y = static_cast<int8_t>(fuzz::Byte(in));
            modelcheck::SetMoveStick(session, x, y);
            return true;
        }
        case kCamera: {
            what = "camera stick";
            const int16_t x = static_cast<int8_t>(fuzz::Byte(in));
            const int16_t y = static_cast<int8_t>(fuzz::Byte(in));
            modelcheck::SetCameraStick(session, x, y);
            return true;
        }
        case kDress:
            what = "garment through the game";
            DressThroughGame(in);
            return true;
        default:
            return false;
    }
}

// Changes outside the model's view: how the skeleton and the renderer behave.
bool PlayOutsideChange(Op op, fuzz::Input& in, const char*& what) {
    switch (op) {
        case kTextures:
            what = "texture failure";
            TextureFailure(in);
            return true;
        case kVariant:
            what = "skeleton variant";
            SkeletonVariant(in);
            return true;
        case kForward: {
            what = "ped forward";
            const float x = fuzz::Number(in);
            const float y = fuzz::Number(in);
            sim::SetPedForward(x, y);
            modelcheck::MarkSkeletonOdd(session);
            return true;
        }
        case kSwap:
            what = "skeleton swap";
            sim::SetRebuildSwapsSkeleton(fuzz::Byte(in) & 1);
            return true;
        case kProcessors:
            what = "processors";
            sim::SetProcessorCount(1 + fuzz::Byte(in) % 4);
            return true;
        default:
            return false;
    }
}

// The game's own loop and the player's fingers.
void PlayGameEvent(Op op, fuzz::Input& in, const char*& what) {
    switch (op) {
        case kTouch:
        case kTouch2:
        case kTouch3:
            what = "touch";
            Touch(in);
            break;
        case kTick:
            what = "tick";
            Tick(TimeStep(in));
            break;
        case kFrame:
        case kFrame2:
            what = "frame";
            Frame(TimeStep(in));
            break;
        case kFrames: {
            what = "frames";
            const int count = fuzz::Byte(in) % 64;
            for (int i = 0; i < count; ++i) Frame(16);
            break;
        }
        case kHud:
            what = "HUD frame";
            modelcheck::AdvanceClock(session, TimeStep(in));
            AS_THE_RULES_SAY(modelcheck::Hud(session));
            break;
        case kSkeletons:
            what = "skeleton update";
            AS_THE_RULES_SAY(modelcheck::UpdateSkeletons(session));
            break;
        case kRestart:
            what = "restart";
            AS_THE_RULES_SAY(modelcheck::Restart(session));
            break;
        case kReInit:
            what = "re-initialisation";
            AS_THE_RULES_SAY(modelcheck::ReInit(session));
            break;
        case kShutdown:
            what = "shutdown";
            if (fuzz::Byte(in) % 4 == 0) AS_THE_RULES_SAY(modelcheck::ShutdownRenderWare(session));
            break;
        case kClock:
            what = "clock";
            modelcheck::AdvanceClock(session, TimeStep(in));
            break;
        case kDoubleTap:
            what = "double tap";
            DoubleTap();
            break;
        case kTapSector: {
            what = "sector tap";
            const int sector = fuzz::Byte(in) % 7;
            TapAt(sim::SectorPoint(sector), fuzz::Byte(in) % 16);
            break;
        }
        case kTapCentre:
            what = "centre tap";
            TapAt(sim::WheelCentre(), fuzz::Byte(in) % 16);
            break;
        default:
            break;
    }
}

void Play(fuzz::Input& in, const char*& what) {
    const Op op = static_cast<Op>(fuzz::Byte(in) % kOpCount);
    if (PlayWorldChange(op, in, what)) return;
    if (PlayOutsideChange(op, in, what)) return;
    PlayGameEvent(op, in, what);
}

// [SECTION] One input

// Every garment the wheel holds goes back through the wheel, with exactly the
// keys it had (the model compares them at every step), once the player can use
// it again. A garment the game put on meanwhile is taken off instead, and goes
// back in the next round.
bool AnyHeld() {
    for (int k = 0; k < model::kItems; ++k) {
        if (model::Held(session.model, k)) return true;
    }
    return false;
}

// A world where the player can use the wheel and it is drawn at the resting size.
void MakePlayable() {
    modelcheck::SetUserPause(session, false);
    modelcheck::SetCodePause(session, false);
    modelcheck::SetCutscene(session, false);
    modelcheck::SetInVehicle(session, false);
    modelcheck::SetHealth(session, 100.0f);
    modelcheck::SetModelIndex(session, 0);
    modelcheck::SetPlayerPresent(session, true);
    modelcheck::SetMoveStick(session, 0, 0);
    modelcheck::SetTextureFailure(session, sim::TextureFailure::None, ~0ull);
    modelcheck::SetScreenSize(session, 160, 100);
    // A clock that stands at 0 (a tap there is no first tap) or at its end (time
    // no longer moves) starts again where inputs start.
    const int64_t ns = sim::ClockNs();
    if (ns < 1000000000 || ns > (int64_t{1} << 61)) modelcheck::SetClock(session, kInputStartNs);
}

// Open, and drawn at this screen size, once faded in; a build that failed before
// waits a second.
void ShowWheel() {
    const model::WheelModel& m = session.model;
    if (!m.isOpen) DoubleTap();
    for (int i = 0; i < 3 && (i == 0 || !(m.isOpen && m.onScreen)); ++i) Frame(1000);
    FUZZ_CHECK(m.isOpen && m.onScreen, "the wheel does not show");
}

void PutEverythingBack() {
    const model::WheelModel& m = session.model;
    if (!m.features.loaded || !m.features.touchHook || !m.features.clothing) return;
    if (!AnyHeld()) return;
    MakePlayable();
    for (int round = 0; round < 3 && AnyHeld(); ++round) {
        // The gesture under way and the queue play out first (100 ms ticks). Ticks
        // alone: the garments change in ticks, and posing the skeleton or drawing
        // the wheel meanwhile is work the input already had its frames for.
        for (int i = 0; i < 100 && (m.gesture.active || m.queueCount > 0); ++i) Tick(100);
        ShowWheel();  // drawn at this size: the taps aim at its layout
        for (int k = 0; k < model::kItems; ++k) {
            if (model::Held(m, k)) TapAt(sim::SectorPoint(k), 0);
        }
        if (tracing) {
            std::fprintf(stderr, "put back, round %d: pending %02x queue %d gesture %d\n", round,
                         m.pendingSectors, m.queueCount, m.gesture.item);
        }
        for (int i = 0; i < 100 && (m.pendingSectors != 0 || m.gesture.active || m.queueCount > 0);
             ++i) {
            Tick(100);
        }
    }
    FUZZ_CHECK(!AnyHeld(), "garments never came back");
}

constexpr int kRestingWidth = 160;
constexpr int kRestingHeight = 100;

bool TexturesAtRest(const model::Textures& t) {
    return t.built && !t.failed && t.builtWidth == kRestingWidth && t.builtHeight == kRestingHeight;
}

// The textures built again at the resting size if the input changed them: an
// instance whose wheel can open always holds those between inputs.
void RestTextures() {
    const model::WheelModel& m = session.model;
    if (!m.features.loaded || !m.features.touchHook || TexturesAtRest(m.textures)) return;
    MakePlayable();
    ShowWheel();
    FUZZ_CHECK(TexturesAtRest(m.textures), "the textures are not built at the resting size");
    AS_THE_RULES_SAY(modelcheck::Restart(session));
}

// Every input starts from the same world and clock, and the library's own state
// is brought to rest in it; the model starts from that rest.
void BeginInput(const LibraryInstance& instance) {
    sim::RestoreHookRoutes(instance.routes);
    sim::ResetWorldKeepingHooksAndTextures();
    sim::SetPictures(false);
    sim::SetTraceRecording(false);  // the checks read the counters, calls and draws only
    sim::SetProcessorCount(1);
    sim::SetScreenSize(kRestingWidth, kRestingHeight);
    sim::SetClockNs(kInputStartNs);
    session.otherTextures = sim::LiveTextures() - instance.liveTextures;
    modelcheck::Settle(session, instance.features, instance.texturesAtRest);
    linesChecked = 0;
}

void EndInput(LibraryInstance& instance) {
    PutEverythingBack();
    RestTextures();
    CheckAll("the end", true);
    instance.texturesAtRest = session.model.textures;
    instance.liveTextures = sim::LiveTextures() - session.otherTextures;
    // What the input allocated is freed before it ends (the log's lines, the
    // model's records): more allocations than frees in a run makes libFuzzer run
    // it again to look for a leak.
    sim::ClearLog();
    session.model = model::WheelModel{};
}

// libFuzzer's default schedule (entropic) keeps, for every input it runs, a count
// of each feature the input reached and looks each one up among the rarest: with
// the thousands of the library's features an input reaches, that bookkeeping took
// about a fifth of every input's time. The plain schedule does without it (from
// the committed seeds it reached at least as many edges in a minute, with more
// inputs); a command line that names -entropic keeps its own choice.
void UsePlainSchedule(int* argc, char*** argv) {
    for (int i = 1; i < *argc; ++i) {
        if (std::strncmp((*argv)[i], "-entropic=", 10) == 0) return;
    }
    static char plain[] = "-entropic=0";
    static std::vector<char*> arguments;
    arguments.assign(*argv, *argv + *argc);
    arguments.push_back(plain);
    arguments.push_back(nullptr);
    *argc = static_cast<int>(arguments.size()) - 1;
    *argv = arguments.data();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    UsePlainSchedule(argc, argv);
    tracing = std::getenv("VESTARO_FUZZ_TRACE") != nullptr;
    sim::SetLogEcho(tracing);
    for (size_t i = 0; i < Configurations().size(); ++i) {
        instances.push_back(LoadInstance(Configurations()[i], i));
    }
    sim::ResetWorld();  // the load-time failures are over; the hooks stay in the routes
    for (LibraryInstance& instance : instances) {
        BeginInput(instance);
        EndInput(instance);  // its textures built at the resting size
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in{data, size};
    LibraryInstance& instance = instances[fuzz::Byte(in) % instances.size()];
    BeginInput(instance);
    for (int step = 0; step < 4000 && !fuzz::AtEnd(in); ++step) {
        const char* what = "";
        const int64_t skeletonUpdates = sim::SkeletonUpdates();
        Play(in, what);
        CheckAll(what, sim::SkeletonUpdates() != skeletonUpdates);
        if (tracing) {
            std::fprintf(stderr, "step %d %s: open %d shown %d fade %.3f queue %d gesture %d\n",
                         step, what, session.model.isOpen, session.model.onScreen,
                         static_cast<double>(session.model.fade), session.model.queueCount,
                         session.model.gesture.item);
        }
    }
    EndInput(instance);
    return 0;
}
