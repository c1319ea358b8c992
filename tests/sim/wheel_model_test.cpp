// The model of the wheel's rules (sim/model/WheelModel.h) and the library,
// each played through the same hand-written sequences of events and held to the
// same expected observations, so that a fault in either fails here; and the
// harness that plays them side by side (tests/support/ModelCheck.h) through the
// same sequences, in step at every event.
//
// What the game observes is written as words, in order:
//   game / kept       a touch reached the game's handler, or the wheel kept it
//   HAT off / HAT on  a garment taken off / put back with the keys it was worn with
//   HAT=t/m           a slot set to other keys (t, m: the texture and model key)
//   gesture HAT       a gesture started (its log line); immediate: a toggle without one
//   built / build failed   a HUD frame ran a texture build
//   drawn / hidden    whether the last HUD frame of a step drew the wheel
//
// The screen is 1280 x 720: the wheel's centre at (832, 361.152), the centre
// disc's radius 84.96, the ring's 167.04, presses counting out to 192.096 (1.15
// times) except in the screen's centre cell (x 426.7..853.3, y 240..480), where
// they count only on the ring. Sector k's middle, 126 pixels out: HAT (887, 248),
// MASK (955, 333), SHIRT (931, 440), PANTS (832, 487), SHOES (733, 440), CHAIN
// (709, 333), WATCH (777, 248).
//
// [SECTION] Sequences
// [SECTION] Playing a sequence on the model
// [SECTION] Playing a sequence on the library
// [SECTION] Playing a sequence on both, side by side
// [SECTION] Tests
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ModelCheck.h"
#include "SimTest.h"
#include "WheelModel.h"
#include "overlay/TextureTable.h"
#include "platform/GameSymbols.h"
#include "platform/Messages.h"

