// The canvas: reset, source-over blending, and ToTexture through a fake RenderWare.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <deque>
#include <vector>

#include "raster/Canvas.h"

namespace {

using Rgba = std::array<uint8_t, 4>;

Rgba PixelAt(const Canvas& canvas, int x, int y) {
    const size_t i = (static_cast<size_t>(y) * canvas.width + x) * 4;
    return {canvas.pixels[i], canvas.pixels[i + 1], canvas.pixels[i + 2], canvas.pixels[i + 3]};
}

void SetPixel(Canvas& canvas, int x, int y, Rgba value) {
    std::memcpy(&canvas.pixels[(static_cast<size_t>(y) * canvas.width + x) * 4], value.data(), 4);
}

// [SECTION] Reset

TEST(RasterCanvas, ResetClearsToTransparentAndKeepsTheBuffer) {
    Canvas canvas;
    canvas.Reset(5, 3);
    EXPECT_EQ(canvas.width, 5);
    EXPECT_EQ(canvas.height, 3);
    EXPECT_EQ(canvas.pixels, std::vector<uint8_t>(5 * 3 * 4, 0));

    canvas.Blend(1, 1, {1, 2, 3, 1}, 1);
    const uint8_t* buffer = canvas.pixels.data();
    canvas.Reset(2, 4);  // smaller: the allocation is reused
    EXPECT_EQ(canvas.pixels, std::vector<uint8_t>(2 * 4 * 4, 0));
    EXPECT_EQ(canvas.pixels.data(), buffer);

    canvas.Reset(-3, 2);
    EXPECT_EQ(canvas.width, 0);
    EXPECT_TRUE(canvas.pixels.empty());
}

// [SECTION] Blend

TEST(RasterCanvas, BlendIsSourceOverOnStraightAlpha) {
    const CanvasColor ink{20, 20, 24, 1};
    const struct {
        const char* name;
        Rgba before;
        CanvasColor colour;
        float coverage;
        Rgba after;
    } cases[] = {
        {"full over transparent", {0, 0, 0, 0}, ink, 1, {20, 20, 24, 255}},
        {"half over transparent keeps the colour", {0, 0, 0, 0}, ink, 0.5f, {20, 20, 24, 128}},
        {"half over opaque white mixes", {255, 255, 255, 255}, ink, 0.5f, {138, 138, 140, 255}},
        {"half over a fifth-opaque pixel", {200, 100, 50, 51}, ink, 0.5f, {50, 33, 28, 153}},
        {"opacity scales like coverage", {0, 0, 0, 0}, {20, 20, 24, 0.5f}, 1, {20, 20, 24, 128}},
        {"full coverage replaces", {200, 100, 50, 77}, ink, 1, {20, 20, 24, 255}},
        {"channel above 255 saturates", {0, 0, 0, 0}, {300, 255.6f, 0, 1}, 1, {255, 255, 0, 255}},
        {"opacity above 1 keeps alpha at 255",
         {9, 9, 9, 255},
         {100, 100, 100, 2},
         1,
         {191, 191, 191, 255}},
        {"zero coverage", {1, 2, 3, 4}, ink, 0, {1, 2, 3, 4}},
        {"negative coverage", {1, 2, 3, 4}, ink, -1, {1, 2, 3, 4}},
        {"zero opacity", {1, 2, 3, 4}, {20, 20, 24, 0}, 1, {1, 2, 3, 4}},
    };
    for (const auto& c : cases) {
        Canvas canvas;
        canvas.Reset(3, 2);
        SetPixel(canvas, 1, 1, c.before);
        canvas.Blend(1, 1, c.colour, c.coverage);
        EXPECT_EQ(PixelAt(canvas, 1, 1), c.after) << c.name;
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 3; ++x) {
                if (x != 1 || y != 1) {
                    EXPECT_EQ(PixelAt(canvas, x, y), (Rgba{})) << c.name;
                }
            }
        }
    }
}

TEST(RasterCanvas, BlendOutsideTheCanvasChangesNothing) {
    Canvas canvas;
    canvas.Reset(4, 3);
    const std::vector<uint8_t> before = canvas.pixels;
    const int outside[][2] = {{-1, 0}, {0, -1}, {4, 0}, {0, 3}, {4, 2}, {-1, 3}, {1 << 30, 1}};
    for (const auto& xy : outside) canvas.Blend(xy[0], xy[1], {255, 0, 0, 1}, 1);
    EXPECT_EQ(canvas.pixels, before);
}

// [SECTION] ToTexture with a fake RenderWare
//
// Records laid out at the game's byte offsets; the fake keeps every record it
// made so the test can look inside.

struct FakeImage {
    alignas(8) uint8_t record[128];
    std::vector<uint8_t> memory;
};
struct FakeRaster {
    int width, height, depth, flags;
    std::vector<uint8_t> copied;  // the image memory at RwRasterSetFromImage
    int stride;
};
struct FakeTexture {
    alignas(8) uint8_t record[128];
    FakeRaster* raster;
};

struct FakeRw {
    int extraStride = 12;  // bytes of padding after each row
    bool failImage = false, failAllocate = false, failRaster = false, failTexture = false;
    int imagesCreated = 0, imagesDestroyed = 0, setFromImage = 0, rastersDestroyed = 0;
    int lastImageArgs[3] = {};
    std::deque<FakeImage> images;
    std::deque<FakeRaster> rasters;
    std::deque<FakeTexture> textures;
};
FakeRw* fake = nullptr;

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
    game::WriteField<int32_t>(image.record, game::kLayout.imageStride,
                              width * 4 + fake->extraStride);
    return reinterpret_cast<RwImage*>(image.record);
}

