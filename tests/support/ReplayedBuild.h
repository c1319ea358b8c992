// The wheel's texture build replayed outside the overlay, for the differential
// tests and the build benchmark: the 37 pictures in the overlay's order
// (kWheelTextureOrder), drawn with the plain reference forms, or not drawn at all (the floor: the
// same canvas resets and copies, no rasterising); and a stand-in for the game's texture functions
// that copies every texture into an image-sized buffer.
#pragma once

#include <cstdint>
#include <vector>

#include "overlay/WheelTextures.h"
#include "platform/Game.h"
#include "raster/Canvas.h"

namespace replay {

enum class BuildForm { kPlain, kFloor };

// Draws the pictures in the build's order, calling done(canvas, index) after
// each, as the build calls Canvas::ToTexture.
void DrawWheelPictures(Canvas& canvas, const WheelPictureParams& params, BuildForm form,
                       void (*done)(const Canvas& canvas, int index, void* context), void* context);

// Replaces the game's image, raster and texture functions (game::fn) while it
// lives: each texture's rows are copied into one image buffer as the game's
// image would hold them, and, when `keep`, kept for reading. Textures are fake
// records that need no destruction. Restores the functions it replaced.
class TextureCapture {
  public:
    explicit TextureCapture(bool keep);
    ~TextureCapture();
    TextureCapture(const TextureCapture&) = delete;
    TextureCapture& operator=(const TextureCapture&) = delete;

    struct Texture {
        int32_t width, height;
        std::vector<uint8_t> rgba;  // tight rows
    };
    const std::vector<Texture>& Kept() const { return kept_; }
    void ClearKept() { kept_.clear(); }
    int Created() const { return created_; }

  private:
    static TextureCapture* active_;
    bool keep_;
    int created_ = 0;
    std::vector<Texture> kept_;
    std::vector<uint8_t> image_;  // the image memory, grown to the largest texture
    alignas(8) uint8_t imageRecord_[128] = {};
    alignas(8) uint8_t rasterRecord_[128] = {};
    alignas(8) uint8_t textureRecord_[128] = {};
    game::Functions saved_{};

    friend struct CaptureFunctions;
};

}  // namespace replay
