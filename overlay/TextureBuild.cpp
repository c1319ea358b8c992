// The pipelined texture build.
//
// [SECTION] Workers
// [SECTION] Jobs
// [SECTION] Pipeline
// [SECTION] The texture build
#include "overlay/TextureBuild.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "raster/WheelRaster.h"

// [SECTION] Workers

int BuildWorkerCount() {
    const unsigned hardware = std::thread::hardware_concurrency();  // 0: unknown
    const int others = hardware > 1 ? static_cast<int>(hardware) - 1 : 0;
    return std::min(others, kMaxBuildWorkers);
}

// [SECTION] Jobs

void DrawBuildJob(const BuildJob& job, Canvas* canvases, const WheelPictureParams& p) {
    const WheelTextureEntry& entry = kWheelTextureOrder[job.first];
    const int32_t k = entry.index;
    switch (entry.role) {
        case WheelTextureRole::kRing:
            canvases[0].Reset(p.sizes.ringSize, p.sizes.ringSize);
            BuildRingTexture(canvases[0], p.sizes.ringSize, p.outerRadius, p.innerRadius,
                             p.rimWidth, p.lineWidth);
            return;
        case WheelTextureRole::kHoverWedge:
            if (job.count == 2) {  // with the state wedge
                FillWedgePair(canvases[0], canvases[1], p.sizes.wedgeSize, p.wedge, k, kHoverColour,
                              kStateColour);
            } else {
                canvases[0].FillWedge(p.sizes.wedgeSize, p.wedge, k, kHoverColour);
            }
            return;
        case WheelTextureRole::kStateWedge:
            canvases[0].FillWedge(p.sizes.wedgeSize, p.wedge, k, kStateColour);
            return;
        case WheelTextureRole::kIcon:
        case WheelTextureRole::kDimmedIcon: {
            const bool dimmed = entry.role == WheelTextureRole::kDimmedIcon;
            canvases[0].RenderIcon(p.sizes.iconTextureSize, p.iconPixels, k,
                                   dimmed ? IconVariant::kDimmed : IconVariant::kNormal);
            // The dimmed icon is the icon with its alpha scaled, exactly what
            // RenderIcon's dimmed variant draws: copying saves drawing it twice.
            if (job.count == 2) canvases[1].CopyWithScaledAlpha(canvases[0], kIconDimmedAlpha);
            return;
        }
        case WheelTextureRole::kLabel:
            canvases[0].RenderLabel(p.sizes.labelWidth, p.sizes.labelHeight, WheelLabelText(k),
                                    p.labelFontSize);
            return;
    }
}

// [SECTION] Pipeline

namespace {

enum class JobStatus : uint8_t { kWaiting, kDrawing, kDrawn, kFailed };

// Everything the threads of one build share. The job states, the claim cursor and
// the hand-over cursor change under `lock`; a job's canvases belong to the thread
// drawing it, then (once it is marked drawn under the lock) to the hand-over.
// A sleeping thread is woken only by what it waits for: a wake-up costs the
// system more than a small job's drawing.
struct Pipeline {
    explicit Pipeline(const PipelineWork& w, int drawingThreads)
        : work(w), jobsAhead(2 * drawingThreads) {}

