// A pipeline of numbered jobs: threads draw the jobs, in order, each into
// canvases of its own, while the calling thread hands the drawn ones over in job
// order, drawing jobs itself whenever none is ready to hand over. The texture
// build (TextureBuild.h) is its one user; the tests run it with work of their own.
//
// Usage:
//   struct Work {
//       int JobCount() const;                      // at most kMaxPipelineJobs
//       void Draw(int job, Canvas* canvases);      // any thread; may throw
//       void HandOver(int job, Canvas* canvases);  // the calling thread, in job order
//       int CanvasKind(int job) const;             // optional: see below
//   };
//   const PipelineResult result = RunPipeline(work, workers);
// Draw fills canvases[0 .. kMaxCanvasesPerJob) as it needs (each Reset to its
// size first); HandOver reads them, and they are freed as soon as it returns,
// unless the work names the job's kind of canvases (CanvasKind >= 0): then they
// are kept for a later job of that kind, whose Reset clears only what was drawn
// in them, instead of fresh memory. The threads live only for the run:
// started at its beginning, joined before it returns.
//
// [SECTION] Limits and results
// [SECTION] The claim window
// [SECTION] Running a pipeline
#pragma once

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdio>
#include <exception>
#include <functional>
#include <mutex>
#include <new>
#include <thread>
#include <utility>

#include "raster/Canvas.h"

// [SECTION] Limits and results

inline constexpr int kMaxPipelineJobs = 32;
inline constexpr int kMaxCanvasesPerJob = 2;
inline constexpr int kMaxPipelineWorkers = 8;  // room for threads; the user sets its own cap
inline constexpr size_t kFaultTextSize = 96;

enum class PipelineOutcome : uint8_t {
    kComplete,     // every job was drawn and handed over
    kOutOfMemory,  // a job threw std::bad_alloc: a failed run, nothing wrong with the code
    kFault,        // a job threw anything else: a fault of the drawing code
};

struct PipelineResult {
    PipelineOutcome outcome;
    int workersStarted;          // threads that could be started (the calling thread not counted)
    int jobsDrawnByWorkers;      // the rest were drawn by the calling thread
    int claimWindow;             // a job was claimed at most this many jobs ahead of the hand-over
    char fault[kFaultTextSize];  // kFault: what the exception said
};

// [SECTION] The claim window

// Jobs are claimed at most this far ahead of the hand-over: enough for every
// drawing thread to have one job drawn and one in hand, so only a few jobs'
// canvases exist at once.
constexpr int ClaimWindowFor(int drawingThreads) {
    return 2 * drawingThreads;
}

// The claim and hand-over cursors of a run, and the workers asleep waiting for
// the window to move. Changed under the pipeline's lock only.
struct ClaimWindow {
    int jobCount;
    int jobsAhead;  // ClaimWindowFor the run's drawing threads
    int nextJob = 0;
    int handedOver = 0;  // jobs handed over
    int workersAsleep = 0;
    bool stopping = false;

    bool CanClaim() const {
        return !stopping && nextJob < jobCount && nextJob < handedOver + jobsAhead;
    }
    int Claim() { return nextJob++; }
    // Job `job` was handed over; true when sleeping workers must be woken, since
    // the window moved on by one job.
    bool HandedOver(int job) {
        handedOver = job + 1;
        return workersAsleep > 0;
    }
};

// [SECTION] Running a pipeline

namespace pipeline {

enum class JobStatus : uint8_t { kWaiting, kDrawing, kDrawn, kOutOfMemory, kFault };

// Everything the threads of one run share. The job states and the window change
// under `lock`; a job's canvases belong to the thread drawing it, then (once it
// is marked drawn under the lock) to the hand-over. A sleeping thread is woken
// only by what it waits for: a wake-up costs the system more than a small job.
template <typename Work>
struct Run {
    Run(Work& w, int drawingThreads)
        : work(w), window{w.JobCount(), ClaimWindowFor(drawingThreads)} {}

