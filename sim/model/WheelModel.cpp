// The wheel's rules as a model. Every number here is the rule's own, in single
// precision where the rule computes in single precision.
//
// [SECTION] Time
// [SECTION] Clothes
// [SECTION] Touches
// [SECTION] The game tick
// [SECTION] The HUD frame
// [SECTION] Restart, shutdown, rest
#include "WheelModel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace model {
namespace {

constexpr int kPress = 1;
constexpr int kRelease = 2;
constexpr int kCentreCell = 5;
constexpr int64_t kDoubleTapMs = 500;
constexpr float kSectorAngle = 0.8975979f;  // 2 pi / 7
constexpr float kTwoPi = 6.2831855f;
constexpr float kSectorSlack = 1.15f;   // presses count out to this times the outer radius
constexpr float kFirstStep = 0.016f;    // seconds: the first tick or frame
constexpr float kMaxStep = 0.1f;        // seconds: a longer tick or frame counts as this
constexpr float kFadeSeconds = 0.16f;   // a full fade
constexpr float kVisibleFade = 0.002f;  // drawn only above this
constexpr float kTrackTail = 0.03f;     // a gesture ends this long after its last key
constexpr float kCancelFade = 0.15f;    // a cancelled gesture fades over this long
constexpr int kCancelDeflection = 50;   // |x| + |y| of the movement stick above this cancels
constexpr int kMinSide = 100;           // pixels: screens the wheel is drawn on
constexpr int kMaxSide = 16384;
constexpr int kMaxHeightForTextures = 8814;  // higher screens need a texture above 4096
constexpr int64_t kBuildRetryMs = 1000;

// [SECTION] Time

int64_t NowMs(const WheelModel& m) {
    return m.world.clockNs / 1000000;
}

// Seconds since `lastMs` (0: none yet), as the tick and the frame measure it.
float StepSince(int64_t lastMs, int64_t nowMs) {
    if (lastMs == 0) return kFirstStep;
    return static_cast<float>(nowMs - lastMs) / 1000.0f;
}

// [SECTION] Clothes

void SetSlot(WheelModel& m, uint32_t textureKey, uint32_t modelKey, int slot) {
    m.calls.push_back({false, textureKey, modelKey, slot});
    m.world.outfit.texture[slot] = textureKey;
    if (kModelSlotOf[slot] >= 0) m.world.outfit.model[kModelSlotOf[slot]] = modelKey;
}

void RebuildPlayer(WheelModel& m) {
    m.calls.push_back({true, 0, 0, 0});
}

bool SlotEmpty(const WheelModel& m, int item) {
    return m.world.outfit.texture[kItemTextureSlot[item]] == 0 &&
           m.world.outfit.model[kItemModelSlot[item]] == 0;
}

// Something to toggle: the mod holds the item, or the player wears something there.
bool CanToggle(const WheelModel& m, int item) {
    return m.backups[item].removed || !SlotEmpty(m, item);
}

// Off with its keys saved, or back with exactly those keys; a garment the game
// put in the emptied slot meanwhile is never overwritten: it is taken off instead.
void Toggle(WheelModel& m, int item) {
    if (!m.features.clothing) return;
    const int slot = kItemTextureSlot[item];
    Backup& backup = m.backups[item];
    if (backup.removed) {
        backup.removed = false;
        if (SlotEmpty(m, item)) {
            SetSlot(m, backup.textureKey, backup.modelKey, slot);
            RebuildPlayer(m);
            return;
        }
    }
    if (SlotEmpty(m, item)) return;
    backup = {m.world.outfit.texture[slot], m.world.outfit.model[kItemModelSlot[item]], true};
    SetSlot(m, 0, 0, slot);
    RebuildPlayer(m);
}

// [SECTION] Touches

bool Shown(const WheelModel& m) {
    return m.isOpen && m.onScreen;
}

// The cell of the screen's 3 x 3 grid, 1..9 row by row from the top left.
int ScreenCell(const WheelModel& m, float x, float y) {
    const float w = static_cast<float>(m.world.screenWidth);
    const float h = static_cast<float>(m.world.screenHeight);
    const int column = x < w / 3 ? 1 : (x < (w + w) / 3 ? 2 : 3);
    const int row = y < h / 3 ? 0 : (y < (h + h) / 3 ? 3 : 6);
    return column + row;
}

void ReleaseAllFingers(WheelModel& m) {
    for (bool& down : m.fingerDown) down = false;
}

void CloseWheel(WheelModel& m) {
    m.isOpen = false;
    m.hoveredSector = -1;
    ReleaseAllFingers(m);
}

// A press while the wheel is closed: two in the centre cell at most 500 ms apart
// ask for the wheel; a press anywhere else starts the pair over.
void CentreCellTap(WheelModel& m, float x, float y) {
    if (ScreenCell(m, x, y) != kCentreCell) {
        m.lastCentreTapMs = 0;
        return;
    }
    const int64_t now = NowMs(m);
    if (m.lastCentreTapMs >= 1 && now - m.lastCentreTapMs <= kDoubleTapMs) {
        m.openRequested = true;
        m.lastCentreTapMs = 0;
    } else {
        m.lastCentreTapMs = now;
    }
}

int SectorOf(float dx, float dy) {
    float angle = std::atan2(dx, -dy);
    if (angle < 0) angle += kTwoPi;
    const int t = static_cast<int>(angle / kSectorAngle);
    return t > kItems - 1 ? kItems - 1 : t;
}

// A press on the shown wheel; true when the wheel keeps the press.
bool PressOnWheel(WheelModel& m, float x, float y) {
    if (!m.geometryValid) {
        m.hoveredSector = -1;
        return true;
    }
    const float dx = x - m.centreX;
    const float dy = y - m.centreY;
    const float distance = std::sqrt(dx * dx + dy * dy);
    if (distance <= m.innerRadius) {
        CloseWheel(m);
        return false;
    }
    const bool offTheRing = distance > m.outerRadius;
    if (offTheRing &&
        (distance > kSectorSlack * m.outerRadius || ScreenCell(m, x, y) == kCentreCell)) {
        m.hoveredSector = -1;  // a miss
        return true;
    }
    const int sector = SectorOf(dx, dy);
    m.hoveredSector = sector;
    m.pendingSectors |= 1u << sector;
    return true;
}

// The recogniser: true when the event belongs to the wheel.
bool Recognise(WheelModel& m, int kind, int index, int x, int y) {
    if (index < 0 || index >= kFingers) return false;
    const bool open = m.isOpen;
    if (kind == kRelease) {
        const bool shown = Shown(m);
        m.hoveredSector = -1;
        m.fingerDown[index] = false;
        return shown;
    }
    if (kind != kPress && m.fingerDown[index]) return Shown(m);  // a move
    m.fingerDown[index] = true;
    const float fx = static_cast<float>(x);
    const float fy = static_cast<float>(y);
    if (!open) {
        CentreCellTap(m, fx, fy);
        return false;
    }
    if (!m.onScreen) return false;  // open but not drawn: the game's
    return PressOnWheel(m, fx, fy);
}

// [SECTION] The game tick

struct Player {
    bool present;   // a player ped of model 0
    bool free;      // present and not in a vehicle, not dead, no cutscene
    bool eligible;  // free and the game not paused
};

Player PlayerNow(const WheelModel& m) {
    const World& w = m.world;
    Player p{};
    p.present = w.playerPresent && w.modelIndex == 0;
    const bool dead = !(w.health > 0.0f);
    p.free = p.present && !w.inVehicle && !dead && !w.cutscene;
    p.eligible = p.free && !w.userPause && !w.codePause;
    return p;
}

void HoldCamera(WheelModel& m) {
    if (!m.features.pad || !m.world.padAvailable) return;
    m.world.cameraWord = 0;
    m.world.previousCameraWord = 0;
}

// Ascending item order, whatever order the presses came in.
void Enqueue(WheelModel& m, uint32_t bits) {
    TickReport& r = m.report;
    for (int k = 0; k < kItems; ++k) {
        if (((bits >> k) & 1u) == 0) continue;
        if (m.queueCount >= 8) {
            r.fates[k] = BitFate::kQueueFull;
        } else if (m.queueCount > 0 && m.queue[m.queueCount - 1] == k) {
            r.fates[k] = BitFate::kSameAsLast;
        } else {
            r.fates[k] = BitFate::kQueued;
            r.queuedAt[k] = m.queueCount;
            m.queue[m.queueCount++] = k;
        }
    }
    std::copy(m.queue, m.queue + m.queueCount, r.queue);
    r.queueCount = m.queueCount;
    r.runningItem = m.gesture.active ? m.gesture.item : -1;
}

void Discard(WheelModel& m, uint32_t bits) {
    for (int k = 0; k < kItems; ++k) {
        if (((bits >> k) & 1u) != 0) m.report.fates[k] = BitFate::kDiscarded;
    }
}

// The player cannot use the wheel: the gesture and the queue are dropped; a
// change not yet made is lost.
void DropAll(WheelModel& m) {
    TickReport& r = m.report;
    std::copy(m.queue, m.queue + m.queueCount, r.emptied);
    r.emptiedCount = m.queueCount;
    r.dropped = m.gesture;
    m.gesture = Gesture{};
    m.queueCount = 0;
}

int Dequeue(WheelModel& m) {
    const int item = m.queue[0];
    for (int i = 1; i < m.queueCount; ++i) m.queue[i - 1] = m.queue[i];
    --m.queueCount;
    return item;
}

bool Recognised(WheelModel& m) {
    if (!m.features.animation) return false;
    Outside& o = m.outside;
    if (o.recognitionKnown) return true;
    return o.nextRecognition < o.recognised.size() && o.recognised[o.nextRecognition++];
}

// A gesture for the item if the skeleton is recognised; logged either way.
bool TryStartGesture(WheelModel& m, int item) {
    if (!Recognised(m)) {
        m.lines.push_back({LogLine::kNotRecognised, -1});
        return false;
    }
    m.lines.push_back({LogLine::kAnimationStarted, item});
    m.gesture = Gesture{true, item, kTrackTimes[item].firstKey, false, false, 1.0f};
    return true;
}

void NotePlayed(WheelModel& m, int item, Played how) {
    TickReport& r = m.report;
    r.playedItems[r.playedCount] = item;
    r.played[r.playedCount++] = how;
}

// Immediate toggles until a gesture starts.
void DrainQueue(WheelModel& m) {
    while (!m.gesture.active && m.queueCount > 0) {
        const int item = Dequeue(m);
        if (!CanToggle(m, item)) {
            NotePlayed(m, item, Played::kNothingToToggle);
            continue;
        }
        if (TryStartGesture(m, item)) {
            NotePlayed(m, item, Played::kGesture);
            break;
        }
        NotePlayed(m, item, Played::kAtOnce);
        Toggle(m, item);
    }
}

bool MovementCancels(const WheelModel& m) {
    if (m.isOpen || !m.features.pad || !m.world.padAvailable) return false;
    return std::abs(m.world.stickX) + std::abs(m.world.stickY) > kCancelDeflection;
}

void StepGesture(WheelModel& m, float dt) {
    Gesture& g = m.gesture;
    const TrackTimes& track = kTrackTimes[g.item];
    const float endTime = track.lastKey + kTrackTail;
    if (!g.cancelled && MovementCancels(m)) {
        g.cancelled = true;
        m.report.cancelledItem = g.item;
        m.report.cancelMadeChange = !g.applied;
    }
    if (g.cancelled) {
        // The clock stops, the change is made now if it was not yet, the pose fades.
        if (!g.applied) {
            g.applied = true;
            Toggle(m, g.item);
        }
        g.weight -= dt / kCancelFade;
        if (!(g.weight > 0.0f)) g = Gesture{};
        return;
    }
    g.elapsed += dt;
    if (!g.applied && g.elapsed >= track.apply) {
        g.applied = true;
        Toggle(m, g.item);
    } else if (!g.applied && g.elapsed >= endTime) {
        Toggle(m, g.item);
        g = Gesture{};
        return;
    }
    if (g.elapsed >= endTime) g = Gesture{};
}

// Without a player the wheel shows what the mod holds; with one, what it holds
// in a slot still empty. A gesture shows its item changed from its start.
void PublishTakenOff(WheelModel& m, const Player& player) {
    uint32_t mask = 0;
    for (int k = 0; k < kItems; ++k) {
        if (m.backups[k].removed && (!player.present || SlotEmpty(m, k))) mask |= 1u << k;
    }
    const Gesture& g = m.gesture;
    if (g.active && !g.applied) mask ^= 1u << g.item;
    m.takenOffMask = mask;
}

float TickStep(WheelModel& m) {
    const int64_t now = NowMs(m);
    const float dt = std::clamp(StepSince(m.tickClockMs, now), 0.0f, kMaxStep);
    m.tickClockMs = now;
    return dt;
}

// [SECTION] The HUD frame

float StepFade(float fade, float target, float frameSeconds) {
    const float step = std::clamp(frameSeconds, 0.0f, kMaxStep) / kFadeSeconds;
    if (fade < target) return std::min(fade + step, target);
    if (fade > target) return std::max(fade - step, target);
    return fade;
}

bool Refused(int width, int height) {
    return width < kMinSide || height < kMinSide || width > kMaxSide || height > kMaxSide ||
           height > kMaxHeightForTextures;
}

// One line per refused size in a row; whether the library had noted this very
// size before the model knew it is open.
void NoteRefusal(WheelModel& m, int width, int height) {
    const bool same = m.refusalNoted && m.refusedWidth == width && m.refusedHeight == height;
    if (!m.refusalKnown || !same) {
        m.lines.push_back({LogLine::kScreenRefused, -1, !m.refusalKnown});
    }
    m.refusalKnown = true;
    m.refusalNoted = true;
    m.refusedWidth = width;
    m.refusedHeight = height;
}

bool SizeMoved(const Textures& t, float w, float h) {
    return std::fabs(w - t.builtWidth) > 0.5f || std::fabs(h - t.builtHeight) > 0.5f;
}

// A failed build waits a second before it is tried again at the same size.
bool BuildDue(const WheelModel& m, float w, float h, int64_t now) {
    const Textures& t = m.textures;
    if (!t.failed || SizeMoved(t, w, h)) return true;
    const int64_t since = now - t.failedAtMs;
    return since < 0 || since >= kBuildRetryMs;
}

bool Build(WheelModel& m, float w, float h, int64_t now) {
    m.buildAttempted = true;
    Textures& t = m.textures;
    t.builtWidth = w;
    t.builtHeight = h;
    const bool fails = !m.outside.buildOutcomeKnown && m.outside.buildFails;
    t.built = !fails;
    t.failed = fails;
    if (fails) {
        t.failedAtMs = now;
        m.lines.push_back({LogLine::kBuildFailed, -1});
    }
    return !fails;
}

int CountBits(uint32_t bits) {
    int n = 0;
    for (; bits != 0; bits &= bits - 1) ++n;
    return n;
}

void PublishGeometry(WheelModel& m, float w, float h) {
    m.centreX = 0.65f * w;
    m.centreY = 0.5016f * h;
    m.outerRadius = 0.232f * h;
    m.innerRadius = 0.118f * h;
    m.geometryValid = true;
}

// Whether this frame draws the wheel.
bool DrawFrame(WheelModel& m, int64_t now) {
    if (m.fade <= kVisibleFade) return false;
    if (m.world.userPause || m.world.codePause || m.world.cutscene) return false;
    if (m.isOpen) HoldCamera(m);
    const int width = m.world.screenWidth;
    const int height = m.world.screenHeight;
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    const bool rebuild = !m.textures.built || SizeMoved(m.textures, w, h);
    if (rebuild && Refused(width, height)) {
        NoteRefusal(m, width, height);
        return false;
    }
    m.refusalKnown = true;
    m.refusalNoted = false;
    if (rebuild && (!BuildDue(m, w, h, now) || !Build(m, w, h, now))) return false;
    PublishGeometry(m, w, h);
    const float ease = m.fade * m.fade * (3.0f - 2.0f * m.fade);
    m.alpha = static_cast<int>(255.0f * ease);
    if (m.alpha < 1) return false;
    if (m.alpha > 255) m.alpha = 255;
    const bool pressed = m.hoveredSector >= 0 && m.hoveredSector < kItems;
    m.draws = 1 + CountBits(m.takenOffMask) + (pressed ? 1 : 0) + kItems + 1;
    return true;
}

}  // namespace

