// Software rasteriser cost at the sizes a 1080-pixel-high screen asks for:
// icons at 128 px in a 256 px texture, labels at 38.88 px (0.036 x 1080) in a
// 512 x 128 texture, and the two rasterisers on a typical outline.
#include <benchmark/benchmark.h>

#include "raster/Canvas.h"

namespace {

void BM_RenderIcon(benchmark::State& state) {
    const int32_t item = static_cast<int32_t>(state.range(0));
    Canvas canvas;
    for (auto _ : state) {
        canvas.RenderIcon(256, 128, item, IconVariant::kNormal);
        benchmark::DoNotOptimize(canvas.pixels.data());
    }
}
BENCHMARK(BM_RenderIcon)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

void BM_RenderLabel(benchmark::State& state) {
    Canvas canvas;
    for (auto _ : state) {
        canvas.RenderLabel(512, 128, "SHIRT", 38.88f);
        benchmark::DoNotOptimize(canvas.pixels.data());
    }
}
BENCHMARK(BM_RenderLabel)->Unit(benchmark::kMillisecond);

// The cap's outline at icon size 128: four 12- and 14-segment curves, 53 points.
tg::Path CapOutline() {
    tg::Path design{{22, 60}};
    AppendQuad(design, 14, 22, 60, 16, 24, 50, 20);
    AppendQuad(design, 14, 50, 20, 88, 20, 88, 58);
    AppendQuad(design, 12, 88, 58, 84, 82, 54, 80);
    AppendQuad(design, 12, 54, 80, 28, 80, 22, 60);
    return tg::Xf{1.1264f, 71.68f, 71.68f}.V(design);
}

void BM_FillPolygon(benchmark::State& state) {
    const tg::Path outline = CapOutline();
    Canvas canvas;
    canvas.Reset(256, 256);
    for (auto _ : state) {
        canvas.FillPolygon(outline, {160, 157, 174, 1}, FillMode::kPaint);
        benchmark::DoNotOptimize(canvas.pixels.data());
    }
}
BENCHMARK(BM_FillPolygon)->Unit(benchmark::kMillisecond);

void BM_StrokePolyline(benchmark::State& state) {
    const tg::Path outline = CapOutline();
    Canvas canvas;
    canvas.Reset(256, 256);
    for (auto _ : state) {
        canvas.StrokePolyline(outline, PolylineKind::kClosed, {20, 20, 24, 1}, 3.38f);
        benchmark::DoNotOptimize(canvas.pixels.data());
    }
}
BENCHMARK(BM_StrokePolyline)->Unit(benchmark::kMillisecond);

}  // namespace
