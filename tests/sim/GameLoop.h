// The game's thread for the threaded tests: it plays frames one after another
// (tick, skeletons, scene, HUD), and a touch thread meets it only at explicit
// hand-shakes, never by waiting for time or for the scheduler.
//
// Usage (the touch thread is the test's own):
//   GameLoop game(16);              starts the game thread
//   game.Hold(); ...; game.Release();
//                                   between these the game stands between two
//                                   frames: no tick, no HUD, the clock stands still,
//                                   so the wheel's state is what the touch thread
//                                   last saw
//   game.HoldAfter(n);              the same, the game standing after frame n (or
//                                   later, if n frames were done when it is asked)
//   game.StepTo(n);                 with the game held: it plays on until n frames
//                                   are done, and stands again just after frame n
//   game.AwaitFrames(game.FramesDone() + 2);
//                                   an event sent before FramesDone() was read is
//                                   seen by a tick within the next two frames: the
//                                   first may already be past the point that reads it
//   game.Stop();                    (also the destructor) ends and joins the thread
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

class GameLoop {
  public:
    explicit GameLoop(int frameMs);  // each frame advances the simulated clock by frameMs
    ~GameLoop();
    GameLoop(const GameLoop&) = delete;
    GameLoop& operator=(const GameLoop&) = delete;

    // Waits until the game thread stands between two frames, and keeps it there.
    void Hold();
    // The same, at the first gap between frames after `frames` frames are done.
    void HoldAfter(int64_t frames);
    // With the game held: lets it play until `frames` frames are done, holds it again.
    void StepTo(int64_t frames);
    // Lets the game go on; returns once it has left the hold.
    void Release();
    // Frames completed since the start.
    int64_t FramesDone();
    // Waits until `count` frames have completed. Never call while holding the game.
    void AwaitFrames(int64_t count);
    void Stop();

  private:
    void Run();

    const int frameMs_;
    std::mutex mutex_;
    std::condition_variable changed_;  // any field below changed
    bool holdRequested_ = false;
    int64_t holdAfter_ = 0;  // hold only once this many frames are done
    bool held_ = false;
    bool stop_ = false;
    int64_t framesDone_ = 0;
    std::thread thread_;
};
