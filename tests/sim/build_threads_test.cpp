// The texture build with worker threads, in the simulated game: whatever number
// of processors the process reports, the game sees the same texture calls in the
// same order, on its own thread, and gets the same pictures; threads that cannot
// start leave the build to the game thread; memory that runs out on a worker is
// one failed build, retried a second later, with nothing left behind.
#include <dlfcn.h>

#include <string>
#include <vector>

#include "CountingAllocator.h"
#include "SimTest.h"
#include "overlay/TextureTable.h"
#include "platform/Messages.h"
#include "sim/Clock.h"

using counting_allocator::counting;
using counting_allocator::failLibraryAllocationsBefore;
using counting_allocator::failLibraryAllocationsFrom;
using counting_allocator::failLibraryAllocationsOfSize;
using counting_allocator::libraryAllocations;
using counting_allocator::libraryBase;

namespace {

struct Build {
    bool drawn;
    std::vector<sim::RenderWareCall> calls;
    std::vector<std::vector<uint8_t>> pictures;  // the live textures, oldest first
};

class BuildThreadsTest : public SimTest {
  protected:
    void TearDown() override {
        counting.store(false);
        failLibraryAllocationsFrom.store(-1);
        failLibraryAllocationsBefore.store(-1);
        failLibraryAllocationsOfSize.store(-1);
        sim::SetProcessorCount(0);
        SimTest::TearDown();
    }

    // A fresh game reporting `processors`, the library loaded, a double tap on a
    // 1280 x 720 screen: the next frame opens the wheel and builds its textures.
    void Open(int processors) {
        sim::ResetWorld();
        sim::ClearLog();
        sim::SetProcessorCount(processors);
        Load();
        Dl_info info{};
        ASSERT_NE(dladdr(mod->Symbol("OnModLoad"), &info), 0);
        libraryBase.store(info.dli_fbase);
        sim::DoubleTapCentre();
        sim::ClearRecords();
    }

    // The frame that builds, with the library's allocations counted.
    static Build BuildFrame() {
        libraryAllocations.store(0);
        counting.store(true);
        sim::Frame();
        counting.store(false);
        Build build{!sim::DrawsOfLastFrame().empty(), sim::RenderWareCalls(), {}};
        for (const RwTexture* texture : sim::LiveTexturesInCreationOrder()) {
            build.pictures.push_back(sim::TexturePixels(texture));
        }
        return build;
    }
};

TEST_F(BuildThreadsTest, AnyProcessorCountGivesTheGameTheSameCallsAndPictures) {
    Open(1);
    const Build alone = BuildFrame();
    ASSERT_TRUE(alone.drawn);
    ASSERT_EQ(alone.pictures.size(), static_cast<size_t>(kWheelTextureCount));
    // Each texture: image, pixels, raster, set from image, image destroyed, texture.
    ASSERT_EQ(alone.calls.size(), kWheelTextureCount * 6u);
    for (int processors : {2, 3, 5, 8}) {
        SCOPED_TRACE(testing::Message() << processors << " processors");
        Open(processors);
        const Build build = BuildFrame();
        EXPECT_TRUE(build.drawn);
        EXPECT_TRUE(build.calls == alone.calls);
        EXPECT_TRUE(build.pictures == alone.pictures);
        EXPECT_EQ(sim::RenderWareCallsOffGameThread(), 0);
        EXPECT_EQ(sim::CountLog(MessageTextOf(Message::kTextureBuildFailed)), 0);
    }
}

TEST_F(BuildThreadsTest, ThreadsThatCannotStartLeaveTheBuildToTheGameThread) {
    Open(1);
    const Build alone = BuildFrame();
    // Two workers wanted; the memory for starting the first is refused (a thread's
    // start is the build's first allocation), so the build starts no thread at all.
    Open(3);
    failLibraryAllocationsFrom.store(0);
    failLibraryAllocationsBefore.store(1);
    const Build build = BuildFrame();
    EXPECT_TRUE(build.drawn);
    EXPECT_TRUE(build.calls == alone.calls);
    EXPECT_TRUE(build.pictures == alone.pictures);
    EXPECT_EQ(sim::CountLog(MessageTextOf(Message::kTextureBuildFailed)), 0);
}

TEST_F(BuildThreadsTest, MemoryRunningOutOnAnyThreadIsOneFailedBuild) {
    const std::string buildFailed = MessageTextOf(Message::kTextureBuildFailed);
    // At 1280 x 720 each kind of picture has a canvas size of its own: the ring (the
    // first picture), the icons (in the middle) and the labels (the last).
    const struct {
        const char* picture;
        int64_t canvasBytes;
        size_t texturesBefore;  // made before the first job that cannot have its canvas
    } cases[] = {
        {"ring", 512 * 512 * 4, 0},
        {"icon", 64 * 64 * 4, 1 + 2 * 7},
        {"label", 256 * 64 * 4, 1 + 4 * 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        Open(3);
        failLibraryAllocationsOfSize.store(c.canvasBytes);
        const Build failed = BuildFrame();
        failLibraryAllocationsOfSize.store(-1);
        EXPECT_FALSE(failed.drawn);
        EXPECT_EQ(failed.pictures.size(), c.texturesBefore);
        EXPECT_EQ(sim::CountLog(buildFailed), 1);
        EXPECT_EQ(sim::LiveImages(), 0);
        EXPECT_EQ(sim::LiveRasters(), 0);
        EXPECT_EQ(sim::RenderWareCallsOffGameThread(), 0);

        sim::Frame();  // retried a second later, not at once
        EXPECT_EQ(sim::CountLog(buildFailed), 1);
        sim::AdvanceMs(1000);
        sim::Frame();
        EXPECT_FALSE(sim::DrawsOfLastFrame().empty());
        EXPECT_EQ(sim::LiveTextures(), kWheelTextureCount);
        EXPECT_EQ(sim::TextureErrors(), 0);
        EXPECT_EQ(sim::CountLog(buildFailed), 1);
    }
}

}  // namespace