namespace {

// [SECTION] Sequences

enum class Op {
    Press,
    Release,
    Move,
    Frames,
    Wait,
    Pause,
    Vehicle,
    Stick,
    Dress,
    Restart,
    Shutdown,
    TexturesFail
};

struct Step {
    Op op;
    int a = 0, b = 0, c = 0;
    uint32_t textureKey = 0, modelKey = 0;
};

struct Point {
    int x, y;
};

constexpr Point kScreenCentre{640, 360};
constexpr Point kWheelCentre{832, 361};
constexpr Point kSector[7] = {{887, 248}, {955, 333}, {931, 440}, {832, 487},
                              {733, 440}, {709, 333}, {777, 248}};
constexpr Point kAway{1100, 100};  // off the wheel, outside the centre cell

Step Press(Point p, int finger = 0) {
    return {Op::Press, finger, p.x, p.y};
}
Step Release(int finger = 0) {
    return {Op::Release, finger};
}
Step Frames(int count) {
    return {Op::Frames, count};
}
Step Wait(int ms) {
    return {Op::Wait, ms};
}

// A tap: its press and its release.
void Tap(std::vector<Step>& steps, Point p, int finger = 0) {
    steps.push_back(Press(p, finger));
    steps.push_back(Release(finger));
}

// Two taps 100 ms apart in the screen's centre, then twelve frames: open on the
// first tick, fully faded in on the tenth frame.
void Open(std::vector<Step>& steps) {
    Tap(steps, kScreenCentre);
    steps.push_back(Wait(100));
    Tap(steps, kScreenCentre);
    steps.push_back(Frames(12));
}

struct Sequence {
    const char* name;
    bool animation;  // false: the skeleton getter missing, every toggle immediate
    std::vector<Step> steps;
    const char* expected;
};

std::vector<Sequence> Sequences() {
    std::vector<Sequence> all;
    {
        // The double tap, the third tap that starts a new pair, the centre disc,
        // the 500 ms limit.
        Sequence s{"double tap", true, {}, nullptr};
        auto& v = s.steps;
        Tap(v, kScreenCentre);  // t = 0
        v.push_back(Wait(100));
        Tap(v, kScreenCentre);  // t = 100: the pair asks for the wheel
        v.push_back(Wait(100));
        Tap(v, kScreenCentre);  // t = 200: the first of a new pair
        v.push_back(Frames(1));
        Tap(v, kAway);          // the wheel is open and drawn: it keeps both
        Tap(v, kWheelCentre);   // the centre disc closes it; the release is the game's
        v.push_back(Wait(84));  // t = 300
        Tap(v, kScreenCentre);  // the second of the new pair: open again
        v.push_back(Frames(1));
        Tap(v, kAway);
        Tap(v, kWheelCentre);
        v.push_back(Frames(12));  // faded out
        Tap(v, kScreenCentre);
        v.push_back(Wait(501));
        Tap(v, kScreenCentre);   // too late: a new first tap
        v.push_back(Frames(1));  // 16 ms
        v.push_back(Wait(484));
        Tap(v, kScreenCentre);  // exactly 500 ms after: open
        v.push_back(Frames(1));
        Tap(v, kAway);
        s.expected =
            "game game game game game game built drawn kept kept kept game game game drawn kept "
            "kept kept game hidden game game game game hidden game game drawn kept kept";
        all.push_back(s);
    }
    {
        // Where a press counts: each side of a sector boundary, the slack beyond the
        // ring, none of it in the centre cell, the centre disc's rim.
        Sequence s{"hit test", false, {}, nullptr};
        auto& v = s.steps;
        Open(v);
        const Point presses[] = {
            {931, 282},     // 51.36 degrees: HAT
            {931, 283},     // 51.71 degrees: MASK
            {832, 487},     // straight down: PANTS
            {706, 361},     // straight left, in the centre cell on the ring: CHAIN
            {1024, 361},    // 192.0 to the right, within the slack: MASK
            {1025, 361},    // 193.0: beyond it
            {664, 361},     // 168.0 to the left, in the centre cell: off the ring
            {665, 361},     // 167.0, on the ring: CHAIN
            kScreenCentre,  // 192.0 in the centre cell: off the ring
        };
        for (const Point& p : presses) {
            Tap(v, p);
            v.push_back(Frames(1));
        }
        Tap(v, {917, 361});  // 85.0: the ring, MASK
        Tap(v, {916, 361});  // 84.0: the centre disc, the wheel closes
        v.push_back(Frames(1));
        s.expected =
            "game game game game built drawn "
            "kept kept immediate HAT off drawn kept kept immediate MASK off drawn "
            "kept kept immediate PANTS off drawn kept kept immediate CHAIN off drawn "
            "kept kept immediate MASK on drawn kept kept drawn kept kept drawn "
            "kept kept immediate CHAIN on drawn kept kept drawn kept kept kept game "
            "immediate MASK off drawn";
        all.push_back(s);
    }
    {
        // Two sectors in one tick queue in item order; each change comes at its
        // gesture's apply time, the next gesture once the first has ended.
        Sequence s{"queue and apply time", true, {}, nullptr};
        auto& v = s.steps;
        Open(v);
        v.push_back(Press(kSector[6], 1));  // WATCH first, with another finger
        v.push_back(Press(kSector[0], 0));
        v.push_back(Release(0));
        v.push_back(Release(1));
        v.push_back(Frames(1));   // HAT starts: its track clock at 0.22 + 0.016
        v.push_back(Frames(36));  // 0.812: not yet
        v.push_back(Frames(1));   // 0.828: past the apply time, 0.817
        v.push_back(Frames(52));  // 1.66
        v.push_back(Frames(1));   // 1.676: past the last key + 0.03; the gesture ends
        v.push_back(Frames(1));   // WATCH starts
        s.expected =
            "game game game game built drawn kept kept kept kept gesture HAT drawn drawn "
            "HAT off drawn drawn drawn gesture WATCH drawn";
        all.push_back(s);
    }
    {
        // Paused, the open wheel is not drawn and leaves every touch to the game;
        // in a vehicle it closes.
        Sequence s{"pause and vehicle", true, {}, nullptr};
        auto& v = s.steps;
        Open(v);
        v.push_back({Op::Pause, 1});
        v.push_back(Frames(1));
        Tap(v, kAway);
        Tap(v, kSector[0]);  // presses nothing
        v.push_back({Op::Pause, 0});
        v.push_back(Frames(1));
        Tap(v, kAway);
        v.push_back({Op::Vehicle, 1});
        v.push_back(Frames(1));  // closed by the tick; the HUD still fades it out
        Tap(v, kAway);
        s.expected =
            "game game game game built drawn hidden game game game game drawn kept kept "
            "drawn game game";
        all.push_back(s);
    }
    {
        // A put-back restores exactly the keys taken, but never over a garment the
        // game put in the slot meanwhile: that one is taken off instead.
        Sequence s{"put back", false, {}, nullptr};
        auto& v = s.steps;
        Open(v);
        for (int i = 0; i < 2; ++i) {
            Tap(v, kSector[0]);
            v.push_back(Frames(1));
        }
        Tap(v, kSector[0]);
        v.push_back(Frames(1));
        v.push_back({Op::Dress, 0, 0, 0, 0x5e110001u, 0x7e110001u});  // a new hat, from a shop
        for (int i = 0; i < 3; ++i) {
            Tap(v, kSector[0]);
            v.push_back(Frames(1));
        }
        v.push_back({Op::Dress, 0, 0, 0, 0x5e110002u, 0u});  // a texture without a model
        Tap(v, kSector[0]);
        v.push_back(Frames(1));
        s.expected =
            "game game game game built drawn kept kept immediate HAT off drawn "
            "kept kept immediate HAT on drawn kept kept immediate HAT off drawn "
            "kept kept immediate HAT off drawn kept kept immediate HAT=5e110001/7e110001 drawn "
            "kept kept immediate HAT off drawn kept kept immediate HAT off drawn";
        all.push_back(s);
    }
    {
        // A restart forgets what the wheel held; the renderer's shutdown releases the
        // textures, built again when next drawn; a failed build waits a second.
        Sequence s{"restart, shutdown, failed builds", false, {}, nullptr};
        auto& v = s.steps;
        Open(v);
        Tap(v, kSector[0]);
        v.push_back(Frames(1));
        v.push_back({Op::Restart});
        v.push_back(Frames(12));
        Open(v);
        Tap(v, kSector[0]);  // nothing worn, nothing held: dropped
        v.push_back(Frames(1));
        v.push_back({Op::Shutdown});
        v.push_back(Frames(1));
        v.push_back({Op::TexturesFail, 1});
        v.push_back({Op::Shutdown});
        v.push_back(Frames(1));
        Tap(v, kAway);  // open, not drawn: the game's
        v.push_back(Frames(1));
        v.push_back(Wait(984));
        v.push_back(Frames(1));  // a second after the failure: tried again
        v.push_back({Op::TexturesFail, 0});
        v.push_back(Frames(1));
        v.push_back(Wait(1000));
        v.push_back(Frames(1));
        s.expected =
            "game game game game built drawn kept kept immediate HAT off drawn hidden "
            "game game game game drawn kept kept drawn built drawn build failed hidden "
            "game game hidden build failed hidden hidden built drawn";
        all.push_back(s);
    }
    {
        // Moving cancels a gesture once the wheel is closed: the change at once, then
        // the pose fades over 0.15 s before the next one starts. A pause drops a
        // gesture whose change is not made yet.
        Sequence s{"cancel and drop", true, {}, nullptr};
        auto& v = s.steps;
        Open(v);
        Tap(v, kSector[0]);
        v.push_back(Frames(1));
        Tap(v, kSector[1]);
        v.push_back(Frames(1));  // MASK queued behind HAT's gesture
        Tap(v, kWheelCentre);
        v.push_back({Op::Stick, 60, 0});
        v.push_back(Frames(1));  // cancelled: HAT changes now
        v.push_back(Frames(8));  // the pose's weight down to 0.04
        v.push_back(Frames(1));  // at 0 the gesture ends
        v.push_back(Frames(1));  // MASK starts, and the stick cancels it at once
        v.push_back(Frames(20));
        v.push_back({Op::Stick, 0, 0});
        Open(v);
        Tap(v, kSector[2]);
        v.push_back(Frames(1));  // SHIRT starts
        v.push_back({Op::Pause, 1});
        v.push_back(Frames(1));  // dropped, not applied
        v.push_back({Op::Pause, 0});
        v.push_back(Frames(60));
        s.expected =
            "game game game game built drawn kept kept gesture HAT drawn kept kept drawn "
            "kept game HAT off drawn drawn hidden gesture MASK MASK off hidden hidden "
            "game game game game drawn kept kept gesture SHIRT drawn hidden drawn";
        all.push_back(s);
    }
    return all;
}

// [SECTION] Playing a sequence on the model

constexpr const char* kItemNames[7] = {"HAT", "MASK", "SHIRT", "PANTS", "SHOES", "CHAIN", "WATCH"};

// The item whose clothes slot this is, -1 for none.
int ItemOfSlot(int slot) {
    for (int k = 0; k < 7; ++k) {
        if (model::kItemTextureSlot[k] == slot) return k;
    }
    return -1;
}

// A clothing call in words, against the outfit the player started with.
std::string SlotWord(const model::Outfit& start, int slot, uint32_t textureKey, uint32_t modelKey) {
    const int item = ItemOfSlot(slot);
    const std::string name = item < 0 ? "slot " + std::to_string(slot) : kItemNames[item];
    if (textureKey == 0 && modelKey == 0) return name + " off";
    const int modelSlot = model::kModelSlotOf[slot];
    const uint32_t startModel = modelSlot < 0 ? 0 : start.model[modelSlot];
    if (textureKey == start.texture[slot] && modelKey == startModel) return name + " on";
    char word[64];
    std::snprintf(word, sizeof word, "%s=%08x/%08x", name.c_str(), textureKey, modelKey);
    return word;
}

// Clothing calls in words: a slot set and the rebuild after it are one word.
void CallWords(const model::Outfit& start, const std::vector<model::ClothesCall>& calls,
               std::string& out) {
    for (size_t i = 0; i < calls.size(); ++i) {
        const model::ClothesCall& c = calls[i];
        if (c.rebuild) {
            out += " rebuild";
            continue;
        }
        out += " " + SlotWord(start, c.slot, c.textureKey, c.modelKey);
        if (i + 1 < calls.size() && calls[i + 1].rebuild) {
            ++i;
        } else {
            out += " (no rebuild)";
        }
    }
}

void LineWords(const std::vector<model::LogLine>& lines, std::string& out) {
    for (const model::LogLine& line : lines) {
        switch (line.kind) {
            case model::LogLine::kAnimationStarted:
                out += std::string(" gesture ") + kItemNames[line.item];
                break;
            case model::LogLine::kNotRecognised:
                out += " immediate";
                break;
            case model::LogLine::kBuildFailed:
                out += " build failed";
                break;
            case model::LogLine::kScreenRefused:
                out += " refused";
                break;
        }
    }
}

// The world the simulator starts a test with, as the model keeps it.
model::World FreshWorld() {
    model::World w;
    w.clockNs = sim::ClockNs();
    w.screenWidth = sim::ScreenWidth();
    w.screenHeight = sim::ScreenHeight();
    for (int s = 0; s < model::kTextureSlots; ++s) w.outfit.texture[s] = sim::TextureKey(s);
    for (int s = 0; s < model::kModelSlots; ++s) w.outfit.model[s] = sim::ModelKey(s);
    return w;
}

// The words of one frame of the model: its clothing calls, log lines and build.
void ModelFrameWords(model::WheelModel& m, const model::Outfit& start, std::string& out) {
    m.world.clockNs += 16 * 1000000LL;
    model::Tick(m);
    model::DrawHud(m);
    LineWords(m.lines, out);
    CallWords(start, m.calls, out);
    if (m.buildAttempted && !m.outside.buildFails) out += " built";
    m.lines.clear();
    m.calls.clear();
}

void PlayModelStep(model::WheelModel& m, const Step& step, const model::Outfit& start,
                   std::string& out) {
    model::World& w = m.world;
    switch (step.op) {
        case Op::Press:
        case Op::Release:
        case Op::Move: {
            const int kind = step.op == Op::Press ? 1 : step.op == Op::Release ? 2 : 3;
            out += model::Touch(m, kind, step.a, step.b, step.c) ? " game" : " kept";
            return;
        }
        case Op::Frames:
            for (int i = 0; i < step.a; ++i) ModelFrameWords(m, start, out);
            out += m.drawn ? " drawn" : " hidden";
            return;
        case Op::Wait:
            w.clockNs += step.a * 1000000LL;
            return;
        case Op::Pause:
            w.userPause = step.a != 0;
            return;
        case Op::Vehicle:
            w.inVehicle = step.a != 0;
            return;
        case Op::Stick:
            w.stickX = static_cast<int16_t>(step.a);
            w.stickY = static_cast<int16_t>(step.b);
            return;
        case Op::Dress:
            w.outfit.texture[model::kItemTextureSlot[step.a]] = step.textureKey;
            w.outfit.model[model::kItemModelSlot[step.a]] = step.modelKey;
            return;
        case Op::Restart:
            model::Restart(m);
            return;
        case Op::Shutdown:
            model::ShutdownRenderer(m);
            return;
        case Op::TexturesFail:
            m.outside.buildOutcomeKnown = step.a == 0;
            m.outside.buildFails = step.a != 0;
            return;
    }
}

model::Features FeaturesOf(const Sequence& s) {
    model::Features features;
    features.animation = s.animation;
    return features;
}

std::string PlayOnModel(const Sequence& s) {
    sim::ResetWorld();
    sim::SetClockNs(int64_t{1000} * 1000000000);
    const model::World world = FreshWorld();
    model::WheelModel m = model::LoadedModel(FeaturesOf(s), world);
    std::string out;
    for (const Step& step : s.steps) PlayModelStep(m, step, world.outfit, out);
    return out.empty() ? out : out.substr(1);
}

// [SECTION] Playing a sequence on the library

class WheelModelTest : public SimTest {
  protected:
    void LoadFor(const Sequence& s) {
        sim::SetClockNs(int64_t{1000} * 1000000000);
        if (!s.animation) sim::HideSymbol(game::kSymbols.getAnimHierarchy);
        Load();
        sim::ClearLog();
        sim::ClearRecords();
        start_ = FreshWorld().outfit;
        touches_ = sim::TouchesSeenCount();
        textures_ = sim::TexturesCreated();
        lines_ = 0;
    }

