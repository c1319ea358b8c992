// The pipelined texture build: the job table, and the pipeline's order, bounds
// and failures with any number of workers. (Its bytes against the plain
// rasterisers with 1, 2 and 4 workers: raster_fast_test.)
//
// [SECTION] Jobs
// [SECTION] Pipeline
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <new>
#include <set>
#include <thread>
#include <vector>

#include "overlay/TextureBuild.h"
#include "overlay/WheelTextures.h"

namespace {

// [SECTION] Jobs

TEST(TextureBuildJobs, PairOnlyTheTexturesOfOnePass) {
    int entries = 0;
    for (int j = 0; j < kBuildJobs.count; ++j) {
        const BuildJob& job = kBuildJobs.jobs[j];
        ASSERT_EQ(job.first, entries) << "job " << j << " starts where the one before ended";
        const WheelTextureEntry& first = kWheelTextureOrder[job.first];
        const bool pair =
            first.role == WheelTextureRole::kHoverWedge || first.role == WheelTextureRole::kIcon;
        EXPECT_EQ(job.count, pair ? 2 : 1) << "job " << j;
        entries += job.count;
    }
    EXPECT_EQ(entries, kWheelTextureCount);
}

// [SECTION] Pipeline

// A work record the tests inspect: which thread drew each job, the hand-over
// order and thread, how far ahead of the hand-over a job was claimed.
struct Recorder {
    std::thread::id caller = std::this_thread::get_id();
    std::mutex lock;
    std::vector<int> handedOver;
    std::set<std::thread::id> handOverThreads;
    std::atomic<int> drawn{0};
    std::atomic<int> handedCount{0};
    std::atomic<int> furthestAhead{0};  // job - jobs handed over, at a draw's start
    int failAt = -1;                    // this job throws
};

void FillCanvas(int job, Canvas* canvases) {
    canvases[0].Reset(4, 4);
    canvases[0].pixels[0] = static_cast<uint8_t>(job);
}

void RecordDraw(int job, Canvas* canvases, void* context) {
    auto& r = *static_cast<Recorder*>(context);
    const int ahead = job - r.handedCount.load();
    int furthest = r.furthestAhead.load();
    while (ahead > furthest && !r.furthestAhead.compare_exchange_weak(furthest, ahead)) {
    }
    if (job == r.failAt) throw std::bad_alloc();
    FillCanvas(job, canvases);
    r.drawn.fetch_add(1);
}

void RecordHandOver(int job, Canvas* canvases, void* context) {
    auto& r = *static_cast<Recorder*>(context);
    std::lock_guard<std::mutex> guard(r.lock);
    // The job's own picture, drawn before it was handed over.
    EXPECT_EQ(canvases[0].width, 4);
    EXPECT_EQ(canvases[0].pixels.empty() ? -1 : canvases[0].pixels[0], job);
    r.handedOver.push_back(job);
    r.handOverThreads.insert(std::this_thread::get_id());
    r.handedCount.fetch_add(1);
}

TEST(TexturePipeline, HandsOverEveryJobInOrderOnTheCallingThread) {
    for (int workers : {0, 1, 2, 4}) {
        SCOPED_TRACE(testing::Message() << workers << " workers");
        Recorder r;
        const PipelineWork work{kBuildJobs.count, &RecordDraw, &RecordHandOver, &r};
        const PipelineResult result = RunPipeline(work, workers);
        EXPECT_TRUE(result.complete);
        EXPECT_EQ(result.workersStarted, std::min(workers, kMaxBuildWorkers));
        EXPECT_EQ(r.drawn.load(), kBuildJobs.count);
        std::vector<int> inOrder;
        for (int j = 0; j < kBuildJobs.count; ++j) inOrder.push_back(j);
        EXPECT_EQ(r.handedOver, inOrder);
        EXPECT_EQ(r.handOverThreads, std::set<std::thread::id>{r.caller});
        if (workers == 0) {
            EXPECT_EQ(result.jobsDrawnByWorkers, 0);
        }
        // Only a few jobs' canvases exist at once: none is claimed further ahead.
        EXPECT_LT(r.furthestAhead.load(), 2 * (std::min(workers, kMaxBuildWorkers) + 1));
    }
}

TEST(TexturePipeline, AJobThatRunsOutOfMemoryStopsTheHandOverThere) {
    const int last = kBuildJobs.count - 1;
    for (int workers : {0, 1, 2, 4}) {
        for (int failAt : {0, last / 2, last}) {
            SCOPED_TRACE(testing::Message() << workers << " workers, job " << failAt << " fails");
            Recorder r;
            r.failAt = failAt;
            const PipelineWork work{kBuildJobs.count, &RecordDraw, &RecordHandOver, &r};
            const PipelineResult result = RunPipeline(work, workers);
            EXPECT_FALSE(result.complete);
            std::vector<int> before;
            for (int j = 0; j < failAt; ++j) before.push_back(j);
            EXPECT_EQ(r.handedOver, before);
        }
    }
}

// A worker's failure, made certain: every draw on a worker throws, and the
// calling thread's draws wait until one has.
struct WorkerFailure {
    std::thread::id caller = std::this_thread::get_id();
    std::atomic<bool> workerFailed{false};
    std::atomic<int> firstFailed{kMaxPipelineJobs};
    std::atomic<int> handed{0};
};

void DrawFailingOnWorkers(int job, Canvas* canvases, void* context) {
    auto& w = *static_cast<WorkerFailure*>(context);
    if (std::this_thread::get_id() != w.caller) {
        int first = w.firstFailed.load();
        while (job < first && !w.firstFailed.compare_exchange_weak(first, job)) {
        }
        w.workerFailed.store(true);
        throw std::bad_alloc();
    }
    while (!w.workerFailed.load()) std::this_thread::yield();
    FillCanvas(job, canvases);
}

void CountHandOver(int, Canvas*, void* context) {
    static_cast<WorkerFailure*>(context)->handed.fetch_add(1);
}

TEST(TexturePipeline, AWorkerThatRunsOutOfMemoryFailsTheBuild) {
    for (int workers : {1, 2, 4}) {
        SCOPED_TRACE(testing::Message() << workers << " workers");
        WorkerFailure w;
        const PipelineWork work{kBuildJobs.count, &DrawFailingOnWorkers, &CountHandOver, &w};
        const PipelineResult result = RunPipeline(work, workers);
        ASSERT_GE(result.workersStarted, 1);
        EXPECT_FALSE(result.complete);
        EXPECT_GE(result.jobsDrawnByWorkers, 1);
        // Everything before the first job a worker failed, nothing from it on.
        EXPECT_EQ(w.handed.load(), w.firstFailed.load());
    }
}

}  // namespace