    Work& work;
    std::mutex lock;
    std::condition_variable jobFinished;  // the calling thread sleeps here on `awaited`
    std::condition_variable windowMoved;  // workers sleep here until they may claim
    ClaimWindow window;
    int awaited = -1;  // the job the calling thread sleeps on, or -1
    JobStatus status[kMaxPipelineJobs] = {};
    Canvas canvases[kMaxPipelineJobs][kMaxCanvasesPerJob];
    // Canvases of jobs handed over, each with its job's kind, for the jobs of that
    // kind claimed later: no more than were drawn into at once.
    Canvas spare[kMaxPipelineJobs * kMaxCanvasesPerJob];
    int spareKind[kMaxPipelineJobs * kMaxCanvasesPerJob] = {};
    int spareCount = 0;
    char fault[kFaultTextSize] = {};  // the first fault's text
    std::atomic<int> jobsDrawnByWorkers{0};
};

inline void FreeCanvases(Canvas* canvases) {
    for (int c = 0; c < kMaxCanvasesPerJob; ++c) canvases[c] = Canvas{};
}

// The kind of a job's canvases: jobs of one kind draw pictures of the same
// sizes, so one's canvases serve the next; -1 (also for work that names none):
// freed at the hand-over.
template <typename Work>
int CanvasKindOf(const Work& work, int job) {
    if constexpr (requires { work.CanvasKind(job); }) {
        return work.CanvasKind(job);
    } else {
        return -1;
    }
}

// Kept canvas s out of the spares, the last kept taking its place. Under the
// run's lock.
template <typename Work>
Canvas TakeSpare(Run<Work>& run, int s) {
    Canvas taken = std::move(run.spare[s]);
    --run.spareCount;
    if (s != run.spareCount) {
        run.spare[s] = std::move(run.spare[run.spareCount]);
        run.spareKind[s] = run.spareKind[run.spareCount];
    }
    run.spare[run.spareCount] = Canvas{};
    return taken;
}

// Whether a job not claimed yet is of `kind`. Under the run's lock.
template <typename Work>
bool KindStillToCome(const Run<Work>& run, int kind) {
    for (int job = run.window.nextJob; job < run.window.jobCount; ++job) {
        if (CanvasKindOf(run.work, job) == kind) return true;
    }
    return false;
}

// A job handed over frees its canvases or leaves them to a later job of its
// kind; canvases kept for a kind no job still to come has are freed. Under the
// run's lock.
template <typename Work>
void KeepCanvases(Run<Work>& run, int job) {
    const int kind = CanvasKindOf(run.work, job);
    for (Canvas& canvas : run.canvases[job]) {
        if (kind >= 0 && canvas.pixels.capacity() != 0) {
            run.spareKind[run.spareCount] = kind;
            run.spare[run.spareCount++] = std::move(canvas);
        }
        canvas = Canvas{};
    }
    for (int s = run.spareCount - 1; s >= 0; --s) {
        if (!KindStillToCome(run, run.spareKind[s])) TakeSpare(run, s);  // freed here
    }
}

// A job claimed takes the canvases kept from jobs of its kind, the latest
// first. Under the run's lock.
template <typename Work>
void TakeCanvases(Run<Work>& run, int job) {
    const int kind = CanvasKindOf(run.work, job);
    if (kind < 0) return;
    int from = run.spareCount;
    for (Canvas& canvas : run.canvases[job]) {
        while (from > 0 && run.spareKind[from - 1] != kind) --from;
        if (from == 0) return;
        canvas = TakeSpare(run, --from);
    }
}

// Draws a claimed job; how it ended. No exception leaves it.
template <typename Work>
JobStatus TryDraw(Run<Work>& run, int job, char (&fault)[kFaultTextSize]) {
    try {
        run.work.Draw(job, run.canvases[job]);
        return JobStatus::kDrawn;
    } catch (const std::bad_alloc&) {
        FreeCanvases(run.canvases[job]);
        return JobStatus::kOutOfMemory;
    } catch (const std::exception& e) {
        std::snprintf(fault, sizeof fault, "%s", e.what());
    } catch (...) {
        std::snprintf(fault, sizeof fault, "%s", "not a std::exception");
    }
    FreeCanvases(run.canvases[job]);
    return JobStatus::kFault;
}

// Claims the next job, draws it without the lock and marks it. Called and
// returns with `guard` locked.
template <typename Work>
void ClaimAndDraw(Run<Work>& run, std::unique_lock<std::mutex>& guard, bool onWorker) {
    const int job = run.window.Claim();
    run.status[job] = JobStatus::kDrawing;
    TakeCanvases(run, job);
    guard.unlock();
    char fault[kFaultTextSize] = {};
    const JobStatus status = TryDraw(run, job, fault);
    if (onWorker) run.jobsDrawnByWorkers.fetch_add(1);
    guard.lock();
    run.status[job] = status;
    if (status == JobStatus::kFault && run.fault[0] == '\0') {
        std::snprintf(run.fault, sizeof run.fault, "%s", fault[0] != '\0' ? fault : "(no text)");
    }
    if (job == run.awaited) run.jobFinished.notify_one();
}

template <typename Work>
void WorkerLoop(Run<Work>& run) {
    std::unique_lock<std::mutex> guard(run.lock);
    while (!run.window.stopping && run.window.nextJob < run.window.jobCount) {
        if (run.window.CanClaim()) {
            ClaimAndDraw(run, guard, true);
        } else {  // the window is full: the hand-over moves it
            ++run.window.workersAsleep;
            run.windowMoved.wait(guard);
            --run.window.workersAsleep;
        }
    }
}

// The calling thread: each job in order, drawing others while it waits for one.
// The status of the job that stopped the run, or kDrawn when every job was handed over.
template <typename Work>
JobStatus HandOverAll(Run<Work>& run) {
    for (int job = 0; job < run.window.jobCount; ++job) {
        std::unique_lock<std::mutex> guard(run.lock);
        while (run.status[job] == JobStatus::kWaiting || run.status[job] == JobStatus::kDrawing) {
            if (run.window.CanClaim()) {
                ClaimAndDraw(run, guard, false);
            } else {  // a worker draws it
                run.awaited = job;
                run.jobFinished.wait(guard);
                run.awaited = -1;
            }
        }
        if (run.status[job] != JobStatus::kDrawn) return run.status[job];
        guard.unlock();
        run.work.HandOver(job, run.canvases[job]);
        guard.lock();
        KeepCanvases(run, job);
        if (run.window.HandedOver(job)) run.windowMoved.notify_all();
    }
    return JobStatus::kDrawn;
}

// The run's threads: started in the constructor as far as the system lets,
// stopped and joined in the destructor, on every way out of the run.
template <typename Work>
class Workers {
  public:
    Workers(Run<Work>& run, int count) : run_(run) {
        for (int i = 0; i < count && i < kMaxPipelineWorkers; ++i) {
            try {
                threads_[started_] = std::thread(WorkerLoop<Work>, std::ref(run));
                ++started_;
            } catch (...) {  // no thread (or no memory for one): the others do the work
                break;
            }
        }
    }
    ~Workers() {
        {
            std::lock_guard<std::mutex> guard(run_.lock);
            run_.window.stopping = true;
        }
        run_.windowMoved.notify_all();
        for (int i = 0; i < started_; ++i) threads_[i].join();
    }
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;