    // The library's clothing calls, log lines and builds since the last look.
    void GameWords(std::string& out) {
        const std::vector<sim::LogLine> lines = sim::LogLines();
        for (; lines_ < lines.size(); ++lines_) {
            const std::string& text = lines[lines_].text;
            const std::string started = "[Vestaro] animasi item ";
            if (text.rfind(started, 0) == 0) {
                out +=
                    std::string(" gesture ") + kItemNames[std::stoi(text.substr(started.size()))];
            } else if (text.rfind("[Vestaro] skeleton tidak dikenali", 0) == 0) {
                out += " immediate";
            } else if (text == MessageTextOf(Message::kTextureBuildFailed)) {
                out += " build failed";
            } else {
                out += " (" + text + ")";
            }
        }
        std::vector<model::ClothesCall> calls;
        for (const sim::ClothesCall& c : sim::ClothesCalls()) {
            calls.push_back(
                {c.kind == sim::ClothesCall::RebuildPlayer, c.textureKey, c.modelKey, c.slot});
        }
        CallWords(start_, calls, out);
        if (sim::TexturesCreated() != textures_ && sim::LiveTextures() == kWheelTextureCount)
            out += " built";
        textures_ = sim::TexturesCreated();
        sim::ClearRecords();
    }

    void PlayStep(const Step& step, std::string& out) {
        switch (step.op) {
            case Op::Press:
            case Op::Release:
            case Op::Move: {
                const int kind = step.op == Op::Press ? 1 : step.op == Op::Release ? 2 : 3;
                sim::Touch(kind, step.a, step.b, step.c);
                out += sim::TouchesSeenCount() != touches_ ? " game" : " kept";
                touches_ = sim::TouchesSeenCount();
                return;
            }
            case Op::Frames: {
                bool drawn = false;
                for (int i = 0; i < step.a; ++i) {
                    sim::Frame(16);
                    drawn = !sim::DrawsOfLastFrame().empty();
                    GameWords(out);
                }
                out += drawn ? " drawn" : " hidden";
                return;
            }
            case Op::Wait:
                sim::AdvanceMs(step.a);
                return;
            case Op::Pause:
                sim::SetUserPause(step.a != 0);
                return;
            case Op::Vehicle:
                sim::SetInVehicle(step.a != 0);
                return;
            case Op::Stick:
                sim::SetMoveStick(static_cast<int16_t>(step.a), static_cast<int16_t>(step.b));
                return;
            case Op::Dress:
                sim::SetTextureKey(model::kItemTextureSlot[step.a], step.textureKey);
                sim::SetModelKey(model::kItemModelSlot[step.a], step.modelKey);
                return;
            case Op::Restart:
                sim::Restart();
                return;
            case Op::Shutdown:
                sim::ShutdownRenderWare();
                return;
            case Op::TexturesFail:
                sim::SetTextureFailure(step.a != 0 ? sim::TextureFailure::Texture
                                                   : sim::TextureFailure::None);
                return;
        }
    }

