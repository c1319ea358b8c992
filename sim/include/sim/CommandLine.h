// The command line of the simulator's tools (vestaro-sim, vestaro-preview,
// vestaro-gesture): options read in order, every value checked, and an error that
// names the option and what it takes ("vestaro-preview: --height must be a whole
// number from 100 to 16384, not 20000").
//
// Usage:
//   sim::CommandLine line{"vestaro-preview", argc, argv};
//   for (std::string option; line.Next(option);) {
//       if (option == "--height") { if (!line.Whole(option, 100, 16384, height)) break; }
//       else if (...) ...
//       else { line.Unknown(option); break; }
//   }
//   if (!line.error.empty()) { print line.error and the usage; exit 2 }
#pragma once

#include <string>

namespace sim {

struct CommandLine {
    CommandLine(const char* toolName, int count, char** words)
        : tool(toolName), argc(count), argv(words) {}

    const char* tool;
    int argc;
    char** argv;
    int next = 1;
    std::string error;  // "TOOL: what is wrong", empty while all is well

    // The next word of the command line, false at the end or after an error.
    bool Next(std::string& word);
    // The value of `option`, described as `what` when it is missing ("a folder").
    bool Text(const std::string& option, const char* what, std::string& value);
    // A whole number, decimal or 0x hexadecimal, from `low` to `high`.
    bool Whole(const std::string& option, long low, long high, long& value);
    // A number from `low` to `high`.
    bool Real(const std::string& option, double low, double high, double& value);
    // An item: its name in any case (HAT .. WATCH) or its number 0..6.
    bool Item(const std::string& option, int& item);
    // Marks `word` as an option the tool does not take.
    void Unknown(const std::string& word);
};

// The item a word names: HAT .. WATCH in any case, or 0..6; -1 for none.
int ItemNamed(const std::string& word);
// "HAT, MASK, SHIRT, PANTS, SHOES, CHAIN, WATCH or 0..6", for messages.
const char* ItemNames();

}  // namespace sim
