/*
 * Converts fractions of the screen into pixel points, sorts points by the part of the wheel they
 * hit, and drives the game by sending touches and advancing the clock. SectorPoint places points
 * by the same centre and ring radii that WheelSpotAt measures against, so 0.65, 0.5016, 0.118 and
 * 0.232 must stay equal in both. Nothing is kept between calls.
 */
#include "sim/Actions.h"

#include <cmath>

#include "core/Wheel.h"
#include "input/WheelInput.h"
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

// A radiusFraction of 0 is the ring's inner edge, 1 its outer edge. Angles run clockwise from
// straight up in sevenths of a turn, and the added half aims at the middle: sector 0 gives about
// 25.7 degrees.
ScreenPoint SectorPoint(int sector, float radiusFraction) {
    const double h = ScreenHeight();
    const double inner = 0.118 * h, outer = 0.232 * h;
    const double radius = inner + (outer - inner) * radiusFraction;
    const double angle = (sector + 0.5) * 2.0 * 3.14159265358979 / 7.0;
    return {static_cast<int>(std::lround(0.65 * ScreenWidth() + radius * std::sin(angle))),
            static_cast<int>(std::lround(0.5016 * h - radius * std::cos(angle)))};
}

WheelSpot WheelSpotAt(int x, int y) {
    const float w = static_cast<float>(ScreenWidth());
    const float h = static_cast<float>(ScreenHeight());
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    // Lower bounds count and upper ones do not: at width 1200, x from 400 to 799 is in the middle
    // column.
    const bool middleColumn = fx >= w / 3.0f && fx < (w + w) / 3.0f;
    const bool middleRow = fy >= h / 3.0f && fy < (h + h) / 3.0f;
    const float dx = fx - 0.65f * w, dy = fy - 0.5016f * h;
    const float distance = std::sqrt(dx * dx + dy * dy);
    WheelSpot spot{WheelSpot::kNoSector, -1, middleColumn && middleRow};
    // Out to the drawn ring everywhere; beyond it, within the slack, except in the centre cell.
    const float reach = (spot.inCentreCell ? 1.0f : kSectorHitScale) * (0.232f * h);
    if (distance <= 0.118f * h) {
        spot.place = WheelSpot::kCentreDisc;
    } else if (distance <= reach) {
        spot.place = WheelSpot::kSector;
        spot.sector = core::SectorAt(core::WheelAngle(dx, dy));
    }
    return spot;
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
    // The clock has moved before the tick runs, and the HUD comes last so that it draws over the
    // scene.
    GameProcess();
    UpdateSkeletons();
    RenderScene();
    DrawHud();
}

void Frames(int count, int ms) {
    for (int i = 0; i < count; ++i) Frame(ms);
}

}  // namespace sim
