/*
 * Judges a screen size in two steps, first its sides, then the textures derived from them.
 */
#include "overlay/ScreenFrame.h"

ScreenFrame ScreenFrameFor(int width, int height) {
    ScreenFrame screen{width, height, ScreenRefusal::kOutOfRange, {}, {}};
    if (width < kMinScreenSide || height < kMinScreenSide || width > kMaxScreenSide ||
        height > kMaxScreenSide) {
        return screen;
    }
    screen.layout = ComputeOverlayLayout(width, height);
    screen.sizes = WheelTextureSizesFor(screen.layout);
    // A height of 16384 passes the range check, but its ring needs 8192, so it is refused here
    // with layout and sizes filled.
    screen.refusal = LargestTextureSide(screen.sizes) <= kMaxTextureSide
                         ? ScreenRefusal::kNone
                         : ScreenRefusal::kTextureTooLarge;
    return screen;
}
