// The texture build as a pipeline (Pipeline.h): worker threads draw the wheel's
// pictures into canvases while the game thread hands the finished ones over to
// the game, in the order of kWheelTextureOrder. This is the only place where a
// canvas meets the game: the hand-over (ToTexture) runs on the game thread, and
// the drawing threads reach nothing but raster/. Every game function is called
// on the game thread, in the same sequence whatever the number of workers, and
// the bytes do not depend on it either: each picture is drawn by one thread from
// its own inputs into its own canvases.
//
// Usage (game thread, from BuildWheelTextures):
//   RunTextureBuild(params, raster::kFastRasterOps, BuildWorkerCount(), textures)
// The touch thread never meets the workers (they take no lock of the wheel's).
//
// [SECTION] Workers
// [SECTION] Jobs
// [SECTION] The hand-over
// [SECTION] The texture build
#pragma once

#include <cstdint>

#include "overlay/Pipeline.h"
#include "overlay/TextureTable.h"
#include "raster/Canvas.h"
#include "raster/RasterOps.h"

struct RwTexture;

// [SECTION] Workers

// Worker threads of one build at most, besides the game thread. The 37 pictures
// come in 23 jobs, and the largest, the ring, is about a sixth of the work (the
// build benchmark's ring/alone column): with five threads drawing, the build
// already waits for the ring, and more would only hold more canvases at once.
inline constexpr int kMaxBuildWorkers = 4;
static_assert(kMaxBuildWorkers <= kMaxPipelineWorkers);

// The workers of a build on hardware with `hardwareThreads` threads (0: unknown):
// all but the game thread's, at most kMaxBuildWorkers.
int BuildWorkerCountFor(unsigned hardwareThreads);
// The same for this machine.
int BuildWorkerCount();

// [SECTION] Jobs

// A job draws the entries [first, first + count) of kWheelTextureOrder in one
// pass: a hover and a state wedge from one coverage pass, an icon and its dimmed
// copy, or a single picture.
struct BuildJob {
    int8_t first;
    int8_t count;
};

// Whether `entry` comes from the same pass as the entry before it.
constexpr bool DrawnWithPrevious(const WheelTextureEntry& previous,
                                 const WheelTextureEntry& entry) {
    if (entry.index != previous.index) return false;
    return (previous.role == WheelTextureRole::kHoverWedge &&
            entry.role == WheelTextureRole::kStateWedge) ||
           (previous.role == WheelTextureRole::kIcon &&
            entry.role == WheelTextureRole::kDimmedIcon);
}

struct BuildJobs {
    BuildJob jobs[kWheelTextureCount];
    int count;
};

constexpr BuildJobs MakeBuildJobs() {
    BuildJobs out{};
    for (int i = 0; i < kWheelTextureCount; ++i) {
        if (i > 0 && DrawnWithPrevious(kWheelTextureOrder[i - 1], kWheelTextureOrder[i])) {
            ++out.jobs[out.count - 1].count;
        } else {
            out.jobs[out.count++] = BuildJob{static_cast<int8_t>(i), 1};
        }
    }
    return out;
}

inline constexpr BuildJobs kBuildJobs = MakeBuildJobs();
static_assert(kBuildJobs.count == 23, "ring, 7 wedge pairs, 7 icon pairs, 8 labels");
static_assert(kBuildJobs.count <= kMaxPipelineJobs);

// Every wedge and icon job is a pair, so a job starts with a ring, a hover wedge,
// an icon or a label, and draws at most kMaxCanvasesPerJob pictures.
constexpr bool JobsArePairsOrSingles() {
    for (int j = 0; j < kBuildJobs.count; ++j) {
        const BuildJob& job = kBuildJobs.jobs[j];
        const WheelTextureRole role = kWheelTextureOrder[job.first].role;
        const bool pair = role == WheelTextureRole::kHoverWedge || role == WheelTextureRole::kIcon;
        const bool single = role == WheelTextureRole::kRing || role == WheelTextureRole::kLabel;
        if (!(pair && job.count == 2) && !(single && job.count == 1)) return false;
    }
    return true;
}
static_assert(JobsArePairsOrSingles());
static_assert(kMaxCanvasesPerJob == 2);

// The one switch from the table to the pictures: draws the job's pictures with
// `ops` into canvases[0 .. job.count), each reset to its texture's size. Any
// thread; throws std::bad_alloc when memory runs out, and whatever `ops` throws.
void DrawWheelJob(const BuildJob& job, Canvas* canvases, const WheelPictureParams& params,
                  const raster::RasterOps& ops);

// [SECTION] The hand-over

// A new game texture holding a copy of the canvas's pixels (of its drawn box; the
// zeros around it written by the copy); null when the game cannot make one. Game
// thread only. The caller owns the texture.
RwTexture* ToTexture(const Canvas& canvas);

// [SECTION] The texture build

// Draws every picture of `params` with `ops` and creates its texture into
// `textures` (indexed as kWheelTextureOrder), on the calling (game) thread and
// up to `workers` threads (at most kMaxBuildWorkers). Unless complete, the
// textures before the job that failed exist, none from it on.
PipelineResult RunTextureBuild(const WheelPictureParams& params, const raster::RasterOps& ops,
                               int workers, RwTexture* (&textures)[kWheelTextureCount]);
