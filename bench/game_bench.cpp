// The library's per-frame, per-tick, per-touch and per-skeleton paths, measured
// as the game calls them: the real library loaded into the simulated game on a
// 2400 x 1080 screen, the simulator's draw records and pictures turned off so
// that little but the library's own work is timed. The simulator drives the
// process's monotonic clock, so read the CPU time column (wall time stands still).
#include <benchmark/benchmark.h>

#include <memory>

#include "sim/Actions.h"
#include "sim/Game.h"
#include "sim/ModHost.h"

namespace {

// A fresh game with the library loaded and the wheel open (textures built).
std::unique_ptr<sim::LoadedMod> OpenWheel() {
    sim::ResetWorld();
    sim::SetScreenSize(2400, 1080);
    sim::SetPictures(false);
    auto mod = std::make_unique<sim::LoadedMod>();
    sim::Frames(2);
    sim::DoubleTapCentre();
    sim::Frames(12);
    sim::SetRecording(false);
    return mod;
}

// One HUD call with the wheel open: no rebuild, the ring, icons and label drawn.
void BM_DrawnFrameWheelOpen(benchmark::State& state) {
    const auto mod = OpenWheel();
    for (auto _ : state) sim::DrawHud();
}
BENCHMARK(BM_DrawnFrameWheelOpen);

// One game tick with the wheel open and nothing queued.
void BM_GameTickWheelOpen(benchmark::State& state) {
    const auto mod = OpenWheel();
    for (auto _ : state) sim::GameProcess();
}
BENCHMARK(BM_GameTickWheelOpen);

// A press and a release on the open wheel, on alternate sectors.
void BM_TouchOnOpenWheel(benchmark::State& state) {
    const auto mod = OpenWheel();
    const sim::ScreenPoint a = sim::SectorPoint(1);
    const sim::ScreenPoint b = sim::SectorPoint(5);
    bool first = true;
    for (auto _ : state) {
        const sim::ScreenPoint at = first ? a : b;
        sim::Touch(sim::kPress, 0, at.x, at.y);
        sim::Touch(sim::kRelease, 0, at.x, at.y);
        first = !first;
    }
}
BENCHMARK(BM_TouchOnOpenWheel);

// The bone hook for another character: straight through to the game's update.
void BM_BoneHookPassThrough(benchmark::State& state) {
    const auto mod = OpenWheel();
    RpHAnimHierarchy* bystander = sim::BystanderHierarchy();
    for (auto _ : state) benchmark::DoNotOptimize(sim::UpdateMatrices(bystander));
}
BENCHMARK(BM_BoneHookPassThrough);

// The bone hook for the player during a gesture (HAT, hands at the neck): the
// game's update, then the posing pass.
void BM_BoneHookPosingPass(benchmark::State& state) {
    const auto mod = OpenWheel();
    sim::Tap(sim::SectorPoint(0));
    sim::Frames(30);
    RpHAnimHierarchy* player = sim::PlayerHierarchy();
    for (auto _ : state) benchmark::DoNotOptimize(sim::UpdateMatrices(player));
}
BENCHMARK(BM_BoneHookPosingPass);

}  // namespace