    const PipelineWork& work;
    const int jobsAhead;  // a job is claimed only this far ahead of the hand-over
    std::mutex lock;
    std::condition_variable jobFinished;  // the game thread sleeps here on `awaited`
    std::condition_variable windowMoved;  // workers sleep here until they may claim
    int awaited = -1;                     // the job the game thread sleeps on, or -1
    int workersWaiting = 0;               // workers asleep on windowMoved
    int nextJob = 0;                      // the next job to claim
    int handedOver = 0;                   // jobs handed over
    bool stopping = false;
    JobStatus status[kMaxPipelineJobs] = {};
    Canvas canvases[kMaxPipelineJobs][kMaxCanvasesPerJob];
    std::atomic<int> jobsDrawnByWorkers{0};
};

bool CanClaim(const Pipeline& p) {
    return !p.stopping && p.nextJob < p.work.jobCount && p.nextJob < p.handedOver + p.jobsAhead;
}

void FreeCanvases(Canvas* canvases) {
    for (int c = 0; c < kMaxCanvasesPerJob; ++c) canvases[c] = Canvas{};
}

// Claims the next job, draws it without the lock and marks it. Called and
// returns with `guard` locked.
void DrawNextJob(Pipeline& p, std::unique_lock<std::mutex>& guard, bool onWorker) {
    const int job = p.nextJob++;
    p.status[job] = JobStatus::kDrawing;
    guard.unlock();
    bool drawn = true;
    try {
        p.work.draw(job, p.canvases[job], p.work.context);
    } catch (...) {  // memory ran out: a failed build, on whatever thread
        drawn = false;
        FreeCanvases(p.canvases[job]);
    }
    if (onWorker) p.jobsDrawnByWorkers.fetch_add(1);
    guard.lock();
    p.status[job] = drawn ? JobStatus::kDrawn : JobStatus::kFailed;
    if (job == p.awaited) p.jobFinished.notify_one();
}

void WorkerLoop(Pipeline& p) {
    std::unique_lock<std::mutex> guard(p.lock);
    while (!p.stopping && p.nextJob < p.work.jobCount) {
        if (CanClaim(p)) {
            DrawNextJob(p, guard, true);
        } else {  // the window is full: the hand-over moves it
            ++p.workersWaiting;
            p.windowMoved.wait(guard);
            --p.workersWaiting;
        }
    }
}

// The game thread: each job in order, drawing others while it waits for one.
bool HandOverAll(Pipeline& p) {
    for (int job = 0; job < p.work.jobCount; ++job) {
        std::unique_lock<std::mutex> guard(p.lock);
        while (p.status[job] == JobStatus::kWaiting || p.status[job] == JobStatus::kDrawing) {
            if (CanClaim(p)) {
                DrawNextJob(p, guard, false);
            } else {  // a worker draws it
                p.awaited = job;
                p.jobFinished.wait(guard);
                p.awaited = -1;
            }
        }
        if (p.status[job] == JobStatus::kFailed) return false;
        guard.unlock();
        p.work.handOver(job, p.canvases[job], p.work.context);
        FreeCanvases(p.canvases[job]);
        guard.lock();
        p.handedOver = job + 1;
        if (p.workersWaiting > 0) p.windowMoved.notify_all();
    }
    return true;
}

// The build's threads: started in the constructor as far as the system lets,
// stopped and joined in the destructor, on every way out of the build.
class Workers {
  public:
    Workers(Pipeline& p, int count) : pipeline_(p) {
        for (int i = 0; i < count && i < kMaxBuildWorkers; ++i) {
            try {
                threads_[started_] = std::thread(WorkerLoop, std::ref(p));
                ++started_;
            } catch (...) {  // no thread (or no memory for one): the others do the work
                break;
            }
        }
    }
    ~Workers() {
        {
            std::lock_guard<std::mutex> guard(pipeline_.lock);
            pipeline_.stopping = true;
        }
        pipeline_.windowMoved.notify_all();
        for (int i = 0; i < started_; ++i) threads_[i].join();
    }
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;

    int Started() const { return started_; }

  private:
    Pipeline& pipeline_;
    std::thread threads_[kMaxBuildWorkers];
    int started_ = 0;
};

}  // namespace

PipelineResult RunPipeline(const PipelineWork& work, int workers) {
    const int wanted = std::clamp(workers, 0, kMaxBuildWorkers);
    Pipeline pipeline(work, wanted + 1);
    bool complete = false;
    int started = 0;
    {
        Workers threads(pipeline, wanted);
        started = threads.Started();
        complete = HandOverAll(pipeline);
    }  // stopped and joined here
    return {complete, started, pipeline.jobsDrawnByWorkers.load()};
}

// [SECTION] The texture build

namespace {

struct TextureBuild {
    const WheelPictureParams* params;
    WheelTextures* textures;
};

void DrawJob(int job, Canvas* canvases, void* context) {
    DrawBuildJob(kBuildJobs.jobs[job], canvases, *static_cast<TextureBuild*>(context)->params);
}

void CreateTextures(int job, Canvas* canvases, void* context) {
    WheelTextures& textures = *static_cast<TextureBuild*>(context)->textures;
    const BuildJob& j = kBuildJobs.jobs[job];
    for (int e = 0; e < j.count; ++e) {
        TextureSlot(textures, kWheelTextureOrder[j.first + e]) = canvases[e].ToTexture();
    }
}

}  // namespace

bool RunTextureBuild(const WheelPictureParams& params, int workers, WheelTextures& textures) {
    TextureBuild build{&params, &textures};
    const PipelineWork work{kBuildJobs.count, &DrawJob, &CreateTextures, &build};
    return RunPipeline(work, workers).complete;
}
