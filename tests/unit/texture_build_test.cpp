// The pipelined texture build: the job table, the workers a build starts, the
// claim window, the pipeline's order, canvases and failures with any number of
// workers, and a fault of the drawing code told apart from memory running out.
// (Its bytes against the plain rasterisers with 1, 2 and 4 workers:
// raster_fast_test.)
//
// Threads meet at explicit hand-shakes only; what a test reads of another
// thread it reads after the pipeline joined it, or under the pipeline's order.
//
// [SECTION] Jobs
// [SECTION] Workers
// [SECTION] The claim window
// [SECTION] Pipeline
// [SECTION] Faults of the drawing code
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "overlay/Pipeline.h"
#include "overlay/TextureBuild.h"
#include "overlay/WheelTextures.h"
#include "platform/Logger.h"
#include "platform/Messages.h"
#include "sim/Log.h"
#include "tests/MessageLines.h"
#include "tests/support/ReplayedBuild.h"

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

// [SECTION] Workers

// A small screen's pictures, quick to draw.
WheelPictureParams SmallScreen() {
    const ScreenFrame screen = ScreenFrameFor(178, 100);
    return WheelPictureParamsFor(screen.layout, screen.sizes);
}

TEST(TextureBuildWorkers, AllButTheGameThreadsUpToTheCap) {
    const struct {
        unsigned processors;
        int workers;
    } cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 2}, {5, 4}, {8, 4}};
    const WheelPictureParams params = SmallScreen();
    replay::TextureCapture capture(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.processors << " processors");
        EXPECT_EQ(BuildWorkerCountFor(c.processors), c.workers);
        RwTexture* textures[kWheelTextureCount] = {};
        const PipelineResult result = RunTextureBuild(params, raster::kFastRasterOps,
                                                      BuildWorkerCountFor(c.processors), textures);
        EXPECT_EQ(result.outcome, PipelineOutcome::kComplete);
        EXPECT_EQ(result.workersStarted, c.workers);
        EXPECT_EQ(result.claimWindow, ClaimWindowFor(c.workers + 1));
    }
}

// [SECTION] The claim window

// Claims every job the window lets; how many.
int ClaimAll(ClaimWindow& window) {
    int claimed = 0;
    while (window.CanClaim()) {
        window.Claim();
        ++claimed;
    }
    return claimed;
}

TEST(ClaimWindow, HoldsTwoJobsPerDrawingThreadAheadOfTheHandOver) {
    for (int threads : {1, 2, 3, 5}) {
        SCOPED_TRACE(testing::Message() << threads << " drawing threads");
        ClaimWindow window{kBuildJobs.count, ClaimWindowFor(threads)};
        // Exactly the window, before anything is handed over: the furthest claim is its last job.
        EXPECT_EQ(ClaimAll(window), 2 * threads);
        EXPECT_EQ(window.nextJob - 1 - window.handedOver, 2 * threads - 1);
        // Each hand-over moves it on by exactly one job.
        for (int job = 0; job < 3; ++job) {
            window.HandedOver(job);
            EXPECT_EQ(ClaimAll(window), 1) << "after job " << job;
        }
    }
}

TEST(ClaimWindow, AHandOverWakesASleepingWorker) {
    ClaimWindow window{kBuildJobs.count, ClaimWindowFor(2)};
    ClaimAll(window);
    EXPECT_FALSE(window.HandedOver(0)) << "nobody asleep: no wake-up";
    ClaimAll(window);
    window.workersAsleep = 1;  // the lone worker found the window full
    EXPECT_TRUE(window.HandedOver(1));
    window.workersAsleep = 3;
    EXPECT_TRUE(window.HandedOver(2));
}

TEST(ClaimWindow, NothingIsClaimedPastTheLastJobOrOnceStopping) {
    ClaimWindow window{3, ClaimWindowFor(4)};
    EXPECT_EQ(ClaimAll(window), 3);
    ClaimWindow stopped{kBuildJobs.count, ClaimWindowFor(4)};
    stopped.stopping = true;
    EXPECT_EQ(ClaimAll(stopped), 0);
}

// [SECTION] Pipeline

// Work the tests inspect: which thread drew each job, the hand-over order and
// thread, and, at every hand-over, whether the canvases of the jobs handed over
// before were freed.
struct RecordedWork {
    std::thread::id caller = std::this_thread::get_id();
    int failAt = -1;  // this job throws std::bad_alloc
    std::atomic<int> drawn{0};
    std::atomic<int> handedCount{0};
    std::atomic<int> furthestAhead{0};  // job - jobs handed over, at a draw's start
    // Read and written by the hand-over (the calling thread) only.
    std::vector<int> handedOver;
    std::set<std::thread::id> handOverThreads;
    std::vector<const Canvas*> earlierCanvases;
    int canvasesKept = 0;  // canvases of earlier jobs still holding pixels at a hand-over

