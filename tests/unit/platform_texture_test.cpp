// A canvas turned into a game texture (the hand-over's ToTexture, game::CreateTexture)
// through a fake RenderWare: rows at the image's stride, every failure stage,
// missing functions.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <vector>

#include "overlay/TextureBuild.h"
#include "platform/Game.h"
#include "raster/Canvas.h"
#include "tests/support/Restored.h"

namespace {

// [SECTION] ToTexture with a fake RenderWare
//
// Records laid out at the game's byte offsets; the fake keeps every record it
// made so the test can look inside.

struct FakeImage {
    // Fields are written at the offsets in game::kLayout, pointers among them, hence the alignment
    // to 8.
    alignas(8) uint8_t record[128];
    // The pixel memory belongs to the fake and stays readable after the image is "destroyed".
    std::vector<uint8_t> memory;
};
// A plain struct rather than a record at the game's offsets, so the code under test has to treat
// the raster as an opaque handle.
struct FakeRaster {
    int width, height, depth, flags;
    std::vector<uint8_t> copied;  // the image memory at RwRasterSetFromImage
    int stride;
};
// The raster is kept beside the record, which lets a test go from the finished texture to the
// pixels it was made from.
struct FakeTexture {
    alignas(8) uint8_t record[128];
    FakeRaster* raster;
};

// The settings, counters and objects of one run. Assigning FakeRw{} starts a new run at the same
// address, so `fake` stays valid.
struct FakeRw {
    int extraStride = 12;  // bytes of padding after each row
    // One switch for each stage that can fail, in the order the stages are reached.
    bool failImage = false, failAllocate = false, failRaster = false, failTexture = false;
    int imagesCreated = 0, imagesDestroyed = 0, setFromImage = 0, rastersDestroyed = 0;
    int lastImageArgs[3] = {};
    // Handles point into these elements. A deque doesn't move its elements when it grows at the
    // end, where a vector could leave earlier handles dangling.
    std::deque<FakeImage> images;
    std::deque<FakeRaster> rasters;
    std::deque<FakeTexture> textures;
};
// The fakes are plain functions without a context argument, so they find the current run through
// this pointer. SetUp must set it before any of them is called.
FakeRw* fake = nullptr;

// The call is counted and its arguments kept before a failure is played, so imagesCreated counts
// attempts.
RwImage* FakeImageCreate(int width, int height, int depth) {
    ++fake->imagesCreated;
    fake->lastImageArgs[0] = width;
    fake->lastImageArgs[1] = height;
    fake->lastImageArgs[2] = depth;
    if (fake->failImage) return nullptr;
    FakeImage& image = fake->images.emplace_back();
    std::memset(image.record, 0, sizeof image.record);
    game::WriteField<int32_t>(image.record, game::kLayout.imageWidth, width);
    game::WriteField<int32_t>(image.record, game::kLayout.imageHeight, height);
    game::WriteField<int32_t>(image.record, game::kLayout.imageDepth, depth);
    // The stride is set at creation, before any pixels exist: a width of 3 with 12 bytes of
    // padding gives 24.
    game::WriteField<int32_t>(image.record, game::kLayout.imageStride,
                              width * 4 + fake->extraStride);
    return reinterpret_cast<RwImage*>(image.record);
}

// Finds the fake behind a handle by comparing addresses; a handle this run never gave out fails
// the test.
FakeImage& ImageOf(RwImage* image) {
    for (FakeImage& candidate : fake->images) {
        if (reinterpret_cast<RwImage*>(candidate.record) == image) return candidate;
    }
    ADD_FAILURE() << "unknown image";
    return fake->images.front();
}

RwImage* FakeImageAllocatePixels(RwImage* handle) {
    FakeImage& image = ImageOf(handle);
    // The failure returns the handle as usual and leaves the pixel pointer null, so a caller that
    // looks only at the return value would miss it.
    if (fake->failAllocate) return handle;
    const int32_t stride = game::ReadField<int32_t>(image.record, game::kLayout.imageStride);
    const int32_t height = game::ReadField<int32_t>(image.record, game::kLayout.imageHeight);
    // Filled with 0xcd rather than 0, so a byte the copy never wrote can be told from one it
    // cleared.
    image.memory.assign(static_cast<size_t>(stride) * height, 0xcd);
    game::WriteField<uint8_t*>(image.record, game::kLayout.imagePixels, image.memory.data());
    return handle;
}

// Only counts; the record and its memory stay for the checks that follow.
int FakeImageDestroy(RwImage*) {
    ++fake->imagesDestroyed;
    return 1;
}

RwRaster* FakeRasterCreate(int width, int height, int depth, int flags) {
    if (fake->failRaster) return nullptr;
    FakeRaster& raster = fake->rasters.emplace_back();
    raster = {width, height, depth, flags, {}, 0};
    return reinterpret_cast<RwRaster*>(&raster);
}

RwRaster* FakeRasterSetFromImage(RwRaster* handle, RwImage* image) {
    ++fake->setFromImage;
    auto* raster = reinterpret_cast<FakeRaster*>(handle);
    // A copy taken at this moment: pixels written into the image after this call don't reach the
    // raster, and a test would see them missing.
    raster->copied = ImageOf(image).memory;
    raster->stride = game::ReadField<int32_t>(ImageOf(image).record, game::kLayout.imageStride);
    return handle;
}

int FakeRasterDestroy(RwRaster*) {
    ++fake->rastersDestroyed;
    return 1;
}

RwTexture* FakeTextureCreate(RwRaster* raster) {
    if (fake->failTexture) return nullptr;
    FakeTexture& texture = fake->textures.emplace_back();
    // Cleared, so a filter word found here later was put there by the code under test.
    std::memset(texture.record, 0, sizeof texture.record);
    texture.raster = reinterpret_cast<FakeRaster*>(raster);
    return reinterpret_cast<RwTexture*>(texture.record);
}

class GameTexture : public ::testing::Test {
  protected:
    // All seven functions are faked. The real table was taken by functions_ when the fixture was
    // constructed, before this runs.
    void SetUp() override {
        fake = &rw_;
        game::fn.rwImageCreate = FakeImageCreate;
        game::fn.rwImageAllocatePixels = FakeImageAllocatePixels;
        game::fn.rwImageDestroy = FakeImageDestroy;
        game::fn.rwRasterCreate = FakeRasterCreate;
        game::fn.rwRasterSetFromImage = FakeRasterSetFromImage;
        game::fn.rwTextureCreate = FakeTextureCreate;
        game::fn.rwRasterDestroy = FakeRasterDestroy;
        // Every pixel different, so a row landing in the wrong place shows.
        canvas_.Reset(3, 4);
        // 3 x 4 pixels of 4 bytes take the values 1 to 48, which never meet the 0xcd filling or a
        // cleared 0.
        for (size_t i = 0; i < canvas_.pixels.size(); ++i) {
            canvas_.pixels[i] = static_cast<uint8_t>(i + 1);
        }
        // The bytes were written past Blend, so the drawn box doesn't know of them; without this
        // call the copy would write zeros in their place.
        canvas_.MarkAllDrawn();
    }
    void TearDown() override { fake = nullptr; }

