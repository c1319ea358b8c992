// Game events from bytes, played through the simulator against the real
// library: touches of every kind, index and place; ticks, frames and HUD frames
// with any time step, backwards and huge included; screen sizes of every kind;
// pause, cutscene, vehicle, death, no player; restart and RenderWare shutdown;
// odd player skeletons; texture creation failing at any stage of any creation;
// and nine load configurations (optional functions missing, hooks refused, no
// touch entry, no loader). After every step the library's promises are checked:
//   - live textures never above 37, zero after a shutdown, none destroyed twice,
//     no image or raster left behind, the sprite holding no texture;
//   - nothing non-finite (nor 1e7 or more) written into any skeleton, nothing
//     but matrix rows written, bystanders untouched;
//   - every wheel slot holds what the player wore or nothing, and at the end of
//     the input every garment taken off goes back with exactly its keys;
//   - every log line is a row of the library's table.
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
};

const std::vector<LoadConfiguration>& Configurations() {
    using game::kSymbols;
    static const std::vector<LoadConfiguration> configurations = {
        {"everything there", {}, {}, false},
        {"no clothes functions", {kSymbols.setTextureAndModel, kSymbols.rebuildPlayer}, {}, false},
        {"no pad", {kSymbols.getPad}, {}, false},
        {"no skeleton getter", {kSymbols.getAnimHierarchy}, {}, false},
        {"matrix hook refused", {}, {kSymbols.updateMatrices}, false},
        {"no touch entry", {kSymbols.touchEvent}, {}, false},
        {"touch hook refused", {}, {kSymbols.touchEvent}, false},
        {"every optional function missing",
         {kSymbols.setTextureAndModel, kSymbols.rebuildPlayer, kSymbols.getPad,
          kSymbols.calcScreenCoors, kSymbols.getAnimHierarchy},
         {},
         false},
        {"no loader", {}, {}, true},
    };
    return configurations;
}

struct LibraryInstance {
    void* handle;
    sim::HookRoutes routes;
};

std::vector<LibraryInstance> instances;
bool tracing = false;  // VESTARO_FUZZ_TRACE set: each step and the log are printed
size_t activeInstance = 0;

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
    std::remove(copy.c_str());  // mapped: the file is no longer needed
    FUZZ_CHECK(handle != nullptr, "%s", dlerror());
    auto onModLoad = reinterpret_cast<void (*)()>(dlsym(handle, "OnModLoad"));
    FUZZ_CHECK(onModLoad != nullptr, "no OnModLoad");
    onModLoad();
    return {handle, sim::CurrentHookRoutes()};
}

// [SECTION] Invariants

constexpr int kWheelTextures = kWheelTextureCount;
constexpr int64_t kInputStartNs = int64_t{1000} * 1000000000;  // 1000 s, as the simulator starts
// Texture slot and model slot of each wheel item, in sector order.
constexpr int kItemTextureSlot[7] = {16, 15, 0, 2, 3, 13, 14};
constexpr int kItemModelSlot[7] = {8, 7, 0, 3, 4, 5, 6};

struct Outfit {
    uint32_t texture[18];
    uint32_t model[10];
};

Outfit CurrentOutfit() {
    Outfit outfit{};
    for (int s = 0; s < 18; ++s) outfit.texture[s] = sim::TextureKey(s);
    for (int s = 0; s < 10; ++s) outfit.model[s] = sim::ModelKey(s);
    return outfit;
}

Outfit worn;  // what the player wears, as far as the game knows

bool IsWheelTextureSlot(int slot) {
    for (int s : kItemTextureSlot) {
        if (s == slot) return true;
    }
    return false;
}
bool IsWheelModelSlot(int slot) {
    for (int s : kItemModelSlot) {
        if (s == slot) return true;
    }
    return false;
}

// Items taken off (both keys empty) that the player wore.
int MissingItems() {
    int missing = 0;
    for (int k = 0; k < 7; ++k) {
        const int t = kItemTextureSlot[k];
        const int m = kItemModelSlot[k];
        const bool wornSomething = worn.texture[t] != 0 || worn.model[m] != 0;
        if (wornSomething && sim::TextureKey(t) == 0 && sim::ModelKey(m) == 0) missing |= 1 << k;
    }
    return missing;
}

void CheckOutfit(const char* when) {
    for (int k = 0; k < 7; ++k) {
        const int t = kItemTextureSlot[k];
        const int m = kItemModelSlot[k];
        const uint32_t texture = sim::TextureKey(t);
        const uint32_t model = sim::ModelKey(m);
        const bool asWorn = texture == worn.texture[t] && model == worn.model[m];
        const bool empty = texture == 0 && model == 0;
        FUZZ_CHECK(asWorn || empty, "%s: item %d holds %08x/%08x, worn %08x/%08x", when, k, texture,
                   model, worn.texture[t], worn.model[m]);
    }
    for (int s = 0; s < 18; ++s) {
        FUZZ_CHECK(IsWheelTextureSlot(s) || sim::TextureKey(s) == worn.texture[s],
                   "%s: texture slot %d changed", when, s);
    }
    for (int s = 0; s < 10; ++s) {
        FUZZ_CHECK(IsWheelModelSlot(s) || sim::ModelKey(s) == worn.model[s],
                   "%s: model slot %d changed", when, s);
    }
}

