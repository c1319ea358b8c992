// The scenario language: names are read in any case, a bad line is an error on
// its line that gives the valid names or the command's form, and the whole
// scenario is checked before its first line plays.
#include "sim/Scenario.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "sim/Animation.h"
#include "sim/Png.h"

namespace {

using namespace std::string_view_literals;

// Plays the scenario text through sim::RunScenario and passes its result back, with any message
// left in error. The plays share one vestaro-scenario folder under the test temp directory, so
// files from an earlier play can still be there; a test that looks for files has to clear it
// first.
bool Play(const std::string& scenario, std::string& error) {
    std::istringstream in(scenario);
    const std::string folder = ::testing::TempDir() + "/vestaro-scenario";
    return sim::RunScenario(in, {VESTARO_LIBRARY_PATH, folder, false}, &error);
}

TEST(ScenarioTest, NamesAreReadInAnyCase) {
    std::string error;
    // The mixed case covers commands (SCREEN), sector names (Watch) and arguments (ON, FAIL,
    // Pixels). One bad line fails the whole play, so a single true result vouches for every line.
    EXPECT_TRUE(
        Play("SCREEN 320 180\nDoubleTap\nFrame 12\nsector shirt 0.5\nHold Watch\nrelease\n"
             "Pause ON\nframe\npause off\nTouch Move 3 10 10\ntextures FAIL Pixels\nhud\n"
             "textures fail NONE\nCentre\nframe 20\n",
             error))
        << error;
}

struct BadLine {
    const char* line;
    // Need only be a part of the message, so a row may leave out the command's form at the end.
    const char* says;
};

constexpr BadLine kBadLines[] = {
    {"sector shrit",
     "no sector named shrit (HAT, MASK, SHIRT, PANTS, SHOES, CHAIN, WATCH or 0..6)"},
    {"hold 7", "no sector named 7 (HAT, MASK, SHIRT, PANTS, SHOES, CHAIN, WATCH or 0..6)"},
    {"pause maybe", "pause takes on or off"},
    {"vehicle", "vehicle takes on or off"},
    {"touch poke 0 1 1", "no touch kind poke (press, release or move)"},
    {"textures fail gpu", "no texture stage gpu (image, pixels, raster, texture or none)"},
    {"textures work", "textures fail STAGE (image, pixels, raster, texture or none)"},
    {"jump 3", "unknown command jump (screen, loader, noloader, hide,"},
    // Every number against its range, and nothing left over.
    {"stick 200 0", "X and Y must be a whole number from -128 to 127, not 200: stick X Y"},
    {"stick 0 -129", "X and Y must be a whole number from -128 to 127, not -129"},
    {"screen wide 720", "W and H must be a whole number from -65536 to 65536, not wide"},
    {"screen 320", "missing W and H: screen W H"},
    {"sector", "missing NAME|K: sector NAME|K [FRACTION]"},
    {"sector hat 2.5", "FRACTION must be a number from -1 to 2, not 2.5"},
    {"frame -3", "COUNT must be a whole number from 1 to 10000000, not -3: frame [COUNT] [MS]"},
    {"frame 2 abc", "MS must be a whole number from 0 to 60000, not abc"},
    {"frame 2 16 3", "unexpected 3 at the end: frame [COUNT] [MS]"},
    {"hud 1.5", "COUNT must be a whole number from 1 to 10000000, not 1.5"},
    {"tick 1e3", "COUNT must be a whole number from 1 to 10000000, not 1e3"},
    {"wait -100", "MS must be a whole number from 0 to 3600000, not -100: wait MS"},
    {"touch press 0 10", "missing X and Y: touch press|release|move INDEX X Y"},
    {"touch press 0 10 10 10", "unexpected 10 at the end"},
    {"tap 10 10 2000", "INDEX must be a whole number from -1000 to 1000, not 2000"},
    {"release 1 2", "unexpected 2 at the end: release [INDEX]"},
    {"health nan", "VALUE must be a number from -10000 to 10000, not nan"},
    {"model 70000", "INDEX must be a whole number from 0 to 65535, not 70000"},
    // One number syntax: decimal digits, '-' and a fraction where the value takes them.
    {"frame 0x10", "COUNT must be a whole number from 1 to 10000000, not 0x10"},
    {"screen +720 720", "W and H must be a whole number from -65536 to 65536, not +720"},
    {"screen 0x2d0 720", "W and H must be a whole number from -65536 to 65536, not 0x2d0"},
    {"sector hat .5", "FRACTION must be a number from -1 to 2, not .5"},
    {"health 1e2", "VALUE must be a number from -10000 to 10000, not 1e2"},
    // Files that cannot be written are found before the play.
    {"screenshot /proc/vestaro/x.png",
     "cannot write /proc/vestaro/x.png: nothing can be written in /proc: "},
    {"record start /proc/vestaro/x.webp",
     "cannot write /proc/vestaro/x.webp: nothing can be written in /proc: "},
    // Set-up names the game has.
    {"hide _ZN4CPad6GetPad", "the mod looks up no game symbol named _ZN4CPad6GetPad (SYMBOL is"},
    {"failhook _Z13FindPlayerPedi",
     "the game has no hookable function _Z13FindPlayerPedi (_Z14AND_TouchEventiiii, "},
    // Set-up after the library is loaded (line 2 loads it).
    {"hide _ZN4CPad6GetPadEi", "hide must come before the library loads (line 2 loads it)"},
    {"noloader", "noloader must come before the library loads (line 2 loads it)"},
    {"doubletap now", "unexpected now at the end: doubletap"},
    {"pause on off", "unexpected off at the end: pause on|off"},
};

class BadLineTest : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadLineTest, IsAnErrorOnItsLineWithTheValidNames) {
    const BadLine& bad = GetParam();
    std::string error;
    EXPECT_FALSE(Play(std::string("screen 320 180\nframe 2\n") + bad.line + "\nframe\n", error));
    const std::string where = std::string("scenario line 3: ") + bad.line + ": ";
    // Searching backwards from position 0 can match only at the very start, so this is a
    // starts-with test.
    EXPECT_EQ(error.rfind(where, 0), 0u) << error;
    // The search begins after the prefix, so the echoed bad line cannot itself supply the expected
    // words.
    EXPECT_NE(error.find(bad.says, where.size()), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(Lines, BadLineTest, ::testing::ValuesIn(kBadLines));

// Leading zeros are the number they write, as on the tools' command lines.
TEST(ScenarioTest, LeadingZerosAreTheNumberTheyWrite) {
    std::string error;
    EXPECT_TRUE(Play("screen 0320 00180\nframe 002 016\nstick -007 0\nsector 0 00.50\n", error))
        << error;
}

// Whole scenarios that are refused before their first line plays, on the line
// that is wrong given the lines before it.
struct BadScenario {
    std::string_view scenario;  // a view, so that a NUL in it counts
    const char* says;           // the whole message
};

constexpr BadScenario kBadScenarios[] = {
    // A picture needs a frame drawn at the screen's size, and a size the simulator draws.
    {"screen 320 180\nscreenshot a.png\n"sv,
     "scenario line 2: screenshot a.png: nothing is drawn at 320 x 180 yet: frame, hud or "
     "doubletap first"},
    {"screen 320 180\nframe\nscreen 640 360\ntick\nscreenshot a.png\n"sv,
     "scenario line 5: screenshot a.png: nothing is drawn at 640 x 360 yet: frame, hud or "
     "doubletap first"},
    {"screen 0 720\nframe\nscreenshot a.png\n"sv,
     "scenario line 3: screenshot a.png: the simulator draws no picture of a 0 x 720 screen "
     "(each side 1 to 16384 pixels): nothing to take"},
    {"screen 16385 720\nframe\nscreenshot a.png\n"sv,
     "scenario line 3: screenshot a.png: the simulator draws no picture of a 16385 x 720 screen "
     "(each side 1 to 16384 pixels): nothing to take"},
    // The last line is checked before the first plays.
    {"screen 320 180\nframe 2\nscreenshot first.png\nframe 0x10\n"sv,
     "scenario line 4: frame 0x10: COUNT must be a whole number from 1 to 10000000, not 0x10: "
     "frame [COUNT] [MS]"},
    // Lines that are not text are named by their bytes, never printed.
    {"screen 320 180\nfr\0ame 2\n"sv,
     "scenario line 2: holds the control byte 0x00 at column 3: a scenario is text"},
    {"screen 320 180\nframe\x01 2\n"sv,
     "scenario line 2: holds the control byte 0x01 at column 6: a scenario is text"},
    {"frame 2\rframe 3\n"sv,
     "scenario line 1: holds the control byte 0x0d at column 8: a scenario is text"},
    {"echo caf\xe9\n"sv,
     "scenario line 1: holds the byte 0xe9 at column 9, which is not UTF-8 text"},
    {"echo \xed\xa0\x80\n"sv,
     "scenario line 1: holds the byte 0xed at column 6, which is not UTF-8 text"},
    {"echo \xc0\xaf\n"sv,
     "scenario line 1: holds the byte 0xc0 at column 6, which is not UTF-8 text"},
};

class BadScenarioTest : public ::testing::TestWithParam<BadScenario> {};

TEST_P(BadScenarioTest, IsRefusedBeforeAnythingPlays) {
    const BadScenario& bad = GetParam();
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(::testing::TempDir()) / "vestaro-refused";
    fs::remove_all(folder);
    std::istringstream in{std::string(bad.scenario)};
    std::vector<std::string> narration;
    sim::ScenarioOptions options{VESTARO_LIBRARY_PATH, folder.string(), false};
    options.narration = &narration;
    sim::Scenario scenario;
    std::string error;
    EXPECT_FALSE(sim::ReadScenario(in, options, scenario, &error));
    EXPECT_EQ(error, bad.says);
    EXPECT_TRUE(scenario.commands.empty());
    EXPECT_FALSE(fs::exists(folder)) << "something was written";
    EXPECT_TRUE(narration.empty()) << "something played";
}

INSTANTIATE_TEST_SUITE_P(Scenarios, BadScenarioTest, ::testing::ValuesIn(kBadScenarios));

// Valid UTF-8 (names of files in any script), tabs and CRLF line ends are text.
TEST(ScenarioTest, UnicodeTabsAndCrlfAreText) {
    std::string error;
    EXPECT_TRUE(
        Play("screen\t320 180\r\nframe 2\t# a tab before the comment\r\n"
             "echo caf\xc3\xa9 \xe2\x9c\x93 \xf0\x9f\x91\x95\r\nscreenshot "
             "\xc3\xbc"
             "ber.png\n",
             error))
        << error;
}

// A screen command of the size the screen has changes nothing: the picture drawn
// stays, and a screenshot shows it, never a picture nothing was drawn into.
TEST(ScenarioTest, TheSameScreenSizeAgainKeepsThePicture) {
    if (!sim::PngAvailable()) GTEST_SKIP() << "no libpng in this build";
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(::testing::TempDir()) / "vestaro-scenario";
    std::string error;
    ASSERT_TRUE(
        Play("screen 320 180\nframe\nscreenshot a.png\nscreen 320 180\nscreenshot b.png\n", error))
        << error;
    int width = 0, height = 0;
    std::vector<uint8_t> before, after;
    ASSERT_TRUE(sim::ReadPng((folder / "a.png").string(), width, height, before));
    ASSERT_TRUE(sim::ReadPng((folder / "b.png").string(), width, height, after));
    EXPECT_EQ(before, after);
    EXPECT_NE(before, std::vector<uint8_t>(before.size(), 0)) << "nothing drawn";
}

// Some editors save a UTF-8 byte-order mark before the first line.
TEST(ScenarioTest, AByteOrderMarkBeforeTheFirstLineIsNoPartOfIt) {
    std::string error;
    EXPECT_TRUE(Play("\xEF\xBB\xBFscreen 320 180\nframe 2\n", error)) << error;
    // The literal is split because a hex escape takes in every hex digit that follows, and the f
    // of frame is one. The s of screen above is not, so that literal stays whole.
    EXPECT_FALSE(
        Play("screen 320 180\n\xEF\xBB\xBF"
             "frame 2\n",
             error));
    EXPECT_EQ(error.rfind("scenario line 2: ", 0), 0u) << "only before the first line: " << error;
}

// A FILE with an absolute path is written where it says, not in the output folder.
TEST(ScenarioTest, OutputFilesWithAnAbsolutePathGoWhereTheySay) {
    namespace fs = std::filesystem;
    const fs::path out = fs::path(::testing::TempDir()) / "vestaro-scenario";
    const fs::path elsewhere = fs::path(::testing::TempDir()) / "vestaro-absolute";
    // Files left by an earlier run would satisfy the existence checks below. Clearing also means
    // the play has to create the folders, including deeper.
    fs::remove_all(out);
    fs::remove_all(elsewhere);
    const std::string picture = (elsewhere / "x.png").string();
    const std::string animation = (elsewhere / "deeper" / "x.webp").string();
    std::string error;
    ASSERT_TRUE(Play("screen 320 180\nframe 2\nscreenshot " + picture + "\nrecord start " +
                         animation + "\nframe 2\nrecord stop\nscreenshot relative.png\n",
                     error))
        << error;
    // Without PNG support the play still succeeds, but no file may appear.
    EXPECT_EQ(fs::exists(picture), sim::PngAvailable());
    EXPECT_EQ(fs::exists(animation), sim::AnimationAvailable());
    EXPECT_EQ(fs::exists(out / "relative.png"), sim::PngAvailable());
    // Dropping the leading slash makes the path relative: /tmp/x.png would be looked for as
    // tmp/x.png under out. With the slash kept, the path join would discard out and find the real
    // picture.
    EXPECT_FALSE(fs::exists(out / picture.substr(1))) << "joined to the output folder";
}

// The library is checked by the tools before a scenario plays; played directly
// with one that cannot load, the scenario stops on the line that loads it.
TEST(ScenarioTest, ALibraryThatCannotLoadIsAnErrorOnTheLineThatLoadsIt) {
    std::istringstream in("screen 320 180\necho before\nframe 2\n");
    const std::string folder = ::testing::TempDir() + "/vestaro-scenario";
    std::string error;
    EXPECT_FALSE(sim::RunScenario(in, {"/nonexistent/libVestaro.so", folder, false}, &error));
    EXPECT_EQ(
        error.rfind("scenario line 3: frame 2: /nonexistent/libVestaro.so: cannot be loaded: ", 0),
        0u)
        << error;
}

}  // namespace
