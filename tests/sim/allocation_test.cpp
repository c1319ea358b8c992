// The library allocates nothing on its per-tick, per-frame, per-touch and
// per-skeleton-update paths once the wheel's textures exist.
#include <dlfcn.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "SimTest.h"

namespace {
std::atomic<bool> counting{false};
std::atomic<int> allocations{0};         // anywhere in the process
std::atomic<int> libraryAllocations{0};  // called from the library's own code
std::atomic<const void*> libraryBase{nullptr};

void* CountedAllocation(std::size_t size, const void* caller) {
    if (counting.load(std::memory_order_relaxed)) {
        allocations.fetch_add(1);
        Dl_info info{};
        if (dladdr(caller, &info) != 0 && info.dli_fbase == libraryBase.load()) {
            libraryAllocations.fetch_add(1);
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

}  // namespace
