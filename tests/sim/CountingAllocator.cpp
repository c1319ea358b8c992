#include "CountingAllocator.h"

#include <dlfcn.h>

#include <cstdlib>
#include <new>

namespace counting_allocator {

std::atomic<bool> counting{false};
std::atomic<int64_t> allocations{0};
std::atomic<int64_t> libraryAllocations{0};
std::atomic<const void*> libraryBase{nullptr};
std::atomic<int64_t> failLibraryAllocationsFrom{-1};
std::atomic<int64_t> failLibraryAllocationsBefore{-1};
std::atomic<int64_t> failLibraryAllocationsOfSize{-1};

namespace {

void* CountedAllocation(std::size_t size, const void* caller) {
    if (counting.load(std::memory_order_relaxed)) {
        allocations.fetch_add(1);
        const void* base = libraryBase.load();
        Dl_info info{};
        if (base != nullptr && dladdr(caller, &info) != 0 && info.dli_fbase == base) {
            const int64_t index = libraryAllocations.fetch_add(1);
            const int64_t failFrom = failLibraryAllocationsFrom.load();
            const int64_t failBefore = failLibraryAllocationsBefore.load();
            if (failFrom >= 0 && index >= failFrom && (failBefore < 0 || index < failBefore)) {
                throw std::bad_alloc();
            }
            if (static_cast<int64_t>(size) == failLibraryAllocationsOfSize.load()) {
                throw std::bad_alloc();
            }
        }
    }
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

}  // namespace
}  // namespace counting_allocator

using counting_allocator::CountedAllocation;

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
