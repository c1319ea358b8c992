#include "overlay/OverlayFrame.h"

void OnDrawHud() {}
