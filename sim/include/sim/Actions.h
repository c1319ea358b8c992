// Player and game actions built from the simulator's primitives, shared by the
// scenario driver and the tests.
#pragma once

namespace sim {

inline constexpr int kPress = 1;
inline constexpr int kRelease = 2;
inline constexpr int kMove = 3;

struct ScreenPoint {
    int x, y;
};

// Centre of the screen (the middle of the centre cell).
ScreenPoint ScreenCentre();
// A point on sector k's bisector, at `radiusFraction` of the way from the wheel's
// centre disc (0) to its outer edge (1), as the wheel is laid out on this screen.
ScreenPoint SectorPoint(int sector, float radiusFraction = 0.5f);
// The wheel's centre.
ScreenPoint WheelCentre();

// Where a point of the screen lies for the wheel, as it is laid out on this
// screen: in the centre cell (the middle of the 3 x 3 grid, where a double tap
// opens it), and on the open wheel: its centre disc, a sector, or neither.
struct WheelSpot {
    enum Place { kCentreDisc, kSector, kNoSector } place;
    int sector;  // 0..6 on a sector, -1 otherwise
    bool inCentreCell;
};
WheelSpot WheelSpotAt(int x, int y);

void Tap(ScreenPoint at, int index = 0);  // press then release, no time passes
// Two taps 100 ms apart in the screen's centre: raises the wheel's open request.
void DoubleTapCentre();
// One game frame after `ms` milliseconds: tick, skeleton update, scene, HUD.
void Frame(int ms = 16);
void Frames(int count, int ms = 16);
void AdvanceMs(int ms);

}  // namespace sim
