// The wheel's whole texture build, as the HUD frame does it: all 37 textures, the
// game's texture creation replaced by a copy into an image-sized buffer. Per
// screen height:
//   Build        the overlay's own BuildWheelTextures (BuildWorkerCount() workers)
//   FreshBuild   the same after the allocator gave its free memory back to the
//                system, as before a game's first build: every canvas is fresh pages
//   Alone        the same pipeline on the game thread alone (no worker)
//   Ring         the largest job (the ring) alone
//   Plain        the 37 pictures drawn with the plain reference rasterisers
//   Floor        the same canvas clears and copies with nothing drawn (the icons'
//                paths built, the dimmed icons copied), one pair of canvases
//                kept from build to build (warm memory)
//   FreshFloor   the same with new canvases of fresh pages every build
// Every run reports per build: wall time (the benchmark's time), the calling
// (game) thread's CPU, the CPU of all threads together, minor page faults and the
// peak heap the build adds. A table after the runs sets them side by side, and a
// second one the ARM builds' instruction counts of the same build on one thread
// (the figures the test command guards, tests/cost/) with an estimate of its time
// on a phone's little and big core.
//
// [SECTION] Heap and CPU accounting
// [SECTION] Benchmarks
// [SECTION] Summary
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>
#include <time.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <string>

#include "overlay/TextureBuild.h"
#include "overlay/WheelTextures.h"
#include "tests/support/Reference.h"
#include "tests/support/ReplayedBuild.h"

// [SECTION] Heap and CPU accounting

namespace {

std::atomic<int64_t> heapBytes{0};  // allocated through operator new, now
std::atomic<int64_t> heapPeak{0};   // the most since the last ResetPeak

void Track(void* p) {
    const int64_t now = heapBytes.fetch_add(static_cast<int64_t>(malloc_usable_size(p))) +
                        static_cast<int64_t>(malloc_usable_size(p));
    int64_t peak = heapPeak.load();
    while (now > peak && !heapPeak.compare_exchange_weak(peak, now)) {
    }
}

void* Allocate(size_t size) {
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr) throw std::bad_alloc();
    Track(p);
    return p;
}

void Release(void* p) {
    if (p == nullptr) return;
    heapBytes.fetch_sub(static_cast<int64_t>(malloc_usable_size(p)));
    std::free(p);
}

}  // namespace

void* operator new(size_t size) {
    return Allocate(size);
}
void* operator new[](size_t size) {
    return Allocate(size);
}
void operator delete(void* p) noexcept {
    Release(p);
}
void operator delete[](void* p) noexcept {
    Release(p);
}
void operator delete(void* p, size_t) noexcept {
    Release(p);
}
void operator delete[](void* p, size_t) noexcept {
    Release(p);
}

namespace {

constexpr int kHeights[] = {720, 1080, 1440, 2160, 4320};

int ScreenWidth(int height) {
    return (height * 16 + 4) / 9;
}

double CpuMs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

long MinorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Sums what one build costs besides its wall time, for the counters.
class BuildMeter {
  public:
    void Start() {
        heapPeak.store(heapBytes.load());
        heapAtStart_ = heapBytes.load();
        thread_ = CpuMs(CLOCK_THREAD_CPUTIME_ID);
        process_ = CpuMs(CLOCK_PROCESS_CPUTIME_ID);
        faults_ = MinorFaults();
    }
    void Stop() {
        gameCpu_ += CpuMs(CLOCK_THREAD_CPUTIME_ID) - thread_;
        allCpu_ += CpuMs(CLOCK_PROCESS_CPUTIME_ID) - process_;
        faultCount_ += MinorFaults() - faults_;
        const int64_t added = heapPeak.load() - heapAtStart_;
        if (added > peakAdded_) peakAdded_ = added;
    }
    void Report(benchmark::State& state) const {
        using benchmark::Counter;
        state.counters["game_cpu_ms"] = Counter(gameCpu_, Counter::kAvgIterations);
        state.counters["all_cpu_ms"] = Counter(allCpu_, Counter::kAvgIterations);
        state.counters["faults"] =
            Counter(static_cast<double>(faultCount_), Counter::kAvgIterations);
        state.counters["peak_heap_mb"] = static_cast<double>(peakAdded_) / (1024.0 * 1024.0);
    }

