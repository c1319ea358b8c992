// Scenario recordings: record start / record stop write the screen into one
// animated WebP that decodes to the frames the scenario drew, with their times;
// a bad recording command is a scenario error on its line and leaves no file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "sim/Animation.h"
#include "sim/Fingers.h"
#include "sim/Png.h"
#include "sim/Scenario.h"

namespace {

namespace fs = std::filesystem;

// A fresh, empty output folder per test.
std::string FreshFolder(const std::string& name) {
    const fs::path folder = fs::path(::testing::TempDir()) / ("vestaro-recording-" + name);
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder.string();
}

bool Play(const std::string& scenario, const std::string& folder, std::string& error,
          bool fingers = true) {
    std::istringstream in(scenario);
    sim::ScenarioOptions options{VESTARO_LIBRARY_PATH, folder, false};
    options.fingers = fingers;
    return sim::RunScenario(in, options, &error);
}

std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
    }
    return names;
}

std::vector<uint8_t> Screenshot(const std::string& path, int width, int height) {
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    EXPECT_TRUE(sim::ReadPng(path, w, h, rgba)) << path;
    EXPECT_EQ(w, width);
    EXPECT_EQ(h, height);
    return rgba;
}

// Every third frame of 16 ms from the start: a frame each 48 ms, while the hat
// gesture plays, so no two kept frames are alike (the encoder keeps a run of
// identical frames as one, shown for their summed time).
constexpr const char* kRecordedScenario = R"(screen 320 180
load
frame 2
doubletap
frame 12
sector hat
frame 3
record start clips/hat.webp 3
screenshot first.png
frame 30
screenshot last.png
record stop
)";

TEST(RecordingTest, DecodesToTheDrawnFramesWithTheirTimesFirstAndLastAsTheScreenshots) {
    if (!sim::AnimationAvailable() || !sim::PngAvailable()) {
        GTEST_SKIP() << "no libwebp or libpng in this build";
    }
    const std::string folder = FreshFolder("decodes");
    std::string error;
    ASSERT_TRUE(Play(kRecordedScenario, folder, error)) << error;

    sim::DecodedAnimation animation;
    ASSERT_TRUE(sim::ReadAnimation(folder + "/clips/hat.webp", animation));
    EXPECT_EQ(animation.width, 320);
    EXPECT_EQ(animation.height, 180);
    EXPECT_EQ(animation.loopCount, 0);
    // The start, then the 3rd, 6th .. 30th drawn frames; the stop falls on the 30th.
    ASSERT_EQ(animation.frames.size(), 11u);
    for (size_t k = 0; k < animation.frames.size(); ++k) {
        EXPECT_EQ(animation.frames[k].startMs, static_cast<int64_t>(48 * k)) << "frame " << k;
        EXPECT_EQ(animation.frames[k].durationMs, 48) << "frame " << k;
    }
    // Lossless: exactly the screenshots' pixels.
    EXPECT_TRUE(animation.frames.front().rgba == Screenshot(folder + "/first.png", 320, 180));
    EXPECT_TRUE(animation.frames.back().rgba == Screenshot(folder + "/last.png", 320, 180));
    EXPECT_FALSE(animation.frames[1].rgba == animation.frames.front().rgba);
    EXPECT_FALSE(fs::exists(folder + "/clips/hat.webp.part"));
}

// Every second frame of 20 ms: the start, the 2nd and 4th frames, and the stop
// after the 5th (a frame the step skips, still the screen at the stop), which
// stays as long as the gap before it.
TEST(RecordingTest, TheStopKeepsTheScreenBetweenStepsHeldAsLongAsTheGapBeforeIt) {
    if (!sim::AnimationAvailable() || !sim::PngAvailable()) {
        GTEST_SKIP() << "no libwebp or libpng in this build";
    }
    const std::string folder = FreshFolder("stop");
    std::string error;
    ASSERT_TRUE(
        Play("screen 200 120\ndoubletap\nrecord start a.webp 2\nframe 5 20\nscreenshot "
             "last.png\nrecord stop\n",
             folder, error))
        << error;
    sim::DecodedAnimation animation;
    ASSERT_TRUE(sim::ReadAnimation(folder + "/a.webp", animation));
    const int64_t starts[] = {0, 40, 80, 100}, durations[] = {40, 40, 20, 20};
    ASSERT_EQ(animation.frames.size(), 4u);
    for (size_t k = 0; k < animation.frames.size(); ++k) {
        EXPECT_EQ(animation.frames[k].startMs, starts[k]) << "frame " << k;
        EXPECT_EQ(animation.frames[k].durationMs, durations[k]) << "frame " << k;
    }
    EXPECT_TRUE(animation.frames.back().rgba == Screenshot(folder + "/last.png", 200, 120));
}

