// vestaro-gesture: the seven dressing gestures measured and drawn, with the
// library's own timeline and bone hook on the simulator's ped skeleton, placed
// far from the origin and turned by a heading that is no multiple of 90 degrees;
// measured again on a larger body turned the other way.
//
//   vestaro-gesture --out DIR [--item K] [--skeleton PATH] [--step SECONDS] [--animate]
//
// Writes DIR/gesture-<item>.png (a contact sheet per item) and
// DIR/gesture-report.txt (the measures on both stages), and prints the report;
// with --animate also DIR/gesture-<item>.webp, the gesture seen from behind, the
// front and the side at 30 pictures a second.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "anim/Dressing.h"
#include "clothing/Clothing.h"
#include "sim/Animation.h"
#include "sim/Png.h"
#include "sim/SkeletonFile.h"
#include "tools/gesture/ContactSheet.h"
#include "tools/gesture/GestureMeasure.h"

namespace {

constexpr const char* kUsage =
    "usage: vestaro-gesture --out DIR [--item K] [--skeleton PATH] [--step SECONDS] [--animate]\n"
    "  --out DIR        where gesture-<item>.png and gesture-report.txt go\n"
    "  --item K         only item K (0 HAT .. 6 WATCH)\n"
    "  --skeleton PATH  the rest pose CSV (default: the simulator's ped skeleton)\n"
    "  --step SECONDS   time between contact sheet cells (default 0.1)\n"
    "  --animate        also gesture-<item>.webp: the gesture from behind, front and side\n";

struct Options {
    std::string outDir;
    int item = -1;
    std::string skeleton = sim::RestSkeletonPath();
    float step = 0.1f;
    bool animate = false;
    bool help = false;
};

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") return options.help = true, true;
        if (arg == "--animate") {
            options.animate = true;
            continue;
        }
        if (i + 1 >= argc) return false;
        const char* value = argv[++i];
        char* end = nullptr;
        if (arg == "--out") {
            options.outDir = value;
        } else if (arg == "--item") {
            const long item = std::strtol(value, &end, 10);
            if (*end != '\0' || item < 0 || item >= kWheelItemCount) return false;
            options.item = static_cast<int>(item);
        } else if (arg == "--skeleton") {
            options.skeleton = value;
        } else if (arg == "--step") {
            options.step = std::strtof(value, &end);
            if (*end != '\0' || !(options.step >= 0.02f && options.step <= 1.0f)) return false;
        } else {
            return false;
        }
    }
    return !options.outDir.empty();
}

std::string LowerName(int item) {
    std::string name = kWheelItems[item].label;
    for (char& c : name) c = static_cast<char>(c - 'A' + 'a');
    return name;
}

// The item's gesture from its first key to its last at 30 pictures a second, the
// first picture held 0.4 s and the last 0.8 s, into DIR/gesture-<item>.webp.
bool WriteGestureAnimation(gesture::GestureRig& rig, int item, const std::string& path) {
    constexpr int64_t kLeadMs = 400, kHoldMs = 800;
    constexpr float kFrameSeconds = 2 * gesture::kTickSeconds;
    const DressingTrack& track = kDressingTracks[item];
    const float first = track.keys[0].time;
    const float last = track.keys[track.keyCount - 1].time;
    std::unique_ptr<sim::AnimationWriter> writer;
    int64_t ms = 0;
    for (int k = 0;; ++k) {
        const float t = std::fmin(first + static_cast<float>(k) * kFrameSeconds, last);
        const gesture::Picture picture = gesture::DrawGestureFrame(rig, item, t);
        if (!writer) writer = std::make_unique<sim::AnimationWriter>(picture.width, picture.height);
        if (!writer->Add(picture.rgba, ms)) return false;
        ms = k == 0 ? kLeadMs : kLeadMs + std::lround(1000.0 * k * kFrameSeconds);
        if (t >= last) break;
    }
    std::string error;
    if (!writer->Finish(path, ms + kHoldMs, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    return true;
}

std::string StageTitle(const gesture::Stage& stage) {
    char text[128];
    std::snprintf(
        text, sizeof text, "stage: ped at (%.2f, %.2f, %.2f), heading %.1f degrees, size %.2f\n",
        static_cast<double>(stage.x), static_cast<double>(stage.y), static_cast<double>(stage.z),
        static_cast<double>(stage.headingDegrees), static_cast<double>(stage.size));
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    if (options.help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (options.animate && !sim::AnimationAvailable()) {
        std::fputs("no animation support in this build (libwebp missing)\n", stderr);
        return 1;
    }
    const sim::SkeletonFile skeleton = sim::ReadSkeletonFile(options.skeleton);
    if (!skeleton.failure.empty()) {
        std::fprintf(stderr, "cannot use the skeleton: %s\n", skeleton.failure.c_str());
        return 1;
    }
    const std::vector<sim::SkeletonRow>& rest = skeleton.rows;
    std::error_code error;
    std::filesystem::create_directories(options.outDir, error);

    // Pictures of the far stage; the measures of both stages.
    gesture::GestureRig rig(rest, gesture::kFarStage);
    gesture::GestureRig turnedRig(rest, gesture::kTurnedLargeStage);
    std::vector<gesture::ItemMeasure> measures, turnedMeasures;
    const bool pictures = sim::PngAvailable();
    for (int item = 0; item < kWheelItemCount; ++item) {
        if (options.item >= 0 && item != options.item) continue;
        measures.push_back(gesture::MeasureItem(rig, item));
        turnedMeasures.push_back(gesture::MeasureItem(turnedRig, item));
        if (!pictures) continue;
        const gesture::Picture sheet = gesture::DrawContactSheet(rig, item, options.step);
        const std::string path = options.outDir + "/gesture-" + LowerName(item) + ".png";
        if (!sim::WritePng(path, sheet.width, sheet.height, sheet.rgba)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
        const std::string animation = options.outDir + "/gesture-" + LowerName(item) + ".webp";
        if (options.animate && !WriteGestureAnimation(rig, item, animation)) {
            std::fprintf(stderr, "cannot write %s\n", animation.c_str());
            return 1;
        }
    }
    if (!pictures) std::fputs("no PNG support in this build: report only\n", stderr);

    const std::string report = StageTitle(gesture::kFarStage) + gesture::FormatMeasures(measures) +
                               "\n" + StageTitle(gesture::kTurnedLargeStage) +
                               gesture::FormatMeasures(turnedMeasures);
    std::fputs(report.c_str(), stdout);
    std::ofstream(options.outDir + "/gesture-report.txt") << report;
    return 0;
}
