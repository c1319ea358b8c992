// vestaro-preview: a picture of the open wheel at any screen size, without a
// scenario. Loads the library into the simulated game as the driver does, opens
// the wheel, optionally takes items off through the wheel and presses a sector,
// and writes the screen as wheel.png. With --textures it also writes each of the
// 37 overlay textures.
//
//   vestaro-preview --height H [--width W] [--out DIR] [--textures] [--hover K]
//                   [--taken MASK] [--library PATH]
//
// [SECTION] Options
// [SECTION] Driving the game
// [SECTION] Naming the textures
// [SECTION] Sessions
#include <bit>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "overlay/WheelTextures.h"
#include "sim/Actions.h"
#include "sim/CommandLine.h"
#include "sim/Game.h"
#include "sim/Log.h"
#include "sim/ModHost.h"
#include "sim/Png.h"

namespace {

constexpr int kSectors = kWheelItemCount;
constexpr uint32_t kAllItems = (1u << kSectors) - 1;
constexpr int kMinSide = 100;  // the overlay draws nothing on a smaller screen
constexpr const char* kUsage =
    "usage: vestaro-preview --height H [--width W] [--out DIR] [--textures] [--hover K]\n"
    "                       [--taken MASK] [--library PATH]\n"
    "  --height H     screen height in pixels, 100 to 16384\n"
    "  --width W      screen width, 100 to 16384 (default: 16:9 of the height)\n"
    "  --out DIR      where wheel.png (and the textures) go (default: out)\n"
    "  --textures     also write the 37 overlay textures as PNG\n"
    "  --hover K      press sector K in the picture: HAT .. WATCH or 0..6\n"
    "  --taken MASK   take items off first, bit k = sector k, 0 to 0x7f (e.g. 0x11: HAT and\n"
    "                 SHOES)\n";

// [SECTION] Options

struct Options {
    int width = 0;  // 0: 16:9 of the height
    int height = 0;
    std::string outDir = "out";
    std::string libraryPath = VESTARO_LIBRARY_PATH;
    bool textures = false;
    int hover = -1;
    uint32_t taken = 0;
};

constexpr long kMaxSide = 16384;  // the largest screen the wheel is drawn on

bool ParseOptions(int argc, char** argv, Options& options) {
    sim::CommandLine line{"vestaro-preview", argc, argv};
    long value = 0;
    for (std::string option; line.Next(option);) {
        if (option == "--help" || option == "-h") {
            std::printf("%s", kUsage);
            std::exit(0);
        } else if (option == "--textures") {
            options.textures = true;
        } else if (option == "--out") {
            line.Text(option, "a folder", options.outDir);
        } else if (option == "--library") {
            line.Text(option, "the library's path", options.libraryPath);
        } else if (option == "--height" && line.Whole(option, kMinSide, kMaxSide, value)) {
            options.height = static_cast<int>(value);
        } else if (option == "--width" && line.Whole(option, kMinSide, kMaxSide, value)) {
            options.width = static_cast<int>(value);
        } else if (option == "--hover") {
            line.Item(option, options.hover);
        } else if (option == "--taken" && line.Whole(option, 0, kAllItems, value)) {
            options.taken = static_cast<uint32_t>(value);
        } else if (line.error.empty()) {
            line.Unknown(option);
        }
    }
    if (line.error.empty() && options.height == 0)
        line.error = "vestaro-preview: --height is required";
    if (!line.error.empty()) {
        std::fprintf(stderr, "%s\n%s", line.error.c_str(), kUsage);
        return false;
    }
    if (options.width == 0) options.width = (options.height * 16 + 4) / 9;
    if (options.width > kMaxSide) {
        std::fprintf(
            stderr, "vestaro-preview: 16:9 of --height %d is wider than %ld pixels: give --width\n",
            options.height, kMaxSide);
        return false;
    }
    return true;
}

// [SECTION] Driving the game

int RebuildCalls() {
    int count = 0;
    for (const sim::ClothesCall& call : sim::ClothesCalls()) {
        if (call.kind == sim::ClothesCall::RebuildPlayer) ++count;
    }
    return count;
}

// One HUD frame without a game tick: a press made just before is drawn, but the
// game does not take it, so the pressed item is not toggled.
void HudOnlyFrame() {
    sim::AdvanceMs(16);
    sim::RenderScene();
    sim::DrawHud();
}

// Wall-clock milliseconds from a clock the simulator leaves alone (it drives
// CLOCK_MONOTONIC for the library).
double WallMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_RAW, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// How long the HUD frame that built the wheel's textures took (real time, ms):
// the library's share, and the simulator's own texture creation (it allocates and
// copies every image and raster, as a game's renderer would upload them).
struct BuildTime {
    double libraryMs = -1.0;  // negative: no frame built
    double simulatorMs = 0.0;
};

// sim::Frame, with the HUD call timed; libraryMs >= 0 when it built the textures.
BuildTime FrameTimingBuild() {
    sim::AdvanceMs(16);
    sim::GameProcess();
    sim::UpdateSkeletons();
    sim::RenderScene();
    const int created = sim::TexturesCreated();
    const double renderWareBefore = sim::RenderWareWallMs();
    const double start = WallMs();
    sim::DrawHud();
    const double ms = WallMs() - start;
    BuildTime time;
    if (sim::TexturesCreated() - created >= kWheelTextureCount) {
        time.simulatorMs = sim::RenderWareWallMs() - renderWareBefore;
        time.libraryMs = ms - time.simulatorMs;
    }
    return time;
}

// Double tap, then frames until the ring is drawn at full opacity and size;
// buildTime is how long the HUD frame that built the textures took.
bool OpenWheel(BuildTime& buildTime) {
    // No pictures until the wheel is open: the simulator's own drawing would be timed too.
    sim::SetPictures(false);
    sim::Frames(3);
    sim::DoubleTapCentre();
    buildTime = BuildTime{};
    for (int frame = 0; frame < 60; ++frame) {
        const BuildTime time = FrameTimingBuild();
        if (time.libraryMs >= 0.0) buildTime = time;
        const std::vector<sim::DrawRecord> draws = sim::DrawsOfLastFrame();
        if (!draws.empty() && draws[0].a == 255 && draws[0].width == draws[0].textureWidth) {
            sim::SetPictures(true);
            return true;
        }
    }
    std::fprintf(stderr, "vestaro-preview: the wheel did not open\n");
    return false;
}

// Presses each sector of `items` on the open wheel and lets the game play the
// toggles out (ticks only: nothing needs drawing meanwhile).
bool ToggleThroughWheel(uint32_t items) {
    if (items == 0) return true;
    const int target = RebuildCalls() + std::popcount(items);
    for (int k = 0; k < kSectors; ++k) {
        if (items & (1u << k)) sim::Tap(sim::SectorPoint(k));
    }
    auto tick = [] {
        sim::AdvanceMs(16);
        sim::GameProcess();
        sim::UpdateSkeletons();
    };
    for (int ticks = 0; RebuildCalls() < target; ++ticks) {
        if (ticks > 100 * 60 * kSectors) {
            std::fprintf(stderr, "vestaro-preview: the items did not change\n");
            return false;
        }
        tick();
    }
    for (int ticks = 0; ticks < 120; ++ticks) tick();  // the last gesture returns to rest
    return true;
}

// [SECTION] Naming the textures

// A file name for texture `i` of the build, by the overlay's table.
std::string TextureName(int i) {
    const WheelTextureEntry& entry = kWheelTextureOrder[i];
    std::string item = entry.role == WheelTextureRole::kLabel
                           ? std::to_string(entry.index) + "-" + WheelLabelText(entry.index)
                           : std::to_string(entry.index) + "-" + kWheelItems[entry.index].label;
    for (char& c : item) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    switch (entry.role) {
        case WheelTextureRole::kRing:
            return "ring";
        case WheelTextureRole::kHoverWedge:
            return "hover-" + item;
        case WheelTextureRole::kStateWedge:
            return "state-" + item;
        case WheelTextureRole::kIcon:
            return "icon-" + item;
        case WheelTextureRole::kDimmedIcon:
            return "icon-" + item + "-dimmed";
        case WheelTextureRole::kLabel:
            return "label-" + item;
    }
    return "texture-" + std::to_string(i);
}

// The textures of the last build, in the order the build made them (the
// overlay's table); empty unless all of them are alive.
std::vector<const RwTexture*> BuiltTextures() {
    std::vector<const RwTexture*> textures = sim::LiveTexturesInCreationOrder();
    if (textures.size() != static_cast<size_t>(kWheelTextureCount)) {
        std::fprintf(stderr, "vestaro-preview: %zu textures alive, expected %d\n", textures.size(),
                     kWheelTextureCount);
        textures.clear();
    }
    return textures;
}

// The first texture of the build with `role`.
const RwTexture* FirstOfRole(const std::vector<const RwTexture*>& textures, WheelTextureRole role) {
    for (int i = 0; i < kWheelTextureCount; ++i) {
        if (kWheelTextureOrder[i].role == role) return textures[i];
    }
    return nullptr;
}

bool WriteTextures(const std::string& dir, const std::vector<const RwTexture*>& textures) {
    for (int i = 0; i < kWheelTextureCount; ++i) {
        const std::string path = dir + "/" + TextureName(i) + ".png";
        if (!sim::WritePng(path, sim::TextureWidth(textures[i]), sim::TextureHeight(textures[i]),
                           sim::TexturePixels(textures[i]))) {
            std::fprintf(stderr, "vestaro-preview: cannot write %s\n", path.c_str());
            return false;
        }
    }
    return true;
}

// [SECTION] Sessions
// Each session loads the library into a fresh world.

std::unique_ptr<sim::LoadedMod> StartGame(const Options& options) {
    sim::ResetWorld();
    sim::ClearLog();
    sim::SetScreenSize(options.width, options.height);
    return std::make_unique<sim::LoadedMod>(options.libraryPath);
}

// Shows what the library logged, as a reason for the failure; false.
bool FailWithLog() {
    for (const sim::LogLine& line : sim::LogLines()) {
        std::fprintf(stderr, "  log: %s\n", line.text.c_str());
    }
    return false;
}

// The picture: items taken off, then the pressed sector, then wheel.png; with
// --textures also every texture of the build.
bool PictureSession(const Options& options) {
    const std::unique_ptr<sim::LoadedMod> mod = StartGame(options);
    BuildTime buildTime;
    if (!OpenWheel(buildTime) || !ToggleThroughWheel(options.taken)) return FailWithLog();
    if (options.hover >= 0) {
        sim::Touch(sim::kPress, 0, sim::SectorPoint(options.hover).x,
                   sim::SectorPoint(options.hover).y);
        HudOnlyFrame();
    } else {
        sim::Frame();
    }
    const std::vector<const RwTexture*> textures = BuiltTextures();
    if (textures.empty()) return FailWithLog();
    const std::string path = options.outDir + "/wheel.png";
    if (!sim::WritePng(path, sim::ScreenWidth(), sim::ScreenHeight(), sim::Framebuffer())) {
        std::fprintf(stderr, "vestaro-preview: cannot write %s\n", path.c_str());
        return false;
    }
    const RwTexture* label = FirstOfRole(textures, WheelTextureRole::kLabel);
    std::printf("%s: %d x %d, ring %d px, icons %d px, labels %d x %d\n", path.c_str(),
                sim::ScreenWidth(), sim::ScreenHeight(),
                sim::TextureWidth(FirstOfRole(textures, WheelTextureRole::kRing)),
                sim::TextureWidth(FirstOfRole(textures, WheelTextureRole::kIcon)),
                sim::TextureWidth(label), sim::TextureHeight(label));
    // What the first frame showing the wheel costs on this machine: all 37
    // textures rasterised by the library (on its worker threads too), apart from
    // the simulator's own texture creation.
    if (buildTime.libraryMs >= 0.0) {
        std::printf(
            "texture build: %.1f ms in the library, %u processor(s), for the %d textures "
            "at %d x %d (and %.1f ms creating them in the simulator)\n",
            buildTime.libraryMs, std::thread::hardware_concurrency(), kWheelTextureCount,
            sim::ScreenWidth(), sim::ScreenHeight(), buildTime.simulatorMs);
    }
    if (!options.textures) return true;
    if (!WriteTextures(options.outDir, textures)) return false;
    std::printf("%s: %d textures\n", options.outDir.c_str(), kWheelTextureCount);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) return 2;
    if (!sim::PngAvailable()) {
        std::fprintf(stderr, "vestaro-preview: this build has no PNG support (libpng)\n");
        return 1;
    }
    std::error_code error;
    std::filesystem::create_directories(options.outDir, error);
    if (error) {
        std::fprintf(stderr, "vestaro-preview: cannot create %s\n", options.outDir.c_str());
        return 1;
    }
    return PictureSession(options) ? 0 : 1;
}
