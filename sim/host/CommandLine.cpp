#include "sim/CommandLine.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "clothing/Clothing.h"
#include "sim/ModHost.h"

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

bool CommandLine::Loader(const std::string& option, LoaderVersion& version) {
    std::string text;
    if (!Text(option, "a version", text)) return false;
    std::string problem = ReadLoaderVersion(text, version);
    if (problem.empty()) problem = LoaderVersionProblem(version);
    if (problem.empty()) return true;
    error = std::string(tool) + ": " + option + ": " + problem + ", not " + text;
    return false;
}

void CommandLine::Unknown(const std::string& word) {
    error = std::string(tool) + ": no option " + word + " (--help lists them)";
}

namespace {

// Sets the error for `path`, given as `argument`, when `problem` names one.
bool Accepted(CommandLine& line, const std::string& argument, const std::string& path,
              const std::string& problem) {
    if (problem.empty()) return true;
    line.error = std::string(line.tool) + ": " + argument + " " + path + ": " + problem;
    return false;
}

}  // namespace

bool CommandLine::InputFile(const std::string& argument, const std::string& path) {
    return error.empty() && Accepted(*this, argument, path, FileProblem(path));
}

bool CommandLine::ModLibrary(const std::string& argument, const std::string& path) {
    return error.empty() && Accepted(*this, argument, path, ModLibraryProblem(path));
}

bool CommandLine::OutputFolder(const std::string& argument, const std::string& path) {
    return error.empty() && Accepted(*this, argument, path, FolderProblem(path));
}

std::string FileProblem(const std::string& path) {
    if (path.empty()) return "no file named";
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) {
        return errno == ENOENT ? "does not exist"
                               : std::string("cannot be read: ") + std::strerror(errno);
    }
    if (S_ISDIR(status.st_mode)) return "is a folder, not a file";
    // Opened and read, not judged by its mode bits: root reads what they forbid,
    // and some files (a FIFO, /proc) say nothing true in their size.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::string("cannot be read: ") + std::strerror(errno);
    char byte = 0;
    const ssize_t got = read(fd, &byte, 1);
    const int readError = errno;
    close(fd);
    if (got < 0) return std::string("cannot be read: ") + std::strerror(readError);
    if (got == 0) return "is empty";
    return {};
}

std::string FolderProblem(const std::string& path) {
    namespace fs = std::filesystem;
    if (path.empty()) return "no folder named";
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (fs::exists(status) && !fs::is_directory(status)) return "is a file, not a folder";
    fs::create_directories(path, ec);
    if (ec) return "cannot be made: " + ec.message();
    // Written to find out: the mode bits do not say it for root, nor for a
    // read-only file system.
    const std::string probe = (fs::path(path) / ".vestaro-probe").string();
    const int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return std::string("cannot be written: ") + std::strerror(errno);
    close(fd);
    unlink(probe.c_str());
    return {};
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