void CheckTextures(const char* when) {
    FUZZ_CHECK(sim::LiveTextures() <= kWheelTextures, "%s: %d live textures", when,
               sim::LiveTextures());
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
    CheckOutfit(when);
    if (skeletonsUpdated) {
        CheckSkeleton(sim::PlayerHierarchy(), false, when);
        CheckSkeleton(sim::BystanderHierarchy(), true, when);
    }
    CheckLog(when);
}

// [SECTION] Events

// The simulated clock moves by any step, never below 0 nor beyond 2^62 ns.
void StepClock(int64_t ms) {
    const int64_t limit = int64_t{1} << 62;
    int64_t ns = sim::ClockNs();
    const int64_t step = ms * 1000000;
    ns = step > 0 && ns > limit - step ? limit : ns + step;
    sim::SetClockNs(ns < 0 ? 0 : ns);
}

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
        {160, 100},         {178, 100},    {100, 100},     {320, 180},      {480, 270},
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
    sim::SetScreenSize(screen.width, costly ? 100 : screen.height);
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
    sim::Touch(kind, index, at.x, at.y);
}

void Tick(int64_t ms) {
    StepClock(ms);
    sim::GameProcess();
}

void Frame(int64_t ms) {
    StepClock(ms);
    sim::GameProcess();
    sim::UpdateSkeletons();
    sim::DrawHud();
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
}

void TextureFailure(fuzz::Input& in) {
    static constexpr sim::TextureFailure kStages[] = {
        sim::TextureFailure::None, sim::TextureFailure::Image, sim::TextureFailure::Pixels,
        sim::TextureFailure::Raster, sim::TextureFailure::Texture};
    static constexpr uint64_t kMasks[] = {
        ~0ull, 1ull, 1ull << 36, 0x5555555555555555ull, 0x0000001000000000ull, ~1ull};
    sim::SetTextureFailure(fuzz::Pick(in, kStages));
    sim::SetTextureFailureMask(fuzz::Byte(in) < 200 ? fuzz::Pick(in, kMasks) : fuzz::Bits64(in));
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
    kOpCount
};

// Plays one event, named in `what` for the checks' messages.
void Play(fuzz::Input& in, const char*& what) {
    static constexpr float kHealths[] = {100.0f, 0.0f, -1.0f, 0.0001f, NAN, INFINITY, -INFINITY};
    static constexpr uint16_t kModels[] = {0, 0, 1, 7, 65535};
    switch (fuzz::Byte(in) % kOpCount) {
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
            StepClock(TimeStep(in));
            sim::DrawHud();
            break;
        case kSkeletons:
            what = "skeleton update";
            sim::UpdateSkeletons();
            break;
        case kScreen:
            what = "screen size";
            SetScreen(in);
            break;
        case kPause:
            what = "pause";
            sim::SetUserPause(fuzz::Byte(in) & 1);
            break;
        case kCodePause:
            what = "code pause";
            sim::SetCodePause(fuzz::Byte(in) & 1);
            break;
        case kCutscene:
            what = "cutscene";
            sim::SetCutscene(fuzz::Byte(in) & 1);
            break;
        case kVehicle:
            what = "vehicle";
            sim::SetInVehicle(fuzz::Byte(in) & 1);
            break;
        case kHealth:
            what = "health";
            sim::SetHealth(fuzz::Pick(in, kHealths));
            break;
        case kPlayer:
            what = "player";
            sim::SetPlayerPresent(fuzz::Byte(in) % 4 != 0);
            break;
        case kModel:
            what = "model";
            sim::SetModelIndex(fuzz::Pick(in, kModels));
            break;
        case kRestart:
            what = "restart";
            sim::Restart();
            worn = CurrentOutfit();
            break;
        case kReInit:
            what = "re-initialisation";
            sim::ReInitialise();
            worn = CurrentOutfit();
            break;
        case kShutdown:
            what = "shutdown";
            sim::ShutdownRenderWare();
            FUZZ_CHECK(sim::LiveTextures() == 0, "%d textures live after the shutdown",
                       sim::LiveTextures());
            break;
        case kTextures:
            what = "texture failure";
            TextureFailure(in);
            break;
        case kVariant:
            what = "skeleton variant";
            SkeletonVariant(in);
            break;
        case kForward: {
            what = "ped forward";
            const float x = fuzz::Number(in);
            const float y = fuzz::Number(in);
            sim::SetPedForward(x, y);
            break;
        }
        case kPad:
            what = "pad";
            sim::SetPadAvailable(fuzz::Byte(in) % 4 != 0);
            break;
        case kStick: {
            what = "stick";
            const int16_t x = static_cast<int8_t>(fuzz::Byte(in));
            const int16_t y = static_cast<int8_t>(fuzz::Byte(in));
            sim::SetMoveStick(x, y);
            break;
        }
        case kClock:
            what = "clock";
            StepClock(TimeStep(in));
            break;
        case kDoubleTap:
            what = "double tap";
            sim::DoubleTapCentre();
            break;
        case kTapSector: {
            what = "sector tap";
            const int sector = fuzz::Byte(in) % 7;
            sim::Tap(sim::SectorPoint(sector), fuzz::Byte(in) % 16);
            break;
        }
        case kTapCentre:
            what = "centre tap";
            sim::Tap(sim::WheelCentre(), fuzz::Byte(in) % 16);
            break;
        case kSwap:
            what = "skeleton swap";
            sim::SetRebuildSwapsSkeleton(fuzz::Byte(in) & 1);
            break;
    }
}

