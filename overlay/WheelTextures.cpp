#include "overlay/WheelTextures.h"

// Interim: no textures yet.
bool WheelTexturesNeedRebuild(float, float) {
    return false;
}
bool BuildWheelTextures(int, int, const OverlayLayout&) {
    return true;
}
void ReleaseWheelTextures() {}
void OnShutdownRw() {}