bool Touch(WheelModel& m, int kind, int index, int x, int y) {
    if (!m.features.loaded || !m.features.touchHook) return true;
    const bool shownBefore = Shown(m);
    const bool taken = Recognise(m, kind, index, x, y);
    return !taken && !shownBefore;
}

void Tick(WheelModel& m) {
    m.report = TickReport{};
    if (!m.features.loaded) return;
    const Player player = PlayerNow(m);
    TickReport& r = m.report;
    r.ran = true;
    r.present = player.present;
    r.free = player.free;
    r.eligible = player.eligible;
    if (m.openRequested) {
        m.openRequested = false;
        r.requestTaken = true;
        if (m.isOpen) {
            CloseWheel(m);
            r.closedByRequest = true;
        } else if (player.eligible && m.features.spriteDraw) {  // unseen, it would take touches
            m.isOpen = true;
            m.hoveredSector = -1;
            r.opened = true;
        }
    }
    if (m.isOpen && !player.free) {  // a pause alone keeps it open
        CloseWheel(m);
        r.forcedClose = true;
    }
    if (m.isOpen) HoldCamera(m);
    const uint32_t bits = m.pendingSectors;
    m.pendingSectors = 0;
    if (player.eligible && bits != 0) Enqueue(m, bits);
    if (!player.eligible) Discard(m, bits);
    const float dt = TickStep(m);
    if (!player.eligible) {
        DropAll(m);
        PublishTakenOff(m, player);
        return;
    }
    DrainQueue(m);
    if (m.gesture.active) StepGesture(m, dt);
    PublishTakenOff(m, player);
}