    int Started() const { return started_; }

  private:
    Run<Work>& run_;
    std::thread threads_[kMaxPipelineWorkers];
    int started_ = 0;
};

}  // namespace pipeline

// Runs `work` on the calling thread and up to `workers` threads (at most
// kMaxPipelineWorkers). A job that throws stops the run: the jobs before it are
// handed over, none from it on. A thread that cannot be started leaves the work
// to the others. Returns once every thread has been joined; no exception from a
// Draw leaves it.
template <typename Work>
PipelineResult RunPipeline(Work& work, int workers) {
    const int wanted = std::clamp(workers, 0, kMaxPipelineWorkers);
    pipeline::Run<Work> run(work, wanted + 1);
    pipeline::JobStatus last = pipeline::JobStatus::kDrawn;
    PipelineResult result{};
    {
        pipeline::Workers<Work> threads(run, wanted);
        result.workersStarted = threads.Started();
        last = pipeline::HandOverAll(run);
    }  // stopped and joined here
    result.jobsDrawnByWorkers = run.jobsDrawnByWorkers.load();
    result.claimWindow = run.window.jobsAhead;
    // A fault anywhere is reported as one, even behind a job that ran out of memory.
    if (run.fault[0] != '\0') {
        result.outcome = PipelineOutcome::kFault;
        std::snprintf(result.fault, sizeof result.fault, "%s", run.fault);
    } else {
        result.outcome = last == pipeline::JobStatus::kDrawn ? PipelineOutcome::kComplete
                                                             : PipelineOutcome::kOutOfMemory;
    }
    return result;
}
