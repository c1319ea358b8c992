// The player's fingers in the simulator's pictures: a translucent disc under each
// finger that is down, and a ring that widens and fades for a moment where one
// lifted, drawn over the game's picture (never into it), so a screenshot or a
// recording shows the taps and presses that made it.
//
// Usage (the scenario player): Touched after each touch event it sends; DrawOver
// on a copy of the screen before writing it.
#pragma once

#include <cstdint>
#include <vector>

namespace sim {

class Fingers {
  public:
    // A touch event of the game's kinds (1 press, 2 release, anything else a move)
    // at screen pixel (x, y), sent at `nowNs` on the simulated clock.
    void Touched(int kind, int index, int x, int y, int64_t nowNs);
    // Draws the fingers down and the rings still fading at `nowNs` over `rgba`
    // (width x height, RGBA, tight rows), sized for a screen `height` pixels high.
    void DrawOver(std::vector<uint8_t>& rgba, int width, int height, int64_t nowNs) const;
    // Where finger `index` last touched; (0, 0) for a finger never seen.
    void LastPlace(int index, int& x, int& y) const;
    // How long the ring of a lift shows.
    static constexpr int64_t kRingNs = 400'000'000;

  private:
    struct Finger {
        int index;
        int x, y;
        bool down;
    };
    // One ring per lift, so two quick taps of one finger show two rings.
    struct Lift {
        int x, y;
        int64_t ns;  // when it lifted
    };
    std::vector<Finger> fingers_;
    std::vector<Lift> lifts_;  // the rings that may still show, oldest first
};

}  // namespace sim