void DrawHud(WheelModel& m) {
    m.drawn = false;
    m.buildAttempted = false;
    m.draws = 0;
    m.alpha = 0;
    if (!m.features.loaded) return;
    const int64_t now = NowMs(m);
    const float frameSeconds = StepSince(m.lastFrameMs, now);
    m.lastFrameMs = now;
    m.fade = StepFade(m.fade, m.isOpen ? 1.0f : 0.0f, frameSeconds);
    m.onScreen = DrawFrame(m, now);
    m.drawn = m.onScreen;
}

// [SECTION] Restart, shutdown, rest

void Restart(WheelModel& m) {
    if (!m.features.loaded) return;
    m.isOpen = false;
    m.hoveredSector = -1;
    m.pendingSectors = 0;
    m.lastCentreTapMs = 0;
    for (Backup& backup : m.backups) backup = Backup{};
    m.gesture = Gesture{};
    m.queueCount = 0;
}

void ShutdownRenderer(WheelModel& m) {
    if (!m.features.loaded) return;
    m.textures.built = false;
    m.textures.failed = false;  // a new renderer may take them: tried at once
}

WheelModel SettledModel(const Features& features, const World& world, const Textures& textures,
                        int64_t tickMs, int64_t hudMs) {
    WheelModel m;
    m.features = features;
    m.world = world;
    m.textures = textures;
    m.tickClockMs = tickMs;
    m.lastFrameMs = hudMs;
    m.refusalKnown = false;
    return m;
}

WheelModel LoadedModel(const Features& features, const World& world) {
    WheelModel m = SettledModel(features, world, Textures{}, 0, 0);
    m.refusalKnown = true;  // nothing refused yet
    return m;
}

}  // namespace model