    int JobCount() const { return kBuildJobs.count; }
    void Draw(int job, Canvas* canvases) {
        const int ahead = job - handedCount.load();
        int furthest = furthestAhead.load();
        while (ahead > furthest && !furthestAhead.compare_exchange_weak(furthest, ahead)) {
        }
        if (job == failAt) throw std::bad_alloc();
        canvases[0].Reset(4, 4);
        canvases[0].pixels[0] = static_cast<uint8_t>(job);
        drawn.fetch_add(1);
    }
    void HandOver(int job, Canvas* canvases) {
        // The job's own picture, drawn before it was handed over.
        EXPECT_EQ(canvases[0].width, 4);
        EXPECT_EQ(canvases[0].pixels.empty() ? -1 : canvases[0].pixels[0], job);
        for (const Canvas* earlier : earlierCanvases) {
            if (earlier->pixels.capacity() != 0) ++canvasesKept;
        }
        earlierCanvases.push_back(&canvases[0]);
        handedOver.push_back(job);
        handOverThreads.insert(std::this_thread::get_id());
        handedCount.fetch_add(1);
    }
};

std::vector<int> FirstJobs(int count) {
    std::vector<int> jobs;
    for (int j = 0; j < count; ++j) jobs.push_back(j);
    return jobs;
}

TEST(TexturePipeline, HandsOverEveryJobInOrderOnTheCallingThread) {
    for (int workers : {0, 1, 2, 4}) {
        SCOPED_TRACE(testing::Message() << workers << " workers");
        RecordedWork work;
        const PipelineResult result = RunPipeline(work, workers);
        EXPECT_EQ(result.outcome, PipelineOutcome::kComplete);
        EXPECT_EQ(result.workersStarted, workers);
        EXPECT_EQ(work.drawn.load(), kBuildJobs.count);
        EXPECT_EQ(work.handedOver, FirstJobs(kBuildJobs.count));
        EXPECT_EQ(work.handOverThreads, std::set<std::thread::id>{work.caller});
        if (workers == 0) {
            EXPECT_EQ(result.jobsDrawnByWorkers, 0);
        }
        // Only a few jobs' canvases exist at once: none is claimed further ahead.
        EXPECT_LT(work.furthestAhead.load(), ClaimWindowFor(workers + 1));
        EXPECT_EQ(result.claimWindow, ClaimWindowFor(workers + 1));
    }
}

TEST(TexturePipeline, FreesEachJobsCanvasesAtItsHandOver) {
    for (int workers : {0, 1, 4}) {
        SCOPED_TRACE(testing::Message() << workers << " workers");
        RecordedWork work;
        ASSERT_EQ(RunPipeline(work, workers).outcome, PipelineOutcome::kComplete);
        EXPECT_EQ(work.canvasesKept, 0) << "canvases kept past their hand-over";
    }
}

// Jobs in kinds of canvases (job % 3): kinds 0 and 1 each with a canvas size
// of its own, the third freed at its hand-over (no kind). Each job draws one
// pixel of its own into each canvas; the hand-over must find that pixel alone,
// so a canvas kept from an earlier job was cleared.
struct KindedWork {
    std::atomic<int> keptCanvases{0};     // arrived at a draw holding a buffer
    std::atomic<int> foreignCanvases{0};  // of those, sized for another kind
    int wrongPictures = 0;                // read by the hand-over (the calling thread) only

    static int32_t SideOf(int job) {
        constexpr int32_t kSides[3] = {6, 9, 5};
        return kSides[job % 3];
    }
    static void DrawPicture(int job, int c, Canvas& canvas) {
        canvas.Reset(SideOf(job), SideOf(job));
        canvas.Blend(job % SideOf(job), c, {255, 40, 0, 1}, 1.0f);
    }
    int JobCount() const { return kBuildJobs.count; }
    int CanvasKind(int job) const { return job % 3 == 2 ? -1 : job % 3; }
    void Draw(int job, Canvas* canvases) {
        const auto bytes = static_cast<size_t>(SideOf(job) * SideOf(job) * 4);
        for (int c = 0; c < kMaxCanvasesPerJob; ++c) {
            const size_t capacity = canvases[c].pixels.capacity();
            if (capacity != 0) keptCanvases.fetch_add(1);
            if (capacity != 0 && capacity != bytes) foreignCanvases.fetch_add(1);
            DrawPicture(job, c, canvases[c]);
        }
    }
    void HandOver(int job, Canvas* canvases) {
        for (int c = 0; c < kMaxCanvasesPerJob; ++c) {
            Canvas expected;
            DrawPicture(job, c, expected);
            if (canvases[c].pixels != expected.pixels) ++wrongPictures;
        }
    }
};

