// The soak: a touch thread sends at least a million events (presses, moves and
// releases on all sixteen fingers, double taps, centre closes, presses outside
// the wheel, untracked indices) while the game thread runs its ticks, skeleton
// updates and HUD frames. Built as its own program, with ThreadSanitizer in the
// tsan preset.
//
// The threads meet only at the game loop's hand-shakes (GameLoop.h), so the
// outcome does not depend on either thread's speed or on the scheduler:
//   - the touch thread always knows whether the wheel is shown: it opens it
//     itself (a double tap sent while the game runs, checked with the game
//     held; if the game's clock ran past the double tap's 500 ms between the
//     taps, once more with the game held) and closes it itself (a press in the
//     centre disc); nothing else opens, closes or hides it here;
//   - every sector press toggles its item exactly once (immediate toggles: the
//     animation is off): it is taken by a tick within two frames of being sent,
//     never lost, never counted twice;
//   - while the wheel is shown no touch reaches the game;
//   - no slot stays pressed after its release: half of the sector presses are
//     sent as moves on a released finger, which only count as presses then, and
//     at the end every finger presses that way once more;
//   - memory stays flat: nothing at all is allocated while the threads run.
//
// VESTARO_SOAK_EVENTS sets the number of events (default one million).
//
// The long play, in the same program (its own test in CTest): the full form of
// long_play_test, 10^6 frames (VESTARO_LONG_PLAY_FRAMES), with its figures.
#include <cstdlib>

#include "Choices.h"
#include "CountingAllocator.h"
#include "GameLoop.h"
#include "LongPlay.h"
#include "SimTest.h"
#include "overlay/TextureTable.h"
#include "platform/GameSymbols.h"

using counting_allocator::allocations;
using counting_allocator::counting;

namespace {

constexpr int kItemTextureSlot[7] = {16, 15, 0, 2, 3, 13, 14};
constexpr int kFingers = 16;
constexpr int kMaxHeld = 12;  // fingers the noise keeps down at once
// A press sent before FramesDone() was read is taken within this many frames.
constexpr int64_t kFramesToTakeAPress = 2;

// What the touch thread did and found; read by the test after the game stopped.
struct SoakResult {
    int64_t events = 0;
    int64_t sectorPresses[7] = {};
    int64_t opens = 0;
    int64_t opensWithTheGameHeld = 0;  // the first double tap came too late
    int64_t centreCloses = 0;
    const char* failure = nullptr;  // the first broken promise, if any
};

// The touch thread's side. At most one press per item is outstanding (sent but
// not yet taken by a tick): pressing the same sector twice before a tick leaves
// one pending bit by design, so only then does each press count exactly once.
class TouchThread {
  public:
    TouchThread(int64_t events, GameLoop& game) : target_(events), game_(game) {}

    void Run() {
        while (result.events < target_ && result.failure == nullptr) Iteration();
        ReleaseHeldFingers();
        // Every finger once more, as a move on a released slot: only a press if
        // its release really released it.
        for (int finger = 0; finger < kFingers && result.failure == nullptr; ++finger) {
            if (!shown_) Open();
            const uint32_t k = static_cast<uint32_t>(finger % 7);
            AwaitTaken(k);
            if (result.failure == nullptr) PressSector(finger, k, sim::kMove);
        }
        for (uint32_t k = 0; k < 7; ++k) AwaitTaken(k);
        if (result.failure == nullptr && sim::TouchesSeenCount() != seenWhenShown_) {
            result.failure = "a touch reached the game while the wheel was shown";
        }
    }

    SoakResult result;

  private:
    void Send(int kind, int index, sim::ScreenPoint at) {
        sim::Touch(kind, index, at.x, at.y);
        ++result.events;
    }

    // A press elsewhere (forgets any first tap), then two taps in the centre cell.
    void SendDoubleTap() {
        const int finger = FreeFinger();
        const sim::ScreenPoint taps[] = {{20, 20}, sim::ScreenCentre(), sim::ScreenCentre()};
        for (const sim::ScreenPoint& at : taps) {
            Send(sim::kPress, finger, at);
            Send(sim::kRelease, finger, at);
        }
    }

    // A tick within two frames takes the open request, and the HUD of its frame
    // draws the wheel. Checked with the game held, when the probe's answer cannot
    // change under it.
    bool OpenedWithinTwoFrames() {
        game_.HoldAfter(game_.FramesDone() + kFramesToTakeAPress);
        ++result.events;  // the probe
        const bool shown = SimTest::WheelShown();
        seenWhenShown_ = sim::TouchesSeenCount();
        game_.Release();
        return shown;
    }

