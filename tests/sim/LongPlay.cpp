#include "LongPlay.h"

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "Choices.h"
#include "CountingAllocator.h"
#include "sim/Actions.h"
#include "sim/Game.h"
#include "sim/Log.h"

using counting_allocator::libraryBase;
using counting_allocator::libraryLiveBlocks;
using counting_allocator::libraryLiveBytes;
using counting_allocator::libraryLivePeakBytes;
using counting_allocator::trackingLibraryHeap;

namespace {

// The game's clothes descriptor: texture and model slots.
constexpr int kTextureSlots = 18;
constexpr int kModelSlots = 10;
// Longer than any three gestures played one after another.
constexpr int kFramesToSettle = 320;

constexpr struct {
    int width, height;
} kScreens[] = {{1280, 720}, {960, 540}, {1600, 900}, {854, 480}, {1024, 768}, {2400, 1080}};

int64_t ResidentKb() {
    long pages = 0, resident = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr) return 0;
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
    return static_cast<int64_t>(resident) * sysconf(_SC_PAGESIZE) / 1024;
}

class LongPlayer {
  public:
    explicit LongPlayer(int64_t frames) : target_(frames) {
        for (int slot = 0; slot < kTextureSlots; ++slot) textureKeys_[slot] = sim::TextureKey(slot);
        for (int slot = 0; slot < kModelSlots; ++slot) modelKeys_[slot] = sim::ModelKey(slot);
    }

    LongPlayFigures Play() {
        while (figures_.frames < target_) Cycle();
        figures_.texturesCreated = sim::TexturesCreated();
        figures_.heapBytesPeak = libraryLivePeakBytes.load();
        for (int slot = 0; slot < kTextureSlots; ++slot) figures_.toggles += sim::SlotChanges(slot);
        return figures_;
    }

