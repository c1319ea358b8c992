// Animated pictures: RGBA frames with their times written as one animated WebP,
// lossless, through libwebp's animation encoder, and read back with its decoder.
// Builds without libwebp (the cross builds) have AnimationAvailable() false, and
// the writer then refuses to finish.
//
// Usage: AnimationWriter writer(w, h); writer.Add(rgba, ms) for each frame in time
// order; writer.Finish(path, endMs, error) writes the file whole or not at all.
// ReadAnimation gives the frames back as full pictures with their times.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sim {

bool AnimationAvailable();

class AnimationWriter {
  public:
    AnimationWriter(int width, int height);
    ~AnimationWriter();
    AnimationWriter(const AnimationWriter&) = delete;
    AnimationWriter& operator=(const AnimationWriter&) = delete;

    // A frame (width x height RGBA, tight rows) shown from `ms` milliseconds after
    // the animation's start; times must increase. False when the encoder refuses.
    bool Add(const std::vector<uint8_t>& rgba, int64_t ms);
    // Encodes the frames (the last one shown until endMs) and writes `path`
    // through a temporary file renamed into place: on any failure nothing is left
    // behind and `error` says why.
    bool Finish(const std::string& path, int64_t endMs, std::string& error);
    int FrameCount() const { return frames_; }

  private:
    struct Encoder;
    std::unique_ptr<Encoder> encoder_;
    int width_, height_;
    int frames_ = 0;
};

struct DecodedFrame {
    int64_t startMs = 0;     // when the frame shows, from the animation's start
    int64_t durationMs = 0;  // how long it stays
    std::vector<uint8_t> rgba;
};
struct DecodedAnimation {
    int width = 0, height = 0;
    int loopCount = -1;  // 0: forever
    std::vector<DecodedFrame> frames;
};

// The whole animation as full pictures; false when the file is not a readable
// animated WebP (or this build has no libwebp).
bool ReadAnimation(const std::string& path, DecodedAnimation& out);

}  // namespace sim
