#include "sim/Actions.h"

#include <cmath>

#include "sim/Clock.h"
#include "sim/Game.h"

namespace sim {

ScreenPoint ScreenCentre() {
    return {ScreenWidth() / 2, ScreenHeight() / 2};
}

ScreenPoint WheelCentre() {
    return {static_cast<int>(std::lround(0.65 * ScreenWidth())),
            static_cast<int>(std::lround(0.5016 * ScreenHeight()))};
}

ScreenPoint SectorPoint(int sector, float radiusFraction) {
    const double h = ScreenHeight();
    const double inner = 0.118 * h, outer = 0.232 * h;
    const double radius = inner + (outer - inner) * radiusFraction;
    const double angle = (sector + 0.5) * 2.0 * 3.14159265358979 / 7.0;
    return {static_cast<int>(std::lround(0.65 * ScreenWidth() + radius * std::sin(angle))),
            static_cast<int>(std::lround(0.5016 * h - radius * std::cos(angle)))};
}

void Tap(ScreenPoint at, int index) {
    Touch(kPress, index, at.x, at.y);
    Touch(kRelease, index, at.x, at.y);
}

void DoubleTapCentre() {
    Tap(ScreenCentre());
    AdvanceMs(100);
    Tap(ScreenCentre());
}

void AdvanceMs(int ms) {
    AdvanceClockMs(ms);
}

void Frame(int ms) {
    AdvanceClockMs(ms);
    GameProcess();
    UpdateSkeletons();
    RenderScene();
    DrawHud();
}

void Frames(int count, int ms) {
    for (int i = 0; i < count; ++i) Frame(ms);
}

}  // namespace sim