bool AllZero(const std::vector<uint8_t>& rgba) {
    for (uint8_t byte : rgba) {
        if (byte != 0) return false;
    }
    return true;
}

// A recording started before anything was drawn at this screen size begins with
// the first drawn frame, at 0 ms, not with the empty screen. The double tap draws
// frames while its 100 ms pass, so the fade-in that follows it is recorded over
// the ten frames it takes (a first frame after 100 ms without one would jump
// most of the way at once). Without the fingers, whose rings would change the
// frames between the taps.
TEST(RecordingTest, StartsAtTheFirstDrawnFrameAndShowsTheWholeFadeIn) {
    if (!sim::AnimationAvailable()) GTEST_SKIP() << "no libwebp in this build";
    const std::string folder = FreshFolder("fade");
    std::string error;
    ASSERT_TRUE(Play("screen 200 120\nrecord start a.webp\ndoubletap\nframe 14\nrecord stop\n",
                     folder, error, false))
        << error;
    sim::DecodedAnimation animation;
    ASSERT_TRUE(sim::ReadAnimation(folder + "/a.webp", animation));
    ASSERT_FALSE(animation.frames.empty());
    EXPECT_EQ(animation.frames.front().startMs, 0);
    EXPECT_FALSE(AllZero(animation.frames.front().rgba)) << "the first picture is a drawn frame";
    // The closed wheel in the frames between the taps: one picture of 100 ms (the
    // first of them is the recording's start), then a new picture every frame of
    // the fade.
    EXPECT_EQ(animation.frames.front().durationMs, 100);
    int fadeFrames = 0;
    for (size_t k = 1; k < animation.frames.size(); ++k) {
        if (animation.frames[k].durationMs == 16) ++fadeFrames;
    }
    EXPECT_GE(fadeFrames, 8) << animation.frames.size() << " frames";
}

// [SECTION] The fingers: drawn over the game's picture in screenshots and
// recordings, and only there.

// The pixels where two pictures differ, as (x, y).
std::vector<std::pair<int, int>> Differences(const std::vector<uint8_t>& a,
                                             const std::vector<uint8_t>& b, int width) {
    std::vector<std::pair<int, int>> at;
    for (size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4) {
        if (!std::equal(&a[i], &a[i] + 4, &b[i])) {
            const int pixel = static_cast<int>(i / 4);
            at.emplace_back(pixel % width, pixel / width);
        }
    }
    return at;
}

double Distance(std::pair<int, int> p, int x, int y) {
    return std::hypot(p.first + 0.5 - x, p.second + 0.5 - y);
}

// A finger held on HAT shows as a disc there, a tap's ring widens where it lifted
// and is gone 0.4 s later, and nothing else of the picture changes.
TEST(FingersTest, HeldAndLiftedFingersShowOnlyWhereTheyTouched) {
    if (!sim::PngAvailable()) GTEST_SKIP() << "no libpng in this build";
    // At 320 x 180 the wheel is centred on (208, 90); HAT's middle lies at (222, 62).
    // The double tap's rings are gone when HAT is pressed.
    const std::string scenario =
        "screen 320 180\ndoubletap\nframe 30\nhold HAT\nframe\nscreenshot held.png\nrelease\n"
        "wait 200\nscreenshot lifted.png\nwait 200\nscreenshot gone.png\n";
    const std::string with = FreshFolder("fingers"), without = FreshFolder("no-fingers");
    std::string error;
    ASSERT_TRUE(Play(scenario, with, error)) << error;
    ASSERT_TRUE(Play(scenario, without, error, false)) << error;
    const auto picture = [](const std::string& folder, const char* name) {
        return Screenshot(folder + "/" + name, 320, 180);
    };
    const int x = 222, y = 62;
    // The disc is 0.04 of the height across in radius (7.2 px) with its rim.
    const auto held = Differences(picture(with, "held.png"), picture(without, "held.png"), 320);
    ASSERT_FALSE(held.empty());
    for (const auto& p : held) EXPECT_LE(Distance(p, x, y), 11.0) << p.first << "," << p.second;
    EXPECT_NE(std::find(held.begin(), held.end(), std::make_pair(x, y)), held.end());
    // Half way through its 0.4 s the ring has widened to 1.4 radii; its middle is clear.
    const auto lifted =
        Differences(picture(with, "lifted.png"), picture(without, "lifted.png"), 320);
    ASSERT_FALSE(lifted.empty());
    for (const auto& p : lifted) {
        EXPECT_GE(Distance(p, x, y), 5.0) << p.first << "," << p.second;
        EXPECT_LE(Distance(p, x, y), 14.0) << p.first << "," << p.second;
    }
    EXPECT_TRUE(picture(with, "gone.png") == picture(without, "gone.png"));
}

