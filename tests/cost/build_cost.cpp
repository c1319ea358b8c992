// One whole first-open build of the wheel's 37 textures on the game thread alone,
// for the instruction-count guard (check_build_cost.cmake runs it under
// valgrind). The simulator's processor count of 1 leaves the build no worker,
// so the count does not depend on scheduling; the game's texture functions are
// the test stand-in that copies every texture into an image-sized buffer.
//
//   vestaro_build_cost HEIGHT   builds for a HEIGHT-line 16:9 screen
//   vestaro_build_cost 0        everything but the build (the baseline)
#include <cstdio>
#include <cstdlib>

#include "overlay/TextureBuild.h"
#include "overlay/WheelTextures.h"
#include "sim/Clock.h"
#include "tests/support/ReplayedBuild.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: vestaro_build_cost HEIGHT (0: no build)\n");
        return 2;
    }
    const int height = std::atoi(argv[1]);
    sim::SetProcessorCount(1);
    if (BuildWorkerCount() != 0) {
        std::fprintf(stderr, "the build would start workers: the count would depend on them\n");
        return 1;
    }
    replay::TextureCapture capture(false);
    if (height <= 0) return 0;
    const int width = (height * 16 + 4) / 9;
    const bool built = BuildWheelTextures(ScreenFrameFor(width, height));
    ReleaseWheelTextures();
    if (!built || capture.Created() != kWheelTextureCount) {
        std::fprintf(stderr, "the build at %d lines failed\n", height);
        return 1;
    }
    return 0;
}
