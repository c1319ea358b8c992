// Replaces the program's allocation functions with counting ones. The library,
// loaded into the same process, allocates through them too, so a test can see
// every allocation on either thread, tell the library's own from the rest by
// the caller's address, make the library's allocations fail on purpose, and
// count the library's live heap: every block carries a small header with its
// size and whether it is the library's, so its free is counted wherever and on
// whichever thread it happens.
#pragma once

#include <atomic>
#include <cstdint>

namespace counting_allocator {

// Allocations are counted only while this is set.
extern std::atomic<bool> counting;
extern std::atomic<int64_t> allocations;         // anywhere in the process
extern std::atomic<int64_t> libraryAllocations;  // called from the library's own code
// The base address of the library's image (dladdr's dli_fbase); null: none.
extern std::atomic<const void*> libraryBase;
// The library's allocations from this index on fail (counted while `counting`); -1: none fail.
extern std::atomic<int64_t> failLibraryAllocationsFrom;
// With failLibraryAllocationsFrom: only those before this index fail; -1: no end.
extern std::atomic<int64_t> failLibraryAllocationsBefore;
// The library's allocations of exactly this many bytes fail (while `counting`); -1: none.
extern std::atomic<int64_t> failLibraryAllocationsOfSize;

// The library's live heap: blocks allocated from its code while this is set (and
// libraryBase is known), not freed yet, and their bytes. Frees are counted
// whether it is still set or not.
extern std::atomic<bool> trackingLibraryHeap;
extern std::atomic<int64_t> libraryLiveBlocks;
extern std::atomic<int64_t> libraryLiveBytes;
extern std::atomic<int64_t> libraryLivePeakBytes;  // the most libraryLiveBytes has been

}  // namespace counting_allocator
