// Long play, the short form (LongPlay.h; the soak program plays the full 10^6
// frames): through screen size changes, pauses, renderer shutdowns, restarts and
// failed builds, the library's own live heap is at one level at every quiet point.
#include "LongPlay.h"
#include "SimTest.h"

namespace {

using LongPlayTest = SimTest;

TEST_F(LongPlayTest, TheLibrarysHeapReturnsToOneLevelAtEveryQuietPoint) {
    Load();
    // Six cycles play every kind of event once; this is four rounds of them.
    const LongPlayFigures f = PlayLong(15000, mod->Symbol("OnModLoad"));
    ASSERT_GE(f.cycles, 24);
    EXPECT_EQ(f.quietPointsNotQuiet, 0) << "first at cycle " << f.firstCycleNotQuiet;
    EXPECT_EQ(f.quietPointsOffLevel, 0) << "first at cycle " << f.firstCycleOffLevel;
    EXPECT_GT(f.heapBytesPeak, f.heapBytes) << "the builds' canvases were counted";
    EXPECT_GT(f.texturesCreated, 37 * 8) << "rebuilt after size changes and shutdowns";
    EXPECT_GT(f.toggles, f.cycles);
    EXPECT_EQ(sim::TextureErrors(), 0);
    std::printf(
        "long play: %lld frames, %lld cycles, library heap %lld blocks %lld bytes, at most %lld "
        "bytes at a frame's end, %lld at the peak\n",
        static_cast<long long>(f.frames), static_cast<long long>(f.cycles),
        static_cast<long long>(f.heapBlocks), static_cast<long long>(f.heapBytes),
        static_cast<long long>(f.heapBytesMaxAtFrameEnd), static_cast<long long>(f.heapBytesPeak));
}

}  // namespace
