// The wheel's texture build replayed outside the overlay, for the differential
// tests and the benchmark: the 37 pictures in the build's order, drawn with the
// fast forms, the plain forms, or not drawn at all (the floor: the same canvas
// resets and copies, no rasterising), and a stand-in for the game's texture
// functions that copies every texture into an image-sized buffer.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Game.h"
#include "raster/Canvas.h"
#include "raster/WheelRaster.h"

namespace reference {

inline constexpr int kWheelPictureCount = 37;

// Everything the build draws, as the overlay computes it for a screen.
struct WheelBuildParams {
    int32_t ringSize;
    float outerRadius, innerRadius, rimWidth, lineWidth;
    int32_t wedgeSize;
    WedgeGeometry wedge;
    CanvasColor hoverColour, stateColour;
    int32_t iconTextureSize, iconPixels;
    int32_t labelWidth, labelHeight;
    float labelFontSize;
    const char* labels[8];  // INFO, then one per item
};

enum class BuildForm { kFast, kPlain, kFloor };

// Draws the pictures in the build's order (ring; per sector hover and state
// wedge; per item icon and dimmed icon; the labels), calling done(canvas,
// index) after each, as the build calls Canvas::ToTexture.
void DrawWheelPictures(Canvas& canvas, const WheelBuildParams& params, BuildForm form,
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

}  // namespace reference
