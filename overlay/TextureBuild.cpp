// The pipelined texture build.
//
// [SECTION] Workers
// [SECTION] Jobs
// [SECTION] The hand-over
// [SECTION] The texture build
#include "overlay/TextureBuild.h"

#include <algorithm>
#include <thread>

#include "platform/Game.h"

// [SECTION] Workers

int BuildWorkerCountFor(unsigned hardwareThreads) {
    const int others = hardwareThreads > 1 ? static_cast<int>(hardwareThreads) - 1 : 0;
    return std::min(others, kMaxBuildWorkers);
}

int BuildWorkerCount() {
    return BuildWorkerCountFor(std::thread::hardware_concurrency());
}

// [SECTION] Jobs

void DrawWheelJob(const BuildJob& job, Canvas* canvases, const WheelPictureParams& p,
                  const raster::RasterOps& ops) {
    const WheelTextureEntry& entry = kWheelTextureOrder[job.first];
    const int32_t k = entry.index;
    switch (entry.role) {
        case WheelTextureRole::kRing:
            canvases[0].Reset(p.sizes.ringSize, p.sizes.ringSize);
            ops.buildRing(canvases[0], p.sizes.ringSize, p.outerRadius, p.innerRadius, p.rimWidth,
                          p.lineWidth);
            return;
        case WheelTextureRole::kHoverWedge:  // with the state wedge, from one coverage pass
            ops.fillWedgePair(canvases[0], canvases[1], p.sizes.wedgeSize, p.wedge, k, kHoverColour,
                              kStateColour);
            return;
        case WheelTextureRole::kIcon:
            raster::RenderIconWith(canvases[0], ops, p.sizes.iconTextureSize, p.iconPixels, k,
                                   IconVariant::kNormal);
            // The dimmed icon is the icon with its alpha scaled, exactly what
            // RenderIcon's dimmed variant draws: copying saves drawing it twice.
            canvases[1].CopyWithScaledAlpha(canvases[0], kIconDimmedAlpha);
            return;
        case WheelTextureRole::kLabel:
            raster::RenderLabelWith(canvases[0], ops, p.sizes.labelWidth, p.sizes.labelHeight,
                                    WheelLabelText(k), p.labelFontSize);
            return;
        case WheelTextureRole::kStateWedge:  // drawn with the hover wedge
        case WheelTextureRole::kDimmedIcon:  // copied from the icon
            return;
    }
}

// [SECTION] The hand-over

RwTexture* ToTexture(const Canvas& canvas) {
    const PixelBox& d = canvas.drawn;
    return game::CreateTexture(canvas.width, canvas.height, canvas.pixels.data(),
                               {d.left, d.top, d.right, d.bottom});
}

// [SECTION] The texture build

namespace {

// The pipeline's work: the jobs of kBuildJobs drawn with `ops`, each handed over
// as game textures into `textures`.
struct TextureBuildWork {
    const WheelPictureParams& params;
    const raster::RasterOps& ops;
    RwTexture* (&textures)[kWheelTextureCount];

    int JobCount() const { return kBuildJobs.count; }
    void Draw(int job, Canvas* canvases) {
        DrawWheelJob(kBuildJobs.jobs[job], canvases, params, ops);
    }
    void HandOver(int job, Canvas* canvases) {
        const BuildJob& j = kBuildJobs.jobs[job];
        for (int e = 0; e < j.count; ++e) textures[j.first + e] = ToTexture(canvases[e]);
    }
    // Wedges, icons and labels: each kind's pictures have one size, so a job's
    // canvases serve the next of its kind. The ring is the only one of its kind.
    int CanvasKind(int job) const {
        const WheelTextureRole role = kWheelTextureOrder[kBuildJobs.jobs[job].first].role;
        return role == WheelTextureRole::kRing ? -1 : static_cast<int>(role);
    }
};

}  // namespace

PipelineResult RunTextureBuild(const WheelPictureParams& params, const raster::RasterOps& ops,
                               int workers, RwTexture* (&textures)[kWheelTextureCount]) {
    TextureBuildWork work{params, ops, textures};
    return RunPipeline(work, std::clamp(workers, 0, kMaxBuildWorkers));
}