// [SECTION] One input

// The library's own state back to rest: no textures, no wheel, no gesture, no
// finger down, the fade run out. The first frame may see the clock go back (to
// where this input starts it); the next two run the fade out.
void Settle() {
    sim::Restart();
    for (int index = 0; index < 16; ++index) sim::Touch(sim::kRelease, index, 0, 0);
    for (int i = 0; i < 3; ++i) {
        StepClock(1000);
        sim::GameProcess();
        sim::DrawHud();
    }
    sim::ShutdownRenderWare();  // last: the fading frames may have built textures
}

// Whether the wheel is shown (open and on screen), seen from the game: an
// untracked touch index reaches the game only while the wheel is not shown.
bool WheelShown() {
    sim::SetRecording(true);
    const size_t before = sim::TouchesSeen().size();
    sim::Touch(sim::kMove, 16, 0, 0);
    const bool open = sim::TouchesSeen().size() == before;
    sim::SetRecording(false);
    return open;
}

// Every garment taken off goes back, with exactly the keys it had, once the
// player can use the wheel again.
void PutEverythingBack() {
    if (MissingItems() == 0) return;
    sim::SetUserPause(false);
    sim::SetCodePause(false);
    sim::SetCutscene(false);
    sim::SetInVehicle(false);
    sim::SetHealth(100.0f);
    sim::SetModelIndex(0);
    sim::SetPlayerPresent(true);
    sim::SetMoveStick(0, 0);
    sim::SetTextureFailure(sim::TextureFailure::None);
    sim::SetScreenSize(160, 100);
    // Queued toggles play out one gesture after another on the game's ticks,
    // each changing its garment within about 100: 200 without a change means done.
    Outfit last = CurrentOutfit();
    for (int i = 0, still = 0; i < 2000 && still < 200; ++i) {
        Tick(16);
        const Outfit now = CurrentOutfit();
        still = std::memcmp(&now, &last, sizeof now) == 0 ? still + 1 : 0;
        last = now;
    }
    const int missing = MissingItems();
    if (missing == 0) return;
    if (!WheelShown()) {
        sim::DoubleTapCentre();
        // On screen from the second frame at the latest: the first frame after a
        // clock that went back moves the fade nowhere.
        Frame(16);
        Frame(16);
    }
    FUZZ_CHECK(WheelShown(), "items %02x are off, and the wheel does not show", missing);
    StepClock(1100);  // a failed build waits a second
    for (int i = 0; i < 12; ++i) Frame(16);
    for (int k = 0; k < 7; ++k) {
        if ((missing >> k) & 1) sim::Tap(sim::SectorPoint(k));
    }
    for (int i = 0; i < 1500 && MissingItems() != 0; ++i) Tick(16);
    FUZZ_CHECK(MissingItems() == 0, "items %02x never came back", MissingItems());
    CheckOutfit("put back");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tracing = std::getenv("VESTARO_FUZZ_TRACE") != nullptr;
    sim::SetLogEcho(tracing);
    for (size_t i = 0; i < Configurations().size(); ++i) {
        instances.push_back(LoadInstance(Configurations()[i], i));
    }
    sim::ResetWorld();  // the load-time failures are over
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in{data, size};
    activeInstance = fuzz::Byte(in) % instances.size();
    sim::RestoreHookRoutes(instances[activeInstance].routes);
    // Every input starts from the same world and clock; the library's own state
    // is brought to rest in it.
    sim::ResetWorldKeepingHooks();
    sim::SetRecording(false);
    sim::SetPictures(false);
    sim::SetScreenSize(160, 100);
    sim::SetClockNs(kInputStartNs);
    Settle();
    sim::ClearLog();
    linesChecked = 0;
    worn = CurrentOutfit();

    for (int step = 0; step < 4000 && !fuzz::AtEnd(in); ++step) {
        const char* what = "";
        const int64_t skeletonUpdates = sim::SkeletonUpdates();
        Play(in, what);
        CheckAll(what, sim::SkeletonUpdates() != skeletonUpdates);
        if (tracing) {
            std::fprintf(stderr, "step %d %s: items off %02x, %d textures, %zu log lines\n", step,
                         what, MissingItems(), sim::LiveTextures(), sim::LogLines().size());
        }
    }
    PutEverythingBack();
    CheckAll("the end", true);
    sim::ShutdownRenderWare();
    FUZZ_CHECK(sim::LiveTextures() == 0, "%d textures live after the last shutdown",
               sim::LiveTextures());
    CheckTextures("the last shutdown");
    return 0;
}
