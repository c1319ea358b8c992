// The narrator: what became of each touch and what the player would see, in
// words, read only from what the game observes at its own seams: whether a touch
// reached the game's own handler, the sprites each HUD frame drew, whether the
// library held the camera in a tick, the game's clothing calls and the log.
// Nothing is read from inside the library.
//
// Usage (the scenario player): Start once the library is loaded; Touched after
// each touch event with whether it reached the game; Restarted after the game's
// restart or re-initialisation; Observe after every tick, HUD frame or frame.
// Each line goes to `say` as it is found, e.g.
//   [touch] t=0.356s  press at (1151, 304), finger 0: taken by the wheel, on sector HAT
//   [wheel] t=0.164s  opened
//   [clothes] t=0.972s  HAT taken off (it was texture 0x4a7c1e01, model 0x6b21aa08)
//
// The camera tells whether the wheel is open even while it is not drawn (a pause
// hides it, a cutscene closes it): the narrator gives the player a thumb on the
// camera stick (sim::SetCameraInput), which an open wheel holds at 0 every tick.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace sim {

class Narrator {
  public:
    using Say = std::function<void(const std::string& line)>;
    // `startNs`: the clock's time that the lines' t= count from.
    Narrator(Say say, int64_t startNs);

    void Start();  // the library is loaded: follow the game from here
    void Touched(int kind, int index, int x, int y, bool reachedGame);
    void Restarted(bool reInitialised);
    void Observe();

  private:
    void Line(const char* tag, const std::string& text);
    void ObserveLog();
    void ObserveClothes();
    void ObserveCamera();
    void ObserveHud();
    void Opened();
    void Closed();
    std::string CloseReason() const;
    std::string HiddenReason() const;

    Say say_;
    int64_t startNs_;
    bool started_ = false;
    // How far the records have been read.
    size_t logRead_ = 0, clothesRead_ = 0, drawsRead_ = 0;
    int64_t ticksSeen_ = 0, hudFramesSeen_ = 0;
    // The outfit as last seen: texture keys by slot, model keys by model slot.
    uint32_t textureKeys_[18] = {}, modelKeys_[10] = {};
    // The wheel as the player sees it.
    bool open_ = false;
    bool cameraHeldOnce_ = false;  // the camera tells the open state from here on
    bool hidden_ = false;          // open, but not drawn, for a reason told
    bool hiddenByCutscene_ = false;
    bool shownSinceOpen_ = false;
    int lastAlpha_ = -1;       // the ring's opacity in the last HUD frame; -1 not drawn
    int lastDrawnAlpha_ = -1;  // in the last HUD frame that drew it
    // What happened since the wheel last opened or closed: the reasons of a close.
    bool centrePressed_ = false;
    int restarted_ = 0;  // 1 restart, 2 re-initialisation
    // What the log said that keeps the wheel from being drawn.
    bool texturesFailed_ = false;
    int refusedWidth_ = -1, refusedHeight_ = -1;
};

}  // namespace sim
