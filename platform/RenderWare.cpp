// Game textures from RGBA pixels, their destruction, and the sprite draw, through
// the game's RenderWare functions.
#include <algorithm>
#include <cstring>

#include "platform/Game.h"

namespace game {
namespace {

// Raster type 4 (texture) with format 0x500 (8888: 8 bits per channel, alpha).
constexpr int kRasterTextureRgba8888 = 0x504;
// Filter mode 2 (linear) in bits 0..7, address mode 3 (clamp) for U (bits 8..11)
// and V (bits 12..15).
constexpr uint32_t kLinearClampFilterAddressing = 0x3302;

bool TextureFunctionsBound() {
    return fn.rwImageCreate != nullptr && fn.rwImageAllocatePixels != nullptr &&
           fn.rwImageDestroy != nullptr && fn.rwRasterCreate != nullptr &&
           fn.rwRasterSetFromImage != nullptr && fn.rwTextureCreate != nullptr;
}

// Writes 0 to `count` rows of `rowBytes` bytes from `to`, `stride` bytes apart:
// tight rows in one go, padded rows one by one (the padding is the image's).
void ClearRows(uint8_t* to, size_t stride, size_t rowBytes, int32_t count) {
    if (count <= 0) return;
    if (stride == rowBytes) {
        std::memset(to, 0, rowBytes * static_cast<size_t>(count));
        return;
    }
    for (int32_t y = 0; y < count; ++y)
        std::memset(to + static_cast<size_t>(y) * stride, 0, rowBytes);
}

// The picture's rows into the image's, `stride` bytes apart: the pixels within
// `bounds` copied, everything else written 0 (most of a wedge's picture).
void CopyIntoImage(uint8_t* image, int32_t stride, int32_t width, int32_t height,
                   const uint8_t* rgba, const PictureBounds& bounds) {
    const size_t rowBytes = static_cast<size_t>(width) * 4u;
    const size_t step = static_cast<size_t>(stride);
    const PictureBounds b{std::max(bounds.left, 0), std::max(bounds.top, 0),
                          std::min(bounds.right, width - 1), std::min(bounds.bottom, height - 1)};
    if (b.left > b.right || b.top > b.bottom) {
        ClearRows(image, step, rowBytes, height);
        return;
    }
    ClearRows(image, step, rowBytes, b.top);
    const size_t first = static_cast<size_t>(b.left) * 4u;
    const size_t end = (static_cast<size_t>(b.right) + 1u) * 4u;
    for (int32_t y = b.top; y <= b.bottom; ++y) {
        uint8_t* to = image + static_cast<size_t>(y) * step;
        std::memset(to, 0, first);
        std::memcpy(to + first, rgba + static_cast<size_t>(y) * rowBytes + first, end - first);
        std::memset(to + end, 0, rowBytes - end);
    }
    ClearRows(image + (static_cast<size_t>(b.bottom) + 1u) * step, step, rowBytes,
              height - 1 - b.bottom);
}

}  // namespace

RwTexture* CreateTexture(int32_t width, int32_t height, const uint8_t* rgba,
                         const PictureBounds& bounds) {
    if (!TextureFunctionsBound()) return nullptr;

    RwImage* image = fn.rwImageCreate(width, height, 32);
    if (image == nullptr) return nullptr;
    fn.rwImageAllocatePixels(image);
    uint8_t* imagePixels = ReadField<uint8_t*>(image, kLayout.imagePixels);
    const int32_t stride = ReadField<int32_t>(image, kLayout.imageStride);
    const size_t rowBytes = static_cast<size_t>(width) * 4u;
    // A stride shorter than a row would write past the image's memory.
    const bool strideFits = height == 0 || (stride >= 0 && static_cast<size_t>(stride) >= rowBytes);
    if (imagePixels == nullptr || !strideFits) {
        fn.rwImageDestroy(image);
        return nullptr;
    }
    CopyIntoImage(imagePixels, stride, width, height, rgba, bounds);

    RwRaster* raster = fn.rwRasterCreate(width, height, 32, kRasterTextureRgba8888);
    if (raster == nullptr) {
        fn.rwImageDestroy(image);
        return nullptr;
    }
    fn.rwRasterSetFromImage(raster, image);
    fn.rwImageDestroy(image);

    RwTexture* texture = fn.rwTextureCreate(raster);
    if (texture == nullptr) {
        // A failed build is tried again: the raster must not pile up.
        if (fn.rwRasterDestroy != nullptr) fn.rwRasterDestroy(raster);
        return nullptr;
    }
    WriteField<uint32_t>(texture, kLayout.textureFilterAddressing, kLinearClampFilterAddressing);
    return texture;
}

void DestroyTexture(RwTexture* texture) {
    if (texture != nullptr && fn.rwTextureDestroy != nullptr) fn.rwTextureDestroy(texture);
}

void DrawSprite(CSprite2d& sprite, RwTexture* texture, float left, float top, float width,
                float height, const CRGBA& colour) {
    if (fn.spriteDraw == nullptr) return;
    sprite.texture = texture;
    fn.spriteDraw(&sprite, left, top, width, height, colour);
    sprite.texture = nullptr;
}

}  // namespace game
