// The soak: a touch thread sends at least a million events (presses, moves and
// releases on all sixteen fingers, double taps, centre closes, presses outside
// the wheel, untracked indices) while the game thread runs its ticks, skeleton
// updates and HUD frames. Built as its own program, with ThreadSanitizer in the
// tsan preset.
//
// The touch thread never waits on the clock: after each sector press it waits
// for the game thread's ticks to take it (a press not taken within a thousand
// ticks is lost). So the result does not depend on either thread's speed:
//   - every sector press toggles its item exactly once (immediate toggles: the
//     animation is off), none is lost, none counted twice;
//   - no slot stays pressed after its release: half of the sector presses are
//     sent as moves on a released finger, which only count as presses then, and
//     at the end every finger presses that way once more;
//   - memory stays flat: nothing at all is allocated while the threads run.
//
// VESTARO_SOAK_EVENTS sets the number of events (default one million).
#include <atomic>
#include <cstdlib>
#include <thread>

#include "CountingAllocator.h"
#include "SimTest.h"
#include "overlay/TextureTable.h"
#include "platform/GameSymbols.h"

using counting_allocator::allocations;
using counting_allocator::counting;

namespace {

constexpr int kItemTextureSlot[7] = {16, 15, 0, 2, 3, 13, 14};
constexpr int kFingers = 16;
constexpr int kMaxHeld = 12;  // fingers the noise keeps down at once
constexpr int64_t kTicksToTakeAPress = 1000;

// A fixed sequence of choices (xorshift); only the interleaving varies.
struct Choices {
    uint64_t state = 0x9e3779b97f4a7c15ull;
    uint32_t Next(uint32_t n) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return static_cast<uint32_t>(state % n);
    }
};

// What the touch thread did and found; read by the test after the join.
struct SoakResult {
    int64_t events = 0;
    int64_t sectorPresses[7] = {};
    int64_t opens = 0;
    int64_t centreCloses = 0;
    const char* failure = nullptr;  // the first broken promise, if any
};

// The touch thread's side. At most one press per item is outstanding (sent but
// not yet taken by a tick): pressing the same sector twice before a tick leaves
// one pending bit by design, so only then does each press count exactly once.
class TouchThread {
  public:
    TouchThread(int64_t events, const std::atomic<bool>& gameRunning)
        : target_(events), gameRunning_(gameRunning) {}

    void Run() {
        while (result.events < target_ && result.failure == nullptr) Iteration();
        ReleaseHeldFingers();
        // Every finger once more, as a move on a released slot: only a press if
        // its release really released it.
        for (int finger = 0; finger < kFingers && result.failure == nullptr; ++finger) {
            EnsureOpen();
            const uint32_t k = static_cast<uint32_t>(finger % 7);
            WaitTaken(k);
            if (result.failure == nullptr) PressSector(finger, k, sim::kMove);
        }
        for (uint32_t k = 0; k < 7; ++k) WaitTaken(k);
    }

    SoakResult result;

  private:
    void Send(int kind, int index, sim::ScreenPoint at) {
        sim::Touch(kind, index, at.x, at.y);
        ++result.events;
    }

    // The wheel is shown (open and on screen) when an untracked index does not
    // reach the game.
    bool ProbeShown() {
        const int64_t seen = sim::TouchesSeenCount();
        Send(sim::kMove, 16 + static_cast<int>(choices_.Next(3)), {5, 5});
        return sim::TouchesSeenCount() == seen;
    }

    // Waits for `ticks` game ticks (not for time); false if the game stopped.
    bool WaitTicks(int64_t ticks) {
        const int64_t until = sim::TicksDone() + ticks;
        while (sim::TicksDone() < until) {
            if (!gameRunning_.load()) return false;
            std::this_thread::yield();
        }
        return true;
    }

    void EnsureOpen() {
        if (ProbeShown()) return;
        for (int attempt = 0; !ProbeShown(); ++attempt) {
            if (attempt == 50) {
                result.failure = "the wheel does not open";
                return;
            }
            // Two taps in the centre cell: the game thread's clock moves 16 ms a
            // frame, so they are nearly always within 500 ms; if not, again.
            const int finger = FreeFinger();
            for (int tap = 0; tap < 2; ++tap) {
                Send(sim::kPress, finger, sim::ScreenCentre());
                Send(sim::kRelease, finger, sim::ScreenCentre());
            }
            WaitTicks(2);
            ++result.opens;
        }
        WaitTicks(2);  // a HUD frame publishes the geometry
    }

    int HeldFingers() const {
        int count = 0;
        for (bool held : held_) count += held ? 1 : 0;
        return count;
    }

    int FreeFinger() {
        for (;;) {
            const int finger = static_cast<int>(choices_.Next(kFingers));
            if (!held_[finger]) return finger;
        }
    }

    int64_t Taken(uint32_t k) const { return sim::SlotChanges(kItemTextureSlot[k]); }

    // Taken more often than pressed: counted twice. Outstanding for a thousand
    // ticks: lost.
    void CheckItem(uint32_t k) {
        const int64_t taken = Taken(k);
        if (taken > result.sectorPresses[k]) result.failure = "a sector press counted twice";
        if (taken < result.sectorPresses[k] &&
            sim::TicksDone() - pressTick_[k] > kTicksToTakeAPress) {
            result.failure = "a sector press was lost";
        }
    }

    void WaitTaken(uint32_t k) {
        while (result.failure == nullptr && Taken(k) < result.sectorPresses[k]) {
            CheckItem(k);
            if (!gameRunning_.load()) result.failure = "the game stopped";
            std::this_thread::yield();
        }
        CheckItem(k);
    }