FakeImage& ImageOf(RwImage* image) {
    for (FakeImage& candidate : fake->images) {
        if (reinterpret_cast<RwImage*>(candidate.record) == image) return candidate;
    }
    ADD_FAILURE() << "unknown image";
    return fake->images.front();
}

RwImage* FakeImageAllocatePixels(RwImage* handle) {
    FakeImage& image = ImageOf(handle);
    if (fake->failAllocate) return handle;
    const int32_t stride = game::ReadField<int32_t>(image.record, game::kLayout.imageStride);
    const int32_t height = game::ReadField<int32_t>(image.record, game::kLayout.imageHeight);
    image.memory.assign(static_cast<size_t>(stride) * height, 0xcd);
    game::WriteField<uint8_t*>(image.record, game::kLayout.imagePixels, image.memory.data());
    return handle;
}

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
    std::memset(texture.record, 0, sizeof texture.record);
    texture.raster = reinterpret_cast<FakeRaster*>(raster);
    return reinterpret_cast<RwTexture*>(texture.record);
}

class RasterToTexture : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_ = game::fn;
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
        for (size_t i = 0; i < canvas_.pixels.size(); ++i) {
            canvas_.pixels[i] = static_cast<uint8_t>(i + 1);
        }
    }
    void TearDown() override {
        game::fn = saved_;
        fake = nullptr;
    }

    game::Functions saved_{};
    FakeRw rw_;
    Canvas canvas_;
};

TEST_F(RasterToTexture, CopiesRowsAtTheImageStrideAndSetsLinearClamp) {
    const std::vector<uint8_t> before = canvas_.pixels;
    for (int padding : {12, 0}) {  // padded rows, and rows exactly width x 4 bytes
        SCOPED_TRACE(testing::Message() << "row padding " << padding);
        rw_.extraStride = padding;
        rw_.textures.clear();
        RwTexture* texture = canvas_.ToTexture();
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(canvas_.pixels, before);
        EXPECT_EQ(rw_.lastImageArgs[0], 3);
        EXPECT_EQ(rw_.lastImageArgs[1], 4);
        EXPECT_EQ(rw_.lastImageArgs[2], 32);
        EXPECT_EQ(rw_.imagesDestroyed, rw_.imagesCreated);

        const FakeTexture& made = rw_.textures.front();
        EXPECT_EQ(game::ReadField<uint32_t>(made.record, game::kLayout.textureFilterAddressing),
                  0x3302u);
        const FakeRaster& raster = *made.raster;
        EXPECT_EQ(raster.width, 3);
        EXPECT_EQ(raster.height, 4);
        EXPECT_EQ(raster.depth, 32);
        EXPECT_EQ(raster.flags, 0x504);
        ASSERT_EQ(raster.stride, 3 * 4 + padding);
        for (int y = 0; y < 4; ++y) {
            const uint8_t* row = raster.copied.data() + y * raster.stride;
            EXPECT_EQ(std::memcmp(row, before.data() + y * 12, 12), 0) << "row " << y;
            for (int pad = 12; pad < raster.stride; ++pad) EXPECT_EQ(row[pad], 0xcd) << "row " << y;
        }
    }
    EXPECT_EQ(rw_.imagesCreated, 2);
    EXPECT_EQ(rw_.setFromImage, 2);
}

TEST_F(RasterToTexture, EveryFailureGivesNullAndDestroysTheImage) {
    const struct {
        const char* name;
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
        EXPECT_EQ(canvas_.ToTexture(), nullptr) << c.name;
        EXPECT_EQ(rw_.imagesDestroyed, c.imagesDestroyed) << c.name;
        EXPECT_EQ(rw_.rastersDestroyed, c.rastersDestroyed) << c.name;
        EXPECT_TRUE(rw_.textures.empty()) << c.name;
    }
}

TEST_F(RasterToTexture, AStrideShorterThanARowIsRefused) {
    rw_.extraStride = -4;
    EXPECT_EQ(canvas_.ToTexture(), nullptr);
    EXPECT_EQ(rw_.imagesDestroyed, 1);
    EXPECT_EQ(rw_.setFromImage, 0);
}

TEST_F(RasterToTexture, AMissingFunctionGivesNullWithoutCallingAnything) {
    const auto check = [&](auto member, const char* name) {
        rw_ = FakeRw{};
        const game::Functions full = game::fn;
        game::fn.*member = nullptr;
        EXPECT_EQ(canvas_.ToTexture(), nullptr) << name;
        EXPECT_EQ(rw_.imagesCreated, 0) << name;
        game::fn = full;
    };
    check(&game::Functions::rwImageCreate, "RwImageCreate");
    check(&game::Functions::rwImageAllocatePixels, "RwImageAllocatePixels");
    check(&game::Functions::rwImageDestroy, "RwImageDestroy");
    check(&game::Functions::rwRasterCreate, "RwRasterCreate");
    check(&game::Functions::rwRasterSetFromImage, "RwRasterSetFromImage");
    check(&game::Functions::rwTextureCreate, "RwTextureCreate");
}

}  // namespace
