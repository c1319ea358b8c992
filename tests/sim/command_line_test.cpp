// The tools' command lines: every value checked, every error naming the option and
// what it takes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/CommandLine.h"

namespace {

// One command line and the exact error text it must give.
struct Case {
    std::vector<const char*> words;  // after the tool's name
    const char* error;               // empty: accepted
};

// Reads the words as a tool with --height (100..16384), --step (0.02..1), --item
// and --out would.
std::string ErrorOf(const Case& c) {
    // The argument list has the shape main receives: the tool's name first, then the words. The
    // casts are needed because argv holds char* while the words are literals, which must never be
    // written to.
    std::vector<char*> argv{const_cast<char*>("tool")};
    for (const char* word : c.words) argv.push_back(const_cast<char*>(word));
    // The reader gets a pointer into the vector, so argv must be complete by now; a later
    // push_back could move its storage.
    sim::CommandLine line{"tool", static_cast<int>(argv.size()), argv.data()};
    long height = 0;
    double step = 0;
    int item = -1;
    std::string out;
    // Next puts the option's name into option, and the branch taken then reads that option's
    // value, so an option without a branch must go to Unknown.
    for (std::string option; line.Next(option);) {
        if (option == "--height") {
            // The value may be hexadecimal: 0x400 is 1024 and passes. Trailing text is refused, as
            // with 720px.
            line.Whole(option, 100, 16384, height);
        } else if (option == "--step") {
            // The upper bound also turns away inf, which would otherwise be a valid floating-point
            // value.
            line.Real(option, 0.02, 1, step);
        } else if (option == "--item") {
            line.Item(option, item);
        } else if (option == "--out") {
            // The phrase completes the error for a missing value: "tool: --out needs a folder".
            line.Text(option, "a folder", out);
        } else {
            line.Unknown(option);
        }
    }
    // Only the error is returned; the values that were read are dropped, so these cases check
    // acceptance and wording.
    return line.error;
}

TEST(CommandLineTest, EveryValueIsCheckedAndEveryErrorNamesItsOption) {
    const Case cases[] = {
        {{"--height", "720", "--step", "0.5", "--item", "watch", "--out", "x"}, ""},
        {{"--height", "0x400", "--item", "3"}, ""},
        {{"--height", "20000"},
         "tool: --height must be a whole number from 100 to 16384, not 20000"},
        {{"--height", "99"}, "tool: --height must be a whole number from 100 to 16384, not 99"},
        {{"--height", "720px"},
         "tool: --height must be a whole number from 100 to 16384, not 720px"},
        {{"--height"}, "tool: --height needs a number"},
        {{"--step", "0.01"}, "tool: --step must be a number from 0.02 to 1, not 0.01"},
        {{"--step", "inf"}, "tool: --step must be a number from 0.02 to 1, not inf"},
        {{"--item", "9"},
         "tool: --item takes HAT, MASK, SHIRT, PANTS, SHOES, CHAIN, WATCH or 0..6, not 9"},
        {{"--item", "HATS"},
         "tool: --item takes HAT, MASK, SHIRT, PANTS, SHOES, CHAIN, WATCH or 0..6, not HATS"},
        {{"--out"}, "tool: --out needs a folder"},
        {{"--width", "5"}, "tool: no option --width (--help lists them)"},
        // The first error stands; nothing after it is read.
        {{"--height", "1", "--step", "9"},
         "tool: --height must be a whole number from 100 to 16384, not 1"},
    };
    for (const Case& c : cases) {
        std::string words;
        for (const char* word : c.words) words += std::string(word) + " ";
        // ErrorOf returns a std::string, so this compares the text and not the pointers. The
        // joined words identify the failing case.
        EXPECT_EQ(ErrorOf(c), c.error) << words;
    }
}

// Numbers follow the order of the names in the error text, from HAT as 0 to WATCH as 6.
TEST(CommandLineTest, ItemsByNameInAnyCaseOrByNumber) {
    EXPECT_EQ(sim::ItemNamed("hat"), 0);
    EXPECT_EQ(sim::ItemNamed("Watch"), 6);
    EXPECT_EQ(sim::ItemNamed("5"), 5);
    // One past the last item; -1 stands for no such item.
    EXPECT_EQ(sim::ItemNamed("7"), -1);
    // A name must be complete: a prefix is refused even when only one item could match.
    EXPECT_EQ(sim::ItemNamed("WATC"), -1);
    EXPECT_EQ(sim::ItemNamed(""), -1);
}

}  // namespace
