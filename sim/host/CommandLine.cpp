#include "sim/CommandLine.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "clothing/Clothing.h"

namespace sim {

bool CommandLine::Next(std::string& word) {
    if (!error.empty() || next >= argc) return false;
    word = argv[next++];
    return true;
}

bool CommandLine::Text(const std::string& option, const char* what, std::string& value) {
    if (next >= argc) {
        error = std::string(tool) + ": " + option + " needs " + what;
        return false;
    }
    value = argv[next++];
    return true;
}

bool CommandLine::Whole(const std::string& option, long low, long high, long& value) {
    std::string text;
    if (!Text(option, "a number", text)) return false;
    errno = 0;
    char* end = nullptr;
    value = std::strtol(text.c_str(), &end, 0);  // decimal, or 0x... hexadecimal
    if (errno == 0 && end != text.c_str() && *end == '\0' && value >= low && value <= high) {
        return true;
    }
    error = std::string(tool) + ": " + option + " must be a whole number from " +
            std::to_string(low) + " to " + std::to_string(high) + ", not " + text;
    return false;
}

bool CommandLine::Real(const std::string& option, double low, double high, double& value) {
    std::string text;
    if (!Text(option, "a number", text)) return false;
    errno = 0;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    if (errno == 0 && end != text.c_str() && *end == '\0' && std::isfinite(value) && value >= low &&
        value <= high) {
        return true;
    }
    char range[96];
    std::snprintf(range, sizeof range, " must be a number from %g to %g, not ", low, high);
    error = std::string(tool) + ": " + option + range + text;
    return false;
}

bool CommandLine::Item(const std::string& option, int& item) {
    std::string text;
    if (!Text(option, "an item", text)) return false;
    item = ItemNamed(text);
    if (item >= 0) return true;
    error = std::string(tool) + ": " + option + " takes " + ItemNames() + ", not " + text;
    return false;
}

void CommandLine::Unknown(const std::string& word) {
    error = std::string(tool) + ": no option " + word + " (--help lists them)";
}

int ItemNamed(const std::string& word) {
    for (int k = 0; k < kWheelItemCount; ++k) {
        const std::string label = kWheelItems[k].label;
        bool same = label.size() == word.size();
        for (size_t i = 0; same && i < word.size(); ++i) {
            same = std::toupper(static_cast<unsigned char>(word[i])) == label[i];
        }
        if (same) return k;
    }
    if (word.size() == 1 && word[0] >= '0' && word[0] < '0' + kWheelItemCount) return word[0] - '0';
    return -1;
}

const char* ItemNames() {
    static const std::string names = [] {
        std::string list;
        for (int k = 0; k < kWheelItemCount; ++k) {
            list += kWheelItems[k].label;
            list += k + 1 < kWheelItemCount ? ", " : " or 0..";
        }
        return list + std::to_string(kWheelItemCount - 1);
    }();
    return names.c_str();
}

}  // namespace sim
