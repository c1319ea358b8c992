#include "overlay/WheelDrawing.h"

// Interim: nothing drawn yet.
void DrawWheelFrame(float, int, int, const OverlayLayout&) {}