  private:
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            sim::Frame();
            ++figures_.frames;
            figures_.heapBytesMaxAtFrameEnd =
                std::max(figures_.heapBytesMaxAtFrameEnd, libraryLiveBytes.load());
        }
    }

    // After a restart the mod holds nothing: the game dresses the player as the
    // save had it, or every garment would in time stay off for good.
    void DressAsSaved() {
        for (int slot = 0; slot < kTextureSlots; ++slot)
            sim::SetTextureKey(slot, textureKeys_[slot]);
        for (int slot = 0; slot < kModelSlots; ++slot) sim::SetModelKey(slot, modelKeys_[slot]);
    }

    void NewScreen() {
        const auto& screen = kScreens[choices_.Next(std::size(kScreens))];
        sim::SetScreenSize(screen.width, screen.height);
    }

    // What happens around the wheel before it opens, one kind per cycle in turn.
    void BeforeOpening(int kind) {
        switch (kind) {
            case 0:
                NewScreen();
                break;
            case 1:
                sim::ShutdownRenderWare();
                break;
            case 2:
                sim::Restart();
                DressAsSaved();
                break;
            case 4:
                sim::SetTextureFailure(sim::TextureFailure::Raster);
                break;
            default:
                break;
        }
    }

    // Presses on the open wheel, and what happens while it is open.
    void WhileOpen(int kind) {
        if (kind == 4) {
            Frames(80);  // no textures, a build tried every second
            sim::SetTextureFailure(sim::TextureFailure::None);
            Frames(70);
        }
        for (uint32_t presses = 1 + choices_.Next(3); presses > 0; --presses) {
            sim::Tap(sim::SectorPoint(static_cast<int>(choices_.Next(7))));
            Frames(1 + static_cast<int>(choices_.Next(90)));
        }
        if (kind == 3) {
            sim::SetUserPause(true);
            Frames(30);
            sim::SetUserPause(false);
            Frames(3);  // the wheel is drawn again before the player reaches for it
        }
        if (kind == 5) {
            NewScreen();
            Frames(3);
        }
    }

    // Closes the open wheel as a player does: a tap on the centre disc, a slow
    // press on it, or getting into a vehicle.
    void Close(int kind) {
        switch (kind) {
            case 0:
                sim::Tap(sim::WheelCentre());
                break;
            case 1:
                sim::Touch(sim::kPress, 0, sim::WheelCentre().x, sim::WheelCentre().y);
                Frames(10);
                sim::Touch(sim::kRelease, 0, sim::WheelCentre().x, sim::WheelCentre().y);
                break;
            default:
                sim::SetInVehicle(true);
                Frames(1);
                sim::SetInVehicle(false);
                break;
        }
    }

    // The last frame before a quiet point, and what the game saw in it: the wheel
    // is closed and gone when the HUD drew no sprite, the camera stick the player
    // moves reaches the game unheld, and a tap away from the wheel reaches the
    // game's own touch handler. The records are on for this frame only.
    void SettleAndCheckQuiet() {
        Frames(kFramesToSettle - 1);
        sim::SetRecording(true);
        sim::SetCameraStick(40, -40);
        const uint32_t cameraStick = sim::CameraStickWord();
        Frames(1);
        const bool nothingDrawn = sim::DrawsOfLastFrame().empty();
        const bool cameraFree = sim::CameraStickWord() == cameraStick;
        const int64_t touches = sim::TouchesSeenCount();
        sim::Tap({sim::ScreenWidth() / 10, sim::ScreenHeight() / 10});
        const bool touchesReachTheGame = sim::TouchesSeenCount() - touches == 2;
        sim::SetCameraStick(0, 0);
        sim::ClearRecords();
        sim::SetRecording(false);
        if (!(nothingDrawn && cameraFree && touchesReachTheGame)) {
            ++figures_.quietPointsNotQuiet;
            if (figures_.firstCycleNotQuiet < 0) figures_.firstCycleNotQuiet = figures_.cycles;
        }
    }

    void QuietPoint() {
        const int64_t blocks = libraryLiveBlocks.load();
        const int64_t bytes = libraryLiveBytes.load();
        const int64_t resident = ResidentKb();
        figures_.residentKbLast = resident;
        if (figures_.residentKbAtTenth == 0 && figures_.frames >= target_ / 10) {
            figures_.residentKbAtTenth = resident;
        }
        figures_.residentKbMax = std::max(figures_.residentKbMax, resident);
        if (figures_.cycles == 0) {
            figures_.heapBlocks = blocks;
            figures_.heapBytes = bytes;
            figures_.residentKbFirst = resident;
        } else if (blocks != figures_.heapBlocks || bytes != figures_.heapBytes) {
            ++figures_.quietPointsOffLevel;
            if (figures_.firstCycleOffLevel < 0) figures_.firstCycleOffLevel = figures_.cycles;
        }
    }

    void Cycle() {
        const int kind = static_cast<int>(figures_.cycles % 6);
        BeforeOpening(kind);
        sim::DoubleTapCentre();
        Frames(12);
        WhileOpen(kind);
        Close(static_cast<int>((figures_.cycles / 6) % 3));
        SettleAndCheckQuiet();
        QuietPoint();
        ++figures_.cycles;
    }

    int64_t target_;
    Choices choices_{0x2545f4914f6cdd1dull};
    uint32_t textureKeys_[kTextureSlots] = {};  // the outfit as the save has it
    uint32_t modelKeys_[kModelSlots] = {};
    LongPlayFigures figures_;
};

}  // namespace

LongPlayFigures PlayLong(int64_t frames, const void* librarySymbol) {
    Dl_info info{};
    libraryBase.store(dladdr(librarySymbol, &info) != 0 ? info.dli_fbase : nullptr);
    sim::SetRecording(false);
    sim::SetLogKept(false);
    libraryLivePeakBytes.store(libraryLiveBytes.load());
    trackingLibraryHeap.store(true);
    // The first build, before the first quiet point.
    sim::DoubleTapCentre();
    sim::Frames(12);
    sim::Tap(sim::WheelCentre());
    sim::Frames(kFramesToSettle);
    const LongPlayFigures figures = LongPlayer(frames).Play();
    trackingLibraryHeap.store(false);
    sim::SetRecording(true);
    sim::SetLogKept(true);
    return figures;
}
