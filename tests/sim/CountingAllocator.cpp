/*
 * Puts a header in front of each block handed out by the operators below, and keeps the counts a
 * test reads. The forms of new pass their return address to CountedAllocation, which finds out
 * whose code called, lets CountAllocation count the request or fail it, and only then asks malloc.
 * The forms of delete end in CountedFree, which goes by the header alone and so takes off what was
 * added, whatever the switches say by then. The shared state is atomic, since several threads may
 * allocate at once.
 */
#include "CountingAllocator.h"

#include <dlfcn.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

namespace counting_allocator {

std::atomic<bool> counting{false};
std::atomic<int64_t> allocations{0};
std::atomic<int64_t> libraryAllocations{0};
std::atomic<const void*> libraryBase{nullptr};
std::atomic<int64_t> failLibraryAllocationsFrom{-1};
std::atomic<int64_t> failLibraryAllocationsBefore{-1};
std::atomic<int64_t> failLibraryAllocationsOfSize{-1};
std::atomic<bool> trackingLibraryHeap{false};
std::atomic<int64_t> libraryLiveBlocks{0};
std::atomic<int64_t> libraryLiveBytes{0};
std::atomic<int64_t> libraryLivePeakBytes{0};

namespace {

// Before every block: its size and whether it counts in the library's live heap.
// Sixteen bytes keep the block as aligned as malloc's own.
struct BlockHeader {
    std::size_t size;
    bool library;
};
constexpr std::size_t kHeaderBytes = 16;
static_assert(sizeof(BlockHeader) <= kHeaderBytes);

// dladdr finds the loaded image that holds the caller's address; the call is the library's when
// that image starts at libraryBase.
bool FromLibrary(const void* caller) {
    const void* base = libraryBase.load();
    Dl_info info{};
    return base != nullptr && dladdr(caller, &info) != 0 && info.dli_fbase == base;
}

// Throws when the library's allocation is to fail; only while `counting`.
void CountAllocation(std::size_t size, bool library) {
    allocations.fetch_add(1);
    if (!library) return;
    // A failed allocation uses up its index too. With From = 5 and Before = 7, the allocations
    // with index 5 and 6 fail and index 7 succeeds.
    const int64_t index = libraryAllocations.fetch_add(1);
    const int64_t failFrom = failLibraryAllocationsFrom.load();
    const int64_t failBefore = failLibraryAllocationsBefore.load();
    if (failFrom >= 0 && index >= failFrom && (failBefore < 0 || index < failBefore)) {
        throw std::bad_alloc();
    }
    if (static_cast<int64_t>(size) == failLibraryAllocationsOfSize.load()) throw std::bad_alloc();
}

void* CountedAllocation(std::size_t size, const void* caller) {
    const bool count = counting.load(std::memory_order_relaxed);
    const bool track = trackingLibraryHeap.load(std::memory_order_relaxed);
    // The address lookup is made only when one of the switches is on.
    const bool library = (count || track) && FromLibrary(caller);
    if (count) CountAllocation(size, library);
    // Without this check, size + kHeaderBytes could wrap round and malloc would return a block far
    // too small.
    if (size > SIZE_MAX - kHeaderBytes) throw std::bad_alloc();
    auto* block = static_cast<unsigned char*>(std::malloc(size + kHeaderBytes));
    if (block == nullptr) throw std::bad_alloc();
    // A block allocated while tracking is off is marked as not the library's, so its later free
    // leaves the live counts alone.
    const BlockHeader header{size, track && library};
    std::memcpy(block, &header, sizeof header);
    if (header.library) {
        libraryLiveBlocks.fetch_add(1);
        const int64_t live =
            libraryLiveBytes.fetch_add(static_cast<int64_t>(size)) + static_cast<int64_t>(size);
        int64_t peak = libraryLivePeakBytes.load();
        // A failed exchange reloads peak. With live = 300 and peak = 200, if another thread stores
        // 350 first, peak becomes 350 and the loop ends without lowering it.
        while (live > peak && !libraryLivePeakBytes.compare_exchange_weak(peak, live)) {
        }
    }
    return block + kHeaderBytes;
}

void CountedFree(void* p) {
    if (p == nullptr) return;
    // The pointer must be one CountedAllocation returned, as the header is read from the 16 bytes
    // before it.
    unsigned char* block = static_cast<unsigned char*>(p) - kHeaderBytes;
    BlockHeader header;
    std::memcpy(&header, block, sizeof header);
    if (header.library) {
        libraryLiveBlocks.fetch_sub(1);
        libraryLiveBytes.fetch_sub(static_cast<int64_t>(header.size));
    }
    std::free(block);
}

}  // namespace
}  // namespace counting_allocator

using counting_allocator::CountedAllocation;
using counting_allocator::CountedFree;

void* operator new(std::size_t size) {
    // The return address is taken in the operator itself; taken one call deeper, it would point
    // into this file and not at the code that asked for memory.
    return CountedAllocation(size, __builtin_return_address(0));
}
void* operator new[](std::size_t size) {
    return CountedAllocation(size, __builtin_return_address(0));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        // A failure made on purpose arrives here as bad_alloc as well, so the caller sees it as
        // null.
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
    CountedFree(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    CountedFree(p);
}
void operator delete(void* p) noexcept {
    CountedFree(p);
}
void operator delete[](void* p) noexcept {
    CountedFree(p);
}
// The size passed in is not needed, because the header holds it.
void operator delete(void* p, std::size_t) noexcept {
    CountedFree(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    CountedFree(p);
}
