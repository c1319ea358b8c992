#include "overlay/WheelTextures.h"

void OnShutdownRw() {}
