// The command line of the simulator's tools (vestaro-sim, vestaro-preview,
// vestaro-gesture, vestaro-check-game): options read in order, every value
// checked, and an error of one line that names the option and what it takes
// ("vestaro-preview: --height must be a whole number from 100 to 16384, not
// 20000"). Files and folders are checked the same way before any work starts
// ("vestaro-gesture: --skeleton /tmp: is a folder, not a file"). Each option is
// given once: a second --out is an error, not a silent choice between the two.
//
// Numbers, here and in scenarios, are written one way (ParseWholeNumber,
// ParseDecimalNumber): decimal digits, leading zeros allowed ("007" is 7); a '-'
// in front for a negative value, a '.' and digits for a fraction. No '+', no
// exponent, no 0x.
//
// Usage:
//   sim::CommandLine line{"vestaro-preview", argc, argv};
//   for (std::string option; line.Next(option);) {
//       if (option == "--height") { if (!line.Whole(option, 100, 16384, height)) break; }
//       else if (...) ...
//       else { line.Unknown(option); break; }
//   }
//   line.InputFile("--skeleton", skeletonPath);   // once all options are read
//   if (!line.error.empty()) { print line.error (one line); exit 2 }
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sim/Aml.h"

namespace sim {

struct CommandLine {
    CommandLine(const char* toolName, int count, char** words)
        : tool(toolName), argc(count), argv(words) {}

    const char* tool;
    int argc;
    char** argv;
    int next = 1;
    std::string error;  // "TOOL: what is wrong", empty while all is well
    std::vector<std::string> optionsSeen;

    // The next word of the command line, false at the end or after an error; an
    // option ("--NAME", "-h") given a second time is an error.
    bool Next(std::string& word);
    // The value of `option`, described as `what` when it is missing ("a folder").
    bool Text(const std::string& option, const char* what, std::string& value);
    // A whole number from `low` to `high`.
    bool Whole(const std::string& option, long low, long high, long& value);
    // A number from `low` to `high`.
    bool Real(const std::string& option, double low, double high, double& value);
    // An item: its name in any case (HAT .. WATCH) or its number 0..6.
    bool Item(const std::string& option, int& item);
    // A loader version the simulator plays (sim/Aml.h): 1.0.0.6 or newer.
    bool Loader(const std::string& option, LoaderVersion& version);
    // Items separated by commas ("hat,shoes", "0,4"), each at most once, as bits
    // (bit k for item k).
    bool Items(const std::string& option, uint32_t& items);
    // Marks `word` as an option the tool does not take.
    void Unknown(const std::string& word);
    // Checks that `path`, given as `argument`, is a file that can be read and holds
    // something, at most `maxBytes` when that is not 0 (FileProblem); false with the
    // error set when not.
    bool InputFile(const std::string& argument, const std::string& path, long long maxBytes = 0);
    // Checks that `path`, given as `argument`, can be loaded as the mod
    // (ModLibraryProblem, sim/ModHost.h).
    bool ModLibrary(const std::string& argument, const std::string& path);
    // Makes the folder `path`, given as `argument`, if need be, and checks that
    // files can be written in it (FolderProblem).
    bool OutputFolder(const std::string& argument, const std::string& path);
};

// Why the file at `path` cannot be read: "does not exist", "is a folder, not a
// file", "is a FIFO, not a file" (a device, a socket), "is empty", "cannot be read:
// REASON", "is N bytes, more than M" (with `maxBytes` not 0); empty when it can.
std::string FileProblem(const std::string& path, long long maxBytes = 0);
// Makes the folder `path` (and the folders above it) if need be, and says why it
// cannot take output files: it is a file, it cannot be made, or nothing can be
// written in it (a file is written and removed to find out); empty when it can.
std::string FolderProblem(const std::string& path);

// Why no file can be written at `path`, its folders made as need be: it is a
// folder, a file stands where one of its folders would go, or nothing can be
// written in the nearest of its folders that exists; empty when one can. Nothing
// is made or left behind: a file is written there and removed to find out.
std::string OutputFileProblem(const std::string& path);

// A whole number in the one syntax: [-]DIGITS. False for anything else, and for a
// number of more than 18 digits (beyond every range the tools take).
bool ParseWholeNumber(std::string_view text, long long& value);
// A number in the one syntax: [-]DIGITS[.DIGITS]. False for anything else.
bool ParseDecimalNumber(std::string_view text, double& value);

// The item a word names: HAT .. WATCH in any case, or 0..6; -1 for none.
int ItemNamed(const std::string& word);
// "HAT, MASK, SHIRT, PANTS, SHOES, CHAIN, WATCH or 0..6", for messages.
const char* ItemNames();

}  // namespace sim
