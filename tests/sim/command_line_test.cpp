// The tools' command lines: every value checked, every error naming the option and
// what it takes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/CommandLine.h"

namespace {

// Runs option words through sim::CommandLine and compares the complete error text, then tests the
// number and item parsers directly. For the command lines, ErrorOf plays the part of a tool's
// main: it builds an argument array, takes options one at a time with Next, and hands each to the
// reader for its kind of value. The values read are dropped, and only the error left in the
// CommandLine is returned. The parser tests need none of this and call their functions with plain
// text.
struct Case {
    std::vector<const char*> words;  // after the tool's name
    const char* error;               // empty: accepted
};

// Reads the words as a tool with --height (100..16384), --step (0.02..1), --item,
// --out and --quiet would.
std::string ErrorOf(const Case& c) {
    // The tool's name fills place 0 as in main's argv, so the words under test start at 1. The
    // casts only satisfy the char* type: the words are string literals and must not be written to.
    std::vector<char*> argv{const_cast<char*>("tool")};
    for (const char* word : c.words) argv.push_back(const_cast<char*>(word));
    sim::CommandLine line{"tool", static_cast<int>(argv.size()), argv.data()};
    long height = 0;
    double step = 0;
    int item = -1;
    std::string out;
    // The loop does not look at the error after reading a value. That the first error stands, and
    // that a repeated option is refused, is therefore the work of CommandLine itself.
    for (std::string option; line.Next(option);) {
        if (option == "--height") {
            line.Whole(option, 100, 16384, height);
        } else if (option == "--step") {
            line.Real(option, 0.02, 1, step);
        } else if (option == "--item") {
            line.Item(option, item);
        } else if (option == "--out") {
            // The words "a folder" end up in the message when the value is absent: "--out needs a
            // folder".
            line.Text(option, "a folder", out);
        } else if (option != "--quiet") {
            line.Unknown(option);
        }
    }
    return line.error;
}

TEST(CommandLineTest, EveryValueIsCheckedAndEveryErrorNamesItsOption) {
    const Case cases[] = {
        {{"--height", "720", "--step", "0.5", "--item", "watch", "--out", "x"}, ""},
        {{"--height", "000720", "--item", "3"}, ""},
        {{"--quiet", "--step", "1"}, ""},
        {{"--height", "20000"},
         "tool: --height must be a whole number from 100 to 16384, not 20000"},
        {{"--height", "99"}, "tool: --height must be a whole number from 100 to 16384, not 99"},
        {{"--height", "720px"},
         "tool: --height must be a whole number from 100 to 16384, not 720px"},
        {{"--height", "0x400"},
         "tool: --height must be a whole number from 100 to 16384, not 0x400"},
        {{"--height", "+720"}, "tool: --height must be a whole number from 100 to 16384, not +720"},
        {{"--height", "720.0"},
         "tool: --height must be a whole number from 100 to 16384, not 720.0"},
        {{"--height"}, "tool: --height needs a number"},
        {{"--step", "1e-1"}, "tool: --step must be a number from 0.02 to 1, not 1e-1"},
        {{"--step", ".5"}, "tool: --step must be a number from 0.02 to 1, not .5"},
        {{"--step", "0.01"}, "tool: --step must be a number from 0.02 to 1, not 0.01"},
        {{"--step", "inf"}, "tool: --step must be a number from 0.02 to 1, not inf"},
        {{"--item", "9"},
         "tool: --item takes HAT, MASK, SHIRT, PANTS, SHOES, CHAIN, WATCH or 0..6, not 9"},
        {{"--item", "HATS"},
         "tool: --item takes HAT, MASK, SHIRT, PANTS, SHOES, CHAIN, WATCH or 0..6, not HATS"},
        {{"--out"}, "tool: --out needs a folder"},
        {{"--width", "5"}, "tool: no option --width (--help lists them)"},
        // Each option once: the second is refused, not silently taken.
        {{"--out", "a", "--out", "b"}, "tool: --out is given twice (each option once)"},
        {{"--quiet", "--height", "720", "--quiet"},
         "tool: --quiet is given twice (each option once)"},
        // The first error stands; nothing after it is read.
        {{"--height", "1", "--step", "9"},
         "tool: --height must be a whole number from 100 to 16384, not 1"},
    };
    for (const Case& c : cases) {
        std::string words;
        for (const char* word : c.words) words += std::string(word) + " ";
        EXPECT_EQ(ErrorOf(c), c.error) << words;
    }
}

// The one number syntax of the tools and the scenarios.
TEST(CommandLineTest, NumbersAreDecimalDigitsWithAnOptionalSignAndFraction) {
    // Every text accepted as a whole number is also accepted as a decimal, but not the reverse:
    // 0.25 is only a decimal. Where a flag is false, the value beside it is a filler and is not
    // compared. Length is judged without leading zeros, so 32 zeros and a 9 read as 9. Eighteen
    // nines are the largest whole number accepted here; 1000000000000000000 is refused as whole,
    // although a long long could hold it, and still reads as a decimal.
    const struct {
        const char* text;
        bool whole;  // read by ParseWholeNumber
        long long wholeValue;
        bool decimal;  // read by ParseDecimalNumber
        double decimalValue;
    } cases[] = {
        {"0", true, 0, true, 0},
        {"000", true, 0, true, 0},
        {"0042", true, 42, true, 42},
        {"-17", true, -17, true, -17},
        {"-0", true, 0, true, 0},
        {"0.25", false, 0, true, 0.25},
        {"-1.5", false, 0, true, -1.5},
        {"000000000000000000000000000000009", true, 9, true, 9},
        {"999999999999999999", true, 999999999999999999, true, 999999999999999999.0},
        {"1000000000000000000", false, 0, true, 1e18},
        {"", false, 0, false, 0},
        {"-", false, 0, false, 0},
        {"+5", false, 0, false, 0},
        {"0x10", false, 0, false, 0},
        {"1e3", false, 0, false, 0},
        {".5", false, 0, false, 0},
        {"5.", false, 0, false, 0},
        {"1.2.3", false, 0, false, 0},
        {" 5", false, 0, false, 0},
        {"5 ", false, 0, false, 0},
        {"--5", false, 0, false, 0},
        {"inf", false, 0, false, 0},
        {"nan", false, 0, false, 0},
    };
    for (const auto& c : cases) {
        // No row expects -1, so a parser that reports success without storing a value is caught.
        long long whole = -1;
        double decimal = -1;
        EXPECT_EQ(sim::ParseWholeNumber(c.text, whole), c.whole) << c.text;
        if (c.whole) {
            EXPECT_EQ(whole, c.wholeValue) << c.text;
        }
        EXPECT_EQ(sim::ParseDecimalNumber(c.text, decimal), c.decimal) << c.text;
        if (c.decimal) {
            // Exact comparison works because the text and the literal should round to the same
            // double; 999999999999999999 becomes 1e18 in both.
            EXPECT_EQ(decimal, c.decimalValue) << c.text;
        }
    }
}

// Items run from 0 to 6 and -1 means no such item. So 7 is the first number past the end, and WATC
// shows that the start of a name is not enough.
TEST(CommandLineTest, ItemsByNameInAnyCaseOrByNumber) {
    EXPECT_EQ(sim::ItemNamed("hat"), 0);
    EXPECT_EQ(sim::ItemNamed("Watch"), 6);
    EXPECT_EQ(sim::ItemNamed("5"), 5);
    EXPECT_EQ(sim::ItemNamed("7"), -1);
    EXPECT_EQ(sim::ItemNamed("WATC"), -1);
    EXPECT_EQ(sim::ItemNamed(""), -1);
}

}  // namespace
