// The narrator: each touch, each press and each change the player would see, in words.
//
// [SECTION] Lines            the form of a line, names, times, the library's log lines read back
// [SECTION] The story        what the narrator knows, the model of the rules among it
// [SECTION] The log          what the game library lacks; the recognitions and failed builds
// [SECTION] The rules' world the game's state as the library reads it
// [SECTION] Why              why the player cannot use the wheel, why it is not drawn
// [SECTION] Touches          where a touch landed, whether the game saw it and why
// [SECTION] The tick         the wheel opened or closed, each press, the queue, the gestures
// [SECTION] The HUD frame    hidden and shown
// [SECTION] The seams confirm the clothing calls, the sprites, the camera
// [SECTION] Restart and shutdown
#include "sim/Narrator.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "WheelModel.h"
#include "clothing/Clothing.h"
#include "platform/GameSymbols.h"
#include "platform/Messages.h"
#include "sim/Actions.h"
#include "sim/Clock.h"
#include "sim/Game.h"
#include "sim/Log.h"

namespace sim {
namespace {

// [SECTION] Lines
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

const char* ItemName(int item) {
    return item >= 0 && item < kWheelItemCount ? kWheelItems[item].label : "?";
}

// "HAT", "HAT and MASK", "HAT, MASK and SHIRT".
std::string ItemList(const int* items, int count) {
    std::string list;
    for (int i = 0; i < count; ++i) {
        if (i > 0) list += i + 1 == count ? " and " : ", ";
        list += ItemName(items[i]);
    }
    return list;
}

// Whether `text` is a line of `message`: its fixed start (up to the first value)
// matches. The text after it, where the first value stands, goes to *rest.
bool IsLine(const std::string& text, Message message, const char** rest = nullptr) {
    const char* format = MessageTextOf(message);
    const size_t fixed = std::strcspn(format, "%");
    if (text.compare(0, fixed, format, fixed) != 0) return false;
    if (format[fixed] == '\0' && text.size() != fixed) return false;
    if (rest != nullptr) *rest = text.c_str() + fixed;
    return true;
}

constexpr int kFingers = 16;  // the wheel follows fingers 0..15

// [SECTION] The story

// What the game library lacks, as its hooks, its load lines and its log tell.
struct Facts {
    model::Features features;
    bool playerFinder = true;  // FindPlayerPed
    // The mod's handlers run: the game's tick, HUD, renderer shutdown, restart
    // and re-initialisation are hooked.
    bool tickHandler = true, hudHandler = true, shutdownHandler = true;
    bool restartHandler = true, reInitHandler = true;
    // The game variables the library reads (each reads as 0 once found missing).
    bool userPause = true, codePause = true, cutsceneFlag = true, screenRecord = true;
};

// A press on a sector of the open wheel, waiting for the tick that takes its bit.
struct Press {
    int sector;
    int64_t ns;
};

// What the log told of a toggle taken from the queue: a gesture started for
// `item`, or none could (recognition code `code`).
struct Recognition {
    bool started;
    int item;
    int code;
};

}  // namespace

struct Narrator::Story {
    Say say;
    int64_t startNs;
    bool started = false;
    Facts facts;
    model::WheelModel rules;  // the library as the rules say it is
    // How far the game's records have been read.
    size_t logRead = 0, clothesRead = 0, drawsRead = 0;
    int64_t ticksSeen = 0, hudFramesSeen = 0;
    // The outfit as last seen: what a garment taken off was.
    uint32_t textureKeys[kWheelItemCount] = {}, modelKeys[kWheelItemCount] = {};
    std::vector<Press> presses;    // since the last tick took the sector bits
    int64_t firstTapNs = -1;       // the centre-cell press a second one in time pairs with
    int64_t pairNs[2] = {-1, -1};  // the presses of the double tap that asked to open
    // Per finger: its press was taken by the wheel, and closed it.
    bool pressTaken[kFingers] = {}, pressClosed[kFingers] = {};
    bool hidden = false, shownSinceOpen = false;
    std::vector<Recognition> recognitions;  // the log's, for the next tick
    bool buildFailed = false;               // the log's, for the next HUD frame
    bool partedWays = false;                // the game showed what the rules do not say
};

namespace {
using Story = Narrator::Story;

std::string At(const Story& s, int64_t ns) {
    return Format("%.3fs", static_cast<double>(ns - s.startNs) / 1e9);
}

void Line(Story& s, const char* tag, const std::string& text) {
    s.say(Format("  %-9s t=", tag) + At(s, ClockNs()) + "  " + text);
}

// Once: from here on the narration may not match the picture.
void PartWays(Story& s, const std::string& what) {
    if (s.partedWays) return;
    s.partedWays = true;
    Line(s, "[rules]",
         "the game shows what the rules do not say: " + what +
             "; from here these lines may not match the picture");
}

// [SECTION] The log
void Learn(Story& s, const std::string& text) {
    Facts& f = s.facts;
    const char* rest = nullptr;
    if (IsLine(text, Message::kLoaderMissing) || IsLine(text, Message::kLoaderTooOld) ||
        IsLine(text, Message::kGameLibraryMissing)) {
        f.features.loaded = false;
    } else if (IsLine(text, Message::kClothesMissing)) {
        f.features.clothing = false;
    } else if (IsLine(text, Message::kGetPadMissing)) {
        f.features.pad = false;
    } else if (IsLine(text, Message::kPlayerFinderMissing)) {
        f.playerFinder = false;
    } else if (IsLine(text, Message::kSpriteDrawMissing)) {
        f.features.spriteDraw = false;
    } else if (IsLine(text, Message::kUserPauseMissing)) {
        f.userPause = false;
    } else if (IsLine(text, Message::kCodePauseMissing)) {
        f.codePause = false;
    } else if (IsLine(text, Message::kCutsceneFlagMissing)) {
        f.cutsceneFlag = false;
    } else if (IsLine(text, Message::kScreenRecordMissing)) {
        f.screenRecord = false;
    } else if (IsLine(text, Message::kAnimationStarted, &rest)) {
        s.recognitions.push_back({true, std::atoi(rest), 0});
    } else if (IsLine(text, Message::kSkeletonNotRecognised, &rest)) {
        s.recognitions.push_back({false, -1, std::atoi(rest)});
    } else if (IsLine(text, Message::kTextureBuildFailed) ||
               IsLine(text, Message::kTextureDrawFault)) {
        s.buildFailed = true;
    }
}

void ReadLog(Story& s) {
    const std::vector<LogLine> lines = LogLinesSince(s.logRead);
    s.logRead += lines.size();
    for (const LogLine& line : lines) Learn(s, line.text);
}

// Which of the game's functions the library hooked, once it has loaded.
void ReadHooks(Facts& f) {
    f.features.touchHook = GameFunctionHooked(game::kSymbols.touchEvent);
    // Hooked only when the skeleton function is there too: the gestures can play.
    f.features.animation = GameFunctionHooked(game::kSymbols.updateMatrices);
    f.tickHandler = GameFunctionHooked(game::kSymbols.gameProcess);
    f.hudHandler = GameFunctionHooked(game::kSymbols.hudDraw);
    f.shutdownHandler = GameFunctionHooked(game::kSymbols.shutdownRenderWare);
    f.restartHandler = GameFunctionHooked(game::kSymbols.shutDownForRestart);
    f.reInitHandler = GameFunctionHooked(game::kSymbols.initialiseWhenRestarting);
}

// [SECTION] The rules' world: the game's state as the library reads it (a
// variable the game library lacks reads as 0). The outfit is the rules' own:
// the narrator looks after the fact, when the library has changed it already.
void ReadWorld(Story& s) {
    const Facts& f = s.facts;
    const WorldState game = CurrentWorldState();
    model::World& w = s.rules.world;
    w.clockNs = ClockNs();
    w.screenWidth = f.screenRecord ? ScreenWidth() : 0;
    w.screenHeight = f.screenRecord ? ScreenHeight() : 0;
    w.userPause = f.userPause && game.userPause;
    w.codePause = f.codePause && game.codePause;
    w.cutscene = f.cutsceneFlag && game.cutscene;
    w.playerPresent = f.playerFinder && game.playerPresent;
    w.inVehicle = game.inVehicle;
    w.health = game.health;
    w.modelIndex = game.modelIndex;
    w.padAvailable = game.padAvailable;
    w.stickX = game.moveStickX;
    w.stickY = game.moveStickY;
}

// [SECTION] Why
enum class Unable { kNoFinder, kGone, kOtherModel, kVehicle, kDead, kCutscene, kPaused, kNone };

Unable WhyUnable(const Story& s) {
    const model::World& w = s.rules.world;
    if (!s.facts.playerFinder) return Unable::kNoFinder;
    if (!w.playerPresent) return Unable::kGone;
    if (w.modelIndex != 0) return Unable::kOtherModel;
    if (w.inVehicle) return Unable::kVehicle;
    if (!(w.health > 0.0f)) return Unable::kDead;
    if (w.cutscene) return Unable::kCutscene;
    if (w.userPause || w.codePause) return Unable::kPaused;
    return Unable::kNone;
}

// Why the player cannot use the wheel now; `closing`: as the reason of a close.
std::string UnableText(const Story& s, bool closing) {
    switch (WhyUnable(s)) {
        case Unable::kNoFinder:
            return "the mod cannot find the player (the game has no FindPlayerPed)";
        case Unable::kGone:
            return "the player is gone";
        case Unable::kOtherModel:
            return "the player is not the game's own player model";
        case Unable::kVehicle:
            return closing ? "the player got into a vehicle" : "the player is in a vehicle";
        case Unable::kDead:
            return closing ? "the player died" : "the player is dead";
        case Unable::kCutscene:
            return closing ? "a cutscene started" : "a cutscene runs";
        case Unable::kPaused:
            return "the game is paused";
        case Unable::kNone:
            break;
    }
    return "the player cannot use the wheel";
}

// Why an open wheel is not drawn; empty when the frame had no reason to tell
// (the fade has not started).
std::string HiddenText(const Story& s) {
    const model::WheelModel& m = s.rules;
    if (!s.facts.hudHandler) return "the mod's HUD drawing never runs (CHud::Draw is not hooked)";
    if (m.world.userPause || m.world.codePause) return "the game is paused";
    if (m.world.cutscene) return "a cutscene runs";
    if (m.textures.failed) return "the game could not make the wheel's textures";
    if (!s.facts.screenRecord) return "the mod cannot read the screen's size (no RsGlobal)";
    if (m.refusalNoted) return "the wheel is not drawn on this screen size";
    return "";
}

// [SECTION] Touches
void Opened(Story& s, const std::string& why) {
    Line(s, "[wheel]", "opened: " + why);
    s.hidden = s.shownSinceOpen = false;
}

void Closed(Story& s, const std::string& why) {
    Line(s, "[wheel]", "closed: " + why);
    s.hidden = s.shownSinceOpen = false;
}

// The state of the rules just before a touch, for telling what it did.
struct BeforeTouch {
    bool open, shown, asPress, requested;
    int64_t lastTapMs;
};

std::string TouchPlace(const Story& s, int kind, int index, int x, int y, const BeforeTouch& b,
                       bool reached) {
    std::string text;
    if (kind == kPress) {
        text = Format("press at (%d, %d), finger %d", x, y, index);
    } else if (kind == kRelease) {
        text = Format("release of finger %d", index);
    } else {
        text = Format("move of finger %d to (%d, %d)", index, x, y);
        if (b.asPress) text += " (a press: the finger was not down)";
    }
    if (!b.asPress || !reached || !WheelSpotAt(x, y).inCentreCell) return text;
    text += ", in the centre cell";
    const model::Features& f = s.facts.features;
    // A double tap there that cannot open the wheel says why.
    if (!f.loaded || !f.touchHook) {
        text += " (the mod sees no touch: the game's touch function is not hooked)";
    } else if (!s.facts.screenRecord) {
        text += " (the mod cannot read the screen's size: the game has no RsGlobal)";
    }
    return text;
}

// Why the game saw a touch the wheel might have kept.
std::string PassedWhy(const Story& s, int index, const BeforeTouch& b) {
    const bool tracked = index >= 0 && index < kFingers;
    const char* offScreen = s.hidden ? ": the wheel is hidden" : ": the wheel is not on screen yet";
    if (tracked && !b.asPress && s.pressTaken[index]) {
        if (s.pressClosed[index]) return ": the wheel closed on its press";
        return b.open && !b.shown ? offScreen : ": the wheel has closed since its press";
    }
    if (b.open && !b.shown) return offScreen;
    return "";
}

std::string TakenWhat(const Story& s, int index, const BeforeTouch& b) {
    if (index < 0 || index >= kFingers) return " (it follows fingers 0..15 only: nothing happens)";
    if (!b.asPress) return "";
    if (b.open && !s.rules.isOpen) return ", on the centre: it closes";
    if (s.rules.hoveredSector >= 0)
        return Format(", on sector %s", ItemName(s.rules.hoveredSector));
    return ", on no sector: a miss";
}

// Remembers what the touch did for the lines still to come: the finger's press,
// a press on a sector for the next tick, the double tap's presses.
void NoteTouch(Story& s, int kind, int index, const BeforeTouch& b, bool reached) {
    const model::WheelModel& m = s.rules;
    const int64_t now = ClockNs();
    if (index >= 0 && index < kFingers) {
        if (b.asPress) {
            s.pressTaken[index] = !reached;
            s.pressClosed[index] = b.open && !m.isOpen;
            if (!reached && m.isOpen && m.hoveredSector >= 0)
                s.presses.push_back({m.hoveredSector, now});
        } else if (kind == kRelease) {
            s.pressTaken[index] = s.pressClosed[index] = false;
        }
    }
    if (!b.requested && m.openRequested) {
        s.pairNs[0] = s.firstTapNs;
        s.pairNs[1] = now;
        s.firstTapNs = -1;
    } else if (m.lastCentreTapMs != b.lastTapMs && m.lastCentreTapMs != 0) {
        s.firstTapNs = now;
    }
}

void Touched(Story& s, int kind, int index, int x, int y, bool reached) {
    ReadLog(s);
    ReadWorld(s);
    model::WheelModel& m = s.rules;
    const bool tracked = index >= 0 && index < kFingers;
    const bool seesTouches = s.facts.features.loaded && s.facts.features.touchHook;
    BeforeTouch b{m.isOpen, m.isOpen && m.onScreen, false, m.openRequested, m.lastCentreTapMs};
    b.asPress =
        kind == kPress || (seesTouches && kind != kRelease && tracked && !m.fingerDown[index]);
    const bool expected = model::Touch(m, kind, index, x, y);
    std::string text = TouchPlace(s, kind, index, x, y, b, reached);
    text += reached ? ": passed to the game" + PassedWhy(s, index, b)
                    : ": taken by the wheel" + TakenWhat(s, index, b);
    Line(s, "[touch]", text);
    if (expected != reached) {
        PartWays(s, reached ? "the touch reached the game, the rules say the wheel keeps it"
                            : "the wheel kept the touch, the rules say the game sees it");
    }
    NoteTouch(s, kind, index, b, reached);
    if (b.open && !m.isOpen) Closed(s, "the centre was pressed");
}

// [SECTION] The tick
// The first press of a pair is always one the narrator saw: it starts every pair.
std::string PairText(const Story& s) {
    return "the double tap of the presses at " + At(s, s.pairNs[0]) + " and " + At(s, s.pairNs[1]);
}

void TellWheel(Story& s, const model::TickReport& r) {
    if (r.requestTaken) {
        if (r.opened) {
            Opened(s, PairText(s));
        } else if (r.closedByRequest) {
            Closed(s, PairText(s));  // a request that finds the wheel open closes it
        } else {
            const std::string why =
                r.eligible ? "the game has no CSprite2d::Draw, so the wheel cannot be drawn"
                           : UnableText(s, false);
            Line(s, "[wheel]", "not opened: " + why + " (" + PairText(s) + ")");
        }
    }
    if (r.forcedClose) Closed(s, UnableText(s, true));
}

// What a queued toggle waits for: the gesture playing and the toggles before it.
std::string QueuedText(const model::TickReport& r, int item) {
    const int before = r.queuedAt[item];
    std::string text = "a toggle, plays ";
    if (r.runningItem < 0 && before == 0) return text + "now";
    text += "after ";
    if (r.runningItem >= 0) {
        text += Format("the %s gesture playing now", ItemName(r.runningItem));
        if (before > 0) text += " and ";
    }
    if (before > 0) {
        text += before == 1 ? "the toggle of " : "the toggles of ";
        text += ItemList(r.queue, before);
    }
    return text;
}

std::string FateText(const Story& s, const model::TickReport& r, int item) {
    switch (r.fates[item]) {
        case model::BitFate::kQueued:
            return QueuedText(r, item);
        case model::BitFate::kSameAsLast:
            return Format("dropped: %s is the last toggle queued already", ItemName(item));
        case model::BitFate::kQueueFull:
            return "dropped: the queue was full (eight toggles)";
        case model::BitFate::kDiscarded:
            return "ignored: " + UnableText(s, false);
        case model::BitFate::kNotSet:
            break;
    }
    return "";
}

// Each press since the last tick, in the order its toggle plays: sector order,
// then press order; a second press of a sector joins the first.
void TellPresses(Story& s, const model::TickReport& r) {
    for (int k = 0; k < kWheelItemCount; ++k) {
        if (r.fates[k] == model::BitFate::kNotSet) continue;
        int64_t firstNs = -1;
        for (const Press& press : s.presses) {
            if (press.sector != k) continue;
            const std::string on = Format("press on %s at ", ItemName(k)) + At(s, press.ns);
            if (firstNs < 0) {
                Line(s, "[queue]", on + ": " + FateText(s, r, k));
                firstNs = press.ns;
            } else {
                Line(s, "[queue]",
                     on + ": one toggle with the press at " + At(s, firstNs) + " (the same tick)");
            }
        }
    }
    s.presses.clear();
}

// A gesture that stops before its end, and what became of its change.
void TellGestureDropped(Story& s, const model::Gesture& g, const std::string& why) {
    const std::string change =
        g.applied ? "its change was made already"
                  : Format("its change was not made: %s stays as it was", ItemName(g.item));
    Line(s, "[gesture]",
         Format("gesture for %s dropped: ", ItemName(g.item)) + why + "; " + change);
}

void TellQueueDropped(Story& s, const int* items, int count, const std::string& why) {
    if (count == 0) return;
    Line(s, "[queue]",
         (count == 1 ? "the queued toggle of " : "the queued toggles of ") +
             ItemList(items, count) + " dropped: " + why);
}

// What a toggle of `item` changes: nothing when the game has no clothing functions.
std::string StartedText(const Story& s, int item) {
    std::string text = Format("gesture started for %s", ItemName(item));
    if (!s.facts.features.clothing) {
        text += Format(" (the game has no clothing functions: %s will not change)", ItemName(item));
    }
    return text;
}

std::string AtOnceText(const Story& s, int item, int code) {
    std::string text = "no gesture: ";
    text += code == 0 ? "no skeleton was found" : "the skeleton was not recognised";
    text += Format(" (code %d), so ", code);
    if (s.facts.features.clothing) return text + Format("%s changes at once", ItemName(item));
    return text + Format(
                      "the toggle of %s is made at once, but the game has no clothing "
                      "functions: nothing changes",
                      ItemName(item));
}

// The toggles taken from the queue, in order, with what the log told of each.
void TellPlayed(Story& s, const model::TickReport& r) {
    size_t next = 0;
    for (int i = 0; i < r.playedCount; ++i) {
        const int item = r.playedItems[i];
        if (r.played[i] == model::Played::kNothingToToggle) {
            Line(s, "[queue]",
                 Format("toggle of %s skipped: nothing is worn there, and the wheel holds none",
                        ItemName(item)));
            continue;
        }
        const Recognition told =
            next < s.recognitions.size() ? s.recognitions[next++] : Recognition{false, -1, -1};
        const bool started = r.played[i] == model::Played::kGesture;
        if (told.started != started || (started && told.item != item)) {
            PartWays(s, Format("the log tells another start of the toggle of %s", ItemName(item)));
        }
        Line(s, "[gesture]", started ? StartedText(s, item) : AtOnceText(s, item, told.code));
    }
    if (next < s.recognitions.size()) {
        PartWays(s, "the log tells of a toggle the rules do not play in this tick");
    }
    s.recognitions.clear();
}

void TellTick(Story& s, const model::TickReport& r) {
    TellWheel(s, r);
    TellPresses(s, r);
    if (r.dropped.active) TellGestureDropped(s, r.dropped, UnableText(s, false));
    TellQueueDropped(s, r.emptied, r.emptiedCount, UnableText(s, false));
    TellPlayed(s, r);
    if (r.cancelledItem >= 0) {
        Line(s, "[gesture]",
             Format("gesture for %s cut short by the stick: ", ItemName(r.cancelledItem)) +
                 (r.cancelMadeChange ? "its change is made now and the pose fades"
                                     : "its change was made already; the pose fades"));
    }
}

void NarrateTick(Story& s) {
    model::WheelModel& m = s.rules;
    // The game's own code of the tick puts the thumb's word into the camera stick.
    m.world.cameraWord = m.world.previousCameraWord = 1;
    if (!s.facts.tickHandler) return;
    ReadWorld(s);
    model::Outside& outside = m.outside;
    outside.recognitionKnown = false;
    outside.recognised.clear();
    outside.nextRecognition = 0;
    for (const Recognition& told : s.recognitions) outside.recognised.push_back(told.started);
    model::Tick(m);
    if (m.report.ran) TellTick(s, m.report);
    s.recognitions.clear();
}

// [SECTION] The HUD frame
void TellShown(Story& s, bool visible) {
    if (!s.rules.isOpen) return;  // closed: fading out, or gone; the close was told
    if (visible) {
        if (s.hidden) Line(s, "[wheel]", s.shownSinceOpen ? "shown again" : "shown");
        s.hidden = false;
        s.shownSinceOpen = true;
        return;
    }
    if (s.hidden) return;
    const std::string why = HiddenText(s);
    if (why.empty()) return;
    Line(s, "[wheel]", "hidden: " + why);
    s.hidden = true;
}

// [SECTION] The seams confirm
void ConfirmDraws(Story& s, const std::vector<DrawRecord>& draws) {
    const model::WheelModel& m = s.rules;
    if (!s.facts.hudHandler) return;
    const bool drawn = !draws.empty();
    if (drawn != m.drawn) {
        PartWays(s, drawn ? "the wheel is drawn, the rules say it is not"
                          : "the wheel is not drawn, the rules say it is");
        return;
    }
    bool same = !drawn || static_cast<int>(draws.size()) == m.draws;
    for (const DrawRecord& draw : draws) same = same && draw.a == m.alpha;
    if (!same) PartWays(s, "the wheel is drawn otherwise than the rules say");
}

void NarrateHud(Story& s, int64_t frame) {
    model::WheelModel& m = s.rules;
    std::vector<DrawRecord> draws = DrawsSince(s.drawsRead);
    s.drawsRead += draws.size();
    std::erase_if(draws, [frame](const DrawRecord& draw) { return draw.frame != frame; });
    if (s.facts.hudHandler) {
        ReadWorld(s);
        m.outside.buildOutcomeKnown = false;
        m.outside.buildFails = s.buildFailed;
        model::DrawHud(m);
    }
    s.buildFailed = false;
    ConfirmDraws(s, draws);
    TellShown(s, !draws.empty());
}

bool SameCall(const ClothesCall& seen, const model::ClothesCall& said) {
    if (seen.kind == ClothesCall::RebuildPlayer) return said.rebuild;
    return !said.rebuild && seen.textureKey == said.textureKey && seen.modelKey == said.modelKey &&
           seen.slot == said.slot;
}

void TellCall(Story& s, const ClothesCall& call) {
    int item = 0;
    while (item < kWheelItemCount && kWheelItems[item].clothesSlot != call.slot) ++item;
    if (item == kWheelItemCount) {
        Line(s, "[clothes]",
             Format("slot %d set to texture 0x%08x, model 0x%08x", call.slot, call.textureKey,
                    call.modelKey));
    } else if (call.textureKey == 0 && call.modelKey == 0) {
        Line(s, "[clothes]",
             Format("%s taken off (it was texture 0x%08x, model 0x%08x)", ItemName(item),
                    s.textureKeys[item], s.modelKeys[item]));
    } else {
        Line(s, "[clothes]",
             Format("%s put back (texture 0x%08x, model 0x%08x)", ItemName(item), call.textureKey,
                    call.modelKey));
    }
}

void ReadKeys(Story& s) {
    for (int k = 0; k < kWheelItemCount; ++k) {
        s.textureKeys[k] = TextureKey(kWheelItems[k].clothesSlot);
        s.modelKeys[k] = ModelKeyOfTextureSlot(kWheelItems[k].clothesSlot);
    }
}

// The game's clothing calls, told, and held against the rules' calls.
void TellClothes(Story& s) {
    const std::vector<ClothesCall> calls = ClothesCallsSince(s.clothesRead);
    s.clothesRead += calls.size();
    std::vector<model::ClothesCall>& said = s.rules.calls;
    bool same = calls.size() == said.size();
    for (size_t i = 0; same && i < calls.size(); ++i) same = SameCall(calls[i], said[i]);
    if (!same) PartWays(s, "the game's clothing calls are not the ones the rules make");
    said.clear();
    s.rules.lines.clear();
    for (const ClothesCall& call : calls) {
        if (call.kind == ClothesCall::SetTextureAndModel) TellCall(s, call);
    }
    // Garments put on through the game count too: the next change starts from them.
    ReadKeys(s);
}

void ConfirmCamera(Story& s) {
    const model::World& w = s.rules.world;
    const bool held = CameraStickWord() == 0 && PreviousCameraStickWord() == 0;
    if (held != (w.cameraWord == 0 && w.previousCameraWord == 0)) {
        PartWays(s, held ? "the camera is held, the rules say it is free"
                         : "the camera is free, the rules say the wheel holds it");
    }
}

void Observe(Story& s) {
    ReadLog(s);
    for (const int64_t ticks = TicksDone(); s.ticksSeen < ticks; ++s.ticksSeen) NarrateTick(s);
    TellClothes(s);
    for (const int64_t frames = HudFrames(); s.hudFramesSeen < frames;) {
        NarrateHud(s, ++s.hudFramesSeen);
    }
    ConfirmCamera(s);
}

// [SECTION] Restart and shutdown
void Restarted(Story& s, bool reInitialised) {
    ReadLog(s);
    const bool runs = reInitialised ? s.facts.reInitHandler : s.facts.restartHandler;
    if (!runs || !s.facts.features.loaded) return;
    const model::WheelModel before = s.rules;
    model::Restart(s.rules);
    const std::string why = reInitialised ? "the game re-initialised" : "the game restarted";
    if (before.isOpen) Closed(s, why);
    for (const Press& press : s.presses) {
        Line(s, "[queue]",
             Format("press on %s at ", ItemName(press.sector)) + At(s, press.ns) +
                 ": ignored: " + why);
    }
    s.presses.clear();
    if (before.gesture.active) TellGestureDropped(s, before.gesture, why);
    TellQueueDropped(s, before.queue, before.queueCount, why);
}

void Start(Story& s) {
    s.started = true;
    SetCameraInput(12, -7);  // a thumb resting on the camera stick
    ReadLog(s);              // the load's lines: what the game library lacks
    ReadHooks(s.facts);
    s.rules = model::LoadedModel(s.facts.features, model::World{});
    model::World& w = s.rules.world;
    ReadOutfit(w.outfit.texture, model::kTextureSlots, w.outfit.model, model::kModelSlots);
    w.cameraWord = CameraStickWord();
    w.previousCameraWord = PreviousCameraStickWord();
    ReadWorld(s);
    s.clothesRead = ClothesCalls().size();
    s.drawsRead = Draws().size();
    s.ticksSeen = TicksDone();
    s.hudFramesSeen = HudFrames();
    ReadKeys(s);
}

}  // namespace

Narrator::Narrator(Say say, int64_t startNs) : story_(std::make_unique<Story>()) {
    story_->say = std::move(say);
    story_->startNs = startNs;
}

Narrator::~Narrator() = default;

void Narrator::Start() {
    sim::Start(*story_);
}

void Narrator::Touched(int kind, int index, int x, int y, bool reachedGame) {
    if (story_->started) sim::Touched(*story_, kind, index, x, y, reachedGame);
}

void Narrator::Restarted(bool reInitialised) {
    if (story_->started) sim::Restarted(*story_, reInitialised);
}

void Narrator::ShutDown() {
    if (story_->started && story_->facts.shutdownHandler && story_->facts.features.loaded) {
        model::ShutdownRenderer(story_->rules);
    }
}

void Narrator::Observe() {
    if (story_->started) sim::Observe(*story_);
}

}  // namespace sim
