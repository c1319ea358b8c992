// The scenario language: names are read in any case, and a bad line is an error
// on its line that gives the valid names or the command's form.
#include "sim/Scenario.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "sim/Animation.h"
#include "sim/Png.h"

namespace {

bool Play(const std::string& scenario, std::string& error) {
    std::istringstream in(scenario);
    const std::string folder = ::testing::TempDir() + "/vestaro-scenario";
    return sim::RunScenario(in, {VESTARO_LIBRARY_PATH, folder, false}, &error);
}

TEST(ScenarioTest, NamesAreReadInAnyCase) {
    std::string error;
    EXPECT_TRUE(
        Play("SCREEN 320 180\nDoubleTap\nFrame 12\nsector shirt 0.5\nHold Watch\nrelease\n"
             "Pause ON\nframe\npause off\nTouch Move 3 10 10\ntextures FAIL Pixels\nhud\n"
             "textures fail NONE\nCentre\nframe 20\n",
             error))
        << error;
}

struct BadLine {
    const char* line;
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
    {"doubletap now", "unexpected now at the end: doubletap"},
    {"pause on off", "unexpected off at the end: pause on|off"},
};

class BadLineTest : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadLineTest, IsAnErrorOnItsLineWithTheValidNames) {
    const BadLine& bad = GetParam();
    std::string error;
    EXPECT_FALSE(Play(std::string("screen 320 180\nframe 2\n") + bad.line + "\nframe\n", error));
    const std::string where = std::string("scenario line 3: ") + bad.line + ": ";
    EXPECT_EQ(error.rfind(where, 0), 0u) << error;
    EXPECT_NE(error.find(bad.says, where.size()), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(Lines, BadLineTest, ::testing::ValuesIn(kBadLines));

// Some editors save a UTF-8 byte-order mark before the first line.
TEST(ScenarioTest, AByteOrderMarkBeforeTheFirstLineIsNoPartOfIt) {
    std::string error;
    EXPECT_TRUE(Play("\xEF\xBB\xBFscreen 320 180\nframe 2\n", error)) << error;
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
    fs::remove_all(out);
    fs::remove_all(elsewhere);
    const std::string picture = (elsewhere / "x.png").string();
    const std::string animation = (elsewhere / "deeper" / "x.webp").string();
    std::string error;
    ASSERT_TRUE(Play("screen 320 180\nframe 2\nscreenshot " + picture + "\nrecord start " +
                         animation + "\nframe 2\nrecord stop\nscreenshot relative.png\n",
                     error))
        << error;
    EXPECT_EQ(fs::exists(picture), sim::PngAvailable());
    EXPECT_EQ(fs::exists(animation), sim::AnimationAvailable());
    EXPECT_EQ(fs::exists(out / "relative.png"), sim::PngAvailable());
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
