// Game textures from RGBA pixels, their destruction, and the sprite draw, through
// the game's RenderWare functions.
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

}  // namespace

RwTexture* CreateTexture(int32_t width, int32_t height, const uint8_t* rgba) {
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
    for (int32_t y = 0; y < height; ++y) {
        std::memcpy(imagePixels + static_cast<size_t>(y) * static_cast<size_t>(stride),
                    rgba + static_cast<size_t>(y) * rowBytes, rowBytes);
    }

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