    std::string PlayOnLibrary(const Sequence& s) {
        LoadFor(s);
        std::string out;
        for (const Step& step : s.steps) PlayStep(step, out);
        return out.empty() ? out : out.substr(1);
    }

    model::Outfit start_{};
    int64_t touches_ = 0;
    int textures_ = 0;
    size_t lines_ = 0;
};

// [SECTION] Playing a sequence on both, side by side

bool PlayCheckedStep(modelcheck::Session& session, const Step& step) {
    switch (step.op) {
        case Op::Press:
            return modelcheck::Touch(session, 1, step.a, step.b, step.c);
        case Op::Release:
            return modelcheck::Touch(session, 2, step.a, step.b, step.c);
        case Op::Move:
            return modelcheck::Touch(session, 3, step.a, step.b, step.c);
        case Op::Frames:
            for (int i = 0; i < step.a; ++i) {
                if (!modelcheck::Frame(session, 16)) return false;
            }
            return true;
        case Op::Wait:
            return modelcheck::AdvanceClock(session, step.a);
        case Op::Pause:
            modelcheck::SetUserPause(session, step.a != 0);
            return true;
        case Op::Vehicle:
            modelcheck::SetInVehicle(session, step.a != 0);
            return true;
        case Op::Stick:
            modelcheck::SetMoveStick(session, static_cast<int16_t>(step.a),
                                     static_cast<int16_t>(step.b));
            return true;
        case Op::Dress:
            modelcheck::DressThroughGame(session, step.a, step.textureKey, step.modelKey);
            return true;
        case Op::Restart:
            return modelcheck::Restart(session);
        case Op::Shutdown:
            return modelcheck::ShutdownRenderWare(session);
        case Op::TexturesFail:
            modelcheck::SetTextureFailure(
                session, step.a != 0 ? sim::TextureFailure::Texture : sim::TextureFailure::None,
                ~0ull);
            return true;
    }
    return false;
}

// [SECTION] Tests

TEST(WheelModel, EverySequenceGivesWhatItsRulesSay) {
    for (const Sequence& s : Sequences()) EXPECT_EQ(PlayOnModel(s), s.expected) << s.name;
}

TEST_F(WheelModelTest, TheLibraryGivesWhatTheRulesSayForEverySequence) {
    for (const Sequence& s : Sequences()) {
        SCOPED_TRACE(s.name);
        mod.reset();
        sim::ResetWorld();
        sim::ClearLog();
        EXPECT_EQ(PlayOnLibrary(s), s.expected);
    }
}

TEST_F(WheelModelTest, TheHarnessKeepsModelAndLibraryInStepThroughEverySequence) {
    for (const Sequence& s : Sequences()) {
        SCOPED_TRACE(s.name);
        mod.reset();
        sim::ResetWorld();
        LoadFor(s);
        modelcheck::Session session;
        modelcheck::Settle(session, FeaturesOf(s));
        for (const Step& step : s.steps) ASSERT_TRUE(PlayCheckedStep(session, step)) << session.why;
    }
}

// A model that expects the wrong thing is caught at the first event that shows
// it, and the difference is said.
TEST_F(WheelModelTest, TheHarnessFindsAndSaysADifference) {
    const Sequence hat = Sequences()[4];  // put back, every toggle immediate
    LoadFor(hat);
    modelcheck::Session session;
    model::Features wrong = FeaturesOf(hat);
    wrong.clothing = false;  // the model believes the clothing functions missing
    modelcheck::Settle(session, wrong);
    bool inStep = true;
    for (const Step& step : hat.steps) {
        inStep = PlayCheckedStep(session, step);
        if (!inStep) break;
    }
    EXPECT_FALSE(inStep);
    EXPECT_NE(std::string(session.why).find("clothing call"), std::string::npos) << session.why;
}

// The fuzzer keeps each library instance's textures over the fresh world of
// every input: they stay alive for the library to draw and destroy, and only
// the world's counters start again.
TEST_F(WheelModelTest, AWorldResetCanKeepTheTexturesTheLibraryHolds) {
    Load();
    sim::DoubleTapCentre();
    sim::Frames(2);
    ASSERT_EQ(sim::LiveTextures(), kWheelTextureCount);
    sim::ResetWorldKeepingHooksAndTextures();
    EXPECT_EQ(sim::LiveTextures(), kWheelTextureCount);
    EXPECT_EQ(sim::TexturesCreated(), 0);
    sim::ShutdownRenderWare();
    EXPECT_EQ(sim::LiveTextures(), 0);
    EXPECT_EQ(sim::TextureErrors(), 0);  // each destroyed once, none unknown to the game
}

}  // namespace