    const Restored<game::Functions> functions_{game::fn};
    FakeRw rw_;
    Canvas canvas_;
};

TEST_F(GameTexture, CopiesRowsAtTheImageStrideAndSetsLinearClamp) {
    // Kept to show that the hand-over leaves the canvas as it was, and to compare the rows with.
    const std::vector<uint8_t> before = canvas_.pixels;
    for (int padding : {12, 0}) {  // padded rows, and rows exactly width x 4 bytes
        SCOPED_TRACE(testing::Message() << "row padding " << padding);
        rw_.extraStride = padding;
        // Makes front() the texture of this pass; the raster is reached through it, so the older
        // rasters do no harm.
        rw_.textures.clear();
        RwTexture* texture = ToTexture(canvas_);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(canvas_.pixels, before);
        EXPECT_EQ(rw_.lastImageArgs[0], 3);
        EXPECT_EQ(rw_.lastImageArgs[1], 4);
        EXPECT_EQ(rw_.lastImageArgs[2], 32);
        // The image is only a go-between and has to be gone once the texture exists.
        EXPECT_EQ(rw_.imagesDestroyed, rw_.imagesCreated);

        const FakeTexture& made = rw_.textures.front();
        EXPECT_EQ(game::ReadField<uint32_t>(made.record, game::kLayout.textureFilterAddressing),
                  0x3302u);
        const FakeRaster& raster = *made.raster;
        EXPECT_EQ(raster.width, 3);
        EXPECT_EQ(raster.height, 4);
        EXPECT_EQ(raster.depth, 32);
        EXPECT_EQ(raster.flags, 0x504);
        // 24 bytes for padded rows, 12 for tight ones.
        ASSERT_EQ(raster.stride, 3 * 4 + padding);
        for (int y = 0; y < 4; ++y) {
            // Row y starts at y * stride in the image but at y * 12 in the canvas; a copy that
            // mixed the two would go wrong from row 1 on when the rows are padded.
            const uint8_t* row = raster.copied.data() + y * raster.stride;
            EXPECT_EQ(std::memcmp(row, before.data() + y * 12, 12), 0) << "row " << y;
            for (int pad = 12; pad < raster.stride; ++pad) EXPECT_EQ(row[pad], 0xcd) << "row " << y;
        }
    }
    EXPECT_EQ(rw_.imagesCreated, 2);
    EXPECT_EQ(rw_.setFromImage, 2);
}

// Only the canvas's drawn box is read; every other byte of the image's rows is
// written 0 by the copy (the image memory comes filled with 0xcd), the padding
// after each row left alone; tight rows (cleared in one go) and padded ones.
TEST_F(GameTexture, CopiesTheDrawnBoxAndWritesZerosAroundIt) {
    const struct {
        const char* name;
        PixelBox box;
    } cases[] = {
        {"nothing drawn", kNoPixels},
        {"the top-left pixel", {0, 0, 0, 0}},
        {"the bottom-right pixel", {4, 3, 4, 3}},
        {"a middle box", {1, 1, 3, 2}},
        {"one whole row", {0, 2, 4, 2}},
        {"everything", {0, 0, 4, 3}},
    };
    for (int padding : {12, 0}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << ", row padding " << padding);
            // A new run for each case, so front() below is the texture just made.
            rw_ = FakeRw{};
            rw_.extraStride = padding;
            Canvas canvas;
            canvas.Reset(5, 4);
            // For kNoPixels these loops must not draw at all, which leaves the canvas's box empty.
            for (int32_t y = c.box.top; y <= c.box.bottom; ++y) {
                for (int32_t x = c.box.left; x <= c.box.right; ++x) {
                    // The red value differs for each pixel and is never 0: 1 at the top left, 44
                    // at the bottom right.
                    canvas.Blend(x, y, {static_cast<float>(10 * x + y + 1), 40, 80, 1}, 1.0f);
                }
            }
            // Makes sure that Blend grew the box to the one this case is about; otherwise the case
            // would pass without testing it.
            ASSERT_EQ(canvas.drawn.left, c.box.left);
            ASSERT_EQ(canvas.drawn.bottom, c.box.bottom);
            ASSERT_NE(ToTexture(canvas), nullptr);
            const FakeRaster& raster = *rw_.textures.front().raster;
            for (int y = 0; y < 4; ++y) {
                const uint8_t* row = raster.copied.data() + y * raster.stride;
                // Outside the box the canvas itself is 0, so comparing the whole row of 20 bytes
                // checks the copied pixels and the zeros around them at once.
                EXPECT_EQ(std::memcmp(row, canvas.pixels.data() + y * 20, 20), 0) << "row " << y;
                for (int pad = 20; pad < raster.stride; ++pad) {
                    EXPECT_EQ(row[pad], 0xcd) << "row " << y;
                }
            }
        }
    }
}

