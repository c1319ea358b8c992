// The wheel's costly and frequent paths: the ring and wedge rasterisers of a
// texture build on a 1080-pixel-high screen, and the per-touch hit test.
#include <benchmark/benchmark.h>

#include "input/WheelInput.h"
#include "overlay/OverlayLayout.h"
#include "overlay/WheelTextures.h"
#include "raster/Canvas.h"
#include "raster/WheelRaster.h"

namespace {

void BM_RingTexture1080(benchmark::State& state) {
    const OverlayLayout layout = ComputeOverlayLayout(1920, 1080);
    Canvas canvas;
    for (auto _ : state) {
        // The reset sits inside the timed loop, so the figure covers preparing the 512-pixel
        // canvas as well as drawing the ring.
        canvas.Reset(512, 512);
        BuildRingTexture(canvas, 512, layout.outerRadius, layout.innerRadius, layout.rimWidth,
                         layout.separatorWidth);
        benchmark::DoNotOptimize(canvas.pixels.data());
    }
}
BENCHMARK(BM_RingTexture1080)->Unit(benchmark::kMillisecond);

void BM_WedgeTexture1080(benchmark::State& state) {
    const OverlayLayout layout = ComputeOverlayLayout(1920, 1080);
    // The ring's lengths are halved because the wedge goes into a 256-pixel texture, half the
    // ring's 512.
    const WedgeGeometry geometry{layout.outerRadius / 2, layout.innerRadius / 2,
                                 layout.rimWidth / 2, layout.separatorWidth / 2, 7};
    const CanvasColor hover{255, 255, 255, 0.28f};
    Canvas canvas;
    int sector = 0;
    for (auto _ : state) {
        canvas.FillWedge(256, geometry, sector, hover);
        // Steps through sectors 0 to 6 and back to 0, so the average is not tied to one wedge
        // angle.
        sector = (sector + 1) % 7;
        benchmark::DoNotOptimize(canvas.pixels.data());
    }
}
BENCHMARK(BM_WedgeTexture1080)->Unit(benchmark::kMillisecond);

void BM_TouchOnOpenWheel(benchmark::State& state) {
    wheelInput.isOpen.store(true);
    wheelInput.centreX = 1248;
    wheelInput.centreY = 541.7f;
    wheelInput.outerRadius = 250.56f;
    wheelInput.innerRadius = 127.44f;
    wheelInput.geometryValid = true;
    // Both touch points lie between the radii 127.44 and 250.56: (1300, 380) is about 170 from the
    // centre, (1100, 380) about 219.
    int x = 1300;
    for (auto _ : state) {
        benchmark::DoNotOptimize(HandleTouch(kTouchPress, 0, x, 380));
        HandleTouch(kTouchRelease, 0, x, 380);
        x = x == 1300 ? 1100 : 1300;
    }
    // wheelInput outlives this run, so the wheel is closed and the pending sectors are cleared for
    // whatever runs next.
    wheelInput.isOpen.store(false);
    wheelInput.pendingSectors.store(0);
}
BENCHMARK(BM_TouchOnOpenWheel);

}  // namespace
