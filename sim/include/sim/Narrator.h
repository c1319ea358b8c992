// The narrator: what became of each touch, each press and each change the player
// would see, in words. It watches the game at its own seams (whether a touch
// reached the game's own handler, the sprites each HUD frame drew, the camera
// stick after a tick, the game's clothing calls, the log, which game functions
// are hooked, and the game's own state) and plays the model of the wheel's rules
// (sim/model/WheelModel.h) beside it, fed with the same events and with what the
// log tells of the game library. The rules say what became of a press, a queued
// toggle or a gesture, and when the wheel opened or closed; the seams confirm
// it. Nothing is read from inside the library. Should the game ever show what
// the rules do not say, one [rules] line says so.
//
// Usage (the scenario player): Start once the library is loaded; Touched after
// each touch event with whether it reached the game; Restarted after the game's
// restart or re-initialisation; ShutDown after the renderer's shutdown; Observe
// after every tick, HUD frame or frame. Each line goes to `say` as it is found,
// e.g.
//   [touch] t=0.356s  press at (1151, 304), finger 0: taken by the wheel, on sector HAT
//   [wheel] t=0.164s  opened: the double tap of the presses at 0.048s and 0.148s
//   [queue] t=0.372s  press on HAT at 0.356s: a toggle, plays now
//   [clothes] t=0.972s  HAT taken off (it was texture 0x4a7c1e01, model 0x6b21aa08)
// docs/simulator.md lists every form of line.
//
// The camera tells whether the wheel holds it even while the wheel is not drawn:
// the narrator gives the player a thumb on the camera stick (sim::SetCameraInput),
// which an open wheel holds at 0 every tick.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace sim {

class Narrator {
  public:
    using Say = std::function<void(const std::string& line)>;
    // `startNs`: the clock's time that the lines' t= count from.
    Narrator(Say say, int64_t startNs);
    ~Narrator();

    void Start();  // the library is loaded: follow the game from here
    void Touched(int kind, int index, int x, int y, bool reachedGame);
    void Restarted(bool reInitialised);
    void ShutDown();
    void Observe();

    struct Story;  // all it knows (Narrator.cpp)

  private:
    std::unique_ptr<Story> story_;
};

}  // namespace sim
