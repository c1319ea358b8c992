// Canvas sizes whose byte count no buffer can hold: the count is taken in 64
// bits on every ABI, the reset throws std::bad_alloc before anything is
// allocated, and the canvas is left empty, so nothing can be drawn past it.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <new>

#include "raster/Canvas.h"

namespace {

constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();

TEST(CanvasBounds, ASizeNoBufferCanHoldThrowsAndLeavesTheCanvasEmpty) {
    struct Size {
        int32_t width, height;
    };
    // (2^31 - 1)^2 x 4 is beyond what any vector may hold, 64-bit or not.
    std::vector<Size> sizes = {{kIntMax, kIntMax}};
    if (sizeof(size_t) == 4) {
        // A 32-bit size_t wraps: 32768 x 32768 x 4 is 0, 46341^2 x 4 just over 2^33.
        sizes.push_back({32768, 32768});
        sizes.push_back({46341, 46341});
        sizes.push_back({65536, 16384});
        sizes.push_back({kIntMax, 1 << 30});
    }
    for (const Size& size : sizes) {
        Canvas canvas;
        canvas.Reset(4, 4);
        EXPECT_THROW(canvas.Reset(size.width, size.height), std::bad_alloc)
            << size.width << " x " << size.height;
        EXPECT_EQ(canvas.width, 0) << size.width << " x " << size.height;
        EXPECT_EQ(canvas.height, 0) << size.width << " x " << size.height;
        // Nothing to draw into: blending anywhere is clipped away.
        canvas.Blend(0, 0, CanvasColor{255, 0, 0, 1}, 1.0f);
        canvas.Blend(size.width - 1, size.height - 1, CanvasColor{255, 0, 0, 1}, 1.0f);
        // The canvas stays usable.
        canvas.Reset(3, 2);
        EXPECT_EQ(canvas.pixels.size(), 24u);
    }
}

TEST(CanvasBounds, NegativeAndZeroSidesGiveAnEmptyCanvas) {
    const struct {
        int32_t width, height;
    } sizes[] = {{0, 0}, {-1, 5}, {5, -1}, {std::numeric_limits<int32_t>::min(), kIntMax}};
    for (const auto& size : sizes) {
        Canvas canvas;
        canvas.Reset(size.width, size.height);
        EXPECT_EQ(canvas.width * canvas.height, 0) << size.width << " x " << size.height;
        EXPECT_TRUE(canvas.pixels.empty()) << size.width << " x " << size.height;
    }
}

}  // namespace
