// The pictures that draw nothing, and the texture stand-in.
//
// [SECTION] Replayed build
// [SECTION] Texture stand-in
#include "tests/support/ReplayedBuild.h"

#include "platform/Game.h"

namespace replay {

// [SECTION] Replayed build

const raster::RasterOps kFloorRasterOps{
    [](Canvas&, const tg::Path&, const CanvasColor&, FillMode) {},
    [](Canvas&, const tg::Path&, PolylineKind, const CanvasColor&, float) {},
    [](Canvas&, int32_t, float, float, float, float) {},
    [](Canvas& first, Canvas& second, int32_t n, const WedgeGeometry&, int32_t, const CanvasColor&,
       const CanvasColor&) {
        // Resetting is part of the wedge operation, as in the plain FillWedge, so it has to happen
        // even though nothing is drawn; otherwise the canvases would keep an earlier picture and
        // size.
        first.Reset(n, n);
        second.Reset(n, n);
    },
};

// [SECTION] Texture stand-in

TextureCapture* TextureCapture::active_ = nullptr;

struct CaptureFunctions {
    static RwImage* ImageCreate(int width, int height, int depth) {
        TextureCapture& c = *TextureCapture::active_;
        // One record serves every image, so creating the next image overwrites the fields of the
        // last.
        uint8_t* record = c.imageRecord_;
        game::WriteField<int32_t>(record, game::kLayout.imageWidth, width);
        game::WriteField<int32_t>(record, game::kLayout.imageHeight, height);
        game::WriteField<int32_t>(record, game::kLayout.imageDepth, depth);
        // Rows are packed at four bytes a pixel whatever the depth: a width of 256 gives a stride
        // of 1024.
        game::WriteField<int32_t>(record, game::kLayout.imageStride, width * 4);
        return reinterpret_cast<RwImage*>(record);
    }
    static RwImage* AllocatePixels(RwImage* image) {
        TextureCapture& c = *TextureCapture::active_;
        const size_t bytes =
            static_cast<size_t>(game::ReadField<int32_t>(image, game::kLayout.imageStride)) *
            static_cast<size_t>(game::ReadField<int32_t>(image, game::kLayout.imageHeight));
        // The buffer only grows and is not cleared between images. Growing may move it, so a pixel
        // pointer holds only until the next allocation.
        if (c.image_.size() < bytes) c.image_.resize(bytes);
        game::WriteField<uint8_t*>(image, game::kLayout.imagePixels, c.image_.data());
        return image;
    }
    static int ImageDestroy(RwImage*) { return 1; }
    static RwRaster* RasterCreate(int, int, int, int) {
        return reinterpret_cast<RwRaster*>(TextureCapture::active_->rasterRecord_);
    }
    static RwRaster* RasterSetFromImage(RwRaster* raster, RwImage* image) {
        TextureCapture& c = *TextureCapture::active_;
        // The pixels must be copied now, because the next image reuses the same buffer. Without
        // keep, this copy and its allocation are left out.
        if (c.keep_) {
            const int32_t w = game::ReadField<int32_t>(image, game::kLayout.imageWidth);
            const int32_t h = game::ReadField<int32_t>(image, game::kLayout.imageHeight);
            const uint8_t* from = game::ReadField<uint8_t*>(image, game::kLayout.imagePixels);
            c.kept_.push_back({w, h,
                               std::vector<uint8_t>(from, from + static_cast<size_t>(w) *
                                                                     static_cast<size_t>(h) * 4u)});
        }
        return raster;
    }
    static RwTexture* TextureCreate(RwRaster*) {
        TextureCapture& c = *TextureCapture::active_;
        // Counts textures whether or not they are kept, and ClearKept leaves it alone. Every
        // texture is the same record, so addresses do not tell them apart.
        ++c.created_;
        return reinterpret_cast<RwTexture*>(c.textureRecord_);
    }
    static int RasterDestroy(RwRaster*) { return 1; }
    static int TextureDestroy(RwTexture*) { return 1; }
};

TextureCapture::TextureCapture(bool keep) : keep_(keep) {
    // The whole table is saved before any entry changes, so the destructor can put it back in one
    // assignment.
    saved_ = game::fn;
    // Only one capture may live at a time: there is a single pointer, and the destructor clears it
    // rather than returning to an earlier capture.
    active_ = this;
    game::fn.rwImageCreate = &CaptureFunctions::ImageCreate;
    game::fn.rwImageAllocatePixels = &CaptureFunctions::AllocatePixels;
    game::fn.rwImageDestroy = &CaptureFunctions::ImageDestroy;
    game::fn.rwRasterCreate = &CaptureFunctions::RasterCreate;
    game::fn.rwRasterSetFromImage = &CaptureFunctions::RasterSetFromImage;
    game::fn.rwTextureCreate = &CaptureFunctions::TextureCreate;
    game::fn.rwRasterDestroy = &CaptureFunctions::RasterDestroy;
    game::fn.rwTextureDestroy = &CaptureFunctions::TextureDestroy;
}

TextureCapture::~TextureCapture() {
    game::fn = saved_;
    active_ = nullptr;
}

}  // namespace replay
