/*
 * Feeds BuildModInfo plain texts and reads back the record it fills: the version split into four
 * numbers, the id in lower case, an overlong name cut short.
 */
#include <gtest/gtest.h>

#include <string>

#include "mod/ModInfo.h"

namespace {

struct VersionCase {
    const char* text;
    uint16_t major, minor, revision, build;
};

// Numbers not given stay 0, a fifth is dropped, and "7.x" stops at the letter with 7.0.0.0.
TEST(ModInfo, VersionTextIsReadAsUpToFourNumbers) {
    const VersionCase cases[] = {
        {"1.1", 1, 1, 0, 0},   {"2", 2, 0, 0, 0},   {"1.2.3.4.5", 1, 2, 3, 4},
        {"3.4.5", 3, 4, 5, 0}, {"7.x", 7, 0, 0, 0},
    };
    for (const VersionCase& c : cases) {
        ModInfo info{};
        BuildModInfo(info, "id", "name", c.text, "author");
        EXPECT_EQ(info.versionMajor, c.major) << c.text;
        EXPECT_EQ(info.versionMinor, c.minor) << c.text;
        EXPECT_EQ(info.versionRevision, c.revision) << c.text;
        EXPECT_EQ(info.versionBuild, c.build) << c.text;
    }
}

TEST(ModInfo, IdIsLowerCasedAndLongTextsAreCut) {
    ModInfo info{};
    // 60 characters go in and 47 come out.
    const std::string longName(60, 'n');
    BuildModInfo(info, "Com.Vestaro.RADIAL_1", longName.c_str(), "1.1", "Vestaro");
    EXPECT_STREQ(info.id, "com.vestaro.radial_1");
    EXPECT_EQ(std::string(info.name), std::string(47, 'n'));
    EXPECT_STREQ(info.author, "Vestaro");
}

}  // namespace
