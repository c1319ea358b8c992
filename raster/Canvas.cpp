// The canvas buffer: reset, per-pixel source-over blending, and the copy into a
// game texture through RenderWare.
//
// [SECTION] Buffer
// [SECTION] Blending
// [SECTION] Texture
#include "raster/Canvas.h"

#include <cstring>

namespace {

// Raster type 4 (texture) with format 0x500 (8888: 8 bits per channel, alpha).
constexpr int kRasterTextureRgba8888 = 0x504;
// Filter mode 2 (linear) in bits 0..7, address mode 3 (clamp) for U (bits 8..11)
// and V (bits 12..15).
constexpr uint32_t kLinearClampFilterAddressing = 0x3302;

// A computed channel value to a byte: above 255 saturates, otherwise rounds half up.
uint8_t ChannelByte(float value) {
    if (value > 255.0f) return 255;
    const float rounded = value + 0.5f;
    if (!(rounded >= 1.0f)) return 0;  // also keeps a negative value from wrapping
    return static_cast<uint8_t>(rounded);
}

}  // namespace

// [SECTION] Buffer

void Canvas::Reset(int32_t newWidth, int32_t newHeight) {
    width = newWidth > 0 ? newWidth : 0;
    height = newHeight > 0 ? newHeight : 0;
    pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4u, 0);
}

// [SECTION] Blending

void Canvas::Blend(int32_t x, int32_t y, const CanvasColor& colour, float coverage) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    const float a = coverage * colour.a;
    if (!(a > 0.0f)) return;
    uint8_t* px =
        &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) *
                4u];
    const float d = static_cast<float>(px[3]) / 255.0f;
    const float outA = a + d * (1.0f - a);
    const float k = d * (1.0f - a);
    const float source[3] = {colour.r, colour.g, colour.b};
    for (int c = 0; c < 3; ++c) {
        px[c] = ChannelByte((source[c] * a + k * static_cast<float>(px[c])) / outA);
    }
    const float alpha = outA * 255.0f + 0.5f;
    px[3] = alpha > 255.0f ? 255 : static_cast<uint8_t>(alpha);
}

// [SECTION] Texture

RwTexture* Canvas::ToTexture() const {
    const game::Functions& rw = game::fn;
    if (rw.rwImageCreate == nullptr || rw.rwImageAllocatePixels == nullptr ||
        rw.rwImageDestroy == nullptr || rw.rwRasterCreate == nullptr ||
        rw.rwRasterSetFromImage == nullptr || rw.rwTextureCreate == nullptr) {
        return nullptr;
    }

    RwImage* image = rw.rwImageCreate(width, height, 32);
    if (image == nullptr) return nullptr;
    rw.rwImageAllocatePixels(image);
    uint8_t* imagePixels = game::ReadField<uint8_t*>(image, game::kLayout.imagePixels);
    const int32_t stride = game::ReadField<int32_t>(image, game::kLayout.imageStride);
    const size_t rowBytes = static_cast<size_t>(width) * 4u;
    // A stride shorter than a row would write past the image's memory.
    const bool strideFits = height == 0 || (stride >= 0 && static_cast<size_t>(stride) >= rowBytes);
    if (imagePixels == nullptr || !strideFits) {
        rw.rwImageDestroy(image);
        return nullptr;
    }
    for (int32_t y = 0; y < height; ++y) {
        std::memcpy(imagePixels + static_cast<size_t>(y) * static_cast<size_t>(stride),
                    pixels.data() + static_cast<size_t>(y) * rowBytes, rowBytes);
    }

    RwRaster* raster = rw.rwRasterCreate(width, height, 32, kRasterTextureRgba8888);
    if (raster == nullptr) {
        rw.rwImageDestroy(image);
        return nullptr;
    }
    rw.rwRasterSetFromImage(raster, image);
    rw.rwImageDestroy(image);

    RwTexture* texture = rw.rwTextureCreate(raster);
    if (texture == nullptr) {
        // A failed build is retried every frame: the raster must not pile up.
        if (rw.rwRasterDestroy != nullptr) rw.rwRasterDestroy(raster);
        return nullptr;
    }
    game::WriteField<uint32_t>(texture, game::kLayout.textureFilterAddressing,
                               kLinearClampFilterAddressing);
    return texture;
}