  private:
    int64_t heapAtStart_ = 0;
    double thread_ = 0, process_ = 0;
    long faults_ = 0;
    double gameCpu_ = 0, allCpu_ = 0;
    long faultCount_ = 0;
    int64_t peakAdded_ = 0;
};

// [SECTION] Benchmarks

// Gives the allocator's free memory back to the system, outside the timing, so
// the next build's canvases are fresh pages, as in the first build of a game.
void ReturnFreeMemory(benchmark::State& state) {
    state.PauseTiming();
    malloc_trim(0);
    state.ResumeTiming();
}

void Build(benchmark::State& state, bool fresh) {
    const int height = static_cast<int>(state.range(0));
    const ScreenFrame screen = ScreenFrameFor(ScreenWidth(height), height);
    replay::TextureCapture capture(false);
    BuildMeter meter;
    for (auto _ : state) {
        if (fresh) ReturnFreeMemory(state);
        meter.Start();
        benchmark::DoNotOptimize(BuildWheelTextures(screen));
        meter.Stop();
    }
    meter.Report(state);
    state.counters["workers"] = BuildWorkerCount();
    ReleaseWheelTextures();
    wheelTextures = WheelTextures{};
}

void BM_Build(benchmark::State& state) {
    Build(state, false);
}

void BM_FreshBuild(benchmark::State& state) {
    Build(state, true);
}

void BM_Alone(benchmark::State& state) {
    const int height = static_cast<int>(state.range(0));
    const ScreenFrame screen = ScreenFrameFor(ScreenWidth(height), height);
    const WheelPictureParams params = WheelPictureParamsFor(screen.layout, screen.sizes);
    replay::TextureCapture capture(false);
    BuildMeter meter;
    for (auto _ : state) {
        RwTexture* textures[kWheelTextureCount] = {};
        meter.Start();
        benchmark::DoNotOptimize(RunTextureBuild(params, raster::kFastRasterOps, 0, textures));
        meter.Stop();
    }
    meter.Report(state);
}

// The largest job alone: the ring, into a canvas kept from run to run.
void BM_Ring(benchmark::State& state) {
    const int height = static_cast<int>(state.range(0));
    const ScreenFrame screen = ScreenFrameFor(ScreenWidth(height), height);
    const WheelPictureParams params = WheelPictureParamsFor(screen.layout, screen.sizes);
    Canvas canvases[kMaxCanvasesPerJob];
    BuildMeter meter;
    for (auto _ : state) {
        meter.Start();
        DrawWheelJob(kBuildJobs.jobs[0], canvases, params, raster::kFastRasterOps);
        benchmark::ClobberMemory();
        meter.Stop();
    }
    meter.Report(state);
}

void MakeTexture(const Canvas& canvas, int) {
    benchmark::DoNotOptimize(ToTexture(canvas));
}

// The 37 pictures drawn with `ops`, as the build's switch draws them, each made a texture.
void BuildWithOps(benchmark::State& state, const raster::RasterOps& ops, bool warm, bool fresh) {
    const int height = static_cast<int>(state.range(0));
    const ScreenFrame screen = ScreenFrameFor(ScreenWidth(height), height);
    const WheelPictureParams params = WheelPictureParamsFor(screen.layout, screen.sizes);
    replay::TextureCapture capture(false);
    BuildMeter meter;
    Canvas kept[kMaxCanvasesPerJob];  // the warm floor's canvases, kept from build to build
    for (auto _ : state) {
        if (fresh) ReturnFreeMemory(state);
        meter.Start();
        if (warm) {
            replay::DrawWheelPictures(kept, params, ops, &MakeTexture);
        } else {
            Canvas canvases[kMaxCanvasesPerJob];  // one pair per build, freed at its end
            replay::DrawWheelPictures(canvases, params, ops, &MakeTexture);
        }
        benchmark::ClobberMemory();
        meter.Stop();
    }
    meter.Report(state);
}

void BM_Plain(benchmark::State& state) {
    BuildWithOps(state, reference::kPlainRasterOps, false, false);
}

void BM_Floor(benchmark::State& state) {
    BuildWithOps(state, replay::kFloorRasterOps, true, false);
}

void BM_FreshFloor(benchmark::State& state) {
    BuildWithOps(state, replay::kFloorRasterOps, false, true);
}

void Heights(benchmark::internal::Benchmark* b) {
    for (int height : kHeights) b->Arg(height);
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(BM_Build)->Apply(Heights);
BENCHMARK(BM_FreshBuild)->Apply(Heights);
BENCHMARK(BM_Alone)->Apply(Heights);
BENCHMARK(BM_Ring)->Apply(Heights);
BENCHMARK(BM_Floor)->Apply(Heights);
BENCHMARK(BM_FreshFloor)->Apply(Heights);
BENCHMARK(BM_Plain)->Apply(Heights);

// [SECTION] Summary

struct Figures {
    double wallMs, gameCpuMs, allCpuMs, faults, peakHeapMb;
};

// Keeps each run's figures per build for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            auto counter = [&run](const char* name) {
                const auto it = run.counters.find(name);
                return it == run.counters.end() ? 0.0 : static_cast<double>(it->second);
            };
            figures[run.benchmark_name()] = {run.GetAdjustedRealTime(), counter("game_cpu_ms"),
                                             counter("all_cpu_ms"), counter("faults"),
                                             counter("peak_heap_mb")};
        }
    }
    std::map<std::string, Figures> figures;
};

