// The wheel's texture build replayed outside the pipeline, for the differential
// tests and the build benchmark: the 37 pictures in the overlay's order, drawn by
// the overlay's own switch (DrawWheelJob) with any set of rasteriser operations:
// the plain reference set, or kFloorRasterOps, which draws nothing (the floor:
// the same canvas resets and copies, no rasterising); and a stand-in for the
// game's texture functions that copies every texture into an image-sized buffer.
#pragma once

#include <cstdint>
#include <vector>

#include "overlay/TextureBuild.h"
#include "overlay/WheelTextures.h"
#include "platform/Game.h"
#include "raster/Canvas.h"
#include "raster/RasterOps.h"

namespace replay {

// Draws the pictures in the build's order with `ops` into canvases[0 ..
// kMaxCanvasesPerJob), calling done(canvas, index) for each, index in
// kWheelTextureOrder, as the build's hand-over makes its texture.
template <typename Done>
void DrawWheelPictures(Canvas* canvases, const WheelPictureParams& params,
                       const raster::RasterOps& ops, Done&& done) {
    for (int j = 0; j < kBuildJobs.count; ++j) {
        const BuildJob& job = kBuildJobs.jobs[j];
        DrawWheelJob(job, canvases, params, ops);
        for (int e = 0; e < job.count; ++e)
            done(static_cast<const Canvas&>(canvases[e]), job.first + e);
    }
}

// Rasteriser operations that draw nothing: the pictures' canvases are reset to
// their sizes and left transparent.
extern const raster::RasterOps kFloorRasterOps;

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
