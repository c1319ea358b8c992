// What the simulator says of each touch, each press and each change the player
// would see: scenarios played with the real library, and the narrator's lines
// compared whole (times included: the clock is the simulator's, so they never
// vary). One table of stories per kind of thing told: the basics, the wheel
// opening and closing, what became of each press, what became of each gesture.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "sim/Actions.h"
#include "sim/Clock.h"
#include "sim/Game.h"
#include "sim/Log.h"
#include "sim/ModHost.h"
#include "sim/Narrator.h"
#include "sim/Scenario.h"

namespace {

// Plays small scripts through the simulator and compares what the narrator says with lists written
// by hand. Narration runs one script and returns the lines; the tables pair a script with its
// expected lines, put together with Join and often DoubleTap, and one parameterised test compares
// the two for each entry. Two more tests go round that path: one drives a Narrator directly and
// hides a restart from it, the other reads standard output to see which kinds of line the options
// let through. Expected times follow from the scripts, with a plain frame lasting 16 ms.
std::vector<std::string> Narration(const std::string& scenario) {
    // RunScenario reads its commands from a stream, one to a line, so the scripts in the tables
    // end each command with a newline. Its errors name a command by its line number in this text.
    std::istringstream in(scenario);
    std::vector<std::string> lines;
    // The last value turns the echo off, and with it off and no narration list nothing is printed,
    // as the output test at the end checks. The lines are still gathered, because the list set
    // next receives them whether or not anything is echoed. Without that list a story would come
    // back empty.
    sim::ScenarioOptions options{VESTARO_LIBRARY_PATH, ::testing::TempDir() + "/narration", false};
    // The run writes through a pointer to this local list, which is still alive then: RunScenario
    // has finished before the list is returned.
    options.narration = &lines;
    options.pictures = false;  // the narrator reads the sprites drawn, not the picture
    std::string error;
    // A failed run is recorded with the reason that RunScenario wrote to error. It has to be
    // EXPECT, since the ASSERT forms return without a value and do not compile in a function that
    // returns one. Whatever was gathered is still returned, so the comparison in the caller also
    // shows how far the script came before it stopped.
    EXPECT_TRUE(sim::RunScenario(in, options, &error)) << error;
    return lines;
}

// One case: a script and the complete output it must give, in order. The name becomes part of the
// test's name through StoryName, so it has to consist of letters, digits and underscores and be
// used once within its table. The lines hold the narrator's text exactly, with the two leading
// spaces, the padding after the tag and the time in seconds to three decimals; a changed wording
// in the narrator needs the same change here.
struct Story {
    const char* name;
    const char* scenario;
    std::vector<std::string> lines;
};

// GoogleTest finds this through the type's namespace when it prints a parameter, so it must stay
// beside Story. Without it a failure would show the object's raw bytes, which are mostly pointers
// and tell the reader nothing.
void PrintTo(const Story& story, std::ostream* out) {
    *out << story.name;
}

// The double tap's four touches, the second pair at `second` seconds.
std::vector<std::string> DoubleTap(const char* first, const char* second, const char* at) {
    // The part shared by both press lines. A tap's press and release carry the same time, as the
    // clock does not move between them, and all four touches go to the game because the wheel
    // opens on a tick after the second press, not on the press itself. With "0.032s", "0.132s" and
    // "(640, 360)" the presses are told at 0.032 s and 0.132 s, each followed by its release.
    // Stories whose press lines carry an added note, such as the one with RsGlobal hidden, write
    // their touches out instead.
    const std::string press = std::string("press at ") + at + ", finger 0, in the centre cell";
    return {std::string("  [touch]   t=") + first + "  " + press + ": passed to the game",
            std::string("  [touch]   t=") + first + "  release of finger 0: passed to the game",
            std::string("  [touch]   t=") + second + "  " + press + ": passed to the game",
            std::string("  [touch]   t=") + second + "  release of finger 0: passed to the game"};
}

// Flattens a story's groups into one list, so that a table entry can mix the four lines of a
// DoubleTap call with lines written out by hand. The tables are filled at start-up, before main,
// and call both helpers while doing so; the helpers must therefore not rely on a global object of
// another source file, which may not exist yet.
std::vector<std::string> Join(std::vector<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    // Groups are appended in the order given, and the comparison relies on that order being the
    // order of the narration. An empty group adds nothing. A double tap followed by a group with
    // one opening line gives five lines in all.
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The basics: a toggle and its put-back, every close, where a press lands, hidden and shown.
const Story kBasics[] = {
    {"AHatTakenOffAndPutBack",
     "screen 1280 720\nframe 2\ndoubletap\nframe 12\nhold HAT\nframe 1\nrelease\nframe 40\n"
     "sector HAT\nframe 100\n",
     Join(
         {DoubleTap("0.032s", "0.132s", "(640, 360)"),
          {"  [wheel]   t=0.148s  opened: the double tap of the presses at 0.032s and 0.132s",
           "  [touch]   t=0.324s  press at (887, 248), finger 0: taken by the wheel, on sector HAT",
           "  [queue]   t=0.340s  press on HAT at 0.324s: a toggle, plays now",
           "  [gesture] t=0.340s  gesture started for HAT",
           "  [touch]   t=0.340s  release of finger 0: taken by the wheel",
           // The hat's change comes 0.817 s into its track, which starts at 0.22 s.
           "  [clothes] t=0.932s  HAT taken off (it was texture 0x4a7c1e01, model 0x6b21aa08)",
           "  [touch]   t=0.980s  press at (887, 248), finger 0: taken by the wheel, on sector HAT",
           "  [touch]   t=0.980s  release of finger 0: taken by the wheel",
           "  [queue]   t=0.996s  press on HAT at 0.980s: a toggle, plays after the HAT gesture "
           "playing now",
           // Once the first gesture ends, at 1.67 s on its clock.
           "  [gesture] t=1.796s  gesture started for HAT",
           "  [clothes] t=2.388s  HAT put back (texture 0x4a7c1e01, model 0x6b21aa08)"}})},
    {"EveryCloseSaysWhy",
     "screen 1280 720\ndoubletap\nframe 12\ncentre\nframe 12\ndoubletap\nframe 12\n"
     "vehicle on\nframe\nvehicle off\ndoubletap\nframe 12\nhealth 0\nframe\nhealth 100\n"
     "doubletap\nframe 12\ncutscene on\nframe\ncutscene off\ndoubletap\nframe 12\nrestart\n"
     "frame\ndoubletap\nframe 12\nmodel 7\nframe\nmodel 0\ndoubletap\nframe 12\nplayer off\n"
     "frame\nplayer on\ndoubletap\nframe 12\nreinit\nframe\n",
     Join({DoubleTap("0.000s", "0.100s", "(640, 360)"),
           {"  [wheel]   t=0.116s  opened: the double tap of the presses at 0.000s and 0.100s",
            "  [touch]   t=0.292s  press at (832, 361), finger 0: taken by the wheel, on the "
            "centre: it closes",
            "  [wheel]   t=0.292s  closed: the centre was pressed",
            "  [touch]   t=0.292s  release of finger 0: passed to the game: the wheel closed on "
            "its press"},
           DoubleTap("0.484s", "0.584s", "(640, 360)"),
           {"  [wheel]   t=0.600s  opened: the double tap of the presses at 0.484s and 0.584s",
            "  [wheel]   t=0.792s  closed: the player got into a vehicle"},
           DoubleTap("0.792s", "0.892s", "(640, 360)"),
           {"  [wheel]   t=0.908s  opened: the double tap of the presses at 0.792s and 0.892s",
            "  [wheel]   t=1.100s  closed: the player died"},
           DoubleTap("1.100s", "1.200s", "(640, 360)"),
           {"  [wheel]   t=1.216s  opened: the double tap of the presses at 1.100s and 1.200s",
            "  [wheel]   t=1.408s  closed: a cutscene started"},
           DoubleTap("1.408s", "1.508s", "(640, 360)"),
           {"  [wheel]   t=1.524s  opened: the double tap of the presses at 1.408s and 1.508s",
            "  [wheel]   t=1.700s  closed: the game restarted"},
           DoubleTap("1.716s", "1.816s", "(640, 360)"),
           {"  [wheel]   t=1.832s  opened: the double tap of the presses at 1.716s and 1.816s",
            "  [wheel]   t=2.024s  closed: the player is not the game's own player model"},
           DoubleTap("2.024s", "2.124s", "(640, 360)"),
           {"  [wheel]   t=2.140s  opened: the double tap of the presses at 2.024s and 2.124s",
            "  [wheel]   t=2.332s  closed: the player is gone"},
           DoubleTap("2.332s", "2.432s", "(640, 360)"),
           {"  [wheel]   t=2.448s  opened: the double tap of the presses at 2.332s and 2.432s",
            "  [wheel]   t=2.624s  closed: the game re-initialised"}})},
    // At 16:9 the screen's centre is clear of the ring; in the centre cell only the drawn ring
    // counts, elsewhere a press a little beyond it still does.
    {"WhereAPressLandsOnTheOpenWheel",
     "screen 1920 1080\ndoubletap\nframe 12\ntap 960 540\nsector CHAIN 1.1\nsector HAT 1.1\n"
     "tap 1700 540\ntap 20 20 16\nframe 30\n",
     Join({DoubleTap("0.000s", "0.100s", "(960, 540)"),
           {"  [wheel]   t=0.116s  opened: the double tap of the presses at 0.000s and 0.100s",
            "  [touch]   t=0.292s  press at (960, 540), finger 0: taken by the wheel, on no "
            "sector: a miss",
            "  [touch]   t=0.292s  release of finger 0: taken by the wheel",
            "  [touch]   t=0.292s  press at (992, 483), finger 0: taken by the wheel, on no "
            "sector: a miss",
            "  [touch]   t=0.292s  release of finger 0: taken by the wheel",
            "  [touch]   t=0.292s  press at (1362, 305), finger 0: taken by the wheel, on sector "
            "HAT",
            "  [touch]   t=0.292s  release of finger 0: taken by the wheel",
            "  [touch]   t=0.292s  press at (1700, 540), finger 0: taken by the wheel, on no "
            "sector: a miss",
            "  [touch]   t=0.292s  release of finger 0: taken by the wheel",
            "  [touch]   t=0.292s  press at (20, 20), finger 16: taken by the wheel (it follows "
            "fingers 0..15 only: nothing happens)",
            "  [touch]   t=0.292s  release of finger 16: taken by the wheel (it follows fingers "
            "0..15 only: nothing happens)",
            "  [queue]   t=0.308s  press on HAT at 0.292s: a toggle, plays now",
            "  [gesture] t=0.308s  gesture started for HAT"}})},
    // Hidden, the wheel leaves every touch to the game.
    {"APauseHidesTheWheelAndItShowsAgain",
     "screen 1280 720\ndoubletap\nframe 12\npause on\nframe 3\nsector MASK\npause off\n"
     "frame\n",
     Join({DoubleTap("0.000s", "0.100s", "(640, 360)"),
           {"  [wheel]   t=0.116s  opened: the double tap of the presses at 0.000s and 0.100s",
            "  [wheel]   t=0.308s  hidden: the game is paused",
            "  [touch]   t=0.340s  press at (955, 333), finger 0: passed to the game: the wheel is "
            "hidden",
            "  [touch]   t=0.340s  release of finger 0: passed to the game: the wheel is hidden",
            "  [wheel]   t=0.356s  shown again"}})},
    // The build is tried again a second after the failed one: the first frame at or after 1.116 s.
    {"TexturesTheGameCannotMakeHideTheWheel",
     "screen 1280 720\ntextures fail raster\ndoubletap\nframe 3\ntextures fail none\n"
     "frame 70\n",
     Join({DoubleTap("0.000s", "0.100s", "(640, 360)"),
           {"  [wheel]   t=0.116s  opened: the double tap of the presses at 0.000s and 0.100s",
            "  [wheel]   t=0.116s  hidden: the game could not make the wheel's textures",
            "  [wheel]   t=1.124s  shown"}})},
    {"WithoutASkeletonTheGarmentChangesAtOnce",
     "hide _Z29GetAnimHierarchyFromSkinClumpP7RpClump\nscreen 1280 720\ndoubletap\n"
     "frame 12\nsector WATCH\nframe\n",
     Join({DoubleTap("0.000s", "0.100s", "(640, 360)"),
           {"  [wheel]   t=0.116s  opened: the double tap of the presses at 0.000s and 0.100s",
            "  [touch]   t=0.292s  press at (777, 248), finger 0: taken by the wheel, on sector "
            "WATCH",
            "  [touch]   t=0.292s  release of finger 0: taken by the wheel",
            "  [queue]   t=0.308s  press on WATCH at 0.292s: a toggle, plays now",
            "  [gesture] t=0.308s  no gesture: no skeleton was found (code 0), so WATCH changes at "
            "once",
            "  [clothes] t=0.308s  WATCH taken off (it was texture 0x4a7c1e07, model "
            "0x6b21aa06)"}})},
};

// The wheel: each open names its double tap, each close comes when it happens,
// drawn or not, and a double tap that cannot open says why.
const Story kWheelStories[] = {
    // A cutscene of twelve frames, then a pause and a vehicle: each close happens while nothing is
    // drawn and the fade runs out unseen; the next double taps fade in once each.
    {"AnUndrawnCloseIsToldWhenItHappensAndTheNextOpenOnce",
     "screen 1280 720\ndoubletap\nframe 12\ncutscene on\nframe 12\ncutscene off\ndoubletap\n"
     "frame 12\npause on\nframe 2\nvehicle on\nframe 12\npause off\nvehicle off\nframe 2\n"
     "doubletap\nframe 12\n",
     Join({DoubleTap("0.000s", "0.100s", "(640, 360)"),
           {"  [wheel]   t=0.116s  opened: the double tap of the presses at 0.000s and 0.100s",
            "  [wheel]   t=0.308s  closed: a cutscene started"},
           DoubleTap("0.484s", "0.584s", "(640, 360)"),
           {"  [wheel]   t=0.600s  opened: the double tap of the presses at 0.484s and 0.584s",
            "  [wheel]   t=0.792s  hidden: the game is paused",
            "  [wheel]   t=0.824s  closed: the player got into a vehicle"},
           DoubleTap("1.032s", "1.132s", "(640, 360)"),
           {"  [wheel]   t=1.148s  opened: the double tap of the presses at 1.032s and 1.132s"}})},
    // 501 ms is too late for a pair: the second press starts one, the third ends it, the fourth
    // starts the next.
    {"TheOpenNamesThePressesOfItsDoubleTap",
     "screen 1280 720\ntap 640 360\nwait 501\ntap 640 360\nwait 100\ntap 640 360\nwait 100\n"
     "tap 640 360\nframe\n",
     Join({{"  [touch]   t=0.000s  press at (640, 360), finger 0, in the centre cell: passed to "
            "the game",
            "  [touch]   t=0.000s  release of finger 0: passed to the game",
            "  [touch]   t=0.501s  press at (640, 360), finger 0, in the centre cell: passed to "
            "the game",
            "  [touch]   t=0.501s  release of finger 0: passed to the game",
            "  [touch]   t=0.601s  press at (640, 360), finger 0, in the centre cell: passed to "
            "the game",
            "  [touch]   t=0.601s  release of finger 0: passed to the game",
            "  [touch]   t=0.701s  press at (640, 360), finger 0, in the centre cell: passed to "
            "the game",
            "  [touch]   t=0.701s  release of finger 0: passed to the game",
            "  [wheel]   t=0.717s  opened: the double tap of the presses at 0.501s and 0.601s"}})},
    // No CPad::GetPad: the camera tells nothing, the rules still do.
    {"WithoutThePadACutsceneClosesTheWheelWhenItStarts",
     "hide _ZN4CPad6GetPadEi\nscreen 1280 720\ndoubletap\nframe 12\ncutscene on\nframe 2\n"
     "cutscene off\nframe\ndoubletap\nframe 12\ncentre\nframe\n",
     Join({DoubleTap("0.000s", "0.100s", "(640, 360)"),
           {"  [wheel]   t=0.116s  opened: the double tap of the presses at 0.000s and 0.100s",
            "  [wheel]   t=0.308s  closed: a cutscene started"},
           DoubleTap("0.340s", "0.440s", "(640, 360)"),
           {"  [wheel]   t=0.456s  opened: the double tap of the presses at 0.340s and 0.440s",
            "  [touch]   t=0.632s  press at (832, 361), finger 0: taken by the wheel, on the "
            "centre: it closes",
            "  [wheel]   t=0.632s  closed: the centre was pressed",
            "  [touch]   t=0.632s  release of finger 0: passed to the game: the wheel closed on "
            "its press"}})},
    {"ADoubleTapThatCannotOpenSaysWhy",
     "screen 1280 720\npause on\ndoubletap\nframe\npause off\nvehicle on\ndoubletap\nframe\n"
     "vehicle off\nhealth 0\ndoubletap\nframe\nhealth 50\ncutscene on\ndoubletap\nframe\n"
     "cutscene off\nmodel 2\ndoubletap\nframe\nmodel 0\nplayer off\ndoubletap\nframe\n",
     Join({DoubleTap("0.000s", "0.100s", "(640, 360)"),
           {"  [wheel]   t=0.116s  not opened: the game is paused (the double tap of the presses "
            "at 0.000s and 0.100s)"},
           DoubleTap("0.116s", "0.216s", "(640, 360)"),
           {"  [wheel]   t=0.232s  not opened: the player is in a vehicle (the double tap of the "
            "presses at 0.116s and 0.216s)"},
           DoubleTap("0.232s", "0.332s", "(640, 360)"),
           {"  [wheel]   t=0.348s  not opened: the player is dead (the double tap of the presses "
            "at 0.232s and 0.332s)"},
           DoubleTap("0.348s", "0.448s", "(640, 360)"),
           {"  [wheel]   t=0.464s  not opened: a cutscene runs (the double tap of the presses at "
            "0.348s and 0.448s)"},
           DoubleTap("0.464s", "0.564s", "(640, 360)"),
           {"  [wheel]   t=0.580s  not opened: the player is not the game's own player model (the "
            "double tap of the presses at 0.464s and 0.564s)"},
           DoubleTap("0.580s", "0.680s", "(640, 360)"),
           {"  [wheel]   t=0.696s  not opened: the player is gone (the double tap of the presses "
            "at 0.580s and 0.680s)"}})},
    {"WithoutFindPlayerPedNoDoubleTapOpens",
     "hide _Z13FindPlayerPedi\nscreen 1280 720\ndoubletap\nframe\n",
     Join({DoubleTap("0.000s", "0.100s", "(640, 360)"),
           {"  [wheel]   t=0.116s  not opened: the mod cannot find the player (the game has no "
            "FindPlayerPed) (the double tap of the presses at 0.000s and 0.100s)"}})},
    // The mod reads the screen as 0 x 0, so no press of the pair is in its centre cell.
    {"WithoutRsGlobalNoPressIsInTheCentreCell",
     "hide RsGlobal\nscreen 1280 720\ndoubletap\nframe\n",
     Join({{"  [touch]   t=0.000s  press at (640, 360), finger 0, in the centre cell (the mod "
            "cannot read the screen's size: the game has no RsGlobal): passed to the game",
            "  [touch]   t=0.000s  release of finger 0: passed to the game",
            "  [touch]   t=0.100s  press at (640, 360), finger 0, in the centre cell (the mod "
            "cannot read the screen's size: the game has no RsGlobal): passed to the game",
            "  [touch]   t=0.100s  release of finger 0: passed to the game"}})},
    {"WithoutTheTouchHookTheModSeesNoTouch",
     "failhook _Z14AND_TouchEventiiii\nscreen 1280 720\ndoubletap\nframe\n",
     Join({{"  [touch]   t=0.000s  press at (640, 360), finger 0, in the centre cell (the mod sees "
            "no touch: the game's touch function is not hooked): passed to the game",
            "  [touch]   t=0.000s  release of finger 0: passed to the game",
            "  [touch]   t=0.100s  press at (640, 360), finger 0, in the centre cell (the mod sees "
            "no touch: the game's touch function is not hooked): passed to the game",
            "  [touch]   t=0.100s  release of finger 0: passed to the game"}})},
    // A wheel the game cannot draw would take touches unseen: it does not open.
    {"WithoutSpriteDrawNoDoubleTapOpens",
     "hide _ZN9CSprite2d4DrawEffffRK5CRGBA\nscreen 1280 720\ndoubletap\nframe\n",
     Join({DoubleTap("0.000s", "0.100s", "(640, 360)"),
           {"  [wheel]   t=0.116s  not opened: the game has no CSprite2d::Draw, so the wheel "
            "cannot be drawn (the double tap of the presses at 0.000s and 0.100s)"}})},
    // The library cannot see that pause: the wheel stays, takes the press and plays it.
    {"WithoutThePauseFlagAPauseDoesNotHideTheWheel",
     "hide _ZN6CTimer11m_UserPauseE\nscreen 1280 720\ndoubletap\nframe 12\npause on\nframe\n"
     "sector HAT\nframe\n",
     Join(
         {DoubleTap("0.000s", "0.100s", "(640, 360)"),
          {"  [wheel]   t=0.116s  opened: the double tap of the presses at 0.000s and 0.100s",
           "  [touch]   t=0.308s  press at (887, 248), finger 0: taken by the wheel, on sector HAT",
           "  [touch]   t=0.308s  release of finger 0: taken by the wheel",
           "  [queue]   t=0.324s  press on HAT at 0.308s: a toggle, plays now",
           "  [gesture] t=0.324s  gesture started for HAT"}})},
};

// Each press on a sector: what the next tick made of it, in the order the toggles play.
const Story kPressStories[] = {
    // WATCH, HAT and HAT again before one tick: HAT plays first, both of its presses as one toggle,
    // then WATCH.
    {"PressesOfOneTickPlayInSectorOrderAsOneToggleEach",
     "screen 1280 720\ndoubletap\nframe 12\nsector WATCH\nwait 5\nsector HAT\nwait 5\n"
     "sector HAT\nframe\nframe 100\n",
     Join(
         {DoubleTap("0.000s", "0.100s", "(640, 360)"),
          {"  [wheel]   t=0.116s  opened: the double tap of the presses at 0.000s and 0.100s",
           "  [touch]   t=0.292s  press at (777, 248), finger 0: taken by the wheel, on sector "
           "WATCH",
           "  [touch]   t=0.292s  release of finger 0: taken by the wheel",
           "  [touch]   t=0.297s  press at (887, 248), finger 0: taken by the wheel, on sector HAT",
           "  [touch]   t=0.297s  release of finger 0: taken by the wheel",
           "  [touch]   t=0.302s  press at (887, 248), finger 0: taken by the wheel, on sector HAT",
           "  [touch]   t=0.302s  release of finger 0: taken by the wheel",
           "  [queue]   t=0.318s  press on HAT at 0.297s: a toggle, plays now",
           "  [queue]   t=0.318s  press on HAT at 0.302s: one toggle with the press at 0.297s (the "
           "same tick)",
           "  [queue]   t=0.318s  press on WATCH at 0.292s: a toggle, plays after the toggle of "
           "HAT",
           "  [gesture] t=0.318s  gesture started for HAT",
           "  [clothes] t=0.894s  HAT taken off (it was texture 0x4a7c1e01, model 0x6b21aa08)",
           "  [gesture] t=1.758s  gesture started for WATCH"}})},
    // HAT's own gesture playing does not count: HAT queues behind it; then HAT is the last toggle
    // queued.
    {"APressOfTheLastQueuedToggleIsDropped",
     "screen 1280 720\ndoubletap\nframe 12\nsector HAT\nframe\nsector MASK\nframe\n"
     "sector HAT\nframe\nsector HAT\nframe\n",
     Join(
         {DoubleTap("0.000s", "0.100s", "(640, 360)"),
          {"  [wheel]   t=0.116s  opened: the double tap of the presses at 0.000s and 0.100s",
           "  [touch]   t=0.292s  press at (887, 248), finger 0: taken by the wheel, on sector HAT",
           "  [touch]   t=0.292s  release of finger 0: taken by the wheel",
           "  [queue]   t=0.308s  press on HAT at 0.292s: a toggle, plays now",
           "  [gesture] t=0.308s  gesture started for HAT",
           "  [touch]   t=0.308s  press at (955, 333), finger 0: taken by the wheel, on sector "
           "MASK",
           "  [touch]   t=0.308s  release of finger 0: taken by the wheel",
           "  [queue]   t=0.324s  press on MASK at 0.308s: a toggle, plays after the HAT gesture "
           "playing now",
           "  [touch]   t=0.324s  press at (887, 248), finger 0: taken by the wheel, on sector HAT",
           "  [touch]   t=0.324s  release of finger 0: taken by the wheel",
           "  [queue]   t=0.340s  press on HAT at 0.324s: a toggle, plays after the HAT gesture "
           "playing now and the toggle of MASK",
           "  [touch]   t=0.340s  press at (887, 248), finger 0: taken by the wheel, on sector HAT",
           "  [touch]   t=0.340s  release of finger 0: taken by the wheel",
           "  [queue]   t=0.356s  press on HAT at 0.340s: dropped: HAT is the last toggle queued "
           "already"}})},
    // Seven queued in one tick behind SHIRT's gesture, then HAT makes eight and MASK finds the
    // queue full.
    {"AFullQueueDropsPresses",
     "screen 1280 720\ndoubletap\nframe 12\nsector SHIRT\nframe\nsector WATCH\n"
     "sector CHAIN\nsector SHOES\nsector PANTS\nsector SHIRT\nsector MASK\nsector HAT\n"
     "frame\nsector MASK\nsector HAT\nframe\n",
     Join(
         {DoubleTap("0.000s", "0.100s", "(640, 360)"),
          {"  [wheel]   t=0.116s  opened: the double tap of the presses at 0.000s and 0.100s",
           "  [touch]   t=0.292s  press at (931, 440), finger 0: taken by the wheel, on sector "
           "SHIRT",
           "  [touch]   t=0.292s  release of finger 0: taken by the wheel",
           "  [queue]   t=0.308s  press on SHIRT at 0.292s: a toggle, plays now",
           "  [gesture] t=0.308s  gesture started for SHIRT",
           "  [touch]   t=0.308s  press at (777, 248), finger 0: taken by the wheel, on sector "
           "WATCH",
           "  [touch]   t=0.308s  release of finger 0: taken by the wheel",
           "  [touch]   t=0.308s  press at (709, 333), finger 0: taken by the wheel, on sector "
           "CHAIN",
           "  [touch]   t=0.308s  release of finger 0: taken by the wheel",
           "  [touch]   t=0.308s  press at (733, 440), finger 0: taken by the wheel, on sector "
           "SHOES",
           "  [touch]   t=0.308s  release of finger 0: taken by the wheel",
           "  [touch]   t=0.308s  press at (832, 487), finger 0: taken by the wheel, on sector "
           "PANTS",
           "  [touch]   t=0.308s  release of finger 0: taken by the wheel",
           "  [touch]   t=0.308s  press at (931, 440), finger 0: taken by the wheel, on sector "
           "SHIRT",
           "  [touch]   t=0.308s  release of finger 0: taken by the wheel",
           "  [touch]   t=0.308s  press at (955, 333), finger 0: taken by the wheel, on sector "
           "MASK",
           "  [touch]   t=0.308s  release of finger 0: taken by the wheel",
           "  [touch]   t=0.308s  press at (887, 248), finger 0: taken by the wheel, on sector HAT",
           "  [touch]   t=0.308s  release of finger 0: taken by the wheel",
           "  [queue]   t=0.324s  press on HAT at 0.308s: a toggle, plays after the SHIRT gesture "
           "playing now",
           "  [queue]   t=0.324s  press on MASK at 0.308s: a toggle, plays after the SHIRT gesture "
           "playing now and the toggle of HAT",
           "  [queue]   t=0.324s  press on SHIRT at 0.308s: a toggle, plays after the SHIRT "
           "gesture playing now and the toggles of HAT and MASK",
           "  [queue]   t=0.324s  press on PANTS at 0.308s: a toggle, plays after the SHIRT "
           "gesture playing now and the toggles of HAT, MASK and SHIRT",
           "  [queue]   t=0.324s  press on SHOES at 0.308s: a toggle, plays after the SHIRT "
           "gesture playing now and the toggles of HAT, MASK, SHIRT and PANTS",
           "  [queue]   t=0.324s  press on CHAIN at 0.308s: a toggle, plays after the SHIRT "
           "gesture playing now and the toggles of HAT, MASK, SHIRT, PANTS and SHOES",
           "  [queue]   t=0.324s  press on WATCH at 0.308s: a toggle, plays after the SHIRT "
           "gesture playing now and the toggles of HAT, MASK, SHIRT, PANTS, SHOES and CHAIN",
           "  [touch]   t=0.324s  press at (955, 333), finger 0: taken by the wheel, on sector "
           "MASK",
           "  [touch]   t=0.324s  release of finger 0: taken by the wheel",
           "  [touch]   t=0.324s  press at (887, 248), finger 0: taken by the wheel, on sector HAT",
           "  [touch]   t=0.324s  release of finger 0: taken by the wheel",
           "  [queue]   t=0.340s  press on HAT at 0.324s: a toggle, plays after the SHIRT gesture "
           "playing now and the toggles of HAT, MASK, SHIRT, PANTS, SHOES, CHAIN and WATCH",
           "  [queue]   t=0.340s  press on MASK at 0.324s: dropped: the queue was full (eight "
           "toggles)"}})},
    // The press on MASK lands on the drawn wheel, the pause comes before the tick: ignored, and the
    // gesture and the queue are dropped; hidden, the wheel leaves SHOES's press to the game.
    {"PressesTakenBeforeAPauseAreIgnored",
     "screen 1280 720\ndoubletap\nframe 12\nsector SHIRT\nframe\nsector HAT\nframe\n"
     "sector MASK\npause on\nframe\nsector SHOES\npause off\nframe\n",
     Join(
         {DoubleTap("0.000s", "0.100s", "(640, 360)"),
          {"  [wheel]   t=0.116s  opened: the double tap of the presses at 0.000s and 0.100s",
           "  [touch]   t=0.292s  press at (931, 440), finger 0: taken by the wheel, on sector "
           "SHIRT",
           "  [touch]   t=0.292s  release of finger 0: taken by the wheel",
           "  [queue]   t=0.308s  press on SHIRT at 0.292s: a toggle, plays now",
           "  [gesture] t=0.308s  gesture started for SHIRT",
           "  [touch]   t=0.308s  press at (887, 248), finger 0: taken by the wheel, on sector HAT",
           "  [touch]   t=0.308s  release of finger 0: taken by the wheel",
           "  [queue]   t=0.324s  press on HAT at 0.308s: a toggle, plays after the SHIRT gesture "
           "playing now",
           "  [touch]   t=0.324s  press at (955, 333), finger 0: taken by the wheel, on sector "
           "MASK",
           "  [touch]   t=0.324s  release of finger 0: taken by the wheel",
           "  [queue]   t=0.340s  press on MASK at 0.324s: ignored: the game is paused",
           "  [gesture] t=0.340s  gesture for SHIRT dropped: the game is paused; its change was "
           "not made: SHIRT stays as it was",
           "  [queue]   t=0.340s  the queued toggle of HAT dropped: the game is paused",
           "  [wheel]   t=0.340s  hidden: the game is paused",
           "  [touch]   t=0.340s  press at (733, 440), finger 0, in the centre cell: passed to the "
           "game: the wheel is hidden",
           "  [touch]   t=0.340s  release of finger 0: passed to the game: the wheel is hidden",
           "  [wheel]   t=0.356s  shown again"}})},
    // After a restart the wheel no longer holds the hat it took off.
    {"AToggleWithNothingToChangeIsSkipped",
     "hide _Z29GetAnimHierarchyFromSkinClumpP7RpClump\nscreen 1280 720\ndoubletap\n"
     "frame 12\nsector HAT\nframe\nrestart\ndoubletap\nframe 12\nsector HAT\nsector MASK\n"
     "frame\n",
     Join(
         {DoubleTap("0.000s", "0.100s", "(640, 360)"),
          {"  [wheel]   t=0.116s  opened: the double tap of the presses at 0.000s and 0.100s",
           "  [touch]   t=0.292s  press at (887, 248), finger 0: taken by the wheel, on sector HAT",
           "  [touch]   t=0.292s  release of finger 0: taken by the wheel",
           "  [queue]   t=0.308s  press on HAT at 0.292s: a toggle, plays now",
           "  [gesture] t=0.308s  no gesture: no skeleton was found (code 0), so HAT changes at "
           "once",
           "  [clothes] t=0.308s  HAT taken off (it was texture 0x4a7c1e01, model 0x6b21aa08)",
           "  [wheel]   t=0.308s  closed: the game restarted"},
          DoubleTap("0.308s", "0.408s", "(640, 360)"),
          {"  [wheel]   t=0.424s  opened: the double tap of the presses at 0.308s and 0.408s",
           "  [touch]   t=0.600s  press at (887, 248), finger 0: taken by the wheel, on sector HAT",
           "  [touch]   t=0.600s  release of finger 0: taken by the wheel",
           "  [touch]   t=0.600s  press at (955, 333), finger 0: taken by the wheel, on sector "
           "MASK",
           "  [touch]   t=0.600s  release of finger 0: taken by the wheel",
           "  [queue]   t=0.616s  press on HAT at 0.600s: a toggle, plays now",
           "  [queue]   t=0.616s  press on MASK at 0.600s: a toggle, plays after the toggle of HAT",
           "  [queue]   t=0.616s  toggle of HAT skipped: nothing is worn there, and the wheel "
           "holds none",
           "  [gesture] t=0.616s  no gesture: no skeleton was found (code 0), so MASK changes at "
           "once",
           "  [clothes] t=0.616s  MASK taken off (it was texture 0x4a7c1e02, model 0x6b21aa07)"}})},
    // The tick opens the wheel, the HUD frame after it draws it: a press between the two is the
    // game's.
    {"ATouchBeforeTheOpenWheelIsDrawnGoesToTheGame",
     "screen 1280 720\ndoubletap\ntick\nsector HAT\nhud\nsector HAT\ntick\n",
     Join(
         {DoubleTap("0.000s", "0.100s", "(640, 360)"),
          {"  [wheel]   t=0.116s  opened: the double tap of the presses at 0.000s and 0.100s",
           "  [touch]   t=0.116s  press at (887, 248), finger 0: passed to the game: the wheel is "
           "not on screen yet",
           "  [touch]   t=0.116s  release of finger 0: passed to the game: the wheel is not on "
           "screen yet",
           "  [touch]   t=0.132s  press at (887, 248), finger 0: taken by the wheel, on sector HAT",
           "  [touch]   t=0.132s  release of finger 0: taken by the wheel",
           "  [queue]   t=0.148s  press on HAT at 0.132s: a toggle, plays now",
           "  [gesture] t=0.148s  gesture started for HAT"}})},
    // Pressed on the wheel, lifted once it is hidden, or once it has closed.
    {"AReleaseTheGameSeesSaysWhy",
     "screen 1280 720\ndoubletap\nframe 12\nhold HAT\nframe\npause on\nframe\nrelease\n"
     "pause off\nframe\nhold MASK\nframe\nvehicle on\nframe\nrelease\n",
     Join(
         {DoubleTap("0.000s", "0.100s", "(640, 360)"),
          {"  [wheel]   t=0.116s  opened: the double tap of the presses at 0.000s and 0.100s",
           "  [touch]   t=0.292s  press at (887, 248), finger 0: taken by the wheel, on sector HAT",
           "  [queue]   t=0.308s  press on HAT at 0.292s: a toggle, plays now",
           "  [gesture] t=0.308s  gesture started for HAT",
           "  [gesture] t=0.324s  gesture for HAT dropped: the game is paused; its change was not "
           "made: HAT stays as it was",
           "  [wheel]   t=0.324s  hidden: the game is paused",
           "  [touch]   t=0.324s  release of finger 0: passed to the game: the wheel is hidden",
           "  [wheel]   t=0.340s  shown again",
           "  [touch]   t=0.340s  press at (955, 333), finger 0: taken by the wheel, on sector "
           "MASK",
           "  [queue]   t=0.356s  press on MASK at 0.340s: a toggle, plays now",
           "  [gesture] t=0.356s  gesture started for MASK",
           "  [wheel]   t=0.372s  closed: the player got into a vehicle",
           "  [gesture] t=0.372s  gesture for MASK dropped: the player is in a vehicle; its change "
           "was not made: MASK stays as it was",
           "  [touch]   t=0.372s  release of finger 0: passed to the game: the wheel has closed "
           "since its press"}})},
};

// Each gesture that does not run to its end: why, and what became of its change.
const Story kGestureStories[] = {
    {"ADroppedGestureSaysWhyAndWhatStays",
     "screen 1280 720\ndoubletap\nframe 12\nsector HAT\nframe 10\nvehicle on\nframe\n"
     "vehicle off\ndoubletap\nframe 12\nsector HAT\nframe 50\nhealth 0\nframe\nhealth 100\n"
     "doubletap\nframe 12\nsector SHOES\nframe 10\nmodel 3\nframe\nmodel 0\nframe\n"
     "doubletap\nframe 12\nsector PANTS\nframe 10\ncutscene on\nframe\ncutscene off\nframe\n"
     "doubletap\nframe 12\nsector WATCH\nsector CHAIN\nframe 10\nrestart\nframe\n",
     Join(
         {DoubleTap("0.000s", "0.100s", "(640, 360)"),
          {"  [wheel]   t=0.116s  opened: the double tap of the presses at 0.000s and 0.100s",
           "  [touch]   t=0.292s  press at (887, 248), finger 0: taken by the wheel, on sector HAT",
           "  [touch]   t=0.292s  release of finger 0: taken by the wheel",
           "  [queue]   t=0.308s  press on HAT at 0.292s: a toggle, plays now",
           "  [gesture] t=0.308s  gesture started for HAT",
           "  [wheel]   t=0.468s  closed: the player got into a vehicle",
           "  [gesture] t=0.468s  gesture for HAT dropped: the player is in a vehicle; its change "
           "was not made: HAT stays as it was"},
          DoubleTap("0.468s", "0.568s", "(640, 360)"),
          {"  [wheel]   t=0.584s  opened: the double tap of the presses at 0.468s and 0.568s",
           "  [touch]   t=0.760s  press at (887, 248), finger 0: taken by the wheel, on sector HAT",
           "  [touch]   t=0.760s  release of finger 0: taken by the wheel",
           "  [queue]   t=0.776s  press on HAT at 0.760s: a toggle, plays now",
           "  [gesture] t=0.776s  gesture started for HAT",
           "  [clothes] t=1.368s  HAT taken off (it was texture 0x4a7c1e01, model 0x6b21aa08)",
           "  [wheel]   t=1.576s  closed: the player died",
           "  [gesture] t=1.576s  gesture for HAT dropped: the player is dead; its change was made "
           "already"},
          DoubleTap("1.576s", "1.676s", "(640, 360)"),
          {"  [wheel]   t=1.692s  opened: the double tap of the presses at 1.576s and 1.676s",
           "  [touch]   t=1.868s  press at (733, 440), finger 0: taken by the wheel, on sector "
           "SHOES",
           "  [touch]   t=1.868s  release of finger 0: taken by the wheel",
           "  [queue]   t=1.884s  press on SHOES at 1.868s: a toggle, plays now",
           "  [gesture] t=1.884s  gesture started for SHOES",
           "  [wheel]   t=2.044s  closed: the player is not the game's own player model",
           "  [gesture] t=2.044s  gesture for SHOES dropped: the player is not the game's own "
           "player model; its change was not made: SHOES stays as it was"},
          DoubleTap("2.060s", "2.160s", "(640, 360)"),
          {"  [wheel]   t=2.176s  opened: the double tap of the presses at 2.060s and 2.160s",
           "  [touch]   t=2.352s  press at (832, 487), finger 0: taken by the wheel, on sector "
           "PANTS",
           "  [touch]   t=2.352s  release of finger 0: taken by the wheel",
           "  [queue]   t=2.368s  press on PANTS at 2.352s: a toggle, plays now",
           "  [gesture] t=2.368s  gesture started for PANTS",
           "  [wheel]   t=2.528s  closed: a cutscene started",
           "  [gesture] t=2.528s  gesture for PANTS dropped: a cutscene runs; its change was not "
           "made: PANTS stays as it was"},
          DoubleTap("2.544s", "2.644s", "(640, 360)"),
          {"  [wheel]   t=2.660s  opened: the double tap of the presses at 2.544s and 2.644s",
           "  [touch]   t=2.836s  press at (777, 248), finger 0: taken by the wheel, on sector "
           "WATCH",
           "  [touch]   t=2.836s  release of finger 0: taken by the wheel",
           "  [touch]   t=2.836s  press at (709, 333), finger 0: taken by the wheel, on sector "
           "CHAIN",
           "  [touch]   t=2.836s  release of finger 0: taken by the wheel",
           "  [queue]   t=2.852s  press on CHAIN at 2.836s: a toggle, plays now",
           "  [queue]   t=2.852s  press on WATCH at 2.836s: a toggle, plays after the toggle of "
           "CHAIN",
           "  [gesture] t=2.852s  gesture started for CHAIN",
           "  [wheel]   t=2.996s  closed: the game restarted",
           "  [gesture] t=2.996s  gesture for CHAIN dropped: the game restarted; its change was "
           "not made: CHAIN stays as it was",
           "  [queue]   t=2.996s  the queued toggle of WATCH dropped: the game restarted"}})},
    // Before HAT's change the cut makes it at once; after MASK's it only fades the pose.
    {"TheStickCutsAGestureShort",
     "screen 1280 720\ndoubletap\nframe 12\nsector HAT\nsector MASK\ncentre\nframe 10\n"
     "stick 60 0\nframe\nstick 0 0\nframe 40\nstick 0 -51\nframe 12\nstick 0 0\nframe 10\n",
     Join(
         {DoubleTap("0.000s", "0.100s", "(640, 360)"),
          {"  [wheel]   t=0.116s  opened: the double tap of the presses at 0.000s and 0.100s",
           "  [touch]   t=0.292s  press at (887, 248), finger 0: taken by the wheel, on sector HAT",
           "  [touch]   t=0.292s  release of finger 0: taken by the wheel",
           "  [touch]   t=0.292s  press at (955, 333), finger 0: taken by the wheel, on sector "
           "MASK",
           "  [touch]   t=0.292s  release of finger 0: taken by the wheel",
           "  [touch]   t=0.292s  press at (832, 361), finger 0: taken by the wheel, on the "
           "centre: it closes",
           "  [wheel]   t=0.292s  closed: the centre was pressed",
           "  [touch]   t=0.292s  release of finger 0: passed to the game: the wheel closed on its "
           "press",
           "  [queue]   t=0.308s  press on HAT at 0.292s: a toggle, plays now",
           "  [queue]   t=0.308s  press on MASK at 0.292s: a toggle, plays after the toggle of HAT",
           "  [gesture] t=0.308s  gesture started for HAT",
           "  [gesture] t=0.468s  gesture for HAT cut short by the stick: its change is made now "
           "and the pose fades",
           "  [clothes] t=0.468s  HAT taken off (it was texture 0x4a7c1e01, model 0x6b21aa08)",
           "  [gesture] t=0.628s  gesture started for MASK",
           "  [clothes] t=1.044s  MASK taken off (it was texture 0x4a7c1e02, model 0x6b21aa07)",
           "  [gesture] t=1.124s  gesture for MASK cut short by the stick: its change was made "
           "already; the pose fades"}})},
    // The gesture plays; at its moment nothing changes.
    {"WithoutClothingFunctionsNothingChanges",
     "hide _ZN8CClothes13RebuildPlayerEP10CPlayerPedb\nscreen 1280 720\ndoubletap\n"
     "frame 12\nsector HAT\nframe 60\n",
     Join(
         {DoubleTap("0.000s", "0.100s", "(640, 360)"),
          {"  [wheel]   t=0.116s  opened: the double tap of the presses at 0.000s and 0.100s",
           "  [touch]   t=0.292s  press at (887, 248), finger 0: taken by the wheel, on sector HAT",
           "  [touch]   t=0.292s  release of finger 0: taken by the wheel",
           "  [queue]   t=0.308s  press on HAT at 0.292s: a toggle, plays now",
           "  [gesture] t=0.308s  gesture started for HAT (the game has no clothing functions: HAT "
           "will not change)"}})},
};

// Holds no state and does no set-up: Narration gives each run the library's path and the whole
// script, and the script sets the screen and the failures it needs. The class exists to carry the
// Story parameter, which lets the tables below share one test body.
class NarrationTest : public ::testing::TestWithParam<Story> {};

TEST_P(NarrationTest, TellsEachTouchAndEachChange) {
    const Story& story = GetParam();
    // The script runs to its end before anything is compared, so a wrong line early on does not
    // keep the later ones from being gathered and shown.
    const std::vector<std::string> lines = Narration(story.scenario);
    // The lists are compared whole, so a missing line, an extra one, a swapped pair or a time off
    // by a millisecond fails the story. Silence is checked the same way: with RsGlobal hidden,
    // four touch lines and nothing after them mean that neither an opening nor a reason for not
    // opening was told. A script must also run enough frames for the last event its list expects,
    // or that line never comes.
    EXPECT_EQ(lines, story.lines);
}

// Without this the tests would be numbered, and a story inserted in a table would renumber those
// after it. With it, the first one runs as
// Stories/NarrationTest.TellsEachTouchAndEachChange/AHatTakenOffAndPutBack.
std::string StoryName(const ::testing::TestParamInfo<Story>& story) {
    return story.param.name;
}

INSTANTIATE_TEST_SUITE_P(Stories, NarrationTest, ::testing::ValuesIn(kBasics), StoryName);
// Time can pass without a tick here. In the story with the 501 ms wait, the pair is complete at
// 0.601 s, but no frame has run by then, and the wheel opens on the tick at 0.717 s, after a
// fourth press at 0.701 s. The opening must still name 0.501 s and 0.601 s. In the first story the
// pause hides the wheel at 0.792 s and the vehicle closes it at 0.824 s, two ticks later and still
// hidden: both lines are expected.
INSTANTIATE_TEST_SUITE_P(Wheel, NarrationTest, ::testing::ValuesIn(kWheelStories), StoryName);
INSTANTIATE_TEST_SUITE_P(Presses, NarrationTest, ::testing::ValuesIn(kPressStories), StoryName);
// In the story of the stick, the push taken at 0.468 s makes HAT's change at once and starts a
// fade of 0.15 s. At 0.016 s a tick that takes ten ticks, the last at 0.612 s, so MASK starts at
// 0.628 s. Its clock runs from 0.1 s and passes 0.52 s on the 27th tick, at 0.628 + 26 x 0.016 =
// 1.044 s. The second push, 51 against a threshold of 50, is taken at 1.124 s, after that change,
// so only the pose is left to fade.
INSTANTIATE_TEST_SUITE_P(Gestures, NarrationTest, ::testing::ValuesIn(kGestureStories), StoryName);

// The narrator holds what the game shows against the rules: a restart it is not
// told of closes the game's wheel while the rules' stays open, and one line says
// so, once, at the first frame that shows it.
TEST(NarrationRulesTest, SaysOnceWhenTheGameShowsWhatTheRulesDoNot) {
    // The simulator's world and log are shared by the tests of a process, so both are put back to
    // a known state before the library is loaded. Loading first would leave the library at work in
    // a world that is then reset under it.
    sim::ResetWorld();
    sim::ClearLog();
    sim::SetPictures(false);
    // Once loaded, the library takes part in sim::Touch and sim::Frame by itself. It is declared
    // before the narrator and so outlives it, since locals are destroyed in reverse order.
    sim::LoadedMod mod;
    // The narrator counts its times from this moment, so the clock need not stand at zero when the
    // test begins. The expected 0.308 s is the 100 ms between the taps, twelve frames of 16 ms and
    // one more: 0.100 + 0.192 + 0.016.
    const int64_t startNs = sim::ClockNs();
    std::vector<std::string> lines;
    // The callback writes into lines by reference, so lines has to be declared first: it then
    // lives at least as long as the narrator that calls it.
    sim::Narrator narrator([&lines](const std::string& line) { lines.push_back(line); }, startNs);
    // Called before the first touch, while the wheel is closed, so that the narrator's rules and
    // the game set out from the same state.
    narrator.Start();
    // Performs one tap on the game and reports it, because the narrator is told of touches through
    // Touched. Press and release are reported one by one, each with its own answer to whether the
    // game saw it.
    const auto tap = [&narrator](sim::ScreenPoint at) {
        for (const int kind : {sim::kPress, sim::kRelease}) {
            // Whether the game got the touch is read from its count before and after: a touch
            // passed on raises the count, one the wheel takes leaves it as it was. The count has
            // to be read before Touch; read after it, the two would be equal and the touch would
            // seem taken. Both taps of this test come before the wheel opens, so the answer is
            // true for all four touches.
            const int64_t seen = sim::TouchesSeenCount();
            sim::Touch(kind, 0, at.x, at.y);
            narrator.Touched(kind, 0, at.x, at.y, sim::TouchesSeenCount() != seen);
        }
    };
    // Observe runs after each frame rather than once after the batch, so the narrator gets to look
    // at each state the game passes through and a line can carry the time of the frame it belongs
    // to.
    const auto frames = [&narrator](int count) {
        for (int i = 0; i < count; ++i) {
            sim::Frame();
            narrator.Observe();
        }
    };
    tap(sim::ScreenCentre());
    // Nothing ticks between the taps; only the clock moves. The 100 ms keep the second press well
    // inside the 500 ms allowed for a pair.
    sim::AdvanceMs(100);
    tap(sim::ScreenCentre());
    // The first of these ticks, at 0.116 s, opens the wheel, and the last, at 0.292 s, leaves it
    // on screen both in the game and in the narrator's rules. That agreement is needed: with the
    // wheel closed, the restart below would change nothing that the narrator could see.
    frames(12);
    // In the stories the restart command gives a line saying that the wheel closed because the
    // game restarted. This direct call changes the game alone, so no such line explains why the
    // wheel is gone.
    sim::Restart();  // behind the narrator's back
    // The first frame, at 0.308 s, already shows the difference. The other two still show it, and
    // would repeat the line if the narrator did not keep in mind that it has spoken.
    frames(3);
    std::vector<std::string> said;
    // The touch and wheel lines are left out by their tag, so this test does not depend on their
    // wording, which the stories above check.
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(said),
                 [](const std::string& line) { return line.find("[rules]") != std::string::npos; });
    // Comparing with a list of one checks three things together: that the line came, that it came
    // once, and that its time is that of the first frame after the restart. No line gives an empty
    // list and a repeat gives two, and both fail.
    EXPECT_EQ(said, std::vector<std::string>{
                        "  [rules]   t=0.308s  the game shows what the rules do not say: the wheel "
                        "is drawn otherwise than the rules say; from here these lines may not "
                        "match the picture"});
}

// What vestaro-sim prints: by default the commands, the narration and the log;
// the game's raw clothing calls only when asked; nothing at all when quiet.
TEST(NarrationOutputTest, CallsOnlyWhenAskedAndNothingWhenQuiet) {
    // The script has to reach a real clothing change, or the narration and call checks would have
    // nothing to find. SHOES is pressed at 0.292 s and its gesture starts on the tick at 0.308 s.
    // Its clock goes from 0.42 s to the change at 1.0 s, which takes 37 ticks, so the change comes
    // at 0.308 + 36 x 0.016 = 0.884 s, well inside the 80 frames, which run to 1.572 s.
    const std::string scenario = "screen 640 360\ndoubletap\nframe 12\nsector SHOES\nframe 80\n";
    // The first two members are the options given; the other four say which kinds of line must be
    // in the output. They are all bool and the cases are bare lists of values, so a swapped pair
    // would still compile.
    struct Case {
        bool echo, calls;
        bool commands, narration, log, rawCalls;
    };
    // The third case asks for the raw calls with the echo off, and they must stay out as well, so
    // the echo option outranks the other. The first two cases differ only in calls and rawCalls,
    // which shows that asking for the calls adds them and takes none of the rest away.
    for (const Case& c :
         {Case{true, false, true, true, true, false}, Case{true, true, true, true, true, true},
          Case{false, true, false, false, false, false}}) {
        // A new stream for each case, because a run reads it to its end.
        std::istringstream in(scenario);
        // Unlike Narration, this sets no list for the lines, so the narration goes to standard
        // output with the rest, where the capture finds it.
        sim::ScenarioOptions options{VESTARO_LIBRARY_PATH, ::testing::TempDir(), c.echo};
        options.calls = c.calls;
        options.pictures = false;
        ::testing::internal::CaptureStdout();
        // EXPECT rather than ASSERT: leaving the test here would skip the call that ends the
        // capture. GoogleTest allows one capture of standard output at a time, so later output
        // would be swallowed and the next attempt to capture would abort.
        EXPECT_TRUE(sim::RunScenario(in, options));
        // Ends the capture and returns its text. It comes before the checks, so that their failure
        // messages reach the real output instead of being captured.
        const std::string out = ::testing::internal::GetCapturedStdout();
        // Searches by fragment, so wording that this test is not about may change. Each result is
        // compared with the expected flag, so a line that should be absent is checked as strictly
        // as one that should be there.
        const auto has = [&out](const char* part) { return out.find(part) != std::string::npos; };
        // Adds the whole output to the message of a failed check below, since a missing fragment
        // alone says nothing of what was printed instead. The trace ends with this turn of the
        // loop, so a case does not show another's output.
        SCOPED_TRACE(out);
        // The double tap is the second command and no time has passed by then, so its echo carries
        // t=0.000s.
        EXPECT_EQ(has("[sim] t=0.000s  doubletap"), c.commands);
        // The time is left out of the match, as the exact moment of a change is the stories'
        // concern.
        EXPECT_EQ(has("  [clothes] t="), c.narration);
        // This line comes from the library's log rather than from the narrator. Item numbers
        // follow the sectors from zero, HAT, MASK, SHIRT, PANTS, SHOES, so the press on SHOES
        // shows as item 4.
        EXPECT_EQ(has("I/Vestaro: [Vestaro] animasi item 4 mulai"), c.log);
        // Zero for texture and model empties the slot. SHOES has slot 3 although its item number
        // is 4: the game numbers its slots apart from the wheel's sectors, just as HAT is item 0
        // but slot 16.
        EXPECT_EQ(has("CPedClothesDesc::SetTextureAndModel(texture 0x00000000, model 0x00000000, "
                      "slot 3)"),
                  c.rawCalls);
    }
}

}  // namespace
