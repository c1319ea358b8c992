// vestaro-preview: a picture of the open wheel at any screen size, without a
// scenario. Loads the library into the simulated game as the driver does, opens
// the wheel, optionally takes items off through the wheel and presses a sector,
// and writes the screen as wheel.png. With --textures it also writes each of the
// 37 overlay textures. On a screen the library draws no wheel on, it says so and
// writes nothing.
//
//   vestaro-preview --height H [--width W] [--out DIR] [--textures] [--labels]
//                   [--hover K] [--taken ITEMS] [--library PATH]
//
// [SECTION] Options
// [SECTION] Driving the game
// [SECTION] Naming the textures
// [SECTION] The labelled picture
// [SECTION] Sessions
#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <initializer_list>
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
#include "sim/PixelFont.h"
#include "sim/Png.h"

namespace {

constexpr int kSectors = kWheelItemCount;
constexpr int kMinSide = 100;  // the overlay draws nothing on a smaller screen
constexpr const char* kUsage =
    "usage: vestaro-preview --height H [--width W] [--out DIR] [--textures] [--labels]\n"
    "                       [--hover K] [--taken ITEMS] [--library PATH]\n"
    "  --height H     screen height in pixels, 100 to 16384\n"
    "  --width W      screen width, 100 to 16384 (default: 16:9 of the height)\n"
    "  --out DIR      where wheel.png (and the textures) go (default: out)\n"
    "  --textures     also write the 37 overlay textures as PNG\n"
    "  --labels       also write wheel-labelled.png: the picture with what is what on it\n"
    "  --hover K      press sector K in the picture: HAT .. WATCH or 0..6\n"
    "  --taken ITEMS  take items off first: names or numbers separated by commas (e.g.\n"
    "                 hat,shoes)\n"
    "  --library PATH the library to load (default: the one this build made)\n"
    "  --help, -h     this text\n"
    "exit code: 0 written, 1 the picture could not be made (the library draws no wheel on\n"
    "           a screen of that size, or this build has no libpng), 2 a bad argument\n";

// [SECTION] Options

struct Options {
    int width = 0;  // 0: 16:9 of the height
    int height = 0;
    std::string outDir = "out";
    std::string libraryPath = VESTARO_LIBRARY_PATH;
    bool textures = false;
    bool labels = false;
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
        } else if (option == "--labels") {
            options.labels = true;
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
        } else if (option == "--taken") {
            line.Items(option, options.taken);
        } else if (line.error.empty()) {
            line.Unknown(option);
        }
    }
    if (line.error.empty() && options.height == 0) {
        line.error = "vestaro-preview: --height is required (--help shows the usage)";
    }
    if (line.error.empty() && options.width == 0) {
        options.width = (options.height * 16 + 4) / 9;
        if (options.width > kMaxSide) {
            line.error = "vestaro-preview: 16:9 of --height " + std::to_string(options.height) +
                         " is wider than " + std::to_string(kMaxSide) + " pixels: give --width";
        }
    }
    line.ModLibrary("--library", options.libraryPath);
    line.OutputFolder("--out", options.outDir);
    if (!line.error.empty()) {
        std::fprintf(stderr, "%s\n", line.error.c_str());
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
// buildTime is how long the HUD frame that built the textures took. An open
// wheel holds the camera in every tick, drawn or not: a thumb on the camera
// stick tells an open wheel that is not drawn from one that did not open.
bool OpenWheel(BuildTime& buildTime) {
    // No pictures until the wheel is open: the simulator's own drawing would be timed too.
    sim::SetPictures(false);
    sim::Frames(3);
    sim::SetCameraInput(0, 100);
    sim::DoubleTapCentre();
    buildTime = BuildTime{};
    bool opened = false;
    for (int frame = 0; frame < 60; ++frame) {
        const BuildTime time = FrameTimingBuild();
        if (time.libraryMs >= 0.0) buildTime = time;
        opened = opened || sim::CameraStickWord() == 0;
        const std::vector<sim::DrawRecord> draws = sim::DrawsOfLastFrame();
        if (!draws.empty() && draws[0].a == 255 && draws[0].width == draws[0].textureWidth) {
            sim::StopCameraInput();
            sim::SetPictures(true);
            return true;
        }
    }
    sim::StopCameraInput();
    if (opened) {
        std::fprintf(stderr,
                     "vestaro-preview: the wheel opened but the library does not draw it on a "
                     "screen of %d x %d: no picture written\n",
                     sim::ScreenWidth(), sim::ScreenHeight());
    } else {
        std::fprintf(stderr, "vestaro-preview: the wheel did not open\n");
    }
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

// [SECTION] The labelled picture: the screen with what is what written on it,
// for the README. Captions sit on dark boxes; yellow marks the double-tap area
// and leads from each caption to what it names.

constexpr uint8_t kMarkInk[3] = {255, 214, 64};
constexpr uint8_t kCaptionInk[3] = {240, 240, 240};

struct Picture {
    std::vector<uint8_t>& rgba;
    int width, height;

    void Blend(int x, int y, const uint8_t rgb[3], float alpha) {
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        uint8_t* at = &rgba[(static_cast<size_t>(y) * width + x) * 4];
        for (int c = 0; c < 3; ++c) at[c] = static_cast<uint8_t>(at[c] + (rgb[c] - at[c]) * alpha);
    }
    void Box(int x0, int y0, int x1, int y1, const uint8_t rgb[3], float alpha) {
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) Blend(x, y, rgb, alpha);
        }
    }
    // A line `thickness` pixels wide, dashed when `dash` > 0 (pixels on, then off).
    void Line(float x0, float y0, float x1, float y1, int thickness, int dash = 0) {
        const float length = std::hypot(x1 - x0, y1 - y0);
        for (int i = 0; i <= static_cast<int>(length); ++i) {
            if (dash > 0 && (i / dash) % 2 == 1) continue;
            const float t = length > 0 ? static_cast<float>(i) / length : 0;
            const int x = static_cast<int>(x0 + (x1 - x0) * t),
                      y = static_cast<int>(y0 + (y1 - y0) * t);
            Box(x - thickness / 2, y - thickness / 2, x - thickness / 2 + thickness,
                y - thickness / 2 + thickness, kMarkInk, 1);
        }
    }
    // Lines of text on a dark box whose top left corner is (x, y); the box's edges.
    struct Edges {
        int left, top, right, bottom;
    };
    Edges Caption(int x, int y, std::initializer_list<const char*> lines, int pixel) {
        const uint8_t black[3] = {0, 0, 0};
        int widest = 0;
        for (const char* line : lines) widest = std::max(widest, sim::PixelTextWidth(line, pixel));
        const int pad = 3 * pixel, lineHeight = 8 * pixel;
        const Edges edges{x, y, x + widest + 2 * pad,
                          y + static_cast<int>(lines.size()) * lineHeight - 3 * pixel + 2 * pad};
        Box(edges.left, edges.top, edges.right, edges.bottom, black, 0.62f);
        int row = y + pad;
        for (const char* line : lines) {
            sim::DrawPixelText(rgba, width, height, x + pad, row, line, pixel, kCaptionInk);
            row += lineHeight;
        }
        return edges;
    }
};

