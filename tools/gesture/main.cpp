// vestaro-gesture: the seven dressing gestures measured and drawn, with the
// library's own timeline and bone hook on the simulator's ped skeleton, placed
// far from the origin and turned by a heading that is no multiple of 90 degrees;
// measured again on a larger body turned the other way.
//
//   vestaro-gesture --out DIR [--item K] [--skeleton PATH] [--step SECONDS] [--animate]
//
// Writes DIR/gesture-<item>.png (a contact sheet per item) and
// DIR/gesture-<item>.txt (its measures on both stages), and prints the measures;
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
#include "sim/CommandLine.h"
#include "sim/Png.h"
#include "sim/SkeletonFile.h"
#include "tools/gesture/ContactSheet.h"
#include "tools/gesture/GestureMeasure.h"

namespace {

constexpr const char* kUsage =
    "usage: vestaro-gesture --out DIR [--item K] [--skeleton PATH] [--step SECONDS] [--animate]\n"
    "  --out DIR        where gesture-<item>.png and gesture-<item>.txt go (required)\n"
    "  --item K         only item K: HAT .. WATCH or 0..6\n"
    "  --skeleton PATH  the rest pose CSV (default: the simulator's ped skeleton)\n"
    "  --step SECONDS   time between contact sheet cells, 0.02 to 1 (default 0.1)\n"
    "  --animate        also gesture-<item>.webp: the gesture from behind, front and side\n"
    "  --help, -h       this text\n"
    "exit code: 0 written, 1 a file could not be written, 2 a bad argument\n";

struct Options {
    std::string outDir;
    int item = -1;
    std::string skeleton = sim::RestSkeletonPath();
    float step = 0.1f;
    bool animate = false;
    bool help = false;
};

// False with the reason in `error` when the command line cannot be used.
bool ParseOptions(int argc, char** argv, Options& options, std::string& error) {
    sim::CommandLine line{"vestaro-gesture", argc, argv};
    double step = 0;
    for (std::string option; line.Next(option);) {
        if (option == "--help" || option == "-h") {
            options.help = true;
        } else if (option == "--animate") {
            options.animate = true;
        } else if (option == "--out") {
            line.Text(option, "a folder", options.outDir);
        } else if (option == "--item") {
            line.Item(option, options.item);
        } else if (option == "--skeleton") {
            line.Text(option, "a file", options.skeleton);
        } else if (option == "--step" && line.Real(option, 0.02, 1.0, step)) {
            options.step = static_cast<float>(step);
        } else if (line.error.empty()) {
            line.Unknown(option);
        }
    }
    if (!options.help) {
        if (line.error.empty() && options.outDir.empty()) {
            line.error =
                "vestaro-gesture: --out is required: the folder for the sheets and reports";
        }
        line.InputFile("--skeleton", options.skeleton);
        line.OutputFolder("--out", options.outDir);
    }
    error = line.error;
    return error.empty();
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

// Why the gestures cannot be measured on the skeleton of `rig` and `turnedRig`
// (its two stages): not the game's count of nodes, or what RigProblem says on
// either stage; empty when they can.
std::string SkeletonProblem(const gesture::GestureRig& rig, const gesture::GestureRig& turnedRig,
                            const std::vector<sim::SkeletonRow>& reference) {
    if (static_cast<size_t>(rig.nodeCount) != reference.size()) {
        return "has " + std::to_string(rig.nodeCount) + " nodes, not the " +
               std::to_string(reference.size()) + " of the game's ped skeleton (" +
               sim::RestSkeletonPath() + ")";
    }
    std::string problem = gesture::RigProblem(rig, gesture::GestureRig(reference, rig.stage));
    if (!problem.empty()) return problem;
    problem = gesture::RigProblem(turnedRig, gesture::GestureRig(reference, turnedRig.stage));
    if (!problem.empty()) {
        char stage[96];
        std::snprintf(stage, sizeof stage,
                      " (on the stage that makes every body %.2f times larger)",
                      static_cast<double>(turnedRig.stage.size));
        return problem + stage;
    }
    return {};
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
    std::string optionError;
    if (!ParseOptions(argc, argv, options, optionError)) {
        std::fprintf(stderr, "%s\n", optionError.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (options.animate && !sim::AnimationAvailable()) {
        std::fputs("vestaro-gesture: no animation support in this build (libwebp missing)\n",
                   stderr);
        return 1;
    }
    const sim::SkeletonFile skeleton = sim::ReadSkeletonFile(options.skeleton);
    if (!skeleton.failure.empty()) {  // read, but not a skeleton
        std::fprintf(stderr, "vestaro-gesture: --skeleton %s\n", skeleton.failure.c_str());
        return 2;
    }
    const std::vector<sim::SkeletonRow>& rest = skeleton.rows;
    const sim::SkeletonFile reference = sim::ReadRestSkeleton();
    if (!reference.failure.empty()) {
        std::fprintf(stderr, "vestaro-gesture: %s\n", reference.failure.c_str());
        return 1;
    }

    // Pictures of the far stage; the measures of both stages. Each stage is
    // checked, and every measure made, before anything is written.
    gesture::GestureRig rig(rest, gesture::kFarStage);
    gesture::GestureRig turnedRig(rest, gesture::kTurnedLargeStage);
    const std::string problem = SkeletonProblem(rig, turnedRig, reference.rows);
    if (!problem.empty()) {
        std::fprintf(stderr, "vestaro-gesture: --skeleton %s: %s\n", options.skeleton.c_str(),
                     problem.c_str());
        return 2;
    }
    std::vector<gesture::ItemMeasure> measures, turnedMeasures;
    for (int item = 0; item < kWheelItemCount; ++item) {
        if (options.item >= 0 && item != options.item) continue;
        measures.push_back(gesture::MeasureItem(rig, item));
        turnedMeasures.push_back(gesture::MeasureItem(turnedRig, item));
        if (!gesture::MeasuresFinite(measures.back()) ||
            !gesture::MeasuresFinite(turnedMeasures.back())) {
            std::fprintf(stderr,
                         "vestaro-gesture: --skeleton %s: the %s gesture gives measures that are "
                         "not finite (a bone of no length?)\n",
                         options.skeleton.c_str(), kWheelItems[item].label);
            return 2;
        }
    }
    const bool pictures = sim::PngAvailable();
    for (const gesture::ItemMeasure& measure : measures) {
        if (!pictures) break;
        const int item = measure.item;
        const gesture::Picture sheet = gesture::DrawContactSheet(rig, item, options.step);
        const std::string path = options.outDir + "/gesture-" + LowerName(item) + ".png";
        if (!sim::WritePng(path, sheet.width, sheet.height, sheet.rgba)) {
            std::fprintf(stderr, "vestaro-gesture: cannot write %s\n", path.c_str());
            return 1;
        }
        const std::string animation = options.outDir + "/gesture-" + LowerName(item) + ".webp";
        if (options.animate && !WriteGestureAnimation(rig, item, animation)) {
            std::fprintf(stderr, "vestaro-gesture: cannot write %s\n", animation.c_str());
            return 1;
        }
    }
    if (!pictures) std::fputs("no PNG support in this build: report only\n", stderr);

    // One report per item, beside its sheet, so a run for one item leaves the
    // others' reports as they were; all of them on the terminal.
    for (size_t k = 0; k < measures.size(); ++k) {
        const std::string report =
            StageTitle(gesture::kFarStage) + gesture::FormatMeasures({measures[k]}) + "\n" +
            StageTitle(gesture::kTurnedLargeStage) + gesture::FormatMeasures({turnedMeasures[k]});
        const std::string path =
            options.outDir + "/gesture-" + LowerName(measures[k].item) + ".txt";
        std::ofstream file(path);
        if (!(file << report)) {
            std::fprintf(stderr, "vestaro-gesture: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    const std::string report = StageTitle(gesture::kFarStage) + gesture::FormatMeasures(measures) +
                               "\n" + StageTitle(gesture::kTurnedLargeStage) +
                               gesture::FormatMeasures(turnedMeasures);
    std::fputs(report.c_str(), stdout);
    return 0;
}
