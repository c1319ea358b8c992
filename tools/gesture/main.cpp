// vestaro-gesture: the seven dressing gestures measured and drawn, with the
// library's own timeline and bone hook on the simulator's ped skeleton, placed
// far from the origin and turned by a heading that is no multiple of 90 degrees;
// measured again on a larger body turned the other way.
//
//   vestaro-gesture --out DIR [--item K] [--skeleton PATH] [--step SECONDS]
//
// Writes DIR/gesture-<item>.png (a contact sheet per item) and
// DIR/gesture-report.txt (the measures on both stages), and prints the report.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "clothing/Clothing.h"
#include "sim/Png.h"
#include "sim/SkeletonFile.h"
#include "tools/gesture/ContactSheet.h"
#include "tools/gesture/GestureMeasure.h"

namespace {

constexpr const char* kUsage =
    "usage: vestaro-gesture --out DIR [--item K] [--skeleton PATH] [--step SECONDS]\n"
    "  --out DIR        where gesture-<item>.png and gesture-report.txt go\n"
    "  --item K         only item K (0 HAT .. 6 WATCH)\n"
    "  --skeleton PATH  the rest pose CSV (default: the simulator's ped skeleton)\n"
    "  --step SECONDS   time between contact sheet cells (default 0.1)\n";

struct Options {
    std::string outDir;
    int item = -1;
    std::string skeleton = sim::RestSkeletonPath();
    float step = 0.1f;
};

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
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
    }
    if (!pictures) std::fputs("no PNG support in this build: report only\n", stderr);

    const std::string report = StageTitle(gesture::kFarStage) + gesture::FormatMeasures(measures) +
                               "\n" + StageTitle(gesture::kTurnedLargeStage) +
                               gesture::FormatMeasures(turnedMeasures);
    std::fputs(report.c_str(), stdout);
    std::ofstream(options.outDir + "/gesture-report.txt") << report;
    return 0;
}