// The committed instruction count of one first-open build at `height` lines in
// tests/cost/build-instructions-ABI.txt, or 0 when it has none.
double CommittedInstructions(const char* abi, int height) {
    const std::string path =
        std::string(VESTARO_COST_FIGURES) + "/build-instructions-" + abi + ".txt";
    FILE* file = std::fopen(path.c_str(), "r");
    if (file == nullptr) return 0.0;
    char line[160];
    double count = 0.0;
    while (std::fgets(line, sizeof line, file) != nullptr) {
        int lines = 0;
        double instructions = 0.0;
        if (std::sscanf(line, "%d %lf", &lines, &instructions) == 2 && lines == height) {
            count = instructions;
        }
    }
    std::fclose(file);
    return count;
}

// A phone core as the estimate takes it: clock (GHz) and instructions per cycle, each a range.
struct Core {
    double slowGhz, fastGhz, lowIpc, highIpc;
};
// A 2016 phone's little core (in order, Cortex-A53 class) and a big one (out of
// order, Cortex-A72/A73 class).
constexpr Core kLittleCore{1.4, 1.8, 0.6, 0.8};
constexpr Core kBigCore{2.0, 2.4, 1.2, 1.8};

void PrintArmEstimate() {
    std::printf(
        "\nARM instructions of one first-open build on one thread (the guarded figures, "
        "tests/cost/),\nand an ESTIMATE of its time on one phone core: instructions / (clock x "
        "instructions per cycle)\n  little core %.1f-%.1f GHz at %.1f-%.1f per cycle, big core "
        "%.1f-%.1f GHz at %.1f-%.1f per cycle\n",
        kLittleCore.slowGhz, kLittleCore.fastGhz, kLittleCore.lowIpc, kLittleCore.highIpc,
        kBigCore.slowGhz, kBigCore.fastGhz, kBigCore.lowIpc, kBigCore.highIpc);
    std::printf("height  arm64 (M)  armv7 (M)  little core, est. (ms)  big core, est. (ms)\n");
    for (int height : kHeights) {
        const double arm64 = CommittedInstructions("arm64", height);
        if (arm64 <= 0.0) continue;
        const double armv7 = CommittedInstructions("armv7", height);
        auto ms = [arm64](double ghz, double ipc) { return arm64 / (ghz * 1e9 * ipc) * 1e3; };
        std::printf("%6d %10.2f %10.2f %12.1f-%-10.1f %9.1f-%.1f\n", height, arm64 / 1e6,
                    armv7 / 1e6, ms(kLittleCore.fastGhz, kLittleCore.highIpc),
                    ms(kLittleCore.slowGhz, kLittleCore.lowIpc),
                    ms(kBigCore.fastGhz, kBigCore.highIpc), ms(kBigCore.slowGhz, kBigCore.lowIpc));
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\nPer build, %d worker thread(s) besides the game thread (ms, MB)\n",
                BuildWorkerCount());
    std::printf(
        "height  game cpu   wall  all cpu  alone cpu  floor  fresh floor  wall/floor  "
        "all/alone  peak heap  plain/wall  ring/alone  fresh wall  faults\n");
    for (int height : kHeights) {
        auto find = [&reporter, height](const char* form, Figures& out) {
            const auto it = reporter.figures.find(std::string("BM_") + form + "/" +
                                                  std::to_string(height) + "/real_time");
            if (it == reporter.figures.end()) return false;
            out = it->second;
            return true;
        };
        Figures build{}, alone{}, floor{}, fresh{}, plain{}, ring{}, freshBuild{};
        if (!find("Build", build) || !find("Alone", alone) || !find("Floor", floor)) continue;
        const bool hasFresh = find("FreshFloor", fresh);
        const bool hasPlain = find("Plain", plain);
        const bool hasRing = find("Ring", ring);
        const bool hasFreshBuild = find("FreshBuild", freshBuild);
        std::printf(
            "%6d %9.2f %6.2f %8.2f %10.2f %6.2f %12.2f %10.2fx %9.2fx %10.1f %10.1fx %10.2f %11.2f "
            "%7.0f\n",
            height, build.gameCpuMs, build.wallMs, build.allCpuMs, alone.allCpuMs, floor.wallMs,
            hasFresh ? fresh.wallMs : 0.0, build.wallMs / floor.wallMs,
            build.allCpuMs / alone.allCpuMs, build.peakHeapMb,
            hasPlain ? plain.wallMs / build.wallMs : 0.0,
            hasRing ? ring.allCpuMs / alone.allCpuMs : 0.0, hasFreshBuild ? freshBuild.wallMs : 0.0,
            hasFreshBuild ? freshBuild.faults : 0.0);
    }
    PrintArmEstimate();
    return 0;
}
