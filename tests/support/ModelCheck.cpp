// The library and the model of its rules, side by side.
//
// [SECTION] Reading what the game observed
// [SECTION] Comparing
// [SECTION] Session
// [SECTION] Events of the game's loop
// [SECTION] Changes of the game's world
#include "ModelCheck.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "overlay/TextureTable.h"
#include "platform/Messages.h"
#include "sim/Clock.h"
#include "sim/Log.h"

namespace modelcheck {
namespace {

using model::LogLine;

// [SECTION] Reading what the game observed

model::Outfit GameOutfit() {
    model::Outfit outfit{};
    sim::ReadOutfit(outfit.texture, model::kTextureSlots, outfit.model, model::kModelSlots);
    return outfit;
}

// Compares only the fixed text before the first % of the message's format, since the rest of a
// written line depends on its arguments. A format without % has to match in full. length receives
// the size of that fixed part, which is where the first argument begins in text.
bool StartsWithFormat(const std::string& text, Message message, size_t* length = nullptr) {
    const char* format = MessageTextOf(message);
    const size_t n = std::strcspn(format, "%");
    if (length != nullptr) *length = n;
    return text.compare(0, n, format, n) == 0;
}

// A running line of the library as the model names it; false for any other line.
bool Classify(const std::string& text, LogLine& line) {
    size_t prefix = 0;
    if (StartsWithFormat(text, Message::kAnimationStarted, &prefix)) {
        // The item number is the first argument of this message, so it starts right at prefix;
        // atoi stops at the first character that is not a digit.
        line = {LogLine::kAnimationStarted, std::atoi(text.c_str() + prefix)};
    } else if (StartsWithFormat(text, Message::kSkeletonNotRecognised)) {
        line = {LogLine::kNotRecognised};
    } else if (StartsWithFormat(text, Message::kTextureBuildFailed)) {
        line = {LogLine::kBuildFailed};
    } else if (StartsWithFormat(text, Message::kScreenOutOfRange) ||
               StartsWithFormat(text, Message::kWheelTextureTooLarge)) {
        // Two different messages share one kind here, so a comparison cannot tell which of the two
        // was written.
        line = {LogLine::kScreenRefused};
    } else {
        return false;
    }
    return true;
}

const char* LineName(LogLine::Kind kind) {
    switch (kind) {
        case LogLine::kAnimationStarted:
            return "gesture started";
        case LogLine::kNotRecognised:
            return "skeleton not recognised";
        case LogLine::kBuildFailed:
            return "texture build failed";
        case LogLine::kScreenRefused:
            return "screen refused";
    }
    return "?";
}

// Declared apart from its definition to carry the attribute: argument 2 is the format and the
// variadic arguments start at 3, so the compiler checks each call's arguments against its format.
bool Fail(Session& s, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Returns false whatever happens, so that a check can end with "return Fail(...)". A reason longer
// than s.why is cut off, still terminated.
bool Fail(Session& s, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(s.why, sizeof s.why, format, args);
    va_end(args);
    return false;
}

// The lines written since the last look; false (with the reason) for a line
// that is no running line of the library.
bool NewLines(Session& s, const char* what, std::vector<LogLine>& out) {
    out.clear();
    // The count alone settles the common case of nothing new, without copying the whole log.
    if (sim::LogLineCount() == s.logSeen) return true;
    const std::vector<sim::LogLine> lines = sim::LogLines();
    for (; s.logSeen < lines.size(); ++s.logSeen) {
        LogLine line{};
        if (!Classify(lines[s.logSeen].text, line)) {
            // Returns before logSeen moves past this line, so the lines up to it count as seen and
            // this one does not.
            return Fail(s, "%s: the library wrote \"%s\"", what, lines[s.logSeen].text.c_str());
        }
        out.push_back(line);
    }
    return true;
}

// [SECTION] Comparing

bool SameLines(Session& s, const char* what, const std::vector<LogLine>& written) {
    const std::vector<LogLine>& expected = s.model.lines;
    size_t e = 0;
    for (const LogLine& line : written) {
        while (e < expected.size() && expected[e].optional && expected[e].kind != line.kind) ++e;
        if (e == expected.size() || expected[e].kind != line.kind ||
            expected[e].item != line.item) {
            return Fail(s, "%s: the library wrote \"%s\" (item %d), the rules say %s (item %d)",
                        what, LineName(line.kind), line.item,
                        e < expected.size() ? LineName(expected[e].kind) : "no line",
                        e < expected.size() ? expected[e].item : -1);
        }
        ++e;
    }
    // Whatever is left was not written. Optional lines may stay unwritten; the first required one
    // is the failure.
    for (; e < expected.size(); ++e) {
        if (!expected[e].optional) {
            return Fail(s, "%s: the rules say \"%s\" (item %d), the library wrote nothing", what,
                        LineName(expected[e].kind), expected[e].item);
        }
    }
    // The expectations are used up only when all of them matched, so the next event starts with an
    // empty list.
    s.model.lines.clear();
    return true;
}

bool SameCalls(Session& s, const char* what) {
    const std::vector<sim::ClothesCall> calls = sim::ClothesCalls();
    const std::vector<model::ClothesCall>& expected = s.model.calls;
    // Running to the longer of the two lengths turns a surplus on either side into a failure. With
    // 2 calls made and 3 expected, calls 0 and 1 are compared, then i = 2 reports the counts.
    const size_t n = calls.size() > expected.size() ? calls.size() : expected.size();
    for (size_t i = 0; i < n; ++i) {
        if (i >= calls.size() || i >= expected.size()) {
            return Fail(s, "%s: the library made %zu clothing calls, the rules %zu", what,
                        calls.size(), expected.size());
        }
        const sim::ClothesCall& c = calls[i];
        const model::ClothesCall& e = expected[i];
        const bool rebuild = c.kind == sim::ClothesCall::RebuildPlayer;
        // A rebuild has no keys or slot to compare, so these are set to 0 before the comparison
        // with the model's call.
        const model::ClothesCall seen{rebuild, rebuild ? 0 : c.textureKey, rebuild ? 0 : c.modelKey,
                                      rebuild ? 0 : c.slot};
        // A rebuild must be made on the player's ped, a texture and model change on the player's
        // clothes description. A wrong target or a set flag fails the check even when keys and
        // slot agree.
        const void* target =
            rebuild ? static_cast<const void*>(sim::PlayerPed()) : sim::PlayerClothesDesc();
        if (!(seen == e) || c.target != target || c.flag) {
            return Fail(s,
                        "%s: clothing call %zu is %s(%08x, %08x, slot %d), the rules say "
                        "%s(%08x, %08x, slot %d)",
                        what, i, rebuild ? "RebuildPlayer" : "SetTextureAndModel", seen.textureKey,
                        seen.modelKey, seen.slot,
                        e.rebuild ? "RebuildPlayer" : "SetTextureAndModel", e.textureKey,
                        e.modelKey, e.slot);
        }
    }
    s.model.calls.clear();
    return true;
}

bool SameWorld(Session& s, const char* what) {
    const model::Outfit outfit = GameOutfit();
    const model::Outfit& expected = s.model.world.outfit;
    for (int slot = 0; slot < model::kTextureSlots; ++slot) {
        if (outfit.texture[slot] != expected.texture[slot]) {
            return Fail(s, "%s: texture slot %d holds %08x, the rules say %08x", what, slot,
                        outfit.texture[slot], expected.texture[slot]);
        }
    }
    for (int slot = 0; slot < model::kModelSlots; ++slot) {
        if (outfit.model[slot] != expected.model[slot]) {
            return Fail(s, "%s: model slot %d holds %08x, the rules say %08x", what, slot,
                        outfit.model[slot], expected.model[slot]);
        }
    }
    // The previous word is compared as well as the current one, so a change to either that the
    // rules do not make is noticed.
    if (sim::CameraStickWord() != s.model.world.cameraWord ||
        sim::PreviousCameraStickWord() != s.model.world.previousCameraWord) {
        return Fail(s, "%s: the camera stick is %08x/%08x, the rules say %08x/%08x", what,
                    sim::CameraStickWord(), sim::PreviousCameraStickWord(),
                    s.model.world.cameraWord, s.model.world.previousCameraWord);
    }
    return true;
}

// Everything the game can see after any event, then the records cleared.
bool Compare(Session& s, const char* what, const std::vector<LogLine>& written) {
    // The checks stop at the first difference, which keeps its reason in s.why. The game's records
    // are cleared in either case, so anything a caller needs from them must be read before
    // Compare.
    const bool same = SameLines(s, what, written) && SameCalls(s, what) && SameWorld(s, what);
    sim::ClearRecords();
    return same;
}

// [SECTION] Session

void ReadWorld(Session& s) {
    // Copies only the clock, screen, outfit and camera stick. The pause, cutscene, vehicle,
    // health, pad and other world fields keep what SettledModel gave them, so the game must
    // already agree with those when a session starts.
    model::World& w = s.model.world;
    w.clockNs = sim::ClockNs();
    w.screenWidth = sim::ScreenWidth();
    w.screenHeight = sim::ScreenHeight();
    w.outfit = GameOutfit();
    w.cameraWord = sim::CameraStickWord();
    w.previousCameraWord = sim::PreviousCameraStickWord();
}

}  // namespace

// Brings the library from whatever an earlier run left to a known state, then builds a model of
// that same state. Everything before SettledModel acts on the game alone and is not compared.
// s.otherTextures is left as it is, though Hud and ShutdownRenderWare count from it.
void Settle(Session& s, const model::Features& features, const model::Textures& textures) {
    sim::SetRecording(true);
    sim::Restart();
    for (int index = 0; index < model::kFingers; ++index) sim::Touch(2, index, 0, 0);
    // Clock time in whole milliseconds just before the last tick; hudMs below is the same for the
    // last HUD frame. The model needs both, because the clock moves on between them.
    const int64_t tickMs = sim::ClockNs() / 1000000;
    sim::GameProcess();  // an open request left from before is taken here
    // Restarted once more, because the tick above may have acted on a request that was still
    // waiting.
    sim::Restart();
    for (int i = 0; i < 3; ++i) {
        sim::AdvanceClockMs(1000);
        sim::DrawHud();
    }
    const int64_t hudMs = sim::ClockNs() / 1000000;

    s.model = model::SettledModel(features, model::World{}, textures, tickMs, hudMs);
    // Has to follow the assignment above, which replaces the whole model, its world included.
    ReadWorld(s);
    s.skeletonOdd = false;
    s.texturesFailing = false;
    sim::ClearLog();
    sim::ClearRecords();
    // Zero goes with the log cleared just above. The touch and texture counts keep running
    // instead, so their present values become the marks that later events are measured from.
    s.logSeen = 0;
    s.touchesSeen = sim::TouchesSeenCount();
    s.texturesCreated = sim::TexturesCreated();
    s.why[0] = '\0';
}

// [SECTION] Events of the game's loop

bool Touch(Session& s, int kind, int index, int x, int y) {
    sim::Touch(kind, index, x, y);
    const bool expected = model::Touch(s.model, kind, index, x, y);
    const int64_t seen = sim::TouchesSeenCount();
    // The game got the touch if its count of touches moved during this call.
    const bool reached = seen != s.touchesSeen;
    // Updated before any return, so that a failure here does not make the next touch look as if it
    // had reached the game.
    s.touchesSeen = seen;
    std::vector<LogLine> written;
    if (!NewLines(s, "touch", written)) return false;
    if (reached != expected) {
        return Fail(s, "touch %d of finger %d at (%d, %d): %s the game, the rules say it %s", kind,
                    index, x, y, reached ? "reached" : "never reached",
                    expected ? "reaches it" : "does not");
    }
    return Compare(s, "touch", written);
}

bool Tick(Session& s) {
    // The game runs before the model, because the model has to be told how skeleton recognition
    // turned out, and that is read from the lines this tick wrote.
    sim::GameProcess();
    std::vector<LogLine> written;
    if (!NewLines(s, "tick", written)) return false;
    model::Outside& outside = s.model.outside;
    // With an ordinary skeleton the model works from its own rules; once it is marked odd, the
    // outcomes collected below are there for it to go by.
    outside.recognitionKnown = !s.skeletonOdd;
    outside.recognised.clear();
    outside.nextRecognition = 0;
    for (const LogLine& line : written) {
        // One entry for each attempt, in the order written: a gesture started, then a skeleton not
        // recognised, gives {true, false}.
        if (line.kind == LogLine::kAnimationStarted || line.kind == LogLine::kNotRecognised) {
            outside.recognised.push_back(line.kind == LogLine::kAnimationStarted);
        }
    }
    model::Tick(s.model);
    return Compare(s, "tick", written);
}

bool Hud(Session& s) {
    sim::DrawHud();
    std::vector<LogLine> written;
    if (!NewLines(s, "HUD frame", written)) return false;
    bool failed = false;
    for (const LogLine& line : written) failed = failed || line.kind == LogLine::kBuildFailed;
    // Unless failures were asked for, the model is told that the outcome is known. Otherwise it
    // has the log's word for whether this frame's build failed.
    s.model.outside.buildOutcomeKnown = !s.texturesFailing;
    s.model.outside.buildFails = failed;
    model::DrawHud(s.model);

    // Read here because Compare clears the game's records at the end.
    const std::vector<sim::DrawRecord> draws = sim::Draws();
    const bool drawn = !draws.empty();
    const int created = sim::TexturesCreated();
    // A failed build may create no texture at all, so the failure line counts as an attempt too.
    const bool built = created != s.texturesCreated || failed;
    s.texturesCreated = created;
    if (drawn != s.model.drawn) {
        return Fail(s, "HUD frame: the wheel %s, the rules say it %s",
                    drawn ? "drawn" : "not drawn", s.model.drawn ? "is drawn" : "is not");
    }
    if (drawn && static_cast<int>(draws.size()) != s.model.draws) {
        return Fail(s, "HUD frame: %zu sprites drawn, the rules say %d (items shown off %02x, %s)",
                    draws.size(), s.model.draws, s.model.takenOffMask,
                    s.model.hoveredSector >= 0 ? "a sector pressed" : "none pressed");
    }
    // Sprites are drawn in plain white and fade by alpha alone, all with the same alpha.
    for (const sim::DrawRecord& draw : draws) {
        if (draw.a != s.model.alpha || draw.r != 255 || draw.g != 255 || draw.b != 255) {
            return Fail(s,
                        "HUD frame: a sprite drawn with colour %d %d %d %d, the rules say alpha %d",
                        draw.r, draw.g, draw.b, draw.a, s.model.alpha);
        }
    }
    if (built != s.model.buildAttempted) {
        return Fail(s, "HUD frame: %s, the rules say %s", built ? "a texture build" : "no build",
                    s.model.buildAttempted ? "a build" : "none");
    }
    // After a successful build the live textures, less those that are not the wheel's, must be
    // exactly one full set; more would mean an older set was not released.
    if (s.model.buildAttempted && !failed &&
        sim::LiveTextures() - s.otherTextures != kWheelTextureCount) {
        return Fail(s, "HUD frame: a build that did not fail left %d textures",
                    sim::LiveTextures() - s.otherTextures);
    }
    return Compare(s, "HUD frame", written);
}

bool UpdateSkeletons(Session& s) {
    // The model has no step for this event. After an event that compared equal its expectations
    // are empty, so a running line, a clothing call or a change of outfit or camera stick here is
    // a failure.
    sim::UpdateSkeletons();
    std::vector<LogLine> written;
    return NewLines(s, "skeleton update", written) && Compare(s, "skeleton update", written);
}

bool AdvanceClock(Session& s, int64_t ms) {
    // Never below 0 nor beyond 2^62 ns.
    const int64_t limit = int64_t{1} << 62;
    const int64_t now = sim::ClockNs();
    const int64_t step = ms * 1000000;
    // Comparing with limit - step avoids the overflow that now + step could cause. A negative ms
    // turns the clock back: from 5 ms, -10 gives -5 ms, which becomes 0. The product ms * 1000000
    // itself must fit in 64 bits.
    int64_t next = step > 0 && now > limit - step ? limit : now + step;
    if (next < 0) next = 0;
    sim::SetClockNs(next);
    s.model.world.clockNs = next;
    // Cannot fail; the result is there so that Frame can chain it with the others.
    return true;
}

// Sets the time as given, without the limits AdvanceClock keeps.
void SetClock(Session& s, int64_t ns) {
    sim::SetClockNs(ns);
    s.model.world.clockNs = ns;
}

bool Frame(Session& s, int64_t ms) {
    // The order is that of a game frame: clock, tick, skeletons, HUD. The first event to fail ends
    // the frame, so its reason in s.why is not overwritten.
    return AdvanceClock(s, ms) && Tick(s) && UpdateSkeletons(s) && Hud(s);
}

bool Restart(Session& s) {
    sim::Restart();
    model::Restart(s.model);
    std::vector<LogLine> written;
    return NewLines(s, "restart", written) && Compare(s, "restart", written);
}

bool ReInit(Session& s) {
    sim::ReInitialise();
    // The rules treat a re-initialisation exactly like a restart, so both use the same step of the
    // model.
    model::Restart(s.model);
    std::vector<LogLine> written;
    return NewLines(s, "re-initialisation", written) && Compare(s, "re-initialisation", written);
}

bool ShutdownRenderWare(Session& s) {
    sim::ShutdownRenderWare();
    model::ShutdownRenderer(s.model);
    std::vector<LogLine> written;
    if (!NewLines(s, "shutdown", written)) return false;
    // No wheel texture may outlive the renderer; only the textures counted in s.otherTextures may
    // remain.
    if (sim::LiveTextures() != s.otherTextures) {
        return Fail(s, "shutdown: %d textures live after it",
                    sim::LiveTextures() - s.otherTextures);
    }
    return Compare(s, "shutdown", written);
}

// [SECTION] Changes of the game's world

void SetScreenSize(Session& s, int width, int height) {
    // Like the other setters below, this changes both sides and compares nothing; the effect shows
    // at the next event.
    sim::SetScreenSize(width, height);
    s.model.world.screenWidth = width;
    s.model.world.screenHeight = height;
}
namespace {

// A value of the game's world set in the game and in the model's copy alike.
template <typename T>
void SetBoth(Session& s, void (*setInGame)(T), T model::World::*field, T value) {
    // T is deduced from the setter, the field and the value together, so the three types must
    // agree exactly. A field of another type than its setter's parameter does not compile.
    setInGame(value);
    s.model.world.*field = value;
}

}  // namespace

void SetUserPause(Session& s, bool on) {
    SetBoth(s, sim::SetUserPause, &model::World::userPause, on);
}
void SetCodePause(Session& s, bool on) {
    SetBoth(s, sim::SetCodePause, &model::World::codePause, on);
}
void SetCutscene(Session& s, bool on) {
    SetBoth(s, sim::SetCutscene, &model::World::cutscene, on);
}
void SetInVehicle(Session& s, bool on) {
    SetBoth(s, sim::SetInVehicle, &model::World::inVehicle, on);
}
void SetHealth(Session& s, float health) {
    SetBoth(s, sim::SetHealth, &model::World::health, health);
}
void SetPlayerPresent(Session& s, bool present) {
    SetBoth(s, sim::SetPlayerPresent, &model::World::playerPresent, present);
}
void SetModelIndex(Session& s, uint16_t index) {
    SetBoth(s, sim::SetModelIndex, &model::World::modelIndex, index);
}
void SetPadAvailable(Session& s, bool available) {
    SetBoth(s, sim::SetPadAvailable, &model::World::padAvailable, available);
}
void SetMoveStick(Session& s, int16_t x, int16_t y) {
    sim::SetMoveStick(x, y);
    s.model.world.stickX = x;
    s.model.world.stickY = y;
}
void SetCameraStick(Session& s, int16_t x, int16_t y) {
    sim::SetCameraStick(x, y);
    // The words are read back from the game, so the model needs no knowledge of how x and y are
    // packed into them.
    s.model.world.cameraWord = sim::CameraStickWord();
    s.model.world.previousCameraWord = sim::PreviousCameraStickWord();
}
void DressThroughGame(Session& s, int item, uint32_t textureKey, uint32_t modelKey) {
    // item indexes both tables unchecked, so it must be a valid item of the wheel.
    const int textureSlot = model::kItemTextureSlot[item];
    const int modelSlot = model::kItemModelSlot[item];
    sim::SetTextureKey(textureSlot, textureKey);
    sim::SetModelKey(modelSlot, modelKey);
    // The model's outfit follows at once; otherwise SameWorld would take this change for one made
    // by the library.
    s.model.world.outfit.texture[textureSlot] = textureKey;
    s.model.world.outfit.model[modelSlot] = modelKey;
}
void SetTextureFailure(Session& s, sim::TextureFailure failure, uint64_t mask) {
    sim::SetTextureFailure(failure);
    sim::SetTextureFailureMask(mask);
    // Both a kind of failure and a nonzero mask are needed: None with mask 5 fails nothing, and
    // neither does a real kind with mask 0.
    s.texturesFailing = failure != sim::TextureFailure::None && mask != 0;
}
void MarkSkeletonOdd(Session& s) {
    // Stays set until the next Settle; from here on Tick takes recognition outcomes from the log.
    s.skeletonOdd = true;
}

}  // namespace modelcheck
