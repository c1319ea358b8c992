// The wheel's whole texture build, as the HUD frame does it: all 37 textures,
// the game's texture creation replaced by a copy into an image-sized buffer.
// Three forms in the same run, per screen height:
//   Fast   the overlay's own BuildWheelTextures (the device library's rasterisers)
//   Plain  the same pictures drawn with the plain reference rasterisers
//   Floor  the same canvas resets and copies, nothing rasterised
// After the runs, the ratios fast/plain and fast/floor per height.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "clothing/Clothing.h"
#include "overlay/OverlayLayout.h"
#include "overlay/WheelTextures.h"
#include "tests/support/ReplayedBuild.h"

namespace {

constexpr int kHeights[] = {720, 1080, 1440, 2160};

int ScreenWidth(int height) {
    return (height * 16 + 4) / 9;
}

void BM_BuildFast(benchmark::State& state) {
    const int height = static_cast<int>(state.range(0));
    const OverlayLayout layout = ComputeOverlayLayout(ScreenWidth(height), height);
    replay::TextureCapture capture(false);
    for (auto _ : state) {
        benchmark::DoNotOptimize(BuildWheelTextures(ScreenWidth(height), height, layout));
    }
    ReleaseWheelTextures();
    wheelTextures = WheelTextures{};
}

void ToTexture(const Canvas& canvas, int, void*) {
    benchmark::DoNotOptimize(canvas.ToTexture());
}

void BuildWithForm(benchmark::State& state, replay::BuildForm form) {
    const int height = static_cast<int>(state.range(0));
    const WheelPictureParams params =
        WheelPictureParamsFor(ComputeOverlayLayout(ScreenWidth(height), height));
    replay::TextureCapture capture(false);
    for (auto _ : state) {
        Canvas canvas;  // one per build, freed at its end, as the overlay does
        replay::DrawWheelPictures(canvas, params, form, &ToTexture, nullptr);
        benchmark::ClobberMemory();
    }
}

void BM_BuildPlain(benchmark::State& state) {
    BuildWithForm(state, replay::BuildForm::kPlain);
}

void BM_BuildFloor(benchmark::State& state) {
    BuildWithForm(state, replay::BuildForm::kFloor);
}

void Heights(benchmark::internal::Benchmark* b) {
    for (int height : kHeights) b->Arg(height);
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_BuildFast)->Apply(Heights);
BENCHMARK(BM_BuildPlain)->Apply(Heights);
BENCHMARK(BM_BuildFloor)->Apply(Heights);

// Keeps each run's time per iteration for the ratio table.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            // CPU time: the build is single-threaded, and the machine may be shared.
            const double ms =
                run.GetAdjustedCPUTime() * (run.time_unit == benchmark::kMillisecond ? 1.0 : 1e-6);
            times[run.benchmark_name()] = ms;
        }
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\nCPU time per build\n");
    std::printf("height   fast ms   plain ms   floor ms   plain/fast   fast/floor\n");
    for (int height : kHeights) {
        auto timeOf = [&reporter, height](const char* form) {
            char name[64];
            std::snprintf(name, sizeof name, "BM_Build%s/%d", form, height);
            return reporter.times.find(name);
        };
        const auto fast = timeOf("Fast");
        const auto plain = timeOf("Plain");
        const auto floor = timeOf("Floor");
        if (fast == reporter.times.end() || plain == reporter.times.end() ||
            floor == reporter.times.end()) {
            continue;
        }
        std::printf("%6d %9.2f %10.2f %10.2f %11.1fx %11.2fx\n", height, fast->second,
                    plain->second, floor->second, plain->second / fast->second,
                    fast->second / floor->second);
    }
    return 0;
}