// The labels for the wheel as vestaro-preview draws it, with sector `hover`
// pressed and the first item of `taken` taken off.
void DrawLabels(std::vector<uint8_t>& rgba, int width, int height, int hover, uint32_t taken) {
    Picture picture{rgba, width, height};
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const float cx = 0.65f * w, cy = 0.5016f * h, outer = 0.232f * h, inner = 0.118f * h;
    const int pixel = std::max(2, static_cast<int>(std::lround(h / 360.0f)));
    auto sectorMiddle = [&](int k) {
        const float angle = (static_cast<float>(k) + 0.5f) * 2.0f * 3.14159265f / 7.0f;
        const float radius = 0.5f * (inner + outer);
        return std::pair<float, float>{cx + radius * std::sin(angle),
                                       cy - radius * std::cos(angle)};
    };

    // The centre cell: where the double tap opens the wheel.
    const float cellLeft = w / 3, cellTop = h / 3, cellRight = 2 * w / 3, cellBottom = 2 * h / 3;
    picture.Line(cellLeft, cellTop, cellRight, cellTop, pixel, 4 * pixel);
    picture.Line(cellRight, cellTop, cellRight, cellBottom, pixel, 4 * pixel);
    picture.Line(cellRight, cellBottom, cellLeft, cellBottom, pixel, 4 * pixel);
    picture.Line(cellLeft, cellBottom, cellLeft, cellTop, pixel, 4 * pixel);
    const int openHeight = 13 * pixel + 6 * pixel;  // two lines, as Caption lays them out
    picture.Caption(static_cast<int>(cellLeft), static_cast<int>(cellTop) - openHeight - 2 * pixel,
                    {"DOUBLE TAP IN THIS AREA TO OPEN", "(TWO TAPS WITHIN HALF A SECOND)"}, pixel);

    // The centre disc closes the wheel.
    const char* closes[] = {"THE CENTRE (INFO, OR THE PRESSED", "GARMENT'S NAME): PRESS TO CLOSE"};
    const int closesWidth = sim::PixelTextWidth(closes[0], pixel) + 6 * pixel;
    const Picture::Edges close =
        picture.Caption(static_cast<int>(cx) - closesWidth / 2,
                        static_cast<int>(cy + outer) + 6 * pixel, {closes[0], closes[1]}, pixel);
    picture.Line(cx, static_cast<float>(close.top), cx, cy + 0.6f * inner, pixel);

    // A garment: press to take it off or put it back.
    const int right = static_cast<int>(cx + outer) + 6 * pixel;
    picture.Caption(right, static_cast<int>(cy) - 8 * pixel,
                    {"PRESS A GARMENT TO TAKE IT", "OFF, OR TO PUT IT BACK ON"}, pixel);

    if (hover >= 0) {  // pressed: the lighter sector
        const Picture::Edges pressed =
            picture.Caption(right, static_cast<int>(cy - outer), {"PRESSED: SHOWN LIGHTER"}, pixel);
        const auto [x, y] = sectorMiddle(hover);
        picture.Line(static_cast<float>(pressed.left), static_cast<float>(pressed.bottom), x, y,
                     pixel);
    }
    if (taken != 0) {  // taken off: blue, the icon dimmed
        const int item = std::countr_zero(taken);
        const Picture::Edges off =
            picture.Caption(static_cast<int>(cellLeft) + 3 * pixel, close.top,
                            {"TAKEN OFF: BLUE,", "ITS ICON DIMMED"}, pixel);
        const auto [x, y] = sectorMiddle(item);
        picture.Line(static_cast<float>(off.right), static_cast<float>(off.top), x, y, pixel);
    }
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
    if (options.labels) {
        std::vector<uint8_t> labelled = sim::Framebuffer();
        DrawLabels(labelled, sim::ScreenWidth(), sim::ScreenHeight(), options.hover, options.taken);
        const std::string labelledPath = options.outDir + "/wheel-labelled.png";
        if (!sim::WritePng(labelledPath, sim::ScreenWidth(), sim::ScreenHeight(), labelled)) {
            std::fprintf(stderr, "vestaro-preview: cannot write %s\n", labelledPath.c_str());
            return false;
        }
        std::printf("%s: the same, labelled\n", labelledPath.c_str());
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
    return PictureSession(options) ? 0 : 1;
}