// Two taps of one finger 0.2 s apart, both lifting at (100, 100): 0.1 s after the
// second, the first tap's ring (0.3 s old, 1.6 radii wide) still shows beyond the
// second's (1.2 radii), and the middle, where no finger is down, is left alone.
TEST(FingersTest, EveryLiftShowsARingOfItsOwn) {
    constexpr int64_t kMs = 1'000'000;
    constexpr int kSide = 200;  // a disc's radius is 0.04 of it: 8 px
    sim::Fingers fingers;
    for (const int64_t at : {int64_t{0}, 200 * kMs}) {
        fingers.Touched(1, 0, 100, 100, at);
        fingers.Touched(2, 0, 100, 100, at);
    }
    std::vector<uint8_t> picture(static_cast<size_t>(kSide) * kSide * 4, 0);
    fingers.DrawOver(picture, kSide, kSide, 300 * kMs);
    const auto painted = [&](int x) { return picture[(100 * kSide + x) * 4 + 3] != 0; };
    EXPECT_TRUE(painted(113));   // the first ring, 12.8 px out
    EXPECT_TRUE(painted(110));   // the second, 9.6 px out
    EXPECT_FALSE(painted(100));  // the middle
    EXPECT_FALSE(painted(117));  // beyond both
}

struct BadRecording {
    const char* name;
    const char* scenario;
    int line;
    const char* says;
};

// A file where the output folder needs a folder: no recording can be written there.
constexpr BadRecording kBadRecordings[] = {
    {"NoVerb", "screen 200 120\nrecord\n", 2, "record start FILE [EVERY] or record stop"},
    {"UnknownVerb", "screen 200 120\nrecord begin a.webp\n", 2,
     "record start FILE [EVERY] or record stop"},
    {"StartWithoutFile", "screen 200 120\nframe\nrecord start\n", 3, "missing FILE"},
    {"StepBelowOne", "screen 200 120\nrecord start a.webp 0\n", 2, "EVERY must be"},
    {"StepNotANumber", "screen 200 120\nrecord start a.webp often\n", 2, "EVERY must be"},
    {"StopWithoutStart", "screen 200 120\nframe 2\nrecord stop\n", 3,
     "record stop without a record start"},
    {"StartWhileRecording", "screen 200 120\nrecord start a.webp\nframe\nrecord start b.webp\n", 4,
     "already recording"},
    {"NoStopByTheEnd", "screen 200 120\nload\nrecord start a.webp 2\nframe 6\n", 3,
     "has no record stop"},
    {"UnwritablePath", "screen 200 120\nframe\nrecord start blocked/a.webp\nframe 3\nrecord stop\n",
     3, "cannot write"},
    {"ScreenResizedWhileRecording", "screen 200 120\nrecord start a.webp\nscreen 300 120\n", 3,
     "cannot change size"},
    {"ScreenWithoutPictures", "screen 0 120\nrecord start a.webp\nframe\nrecord stop\n", 2,
     "the simulator draws no picture of a 0 x 120 screen (each side 1 to 16384 pixels): "
     "nothing to record"},
    {"NoFrameDrawnWhileRecording", "screen 200 120\nrecord start a.webp\ntick 5\nrecord stop\n", 4,
     "no frame was drawn while recording"},
};

class BadRecordingTest : public ::testing::TestWithParam<BadRecording> {};

TEST_P(BadRecordingTest, IsAnErrorOnItsLineAndLeavesNothingBehind) {
    const BadRecording& bad = GetParam();
    const std::string folder = FreshFolder(std::string("bad-") + bad.name);
    std::ofstream(folder + "/blocked") << "a file, not a folder\n";
    std::string error;
    EXPECT_FALSE(Play(bad.scenario, folder, error));
    const std::string where = "scenario line " + std::to_string(bad.line) + ": ";
    EXPECT_EQ(error.rfind(where, 0), 0u) << error;
    EXPECT_NE(error.find(bad.says), std::string::npos) << error;
    EXPECT_EQ(FilesIn(folder), std::vector<std::string>{"blocked"});
}

std::string CaseName(const ::testing::TestParamInfo<BadRecording>& param) {
    return param.param.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, BadRecordingTest, ::testing::ValuesIn(kBadRecordings), CaseName);

}  // namespace
