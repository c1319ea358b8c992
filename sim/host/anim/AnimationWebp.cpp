// Animated WebP through libwebp: WebPAnimEncoder (libwebpmux) to write,
// WebPAnimDecoder (libwebpdemux) to read. Lossless, so every frame decodes to
// exactly the pixels it was given.
#include <webp/demux.h>
#include <webp/encode.h>
#include <webp/mux.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "sim/Animation.h"

namespace sim {

// Owns the native encoder so every exit path releases it. Once failed is set, Add and Finish
// refuse without touching encoder, which may still be null.
struct AnimationWriter::Encoder {
    WebPAnimEncoder* encoder = nullptr;
    WebPConfig config{};
    bool failed = false;
    ~Encoder() {
        if (encoder != nullptr) WebPAnimEncoderDelete(encoder);
    }
};

bool AnimationAvailable() {
    return true;
}

AnimationWriter::AnimationWriter(int width, int height)
    : encoder_(std::make_unique<Encoder>()), width_(width), height_(height) {
    WebPAnimEncoderOptions options;
    if (!WebPAnimEncoderOptionsInit(&options) || !WebPConfigInit(&encoder_->config)) {
        encoder_->failed = true;
        return;
    }
    options.anim_params.loop_count = 0;  // forever
    options.anim_params.bgcolor = 0xff000000u;
    encoder_->config.lossless = 1;
    encoder_->config.quality = 75;  // lossless effort: the encoder's default trade-off
    encoder_->config.method = 4;
    encoder_->config.exact = 1;  // keep the colour under transparent pixels too
    encoder_->encoder = WebPAnimEncoderNew(width, height, &options);
    encoder_->failed = encoder_->encoder == nullptr;
}

AnimationWriter::~AnimationWriter() = default;

bool AnimationWriter::Add(const std::vector<uint8_t>& rgba, int64_t ms) {
    if (encoder_->failed) return false;
    // Tight rows, exact size: a 2 x 3 frame needs 24 bytes. A mismatch is refused before failed is
    // touched, so the writer still accepts later frames.
    if (rgba.size() != static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4) {
        return false;
    }
    WebPPicture picture;
    if (!WebPPictureInit(&picture)) return false;
    picture.use_argb = 1;
    picture.width = width_;
    picture.height = height_;
    // The import copies the pixels into the picture's own buffer, which is why the picture is
    // freed below on success and failure alike.
    bool ok = WebPPictureImportRGBA(&picture, rgba.data(), width_ * 4) != 0;
    ok = ok && WebPAnimEncoderAdd(encoder_->encoder, &picture, static_cast<int>(ms),
                                  &encoder_->config) != 0;
    WebPPictureFree(&picture);
    if (ok) ++frames_;
    // A refused frame ends the whole writer: later Add calls return false and Finish writes
    // nothing, rather than leaving a file with a gap.
    encoder_->failed = !ok;
    return ok;
}

bool AnimationWriter::Finish(const std::string& path, int64_t endMs, std::string& error) {
    if (encoder_->failed || frames_ == 0) {
        error = frames_ == 0 ? "no frames to write" : "the WebP encoder failed";
        return false;
    }
    WebPData data;
    WebPDataInit(&data);
    // The null frame adds no picture; its timestamp marks the end of the last one. With frames at
    // 0 and 100 and endMs 250, the last frame lasts 150 ms. It has to come before the assembly.
    if (!WebPAnimEncoderAdd(encoder_->encoder, nullptr, static_cast<int>(endMs), nullptr) ||
        !WebPAnimEncoderAssemble(encoder_->encoder, &data)) {
        error =
            std::string("the WebP encoder failed: ") + WebPAnimEncoderGetError(encoder_->encoder);
        WebPDataClear(&data);
        return false;
    }
    // Beside the target, so the rename stays within one folder and an existing file at path
    // survives until the new one is complete.
    const std::string part = path + ".part";
    bool written = false;
    {
        // The inner scope closes the stream before the rename or removal.
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        if (out) {
            out.write(reinterpret_cast<const char*>(data.bytes),
                      static_cast<std::streamsize>(data.size));
            // Flushing first brings out errors from buffered data, such as a full disk, while the
            // rename can still be skipped.
            written = static_cast<bool>(out.flush());
        }
    }
    WebPDataClear(&data);
    std::error_code ec;
    if (written) std::filesystem::rename(part, path, ec);
    if (!written || ec) {
        // This reuses ec and overwrites the rename's result, so the branch must already be chosen.
        std::filesystem::remove(part, ec);
        error = "cannot write " + path;
        return false;
    }
    return true;
}

bool ReadAnimation(const std::string& path, DecodedAnimation& out) {
    out = DecodedAnimation{};
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                     std::istreambuf_iterator<char>()};
    // Only borrows the memory: bytes must outlive the decoder.
    WebPData data{bytes.data(), bytes.size()};
    WebPAnimDecoderOptions options;
    if (!WebPAnimDecoderOptionsInit(&options)) return false;
    options.color_mode = MODE_RGBA;
    options.use_threads = 0;
    WebPAnimDecoder* decoder = WebPAnimDecoderNew(&data, &options);
    if (decoder == nullptr) return false;
    WebPAnimInfo info;
    bool ok = WebPAnimDecoderGetInfo(decoder, &info) != 0;
    if (ok) {
        out.width = static_cast<int>(info.canvas_width);
        out.height = static_cast<int>(info.canvas_height);
        out.loopCount = static_cast<int>(info.loop_count);
    }
    const size_t bytesPerFrame = static_cast<size_t>(out.width) * out.height * 4;
    int64_t previousEnd = 0;
    while (ok && WebPAnimDecoderHasMoreFrames(decoder)) {
        uint8_t* pixels = nullptr;
        int endMs = 0;  // the decoder gives each frame's end time
        ok = WebPAnimDecoderGetNext(decoder, &pixels, &endMs) != 0;
        if (!ok) break;
        DecodedFrame frame;
        frame.startMs = previousEnd;
        // End times 100 and 250 give a frame at 0 lasting 100 ms, then one at 100 lasting 150 ms.
        frame.durationMs = endMs - previousEnd;
        // The decoder owns pixels and reuses that canvas for the next frame, so each frame needs
        // its own copy.
        frame.rgba.assign(pixels, pixels + bytesPerFrame);
        out.frames.push_back(std::move(frame));
        previousEnd = endMs;
    }
    WebPAnimDecoderDelete(decoder);
    // After a decoding error, out keeps the frames read so far, so callers must check the result.
    return ok;
}

}  // namespace sim
