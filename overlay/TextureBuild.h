// The texture build as a pipeline: worker threads rasterise the wheel's pictures
// into canvases while the game thread hands the finished ones to the game, in
// the order of kWheelTextureOrder. Every game function is called on the game
// thread, in the same sequence whatever the number of workers, and the bytes do
// not depend on it either: each picture is drawn by one thread from its own
// inputs into its own canvases.
//
// Usage (game thread, from BuildWheelTextures):
//   RunTextureBuild(params, BuildWorkerCount(), textures)
// Workers live only for the build: started at its beginning, joined before it
// returns, so nothing is left running between builds or at process exit, and
// the touch thread never meets them (they take no lock of the wheel's).
//
// [SECTION] Workers
// [SECTION] Jobs
// [SECTION] Pipeline
// [SECTION] The texture build
#pragma once

#include <cstdint>

#include "overlay/WheelTextures.h"
#include "raster/Canvas.h"

// [SECTION] Workers

// Worker threads of one build at most, besides the game thread. The 37 pictures
// come in 23 jobs, and the largest, the ring, is about a sixth of the work (the
// build benchmark's ring/alone column): with five threads drawing, the build
// already waits for the ring, and more would only hold more canvases at once.
inline constexpr int kMaxBuildWorkers = 4;

// The hardware's threads minus the game thread's, at most kMaxBuildWorkers.
int BuildWorkerCount();

// [SECTION] Jobs

// A job draws the entries [first, first + count) of kWheelTextureOrder in one
// pass: a hover and a state wedge from one coverage pass, an icon and its dimmed
// copy, or a single picture.
struct BuildJob {
    int8_t first;
    int8_t count;
};

inline constexpr int kMaxCanvasesPerJob = 2;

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

// Draws the job's pictures into canvases[0 .. job.count), each reset to its
// texture's size. Any thread; throws std::bad_alloc when memory runs out.
void DrawBuildJob(const BuildJob& job, Canvas* canvases, const WheelPictureParams& params);

// [SECTION] Pipeline

inline constexpr int kMaxPipelineJobs = 32;

// The work of a pipelined build. draw(job, canvases) runs on any thread and may
// throw std::bad_alloc; handOver(job, canvases) runs on the thread that called
// RunPipeline, once per job, in job order, after the job was drawn.
struct PipelineWork {
    int jobCount;  // at most kMaxPipelineJobs
    void (*draw)(int job, Canvas* canvases, void* context);
    void (*handOver)(int job, Canvas* canvases, void* context);
    void* context;
};

struct PipelineResult {
    bool complete;           // every job was drawn and handed over
    int workersStarted;      // threads that could be started (the calling thread not counted)
    int jobsDrawnByWorkers;  // the rest were drawn by the calling thread
};

// Runs the work on the calling thread and up to `workers` threads, which draw the
// jobs in order, at most a few ahead of the hand-over (so only a few jobs' canvases
// exist at once); the calling thread draws too whenever it has nothing to hand
// over. A job that throws stops the build: the jobs before it are handed over,
// none from it on. A thread that cannot be started leaves the work to the others.
// Returns once every thread has been joined; no exception leaves it.
PipelineResult RunPipeline(const PipelineWork& work, int workers);

// [SECTION] The texture build

// Draws every picture of `params` and creates its texture into `textures`, in
// table order, on the calling (game) thread. False when memory ran out: the
// textures before the job that failed exist, none from it on.
bool RunTextureBuild(const WheelPictureParams& params, int workers, WheelTextures& textures);
