// What the simulator says of each touch and of each change the player would see:
// scenarios played with the real library, and the narrator's lines compared whole
// (times included: the clock is the simulator's, so they never vary).
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "sim/Scenario.h"

namespace {

// Plays one scenario text from start to end and returns the narrator's lines in the order they
// were told. A scenario that fails to run is reported here with its error text, and the lines
// gathered so far still go back to the caller, so the comparison there shows how far it got.
std::vector<std::string> Narration(const std::string& scenario) {
    std::istringstream in(scenario);
    std::vector<std::string> lines;
    // The last value is the echo switch, the one the output test below varies. Off, it keeps the
    // run from printing, while the narration still arrives through the vector set next.
    sim::ScenarioOptions options{VESTARO_LIBRARY_PATH, ::testing::TempDir() + "/narration", false};
    // The options hold only a pointer, so the vector must outlive the run; being a local of this
    // function, it does.
    options.narration = &lines;
    options.pictures = false;  // the narrator reads the sprites drawn, not the picture
    std::string error;
    // EXPECT, not ASSERT: a fatal assertion returns without a value and does not compile in a
    // function that returns one.
    EXPECT_TRUE(sim::RunScenario(in, options, &error)) << error;
    return lines;
}

// One parameter of the test below. The scenario is a script with one command to a line, and the
// expected lines must be complete and in order, since the two lists are compared as wholes.
struct Story {
    const char* name;
    const char* scenario;
    std::vector<std::string> lines;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Story.
// With it a parameter is shown by its name instead of a dump of its bytes.
void PrintTo(const Story& story, std::ostream* out) {
    *out << story.name;
}

// The double tap's four touches, the second pair at `second` seconds.
std::vector<std::string> DoubleTap(const char* first, const char* second, const char* at) {
    // The times and the position are pasted in as text, so they must be written just as the
    // narrator prints them: the unit in "0.132s" and the brackets in "(640, 360)" belong to the
    // arguments.
    const std::string press = std::string("press at ") + at + ", finger 0, in the centre cell";
    // Press and release of a tap carry the same time because no frame runs between them. Even the
    // second tap goes to the game: in the stories the wheel opens one frame later, for example a
    // tap at 0.132 s and "opened" at 0.148 s.
    return {std::string("  [touch]   t=") + first + "  " + press + ": passed to the game",
            std::string("  [touch]   t=") + first + "  release of finger 0: passed to the game",
            std::string("  [touch]   t=") + second + "  " + press + ": passed to the game",
            std::string("  [touch]   t=") + second + "  release of finger 0: passed to the game"};
}

// Flattens the parts in order. The stories need it because the lines from DoubleTap come as a
// vector, which cannot stand among string literals in one braced list.
std::vector<std::string> Join(std::vector<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Times follow from the script: a frame is 16 ms and a double tap takes 100 ms. In the first story
// two frames give 0.032 s, the second tap falls at 0.132 s, and twelve frames later the press
// comes at 0.324 s. The gesture's start tick at 0.340 s already counts: 37 ticks reach 0.22 +
// 0.592 = 0.812 s, short of 0.817, so the hat changes on the 38th, at 0.932 s. Adding or removing
// a frame shifts every later time in that story.
const Story kStories[] = {
    {"AHatTakenOffAndPutBack",
     "screen 1280 720\nframe 2\ndoubletap\nframe 12\nhold HAT\nframe 1\nrelease\nframe 40\n"
     "sector HAT\nframe 100\n",
     Join({DoubleTap("0.032s", "0.132s", "(640, 360)"),
           {
               "  [wheel]   t=0.148s  opened",
               "  [touch]   t=0.324s  press at (887, 248), finger 0: taken by the wheel, on "
               "sector HAT",
               "  [gesture] t=0.340s  gesture started for HAT",
               "  [touch]   t=0.340s  release of finger 0: taken by the wheel",
               // The hat's change comes 0.817 s into its track, which starts at 0.22 s.
               "  [clothes] t=0.932s  HAT taken off (it was texture 0x4a7c1e01, model 0x6b21aa08)",
               "  [touch]   t=0.980s  press at (887, 248), finger 0: taken by the wheel, on "
               "sector HAT",
               "  [touch]   t=0.980s  release of finger 0: taken by the wheel",
               // Queued behind the first gesture, which ends at 1.67 s on its clock.
               "  [gesture] t=1.796s  gesture started for HAT",
               "  [clothes] t=2.388s  HAT put back (texture 0x4a7c1e01, model 0x6b21aa08)",
           }})},
    {"EveryCloseSaysWhy",
     "screen 1280 720\ndoubletap\nframe 12\ncentre\nframe 12\n"
     "doubletap\nframe 12\nvehicle on\nframe\nvehicle off\n"
     "doubletap\nframe 12\nhealth 0\nframe\nhealth 100\n"
     "doubletap\nframe 12\ncutscene on\nframe\ncutscene off\n"
     "doubletap\nframe 12\nrestart\nframe\n"
     "doubletap\nframe 12\nmodel 7\nframe\nmodel 0\n"
     "doubletap\nframe 12\nplayer off\nframe\nplayer on\n"
     "doubletap\nframe 12\nreinit\nframe\n",
     Join({DoubleTap("0.000s", "0.100s", "(640, 360)"),
           {"  [wheel]   t=0.116s  opened",
            "  [touch]   t=0.292s  press at (832, 361), finger 0: taken by the wheel, on the "
            "centre: it closes",
            // The wheel closed on the press: its finger's release reaches the game.
            "  [touch]   t=0.292s  release of finger 0: passed to the game",
            "  [wheel]   t=0.308s  closed: the centre was pressed"},
           DoubleTap("0.484s", "0.584s", "(640, 360)"),
           {"  [wheel]   t=0.600s  opened",
            "  [wheel]   t=0.792s  closed: the player got into a vehicle"},
           DoubleTap("0.792s", "0.892s", "(640, 360)"),
           {"  [wheel]   t=0.908s  opened", "  [wheel]   t=1.100s  closed: the player died"},
           DoubleTap("1.100s", "1.200s", "(640, 360)"),
           {"  [wheel]   t=1.216s  opened", "  [wheel]   t=1.408s  closed: a cutscene started"},
           DoubleTap("1.408s", "1.508s", "(640, 360)"),
           {"  [wheel]   t=1.524s  opened", "  [wheel]   t=1.716s  closed: the game restarted"},
           DoubleTap("1.716s", "1.816s", "(640, 360)"),
           {"  [wheel]   t=1.832s  opened",
            "  [wheel]   t=2.024s  closed: the player is not the game's own player model"},
           DoubleTap("2.024s", "2.124s", "(640, 360)"),
           {"  [wheel]   t=2.140s  opened", "  [wheel]   t=2.332s  closed: the player is gone"},
           DoubleTap("2.332s", "2.432s", "(640, 360)"),
           {"  [wheel]   t=2.448s  opened",
            "  [wheel]   t=2.640s  closed: the game re-initialised"}})},
    {"WhereAPressLandsOnTheOpenWheel",
     // At 16:9 the screen's centre is clear of the ring; in the centre cell only the
     // drawn ring counts, elsewhere a press a little beyond it still does.
     "screen 1920 1080\ndoubletap\nframe 12\ntap 960 540\nsector CHAIN 1.1\nsector HAT 1.1\n"
     "tap 1700 540\ntap 20 20 16\nframe 30\n",
     Join({DoubleTap("0.000s", "0.100s", "(960, 540)"),
           {"  [wheel]   t=0.116s  opened",
            "  [touch]   t=0.292s  press at (960, 540), finger 0: taken by the wheel, on no "
            "sector: a miss",
            "  [touch]   t=0.292s  release of finger 0: taken by the wheel",
            "  [touch]   t=0.292s  press at (992, 483), finger 0: taken by the wheel, on no "
            "sector: a miss",
            "  [touch]   t=0.292s  release of finger 0: taken by the wheel",
            "  [touch]   t=0.292s  press at (1362, 305), finger 0: taken by the wheel, on "
            "sector HAT",
            "  [touch]   t=0.292s  release of finger 0: taken by the wheel",
            "  [touch]   t=0.292s  press at (1700, 540), finger 0: taken by the wheel, on no "
            "sector: a miss",
            "  [touch]   t=0.292s  release of finger 0: taken by the wheel",
            "  [touch]   t=0.292s  press at (20, 20), finger 16: taken by the wheel (it follows "
            "fingers 0..15 only: nothing happens)",
            "  [touch]   t=0.292s  release of finger 16: taken by the wheel (it follows fingers "
            "0..15 only: nothing happens)",
            "  [gesture] t=0.308s  gesture started for HAT"}})},
    {"APauseHidesTheWheelAndItShowsAgain",
     // Hidden, the wheel leaves every touch to the game.
     "screen 1280 720\ndoubletap\nframe 12\npause on\nframe 3\nsector MASK\npause off\nframe\n",
     Join({DoubleTap("0.000s", "0.100s", "(640, 360)"),
           {"  [wheel]   t=0.116s  opened", "  [wheel]   t=0.308s  hidden: the game is paused",
            "  [touch]   t=0.340s  press at (955, 333), finger 0: passed to the game",
            "  [touch]   t=0.340s  release of finger 0: passed to the game",
            "  [wheel]   t=0.356s  shown again"}})},
    {"TexturesTheGameCannotMakeHideTheWheel",
     "screen 1280 720\ntextures fail raster\ndoubletap\nframe 3\ntextures fail none\nframe 70\n",
     Join({DoubleTap("0.000s", "0.100s", "(640, 360)"),
           {"  [wheel]   t=0.116s  opened",
            "  [wheel]   t=0.116s  hidden: the game could not make the wheel's textures",
            // The build is tried again a second after the failed one: the first frame
            // at or after 1.116 s.
            "  [wheel]   t=1.124s  shown"}})},
    {"WithoutTheCameraThePicturesTellOpenAndClosed",
     // No CPad::GetPad: the camera is never held, and the narrator reads the
     // opacity of the wheel's sprites; a cutscene's close shows once it is over.
     "hide _ZN4CPad6GetPadEi\nscreen 1280 720\ndoubletap\nframe 12\ncutscene on\nframe 2\n"
     "cutscene off\nframe\ndoubletap\nframe 12\ncentre\nframe\n",
     Join({DoubleTap("0.000s", "0.100s", "(640, 360)"),
           {"  [wheel]   t=0.116s  opened", "  [wheel]   t=0.308s  hidden: a cutscene runs",
            "  [wheel]   t=0.340s  closed: a cutscene started"},
           DoubleTap("0.340s", "0.440s", "(640, 360)"),
           {"  [wheel]   t=0.456s  opened",
            "  [touch]   t=0.632s  press at (832, 361), finger 0: taken by the wheel, on the "
            "centre: it closes",
            "  [touch]   t=0.632s  release of finger 0: passed to the game",
            "  [wheel]   t=0.648s  closed: the centre was pressed"}})},
    {"WithoutASkeletonTheGarmentChangesAtOnce",
     "hide _Z29GetAnimHierarchyFromSkinClumpP7RpClump\nscreen 1280 720\ndoubletap\nframe 12\n"
     "sector WATCH\nframe\n",
     Join({DoubleTap("0.000s", "0.100s", "(640, 360)"),
           {"  [wheel]   t=0.116s  opened",
            "  [touch]   t=0.292s  press at (777, 248), finger 0: taken by the wheel, on sector "
            "WATCH",
            "  [touch]   t=0.292s  release of finger 0: taken by the wheel",
            "  [gesture] t=0.308s  no gesture: the skeleton was not recognised (code 0), so the "
            "garment changes at once",
            "  [clothes] t=0.308s  WATCH taken off (it was texture 0x4a7c1e07, model "
            "0x6b21aa06)"}})},
};

// Needs no set-up of its own: the library path travels in the options and RunScenario does the
// rest, so each story runs as a separate test.
class NarrationTest : public ::testing::TestWithParam<Story> {};

// Comparing whole vectors makes an extra, missing or reordered line fail as surely as a wrong one,
// so a change to the narrator's wording has to be made in the stories too.
TEST_P(NarrationTest, TellsEachTouchAndEachChange) {
    const Story& story = GetParam();
    const std::vector<std::string> lines = Narration(story.scenario);
    EXPECT_EQ(lines, story.lines);
}

// The story's name becomes the end of the test's name. GoogleTest accepts only letters, digits and
// underscores there and needs each name to be unique, so a new story must keep to that.
INSTANTIATE_TEST_SUITE_P(Stories, NarrationTest, ::testing::ValuesIn(kStories),
                         [](const auto& story) { return std::string(story.param.name); });

// What vestaro-sim prints: by default the commands, the narration and the log;
// the game's raw clothing calls only when asked; nothing at all when quiet.
TEST(NarrationOutputTest, CallsOnlyWhenAskedAndNothingWhenQuiet) {
    // Eighty frames are 1.28 s, long enough for the shoes to change within their gesture. Without
    // that change neither the clothes line nor the raw call looked for below would be printed.
    const std::string scenario = "screen 640 360\ndoubletap\nframe 12\nsector SHOES\nframe 80\n";
    // The first two fields are the switches given to the run; the other four say which kinds of
    // output must then appear.
    struct Case {
        bool echo, calls;
        bool commands, narration, log, rawCalls;
    };
    // The last row asks for the raw calls with echo off and expects nothing, which pins down that
    // quiet wins over the calls switch.
    for (const Case& c :
         {Case{true, false, true, true, true, false}, Case{true, true, true, true, true, true},
          Case{false, true, false, false, false, false}}) {
        std::istringstream in(scenario);
        // No narration vector is set this time, so the narrator's lines go to standard output,
        // where the capture picks them up.
        sim::ScenarioOptions options{VESTARO_LIBRARY_PATH, ::testing::TempDir(), c.echo};
        options.calls = c.calls;
        options.pictures = false;
        ::testing::internal::CaptureStdout();
        // A failed run does not leave the loop here, so the capture is always ended below.
        // GoogleTest allows only one capture of standard output at a time, and the next row starts
        // its own.
        EXPECT_TRUE(sim::RunScenario(in, options));
        const std::string out = ::testing::internal::GetCapturedStdout();
        // Looks for a plain piece of text anywhere in the output, so these checks say nothing
        // about order or about how often it occurs.
        const auto has = [&out](const char* part) { return out.find(part) != std::string::npos; };
        // Adds the whole captured output to the message of any check that fails below.
        SCOPED_TRACE(out);
        // Comparing with the expected flag tests both ways: the text must be there when the flag
        // is true and absent when it is false. The time is still zero because setting the screen
        // size runs no frame.
        EXPECT_EQ(has("[sim] t=0.000s  doubletap"), c.commands);
        EXPECT_EQ(has("  [clothes] t="), c.narration);
        // Item 4 is SHOES, the sector tapped in the scenario, so this log line appears only if the
        // tap really started that gesture.
        EXPECT_EQ(has("I/Vestaro: [Vestaro] animasi item 4 mulai"), c.log);
        EXPECT_EQ(has("CPedClothesDesc::SetTextureAndModel(texture 0x00000000, model 0x00000000, "
                      "slot 3)"),
                  c.rawCalls);
    }
}

}  // namespace
