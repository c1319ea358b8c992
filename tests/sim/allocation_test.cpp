// The library allocates nothing on its per-tick, per-frame, per-touch and
// per-skeleton-update paths once the wheel's textures exist.
#include <dlfcn.h>

#include <atomic>

#include "CountingAllocator.h"
#include "SimTest.h"
#include "overlay/TextureTable.h"
#include "platform/Messages.h"
#include "sim/Clock.h"

using counting_allocator::allocations;
using counting_allocator::counting;
using counting_allocator::failLibraryAllocationsFrom;
using counting_allocator::libraryAllocations;
using counting_allocator::libraryBase;

namespace {

using AllocationTest = SimTest;

TEST_F(AllocationTest, NothingIsAllocatedPerFrameWhileTheWheelIsUsed) {
    Load();
    sim::Frames(2);
    sim::DoubleTapCentre();
    sim::Frames(12);  // open, textures built
    sim::Tap(sim::SectorPoint(4));
    sim::Frames(3);  // the SHOES gesture runs: lean, bends, planted legs, arms
    sim::SetRecording(false);
    Dl_info info{};
    ASSERT_NE(dladdr(mod->Symbol("OnModLoad"), &info), 0);
    libraryBase.store(info.dli_fbase);

    // The counter must see the library's own allocations: a texture rebuild
    // allocates its canvas and paths.
    sim::SetScreenSize(1280, 721);
    counting.store(true);
    sim::Frame();
    counting.store(false);
    ASSERT_GT(libraryAllocations.load(), 0);

    allocations.store(0);
    counting.store(true);
    for (int i = 0; i < 30; ++i) {
        const sim::ScreenPoint at = sim::SectorPoint(i % 7);
        sim::Touch(sim::kPress, 1, at.x, at.y);
        sim::Touch(sim::kMove, 1, at.x + 5, at.y);
        sim::Touch(sim::kRelease, 1, at.x, at.y);
        sim::Frame();
    }
    counting.store(false);
    EXPECT_EQ(allocations.load(), 0);
}

class LibraryAllocationTest : public SimTest {
  protected:
    void TearDown() override {
        counting.store(false);
        failLibraryAllocationsFrom.store(-1);
        SimTest::TearDown();
    }
    void LoadAndFindTheLibrary() {
        Load();
        Dl_info info{};
        ASSERT_NE(dladdr(mod->Symbol("OnModLoad"), &info), 0);
        libraryBase.store(info.dli_fbase);
    }
};

TEST_F(LibraryAllocationTest, ARefusedScreenSizeAllocatesNothing) {
    LoadAndFindTheLibrary();
    sim::DoubleTapCentre();
    sim::Frames(12);  // built for 1280 x 720
    const struct {
        int width, height;
    } sizes[] = {{100000, 50000}, {2147483647, 2147483647}, {16384, 8815}, {0, 0}, {-5, 720}};
    for (const auto& size : sizes) {
        sim::SetScreenSize(size.width, size.height);
        libraryAllocations.store(0);
        counting.store(true);
        sim::Frames(3);
        counting.store(false);
        EXPECT_EQ(libraryAllocations.load(), 0) << size.width << " x " << size.height;
        EXPECT_TRUE(sim::DrawsOfLastFrame().empty()) << size.width << " x " << size.height;
    }
}

TEST_F(LibraryAllocationTest, AFailedAllocationIsAFailedBuild) {
    const std::string buildFailed = MessageTextOf(Message::kTextureBuildFailed);
    // How many allocations one build of the library makes at this size, at the
    // fewest: on one thread, where every job after the first of its kind draws
    // into the canvases its predecessor left (with workers, how many find some
    // depends on how the jobs meet), so a build makes at least these.
    sim::SetProcessorCount(1);
    sim::SetScreenSize(320, 180);
    LoadAndFindTheLibrary();
    sim::DoubleTapCentre();
    libraryAllocations.store(0);
    counting.store(true);
    sim::Frame();
    counting.store(false);
    sim::SetProcessorCount(0);
    const int perBuild = libraryAllocations.load();
    ASSERT_GT(perBuild, 2);
    ASSERT_EQ(sim::DrawsOfLastFrame().size(), 9u);

    // Memory runs out at the first, the second, half way and the last allocation.
    int height = 180;
    int failures = 0;
    for (const int failFrom : {0, 1, perBuild / 2, perBuild - 1}) {
        sim::SetScreenSize(320, ++height);
        libraryAllocations.store(0);
        failLibraryAllocationsFrom.store(failFrom);
        counting.store(true);
        sim::Frame();
        counting.store(false);
        failLibraryAllocationsFrom.store(-1);
        ++failures;
        EXPECT_EQ(sim::CountLog(buildFailed), failures) << "failing from " << failFrom;
        EXPECT_TRUE(sim::DrawsOfLastFrame().empty()) << "failing from " << failFrom;
        EXPECT_LT(sim::LiveTextures(), kWheelTextureCount) << "failing from " << failFrom;
    }
    // Memory is back: the build a second later succeeds and nothing was lost.
    sim::AdvanceMs(1000);
    sim::Frame();
    EXPECT_EQ(sim::DrawsOfLastFrame().size(), 9u);
    EXPECT_EQ(sim::LiveTextures(), kWheelTextureCount);
    EXPECT_EQ(sim::TextureErrors(), 0);
    EXPECT_EQ(sim::LiveImages(), 0);
    EXPECT_EQ(sim::LiveRasters(), 0);
    EXPECT_EQ(sim::CountLog(buildFailed), failures);
}

}  // namespace