TEST(TexturePipeline, KeepsCanvasesForLaterJobsOfTheirKindOnly) {
    for (int workers : {0, 1, 4}) {
        SCOPED_TRACE(testing::Message() << workers << " workers");
        KindedWork work;
        ASSERT_EQ(RunPipeline(work, workers).outcome, PipelineOutcome::kComplete);
        EXPECT_EQ(work.wrongPictures, 0);
        EXPECT_EQ(work.foreignCanvases.load(), 0);
        // One thread: every job of a kind but its first draws into its predecessor's canvases.
        const int jobsOfKinds = kBuildJobs.count - kBuildJobs.count / 3;  // job % 3 != 2
        if (workers == 0) {
            EXPECT_EQ(work.keptCanvases.load(), 2 * (jobsOfKinds - 2));
        }
    }
}

TEST(TexturePipeline, AJobThatRunsOutOfMemoryStopsTheHandOverThere) {
    const int last = kBuildJobs.count - 1;
    for (int workers : {0, 1, 2, 4}) {
        for (int failAt : {0, last / 2, last}) {
            SCOPED_TRACE(testing::Message() << workers << " workers, job " << failAt << " fails");
            RecordedWork work;
            work.failAt = failAt;
            const PipelineResult result = RunPipeline(work, workers);
            EXPECT_EQ(result.outcome, PipelineOutcome::kOutOfMemory);
            EXPECT_EQ(work.handedOver, FirstJobs(failAt));
        }
    }
}

// A worker's failure, made certain: every draw on a worker throws, and the
// calling thread's draws wait until one has.
struct FailingOnWorkers {
    std::thread::id caller = std::this_thread::get_id();
    std::atomic<bool> workerFailed{false};
    std::atomic<int> firstFailed{kMaxPipelineJobs};
    std::atomic<int> handed{0};

    int JobCount() const { return kBuildJobs.count; }
    void Draw(int job, Canvas* canvases) {
        if (std::this_thread::get_id() != caller) {
            int first = firstFailed.load();
            while (job < first && !firstFailed.compare_exchange_weak(first, job)) {
            }
            workerFailed.store(true);
            throw std::bad_alloc();
        }
        while (!workerFailed.load()) std::this_thread::yield();
        canvases[0].Reset(4, 4);
    }
    void HandOver(int, Canvas*) { handed.fetch_add(1); }
};

TEST(TexturePipeline, AWorkerThatRunsOutOfMemoryFailsTheBuild) {
    for (int workers : {1, 2, 4}) {
        SCOPED_TRACE(testing::Message() << workers << " workers");
        FailingOnWorkers work;
        const PipelineResult result = RunPipeline(work, workers);
        ASSERT_GE(result.workersStarted, 1);
        EXPECT_EQ(result.outcome, PipelineOutcome::kOutOfMemory);
        EXPECT_GE(result.jobsDrawnByWorkers, 1);
        // Everything before the first job a worker failed, nothing from it on.
        EXPECT_EQ(work.handed.load(), work.firstFailed.load());
    }
}

// A hand-over slowed until every job of its window has been drawn. While the
// calling thread hands over, only the workers can claim, so each window is
// drawn by a worker that the previous hand-over woke from a full window.
struct HandOverAwaitsItsWindow {
    int window = 0;
    std::mutex lock;
    std::condition_variable jobDrawn;
    bool drawn[kMaxPipelineJobs] = {};
    int furthestAhead = 0;  // job - jobs handed over, at a draw's start (under `lock`)
    int handed = 0;         // written under `lock` by the hand-over
    bool stalled = false;   // a window never filled: no worker drew it

    int JobCount() const { return kBuildJobs.count; }
    void Draw(int job, Canvas* canvases) {
        {
            std::lock_guard<std::mutex> guard(lock);
            furthestAhead = std::max(furthestAhead, job - handed);
        }
        canvases[0].Reset(4, 4);
        std::lock_guard<std::mutex> guard(lock);
        drawn[job] = true;
        jobDrawn.notify_all();
    }
    void HandOver(int job, Canvas*) {
        const int end = std::min(job + window, JobCount());
        std::unique_lock<std::mutex> guard(lock);
        const auto windowDrawn = [&] {
            for (int j = job; j < end; ++j) {
                if (!drawn[j]) return false;
            }
            return true;
        };
        // The limit only turns a worker that is never woken into a failure instead
        // of a hang: a sound pipeline meets the hand-shake without it.
        if (!stalled && !jobDrawn.wait_for(guard, std::chrono::seconds(60), windowDrawn)) {
            stalled = true;
        }
        handed = job + 1;
    }
};