// Whatever was made before the failing stage has to be freed: nothing if the image itself fails,
// the image from then on, and the raster as well if no texture took it over.
TEST_F(GameTexture, EveryFailureGivesNullAndDestroysTheImage) {
    const struct {
        const char* name;
        // A pointer to member lets each row name the switch it turns on.
        bool FakeRw::*flag;
        int imagesDestroyed;
        int rastersDestroyed;
    } cases[] = {
        {"image", &FakeRw::failImage, 0, 0},
        {"pixel memory", &FakeRw::failAllocate, 1, 0},
        {"raster", &FakeRw::failRaster, 1, 0},
        {"texture", &FakeRw::failTexture, 1, 1},  // the orphaned raster is freed
    };
    for (const auto& c : cases) {
        rw_ = FakeRw{};
        rw_.*c.flag = true;
        EXPECT_EQ(ToTexture(canvas_), nullptr) << c.name;
        EXPECT_EQ(rw_.imagesDestroyed, c.imagesDestroyed) << c.name;
        EXPECT_EQ(rw_.rastersDestroyed, c.rastersDestroyed) << c.name;
        EXPECT_TRUE(rw_.textures.empty()) << c.name;
    }
}

// The stride is 3 * 4 - 4 = 8 and the image holds 32 bytes; a fourth row of 12 bytes would start
// at 24 and run 4 bytes past the end.
TEST_F(GameTexture, AStrideShorterThanARowIsRefused) {
    rw_.extraStride = -4;
    EXPECT_EQ(ToTexture(canvas_), nullptr);
    EXPECT_EQ(rw_.imagesDestroyed, 1);
    // The refusal comes before the raster is filled, and the image is still freed.
    EXPECT_EQ(rw_.setFromImage, 0);
}

TEST_F(GameTexture, AMissingFunctionGivesNullWithoutCallingAnything) {
    // `auto`, because each function pointer in the table has its own type.
    const auto check = [&](auto member, const char* name) {
        rw_ = FakeRw{};
        // Lives until the end of one check, so each check runs with only its own function missing.
        const Restored<game::Functions> full(game::fn);
        game::fn.*member = nullptr;
        EXPECT_EQ(ToTexture(canvas_), nullptr) << name;
        // The functions are tested before the first call; finding one missing halfway, the destroy
        // function above all, would leave an image that can't be freed.
        EXPECT_EQ(rw_.imagesCreated, 0) << name;
    };
    check(&game::Functions::rwImageCreate, "RwImageCreate");
    check(&game::Functions::rwImageAllocatePixels, "RwImageAllocatePixels");
    check(&game::Functions::rwImageDestroy, "RwImageDestroy");
    check(&game::Functions::rwRasterCreate, "RwRasterCreate");
    check(&game::Functions::rwRasterSetFromImage, "RwRasterSetFromImage");
    check(&game::Functions::rwTextureCreate, "RwTextureCreate");
}

}  // namespace
