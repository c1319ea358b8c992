// The texture build replayed with a chosen form, and the texture stand-in.
//
// [SECTION] Replayed build
// [SECTION] Texture stand-in
#include "tests/support/ReplayedBuild.h"

#include "platform/Game.h"
#include "raster/reference/Reference.h"

namespace replay {

// [SECTION] Replayed build

namespace {

// The picture of `entry` with the plain reference rasterisers.
void DrawPlain(Canvas& canvas, const WheelTextureEntry& entry, const WheelPictureParams& p) {
    const int32_t k = entry.index;
    switch (entry.role) {
        case WheelTextureRole::kRing:
            canvas.Reset(p.sizes.ringSize, p.sizes.ringSize);
            reference::BuildRingTexture(canvas, p.sizes.ringSize, p.outerRadius, p.innerRadius,
                                        p.rimWidth, p.lineWidth);
            return;
        case WheelTextureRole::kHoverWedge:
            reference::FillWedge(canvas, p.sizes.wedgeSize, p.wedge, k, kHoverColour);
            return;
        case WheelTextureRole::kStateWedge:
            reference::FillWedge(canvas, p.sizes.wedgeSize, p.wedge, k, kStateColour);
            return;
        case WheelTextureRole::kIcon:
        case WheelTextureRole::kDimmedIcon: {
            const IconVariant variant = entry.role == WheelTextureRole::kDimmedIcon
                                            ? IconVariant::kDimmed
                                            : IconVariant::kNormal;
            reference::RenderIcon(canvas, p.sizes.iconTextureSize, p.iconPixels, k, variant);
            return;
        }
        case WheelTextureRole::kLabel:
            reference::RenderLabel(canvas, p.sizes.labelWidth, p.sizes.labelHeight,
                                   WheelLabelText(k), p.labelFontSize);
            return;
    }
}

}  // namespace

void DrawWheelPictures(Canvas& canvas, const WheelPictureParams& params, BuildForm form,
                       void (*done)(const Canvas& canvas, int index, void* context),
                       void* context) {
    int index = 0;
    for (const WheelTextureEntry& entry : kWheelTextureOrder) {
        switch (form) {
            case BuildForm::kPlain:
                DrawPlain(canvas, entry, params);
                break;
            case BuildForm::kFloor:
                canvas.Reset(TextureWidthOf(entry.role, params.sizes),
                             TextureHeightOf(entry.role, params.sizes));
                break;
        }
        done(canvas, index++, context);
    }
}

// [SECTION] Texture stand-in

TextureCapture* TextureCapture::active_ = nullptr;

struct CaptureFunctions {
    static RwImage* ImageCreate(int width, int height, int depth) {
        TextureCapture& c = *TextureCapture::active_;
        uint8_t* record = c.imageRecord_;
        game::WriteField<int32_t>(record, game::kLayout.imageWidth, width);
        game::WriteField<int32_t>(record, game::kLayout.imageHeight, height);
        game::WriteField<int32_t>(record, game::kLayout.imageDepth, depth);
        game::WriteField<int32_t>(record, game::kLayout.imageStride, width * 4);
        return reinterpret_cast<RwImage*>(record);
    }
    static RwImage* AllocatePixels(RwImage* image) {
        TextureCapture& c = *TextureCapture::active_;
        const size_t bytes =
            static_cast<size_t>(game::ReadField<int32_t>(image, game::kLayout.imageStride)) *
            static_cast<size_t>(game::ReadField<int32_t>(image, game::kLayout.imageHeight));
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
        ++c.created_;
        return reinterpret_cast<RwTexture*>(c.textureRecord_);
    }
    static int RasterDestroy(RwRaster*) { return 1; }
    static int TextureDestroy(RwTexture*) { return 1; }
};

TextureCapture::TextureCapture(bool keep) : keep_(keep) {
    saved_ = game::fn;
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
