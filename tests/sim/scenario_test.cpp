// The scenario language: names are read in any case, and a bad line is an error
// on its line that gives the valid names or the command's form.
#include "sim/Scenario.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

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
    {"jump 3", "unknown command jump (screen, noloader, hide,"},
    {"stick 200 0", "the stick's X and Y are each -128..127"},
    {"stick 0 -129", "the stick's X and Y are each -128..127"},
    {"screen wide 720", "cannot read the arguments of screen W H"},
    {"sector", "cannot read the arguments of sector NAME|K [FRACTION]"},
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

}  // namespace