TEST(TexturePipeline, AWorkerAsleepOnAFullWindowIsWokenByEachHandOver) {
    for (int workers : {1, 3}) {
        SCOPED_TRACE(testing::Message() << workers << " workers");
        HandOverAwaitsItsWindow work;
        work.window = ClaimWindowFor(workers + 1);
        const PipelineResult result = RunPipeline(work, workers);
        ASSERT_EQ(result.workersStarted, workers);
        EXPECT_EQ(result.outcome, PipelineOutcome::kComplete);
        EXPECT_FALSE(work.stalled) << "a window was left undrawn: the workers slept through "
                                      "the hand-over";
        // Claimed exactly as far ahead as the window lets, never further.
        EXPECT_EQ(work.furthestAhead, work.window - 1);
    }
}

// A job that throws something other than std::bad_alloc: a fault, with its text.
struct ThrowingWork {
    int throwAt;
    bool standardException;
    int handed = 0;

    int JobCount() const { return kBuildJobs.count; }
    void Draw(int job, Canvas* canvases) {
        if (job == throwAt) {
            if (standardException) throw std::logic_error("an index out of its table");
            throw 42;
        }
        canvases[0].Reset(4, 4);
    }
    void HandOver(int, Canvas*) { ++handed; }
};

TEST(TexturePipeline, AnythingButBadAllocIsAFaultWithItsText) {
    for (int workers : {0, 1, 4}) {
        SCOPED_TRACE(testing::Message() << workers << " workers");
        ThrowingWork standard{5, true};
        const PipelineResult result = RunPipeline(standard, workers);
        EXPECT_EQ(result.outcome, PipelineOutcome::kFault);
        EXPECT_STREQ(result.fault, "an index out of its table");
        EXPECT_EQ(standard.handed, 5);
        ThrowingWork other{0, false};
        const PipelineResult unknown = RunPipeline(other, workers);
        EXPECT_EQ(unknown.outcome, PipelineOutcome::kFault);
        EXPECT_STREQ(unknown.fault, "not a std::exception");
        EXPECT_EQ(other.handed, 0);
    }
}

// [SECTION] Faults of the drawing code

// The fast rasterisers, except that every stroke (icons and labels, on any thread)
// throws what `thrown` says: a fault planted through the operations set.
std::atomic<bool> throwBadAlloc{false};

const raster::RasterOps kStrokesThrow{
    raster::kFastRasterOps.fillPolygon,
    [](Canvas&, const tg::Path&, PolylineKind, const CanvasColor&, float) {
        if (throwBadAlloc.load()) throw std::bad_alloc();
        throw std::out_of_range("planted: a glyph index past the font");
    },
    raster::kFastRasterOps.buildRing,
    raster::kFastRasterOps.fillWedgePair,
};

class DrawingFaultTest : public ::testing::Test {
  protected:
    void SetUp() override {
        logger->SetTag("Vestaro");
        sim::ClearLog();
        sim::SetDrawingFaultsAllowed(true);
        wheelTextures = WheelTextures{};
    }
    void TearDown() override {
        sim::SetDrawingFaultsAllowed(false);
        throwBadAlloc.store(false);
        ReleaseWheelTextures();
        wheelTextures = WheelTextures{};
    }
    static bool Build() { return BuildWheelTextures(ScreenFrameFor(178, 100), kStrokesThrow); }
    replay::TextureCapture capture_{false};
};

TEST_F(DrawingFaultTest, IsLoggedAsAFaultNeverAsMemoryAndFailsTheBuild) {
    const std::string fault =
        MessageLine(Message::kTextureDrawFault, "planted: a glyph index past the font");
    const std::string memory = MessageTextOf(Message::kTextureBuildFailed);
    EXPECT_FALSE(Build());
    EXPECT_FALSE(wheelTextures.built);
    EXPECT_EQ(sim::CountLog(fault), 1);
    EXPECT_EQ(sim::CountLog(memory), 0);
    // Tried again a second later, and again told as a fault, not as memory.
    EXPECT_FALSE(WheelBuildDue(178, 100, wheelTextures.failedAtMs + kBuildRetryMs - 1));
    EXPECT_TRUE(WheelBuildDue(178, 100, wheelTextures.failedAtMs + kBuildRetryMs));
    EXPECT_FALSE(Build());
    EXPECT_EQ(sim::CountLog(fault), 2);
    EXPECT_EQ(sim::CountLog(memory), 0);
}

TEST_F(DrawingFaultTest, MemoryRunningOutInTheSamePlaceIsNoFault) {
    throwBadAlloc.store(true);
    EXPECT_FALSE(Build());
    EXPECT_EQ(sim::CountLog(MessageTextOf(Message::kTextureBuildFailed)), 1);
    EXPECT_EQ(sim::CountLogContaining("kesalahan kode"), 0);
}

}  // namespace
