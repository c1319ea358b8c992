// The library in the simulator and the model of the wheel's rules (WheelModel.h)
// played side by side: every event goes to both, and after it what the game
// observed from the library is compared with what the model says it must
// observe: the keys of every clothes slot, the clothing calls, whether a touch
// reached the game, whether a HUD frame drew the wheel, whether it ran a texture
// build, the camera stick, and the log lines written while running.
//
// Usage (the game thread; the library loaded into a fresh simulated world, that
// is after sim::ResetWorld or sim::ResetWorldKeepingHooks(AndTextures), with at
// most the screen size and the clock changed since):
//   modelcheck::Session s;
//   modelcheck::Settle(s, features);       // the library to rest, the model beside it
//   if (!modelcheck::Touch(s, kind, index, x, y)) report(s.why);
//   modelcheck::Frame(s, 16); modelcheck::SetUserPause(s, true); ...
// Each event returns false at the first difference and says what it was in
// s.why; the session is then no longer in step.
//
// [SECTION] Session
// [SECTION] Events of the game's loop
// [SECTION] Changes of the game's world
#pragma once

#include <cstdint>

#include "WheelModel.h"
#include "sim/Game.h"

namespace modelcheck {

// [SECTION] Session

struct Session {
    model::WheelModel model;
    // Facts the model cannot know in advance, read from the game instead.
    bool skeletonOdd = false;      // an odd skeleton or ped matrix: recognition may fail
    bool texturesFailing = false;  // texture creation set to fail: a build may fail
    // The game's records already compared.
    int otherTextures = 0;  // live textures that other library instances hold
    size_t logSeen = 0;
    int64_t touchesSeen = 0;
    int texturesCreated = 0;
    char why[512] = {};
};

// Brings the loaded library to rest at the simulator's current clock (a restart,
// every finger lifted, a tick to take a stray open request, another restart,
// three HUD frames a second apart to run the fade out; three seconds pass) and
// starts the model of that rest. The textures stay as they are: `textures` says
// what the library holds (none, for a library just loaded). Turns the game's
// records on and clears them and the log.
void Settle(Session& s, const model::Features& features, const model::Textures& textures = {});

// [SECTION] Events of the game's loop

bool Touch(Session& s, int kind, int index, int x, int y);
bool Tick(Session& s);
bool Hud(Session& s);
bool UpdateSkeletons(Session& s);  // nothing the model sees; the check still runs
// The clock moves by `ms` (any sign; never below 0), then a tick, the skeletons'
// update and a HUD frame.
bool Frame(Session& s, int64_t ms);
bool AdvanceClock(Session& s, int64_t ms);
void SetClock(Session& s, int64_t ns);  // any time, back or forth
bool Restart(Session& s);               // CGame::ShutDownForRestart
bool ReInit(Session& s);                // CGame::InitialiseWhenRestarting
bool ShutdownRenderWare(Session& s);

// [SECTION] Changes of the game's world

void SetScreenSize(Session& s, int width, int height);
void SetUserPause(Session& s, bool on);
void SetCodePause(Session& s, bool on);
void SetCutscene(Session& s, bool on);
void SetInVehicle(Session& s, bool on);
void SetHealth(Session& s, float health);
void SetPlayerPresent(Session& s, bool present);
void SetModelIndex(Session& s, uint16_t index);
void SetPadAvailable(Session& s, bool available);
void SetMoveStick(Session& s, int16_t x, int16_t y);
void SetCameraStick(Session& s, int16_t x, int16_t y);
// A garment put on (or a slot emptied) through the game, as a clothes shop does:
// the keys of the item's texture slot and its model slot.
void DressThroughGame(Session& s, int item, uint32_t textureKey, uint32_t modelKey);
void SetTextureFailure(Session& s, sim::TextureFailure failure, uint64_t mask);
// The player's skeleton or placement made odd (a variant, the ped's forward row):
// from now on whether a gesture starts is read from the game.
void MarkSkeletonOdd(Session& s);

}  // namespace modelcheck
