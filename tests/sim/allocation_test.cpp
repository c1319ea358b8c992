// The library allocates nothing on its per-tick, per-frame, per-touch and
// per-skeleton-update paths once the wheel's textures exist.
#include <dlfcn.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "SimTest.h"
#include "platform/Messages.h"

namespace {
std::atomic<bool> counting{false};
std::atomic<int> allocations{0};         // anywhere in the process
std::atomic<int> libraryAllocations{0};  // called from the library's own code
std::atomic<const void*> libraryBase{nullptr};
// The library's allocations from this one on fail (counted while `counting`); -1: none fail.
std::atomic<int> failLibraryAllocationsFrom{-1};

void* CountedAllocation(std::size_t size, const void* caller) {
    if (counting.load(std::memory_order_relaxed)) {
        allocations.fetch_add(1);
        Dl_info info{};
        if (dladdr(caller, &info) != 0 && info.dli_fbase == libraryBase.load()) {
            const int index = libraryAllocations.fetch_add(1);
            const int failFrom = failLibraryAllocationsFrom.load();
            if (failFrom >= 0 && index >= failFrom) throw std::bad_alloc();
        }
    }
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
}  // namespace

// Replaces the program's allocation functions; the library, loaded into this
// process, allocates through them too.
void* operator new(std::size_t size) {
    return CountedAllocation(size, __builtin_return_address(0));
}
void* operator new[](std::size_t size) {
    return CountedAllocation(size, __builtin_return_address(0));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return CountedAllocation(size, __builtin_return_address(0));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return CountedAllocation(size, __builtin_return_address(0));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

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
    const std::string buildFailed = MessageTextOf(Message::TextureBuildFailed);
    // How many allocations one build of the library makes at this size.
    sim::SetScreenSize(320, 180);
    LoadAndFindTheLibrary();
    sim::DoubleTapCentre();
    libraryAllocations.store(0);
    counting.store(true);
    sim::Frame();
    counting.store(false);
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
        EXPECT_LT(sim::LiveTextures(), 37) << "failing from " << failFrom;
    }
    // Memory is back: the build a second later succeeds and nothing was lost.
    sim::AdvanceMs(1000);
    sim::Frame();
    EXPECT_EQ(sim::DrawsOfLastFrame().size(), 9u);
    EXPECT_EQ(sim::LiveTextures(), 37);
    EXPECT_EQ(sim::TextureErrors(), 0);
    EXPECT_EQ(sim::LiveImages(), 0);
    EXPECT_EQ(sim::LiveRasters(), 0);
    EXPECT_EQ(sim::CountLog(buildFailed), failures);
}

}  // namespace
