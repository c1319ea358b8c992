// An executable model of the wheel's rules, written from the rules themselves:
// the double tap, the hit test of a press on the open wheel, opening, closing
// and the forced closes, the pending sectors and the toggle queue, immediate and
// animated toggles changed at the item's apply time, the exact put-back and its
// exception for a garment changed through the game, restart and the renderer's
// shutdown, the fade, the texture build and its retry, and which touches reach
// the game. It never calls the library nor shares its code or constants: a
// model that took the library's numbers would agree with a wrong one.
//
// Given the events the game delivers (and the game's world, which the model
// keeps as a copy its caller changes alongside the real one), it predicts what
// the game must observe after each: the keys in every clothes slot, each clothing
// call, whether a touch reached the game's handler, whether a HUD frame drew the
// wheel (how many sprites, how opaque), the camera stick words, whether a texture
// build ran, and the log lines written while running.
//
// Two facts lie outside the wheel's rules, and the caller hands them in when it
// cannot know them in advance: whether the player's skeleton is recognised (an
// odd skeleton) and whether the game creates the textures (a failing renderer).
//
// Each tick also reports what it made of the sector bits it took and of its
// queue (TickReport), for a reader that tells it in words: the simulator's
// narrator, which plays the model beside the game it watches.
//
// Usage:
//   WheelModel m = SettledModel(features, world, textures, tickMs, hudMs);  // at rest
//   m.world.userPause = true;          // any change of the game's world, as the game makes it
//   bool reached = Touch(m, kind, index, x, y);
//   Tick(m);  DrawHud(m);  Restart(m);  ShutdownRenderer(m);
//   then compare m.world, m.calls, m.lines, m.drawn, m.draws, m.alpha, m.buildAttempted
//   with the game, and clear m.calls and m.lines; read m.report after a tick.
//
// [SECTION] Constants of the rules
// [SECTION] The game's world
// [SECTION] What the game observes
// [SECTION] The library's state
// [SECTION] What a tick did
// [SECTION] The model
// [SECTION] Events
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace model {

// [SECTION] Constants of the rules

inline constexpr int kItems = 7;  // HAT MASK SHIRT PANTS SHOES CHAIN WATCH, also the sectors
inline constexpr int kFingers = 16;
inline constexpr int kTextureSlots = 18;
inline constexpr int kModelSlots = 10;
// The clothes descriptor's texture slot of each item, and the model slot that
// belongs to that texture slot.
inline constexpr int kItemTextureSlot[kItems] = {16, 15, 0, 2, 3, 13, 14};
inline constexpr int kItemModelSlot[kItems] = {8, 7, 0, 3, 4, 5, 6};
// Model slot of each texture slot, -1 for none.
inline constexpr int kModelSlotOf[kTextureSlots] = {0,  1,  3,  4,  -1, -1, -1, -1, -1,
                                                    -1, -1, -1, -1, 5,  6,  7,  8,  9};

// Each item's gesture on its track clock, seconds: the first key (where the
// clock starts), the last key, and the apply time (when the garment changes).
struct TrackTimes {
    float firstKey, lastKey, apply;
};
inline constexpr TrackTimes kTrackTimes[kItems] = {
    {0.22f, 1.64f, 0.817f},  // HAT
    {0.1f, 1.12f, 0.52f},    // MASK
    {0.22f, 1.62f, 0.75f},   // SHIRT
    {0.4f, 1.84f, 1.0f},     // PANTS
    {0.42f, 1.76f, 1.0f},    // SHOES
    {1.4f, 2.54f, 2.0f},     // CHAIN
    {0.02f, 1.64f, 1.067f},  // WATCH
};

// [SECTION] The game's world

struct Outfit {
    uint32_t texture[kTextureSlots];
    uint32_t model[kModelSlots];
    bool operator==(const Outfit&) const = default;
};

// What the game holds; the caller keeps it equal to the game's own values.
struct World {
    int64_t clockNs = 0;  // the steady clock
    int32_t screenWidth = 0, screenHeight = 0;
    bool userPause = false, codePause = false, cutscene = false;
    bool playerPresent = true;
    bool inVehicle = false;
    float health = 100.0f;
    uint16_t modelIndex = 0;
    bool padAvailable = true;  // CPad::GetPad(0) gives a pad
    int16_t stickX = 0, stickY = 0;
    uint32_t cameraWord = 0, previousCameraWord = 0;  // the camera stick, both states
    Outfit outfit{};
};

// What the library found at load.
struct Features {
    bool loaded = true;      // the loader answered: the events and hooks are in place
    bool touchHook = true;   // the touch entry was found and hooked
    bool clothing = true;    // SetTextureAndModel and RebuildPlayer were both found
    bool pad = true;         // CPad::GetPad was found
    bool animation = true;   // the skeleton getter was found and the matrix hook installed
    bool spriteDraw = true;  // CSprite2d::Draw was found: a wheel that cannot be drawn never opens
};

// [SECTION] What the game observes

struct ClothesCall {
    bool rebuild;  // RebuildPlayer(ped, false); else SetTextureAndModel
    uint32_t textureKey, modelKey;
    int slot;
    bool operator==(const ClothesCall&) const = default;
};

struct LogLine {
    enum Kind : uint8_t {
        kAnimationStarted,  // with its item
        kNotRecognised,     // the toggle is immediate
        kBuildFailed,       // once per failed build
        kScreenRefused,     // a size the wheel is not drawn on, once per size
    } kind;
    int item = -1;          // kAnimationStarted only
    bool optional = false;  // the library may or may not write it (a fact the model lacks)
    bool operator==(const LogLine&) const = default;
};

// [SECTION] The library's state

struct Backup {
    uint32_t textureKey, modelKey;
    bool removed;  // the mod holds the item; the keys are valid
};

struct Gesture {
    bool active = false;
    int item = -1;
    float elapsed = 0.0f;  // the track clock, seconds
    bool applied = false;
    bool cancelled = false;  // the player moved; the pose fades
    float weight = 1.0f;
};

struct Textures {
    bool built = false;                     // all of them, for builtWidth x builtHeight
    bool failed = false;                    // the last build failed, and no shutdown since
    float builtWidth = 0, builtHeight = 0;  // the size of the last attempt
    int64_t failedAtMs = 0;
};

// Where a fact outside the rules comes from for the next event.
struct Outside {
    // Whether the skeleton is recognised at each start of a gesture: known
    // (a rest-pose skeleton always is), or read from `recognised` in order.
    bool recognitionKnown = true;
    std::vector<bool> recognised;
    size_t nextRecognition = 0;
    // Whether the game creates every texture of a build: known (it does), or
    // `buildFails` for the next build.
    bool buildOutcomeKnown = true;
    bool buildFails = false;
};

// [SECTION] What a tick did

// What became of a sector bit the tick took.
enum class BitFate : uint8_t {
    kNotSet,      // the bit was not among them
    kQueued,      // a toggle appended to the queue
    kSameAsLast,  // dropped: the item is the queue's last entry already
    kQueueFull,   // dropped: eight toggles are queued
    kDiscarded,   // dropped: the player was not eligible
};

// How an item taken from the head of the queue was played.
enum class Played : uint8_t {
    kNothingToToggle,  // nothing worn there and nothing held: dropped
    kGesture,          // its gesture started
    kAtOnce,           // no gesture could start: toggled at once
};

struct TickReport {
    bool ran = false;  // the tick ran the rules (the library is loaded)
    // The player as the tick found them.
    bool present = false, free = false, eligible = false;
    bool requestTaken = false;     // an open request was taken
    bool opened = false;           // the request opened the wheel
    bool closedByRequest = false;  // the request closed the open wheel
    bool forcedClose = false;      // closed because the player cannot use it
    BitFate fates[kItems] = {};
    int queuedAt[kItems] = {};  // where a queued bit's toggle stands in `queue`
    int queue[8] = {};          // the queue once the bits were appended
    int queueCount = 0;
    int runningItem = -1;  // the gesture running then, -1 for none
    // Dropped because the player was not eligible: the queue's entries, and the
    // gesture that ran (`active` set), as they were.
    int emptied[8] = {};
    int emptiedCount = 0;
    Gesture dropped;
    // The items taken from the queue, in order, and how each was played.
    int playedItems[8] = {};
    Played played[8] = {};
    int playedCount = 0;
    int cancelledItem = -1;         // the gesture the stick cut short in this tick
    bool cancelMadeChange = false;  // the cut made the item's change (it was not yet made)
};

// [SECTION] The model

struct WheelModel {
    Features features;
    World world;
    Outside outside;

    // Touch side.
    bool isOpen = false;
    bool openRequested = false;
    bool onScreen = false;  // the latest HUD frame drew the wheel
    uint32_t pendingSectors = 0;
    int hoveredSector = -1;
    bool fingerDown[kFingers] = {};
    int64_t lastCentreTapMs = 0;
    bool geometryValid = false;
    float centreX = 0, centreY = 0, outerRadius = 0, innerRadius = 0;

    // Game side.
    int queue[8] = {};
    int queueCount = 0;
    Backup backups[kItems] = {};
    Gesture gesture;
    int64_t tickClockMs = 0;  // the previous tick, 0 before the first

    // Overlay.
    int64_t lastFrameMs = 0;  // the previous HUD frame, 0 before the first
    float fade = 0.0f;
    Textures textures;
    bool refusalKnown = true;  // whether the library's last noted refused size is known
    bool refusalNoted = false;
    int32_t refusedWidth = 0, refusedHeight = 0;

    // What the game observed since the caller last cleared these.
    std::vector<ClothesCall> calls;
    std::vector<LogLine> lines;
    bool drawn = false;           // the latest HUD frame drew the wheel
    bool buildAttempted = false;  // the latest HUD frame ran a texture build
    int draws = 0;                // its sprite draws: the ring, a wedge per item shown taken
                                  // off, the pressed sector's wedge, seven icons, the label
    int alpha = 0;                // the opacity of each, 1..255
    // Items shown taken off (bit k), as the latest tick published them: the mod
    // holds the item and its slot is empty, flipped while its gesture has not yet
    // made the change.
    uint32_t takenOffMask = 0;
    TickReport report;  // the latest tick's
};

// The library at rest in `world`, as the settling sequence leaves it (every
// state the rules can reach from load and play, brought back to its start): the
// wheel closed and faded out, nothing pending, nothing held, no gesture, the
// textures as given; the previous tick at tickMs and the previous HUD frame at
// hudMs. The size of the last refused screen is not known.
WheelModel SettledModel(const Features& features, const World& world, const Textures& textures,
                        int64_t tickMs, int64_t hudMs);

// The library just loaded into `world`: nothing happened yet.
WheelModel LoadedModel(const Features& features, const World& world);

// [SECTION] Events
// Each is what the game delivers; the model changes its world as the library
// changes the game's (clothes, camera) and notes the observations.

// AND_TouchEvent: true when the game's own handler sees the event.
bool Touch(WheelModel& m, int kind, int index, int x, int y);
// One game tick (after CGame::Process).
void Tick(WheelModel& m);
// One HUD frame (after CHud::Draw).
void DrawHud(WheelModel& m);
// The game's restart or re-initialisation.
void Restart(WheelModel& m);
// The renderer's shutdown.
void ShutdownRenderer(WheelModel& m);

// The item the mod holds for k (taken off, keys saved).
inline bool Held(const WheelModel& m, int item) {
    return m.backups[item].removed;
}

}  // namespace model
