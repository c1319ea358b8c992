// One whole first-open build of the wheel's 37 textures on the game thread alone,
// for the instruction-count guard (check_build_cost.cmake runs it under
// valgrind). The simulator's processor count of 1 leaves the build no worker,
// so the count does not depend on scheduling; the game's texture functions are
// the test stand-in that copies every texture into an image-sized buffer.
//
//   vestaro_build_cost HEIGHT       builds for a HEIGHT-line 16:9 screen
//   vestaro_build_cost HEIGHT JOB   draws only the build's job JOB (kBuildJobs: 0 the
//                                   ring, 1-7 the wedge pairs, 8-14 the icon pairs,
//                                   15-22 the labels) as the build draws it, for
//                                   each picture's own count
//   vestaro_build_cost 0            everything but the build (the baseline)
#include <cstdio>
#include <cstdlib>

#include "overlay/ScreenFrame.h"
#include "overlay/TextureBuild.h"
#include "overlay/WheelTextures.h"
#include "sim/Clock.h"
#include "tests/support/ReplayedBuild.h"

namespace {

// Draws job `job` of the build for a 16:9 screen `height` lines high; false when
// the overlay draws on no such screen.
bool DrawOneJob(int height, int job) {
    const ScreenFrame screen = ScreenFrameFor((height * 16 + 4) / 9, height);
    if (screen.refusal != ScreenRefusal::kNone) return false;
    const WheelPictureParams params = WheelPictureParamsFor(screen.layout, screen.sizes);
    Canvas canvases[kMaxCanvasesPerJob];
    DrawWheelJob(kBuildJobs.jobs[job], canvases, params, raster::kFastRasterOps);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: vestaro_build_cost HEIGHT [JOB] (0: no build)\n");
        return 2;
    }
    const int height = std::atoi(argv[1]);
    if (argc == 3) {
        char* end = nullptr;
        const long job = std::strtol(argv[2], &end, 10);
        if (*argv[2] == '\0' || *end != '\0' || job < 0 || job >= kBuildJobs.count) {
            std::fprintf(stderr, "vestaro_build_cost: JOB %s: is not a job, 0 to %d\n", argv[2],
                         kBuildJobs.count - 1);
            return 2;
        }
        if (!DrawOneJob(height, static_cast<int>(job))) {
            std::fprintf(stderr,
                         "vestaro_build_cost: HEIGHT %s: the wheel draws on no such screen\n",
                         argv[1]);
            return 2;
        }
        return 0;
    }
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
