/*
 * Plays frames on a thread of its own and answers requests from other threads in the gaps between
 * them. Callers change the hold fields or stop_ under mutex_, then wait on changed_ until Run
 * reports back through held_ or framesDone_. Their waits also end on stop_, so none of them hangs
 * once the loop is stopping.
 */
#include "GameLoop.h"

#include "sim/Actions.h"

// thread_ is the last member declared, so the mutex, the condition and the flags exist before Run
// uses them.
GameLoop::GameLoop(int frameMs) : frameMs_(frameMs), thread_([this] { Run(); }) {}

GameLoop::~GameLoop() {
    Stop();
}

void GameLoop::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        // Between two frames: the only place the game thread waits for the touch thread.
        if (holdRequested_ && framesDone_ >= holdAfter_ && !stop_) {
            held_ = true;
            changed_.notify_all();
            // StepTo(8) at 5 frames done ends this wait with the request still set; three frames
            // later the loop holds again.
            changed_.wait(lock,
                          [this] { return !holdRequested_ || framesDone_ < holdAfter_ || stop_; });
            held_ = false;
            changed_.notify_all();
        }
        if (stop_) return;
        // The frame plays unlocked, so other threads can place requests meanwhile.
        lock.unlock();
        sim::Frame(frameMs_);
        lock.lock();
        ++framesDone_;
        changed_.notify_all();
    }
}

void GameLoop::Hold() {
    HoldAfter(0);
}

void GameLoop::HoldAfter(int64_t frames) {
    std::unique_lock<std::mutex> lock(mutex_);
    holdRequested_ = true;
    holdAfter_ = frames;
    changed_.wait(lock, [this] { return held_ || stop_; });
}

void GameLoop::StepTo(int64_t frames) {
    std::unique_lock<std::mutex> lock(mutex_);
    holdAfter_ = frames;
    changed_.notify_all();
    // held_ may still be true from the old hold when this wait begins, so the frame count is
    // checked too.
    changed_.wait(lock, [&] { return (held_ && framesDone_ >= frames) || stop_; });
}

void GameLoop::Release() {
    std::unique_lock<std::mutex> lock(mutex_);
    holdRequested_ = false;
    changed_.notify_all();
    // Waiting for held_ to clear keeps a following Hold from taking the old hold for its own.
    changed_.wait(lock, [this] { return !held_ || stop_; });
}

int64_t GameLoop::FramesDone() {
    std::lock_guard<std::mutex> lock(mutex_);
    return framesDone_;
}

void GameLoop::AwaitFrames(int64_t count) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return framesDone_ >= count || stop_; });
}

void GameLoop::Stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    // After an explicit Stop the destructor calls this again, and the thread is then no longer
    // joinable.
    if (thread_.joinable()) thread_.join();
}