    // Opens the closed wheel: a double tap while the game runs; if its clock ran
    // more than 500 ms between the taps, again with the game held (its clock
    // stands still), which cannot miss.
    void Open() {
        SendDoubleTap();
        if (!OpenedWithinTwoFrames()) {
            game_.Hold();
            SendDoubleTap();
            game_.Release();
            ++result.opensWithTheGameHeld;
            if (!OpenedWithinTwoFrames()) {
                result.failure = "the wheel does not open";
                return;
            }
        }
        shown_ = true;
        ++result.opens;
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

    // Taken more often than pressed: counted twice. Not taken two frames after it
    // was sent: lost. The frames are read before the count, so a toggle the count
    // misses belongs to a frame the check does not rely on.
    void CheckItem(uint32_t k) {
        const int64_t framesDone = game_.FramesDone();
        const int64_t taken = Taken(k);
        if (taken > result.sectorPresses[k]) result.failure = "a sector press counted twice";
        if (taken < result.sectorPresses[k] && framesDone >= pressFrame_[k] + kFramesToTakeAPress) {
            result.failure = "a sector press was lost";
        }
    }

    void AwaitTaken(uint32_t k) {
        game_.AwaitFrames(pressFrame_[k] + kFramesToTakeAPress);
        CheckItem(k);
    }

    // A press on sector k by `finger` (a press, or a move on a released finger),
    // a slide, the release.
    void PressSector(int finger, uint32_t k, int kind) {
        const sim::ScreenPoint at = sim::SectorPoint(static_cast<int>(k));
        ++result.sectorPresses[k];
        Send(kind, finger, at);
        pressFrame_[k] = game_.FramesDone();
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
        // An index the wheel does not track.
        Send(sim::kMove, 16 + static_cast<int>(choices_.Next(3)), {5, 5});
    }

    void ReleaseHeldFingers() {
        for (int finger = 0; finger < kFingers; ++finger) {
            if (held_[finger]) Send(sim::kRelease, finger, {20, 20});
            held_[finger] = false;
        }
    }

    // A press in the centre disc closes the wheel and releases every slot; presses
    // still pending are taken all the same. Until then the shown wheel kept every
    // touch from the game.
    void CloseFromTheCentre() {
        if (sim::TouchesSeenCount() != seenWhenShown_) {
            result.failure = "a touch reached the game while the wheel was shown";
            return;
        }
        const int closer = FreeFinger();
        Send(sim::kPress, closer, sim::WheelCentre());
        Send(sim::kRelease, closer, sim::WheelCentre());
        for (bool& held : held_) held = false;
        shown_ = false;
        ++result.centreCloses;
    }

    void Iteration() {
        if (!shown_) Open();
        if (result.failure != nullptr) return;
        Noise();
        const uint32_t k = choices_.Next(7);
        CheckItem(k);
        if (Taken(k) == result.sectorPresses[k]) {
            PressSector(FreeFinger(), k, choices_.Next(2) == 0 ? sim::kPress : sim::kMove);
        }
        if (choices_.Next(16) == 0) CloseFromTheCentre();
    }

    int64_t target_;
    GameLoop& game_;
    Choices choices_{0x9e3779b97f4a7c15ull};  // only the interleaving varies
    bool shown_ = false;         // open and drawn: the touch thread opened it and has not closed it
    int64_t seenWhenShown_ = 0;  // touches the game had seen when the wheel was last shown
    bool held_[kFingers] = {};
    int64_t pressFrame_[7] = {};  // FramesDone() just after each item's latest press
};

int64_t FromEnvironment(const char* name, int64_t fallback) {
    const char* text = std::getenv(name);
    return text != nullptr ? std::atoll(text) : fallback;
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

    const int64_t events = FromEnvironment("VESTARO_SOAK_EVENTS", 1000000);
    GameLoop game(16);
    allocations.store(0);
    counting.store(true);
    TouchThread touches(events, game);
    touches.Run();
    game.Stop();
    const int64_t frames = game.FramesDone();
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
    EXPECT_GE(r.opens, r.centreCloses);
    EXPECT_EQ(sim::TextureErrors(), 0);
    EXPECT_EQ(sim::LiveTextures(), kWheelTextureCount);
    sim::SetLogKept(true);
    std::printf(
        "soak: %lld events, %lld sector presses, %lld opens (%lld with the game held), %lld "
        "centre closes, %lld frames\n",
        static_cast<long long>(r.events), static_cast<long long>(presses),
        static_cast<long long>(r.opens), static_cast<long long>(r.opensWithTheGameHeld),
        static_cast<long long>(r.centreCloses), static_cast<long long>(frames));
}

using LongPlaySoak = SimTest;

TEST_F(LongPlaySoak, AMillionFramesKeepTheLibrarysHeapAtOneLevel) {
    Load();
    const LongPlayFigures f =
        PlayLong(FromEnvironment("VESTARO_LONG_PLAY_FRAMES", 1000000), mod->Symbol("OnModLoad"));
    EXPECT_EQ(f.quietPointsNotQuiet, 0) << "first at cycle " << f.firstCycleNotQuiet;
    EXPECT_EQ(f.quietPointsOffLevel, 0) << "first at cycle " << f.firstCycleOffLevel;
    EXPECT_GT(f.heapBytesPeak, f.heapBytes) << "the builds' canvases were counted";
    EXPECT_EQ(sim::TextureErrors(), 0);
    std::printf(
        "long play: %lld frames, %lld cycles, %lld textures created, %lld toggles; library heap "
        "at every quiet point %lld blocks, %lld bytes (%lld quiet points off it), at most %lld "
        "bytes at a frame's end, %lld at the peak; resident %lld kB at the first quiet point, "
        "%lld kB after a tenth of the frames, at most %lld kB, %lld kB at the last\n",
        static_cast<long long>(f.frames), static_cast<long long>(f.cycles),
        static_cast<long long>(f.texturesCreated), static_cast<long long>(f.toggles),
        static_cast<long long>(f.heapBlocks), static_cast<long long>(f.heapBytes),
        static_cast<long long>(f.quietPointsOffLevel),
        static_cast<long long>(f.heapBytesMaxAtFrameEnd), static_cast<long long>(f.heapBytesPeak),
        static_cast<long long>(f.residentKbFirst), static_cast<long long>(f.residentKbAtTenth),
        static_cast<long long>(f.residentKbMax), static_cast<long long>(f.residentKbLast));
}

}  // namespace
