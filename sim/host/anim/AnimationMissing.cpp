// Builds without libwebp (the cross builds): no animations are written or read.
#include "sim/Animation.h"

namespace sim {

struct AnimationWriter::Encoder {};

bool AnimationAvailable() {
    return false;
}

AnimationWriter::AnimationWriter(int width, int height) : width_(width), height_(height) {}
AnimationWriter::~AnimationWriter() = default;

bool AnimationWriter::Add(const std::vector<uint8_t>&, int64_t) {
    return false;
}

bool AnimationWriter::Finish(const std::string&, int64_t, std::string& error) {
    error = "no animation support in this build (libwebp missing)";
    return false;
}

bool ReadAnimation(const std::string&, DecodedAnimation& out) {
    out = DecodedAnimation{};
    return false;
}

}  // namespace sim