    // A press on sector k by `finger` (a press, or a move on a released finger),
    // a slide, the release.
    void PressSector(int finger, uint32_t k, int kind) {
        const sim::ScreenPoint at = sim::SectorPoint(static_cast<int>(k));
        pressTick_[k] = sim::TicksDone();
        ++result.sectorPresses[k];
        Send(kind, finger, at);
        Send(sim::kMove, finger, {at.x + 3, at.y - 2});
        Send(sim::kRelease, finger, {at.x + 3, at.y - 2});
    }

    // Noise: other fingers pressing outside the wheel, held down, sliding, lifted.
    void Noise() {
        const sim::ScreenPoint corners[] = {{20, 20}, {1260, 20}, {20, 700}, {1260, 700}};
        for (int n = static_cast<int>(choices_.Next(6)); n > 0; --n) {
            const int finger = static_cast<int>(choices_.Next(kFingers));
            const sim::ScreenPoint at = corners[choices_.Next(4)];
            if (!held_[finger]) {
                if (HeldFingers() == kMaxHeld) continue;  // a finger stays free for the wheel
                Send(sim::kPress, finger, at);
                held_[finger] = true;
                continue;
            }
            Send(sim::kMove, finger, at);
            if (choices_.Next(2) == 0) {  // else it stays down a while longer
                Send(sim::kRelease, finger, at);
                held_[finger] = false;
            }
        }
    }

    void ReleaseHeldFingers() {
        for (int finger = 0; finger < kFingers; ++finger) {
            if (held_[finger]) Send(sim::kRelease, finger, {20, 20});
            held_[finger] = false;
        }
    }

    void Iteration() {
        EnsureOpen();
        if (result.failure != nullptr) return;
        Noise();
        const uint32_t k = choices_.Next(7);
        CheckItem(k);
        if (Taken(k) == result.sectorPresses[k]) {
            PressSector(FreeFinger(), k, choices_.Next(2) == 0 ? sim::kPress : sim::kMove);
        }
        if (choices_.Next(16) == 0) {
            // A press in the centre disc closes the wheel and releases every slot;
            // presses still pending are taken all the same.
            const int closer = FreeFinger();
            Send(sim::kPress, closer, sim::WheelCentre());
            Send(sim::kRelease, closer, sim::WheelCentre());
            for (bool& held : held_) held = false;
            ++result.centreCloses;
        }
    }

    int64_t target_;
    const std::atomic<bool>& gameRunning_;
    Choices choices_;
    bool held_[kFingers] = {};
    int64_t pressTick_[7] = {};
};

int64_t SoakEvents() {
    const char* text = std::getenv("VESTARO_SOAK_EVENTS");
    return text != nullptr ? std::atoll(text) : 1000000;
}

using SoakTest = SimTest;

TEST_F(SoakTest, AMillionTouchEventsAgainstTicksAndFrames) {
    sim::HideSymbol(game::kSymbols.getAnimHierarchy);  // immediate toggles
    Load();
    sim::SetRecording(false);
    sim::SetLogKept(false);  // each immediate toggle logs a line; the game's log is not ours
    std::vector<uint32_t> worn;
    for (int slot : kItemTextureSlot) worn.push_back(sim::TextureKey(slot));
    // Warm up: the textures are built, so nothing is allocated from here on.
    sim::DoubleTapCentre();
    sim::Frames(12);
    sim::Tap(sim::WheelCentre());
    sim::Frames(12);
    ASSERT_EQ(sim::LiveTextures(), kWheelTextureCount);

    const int64_t events = SoakEvents();
    std::atomic<bool> stop{false};
    std::atomic<bool> gameRunning{true};
    TouchThread touches(events, gameRunning);
    int64_t frames = 0;
    std::thread game([&] {
        while (!stop.load()) {
            sim::Frame();
            ++frames;
            std::this_thread::yield();  // the touch thread gets its turns on a busy machine
        }
        gameRunning.store(false);
    });
    allocations.store(0);
    counting.store(true);
    touches.Run();
    stop.store(true);
    game.join();
    counting.store(false);

    const SoakResult& r = touches.result;
    ASSERT_EQ(r.failure, nullptr) << r.failure << " after " << r.events << " events";
    EXPECT_GE(r.events, events);
    EXPECT_EQ(allocations.load(), 0) << "memory grew";
    int64_t presses = 0;
    for (int k = 0; k < 7; ++k) {
        presses += r.sectorPresses[k];
        EXPECT_EQ(sim::SlotChanges(kItemTextureSlot[k]), r.sectorPresses[k]) << "item " << k;
        // Each press toggled the item: an odd number leaves it off.
        EXPECT_EQ(sim::TextureKey(kItemTextureSlot[k]), r.sectorPresses[k] % 2 ? 0u : worn[k])
            << "item " << k;
    }
    EXPECT_GT(r.centreCloses, 0);
    EXPECT_GT(r.opens, r.centreCloses);
    EXPECT_EQ(sim::TextureErrors(), 0);
    EXPECT_EQ(sim::LiveTextures(), kWheelTextureCount);
    sim::SetLogKept(true);
    std::printf(
        "soak: %lld events, %lld sector presses, %lld opens, %lld centre closes, %lld frames\n",
        static_cast<long long>(r.events), static_cast<long long>(presses),
        static_cast<long long>(r.opens), static_cast<long long>(r.centreCloses),
        static_cast<long long>(frames));
}

}  // namespace
