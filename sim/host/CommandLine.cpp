/*
 * Reads a command line one word at a time and checks the values and paths it gives, leaving any
 * problem as one message in error. A caller takes words from Next; for an option with a value it
 * then calls Text or one of the typed readers built on it, which consume the word after the
 * option. Once error is set, Next and the path checks return false. The path checks wrap free
 * functions that return an empty string for no problem, or a phrase that reads on from the path,
 * and some of them touch the disk to find out.
 */
#include "sim/CommandLine.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "clothing/Clothing.h"
#include "sim/ModHost.h"

namespace sim {

// False means either the words have run out or error is set, so the caller must look at error to
// tell the two apart. Words that are neither -h nor start with two dashes are returned as they are
// and may repeat.
bool CommandLine::Next(std::string& word) {
    if (!error.empty() || next >= argc) return false;
    word = argv[next++];
    const bool option = word.rfind("--", 0) == 0 || word == "-h";
    if (!option) return true;
    // The spelling is compared, so -h and --help count as two different options here.
    if (std::find(optionsSeen.begin(), optionsSeen.end(), word) != optionsSeen.end()) {
        error = std::string(tool) + ": " + word + " is given twice (each option once)";
        return false;
    }
    optionsSeen.push_back(word);
    return true;
}

bool CommandLine::Text(const std::string& option, const char* what, std::string& value) {
    if (next >= argc) {
        error = std::string(tool) + ": " + option + " needs " + what;
        return false;
    }
    // The word is taken whatever it looks like, which lets a negative number such as -5 be a
    // value. It is not entered in optionsSeen.
    value = argv[next++];
    return true;
}

bool CommandLine::Whole(const std::string& option, long low, long high, long& value) {
    std::string text;
    if (!Text(option, "a number", text)) return false;
    long long read = 0;
    // The range is tested on the long long, before the cast, so the cast cannot change the number.
    // value is written only on success.
    if (ParseWholeNumber(text, read) && read >= low && read <= high) {
        value = static_cast<long>(read);
        return true;
    }
    error = std::string(tool) + ": " + option + " must be a whole number from " +
            std::to_string(low) + " to " + std::to_string(high) + ", not " + text;
    return false;
}

bool CommandLine::Real(const std::string& option, double low, double high, double& value) {
    std::string text;
    if (!Text(option, "a number", text)) return false;
    // The parse writes value before the range is tested, so after a false return it may hold the
    // rejected number.
    if (ParseDecimalNumber(text, value) && value >= low && value <= high) return true;
    char range[96];
    std::snprintf(range, sizeof range, " must be a number from %g to %g, not ", low, high);
    // The user's text is appended outside the fixed buffer, so its length does not matter to
    // snprintf.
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
    // The version is judged only if it could be read; otherwise the first problem is the one
    // reported.
    if (problem.empty()) problem = LoaderVersionProblem(version);
    if (problem.empty()) return true;
    error = std::string(tool) + ": " + option + ": " + problem + ", not " + text;
    return false;
}

// Builds a bit mask with bit k for item k: "0,2" gives 1 + 4 = 5.
bool CommandLine::Items(const std::string& option, uint32_t& items) {
    std::string text;
    if (!Text(option, "items", text)) return false;
    items = 0;
    for (size_t start = 0;;) {
        const size_t comma = text.find(',', start);
        // With no comma left the count is huge and substr stops at the end of the text. After a
        // trailing comma start equals the size, which substr accepts, giving an empty word.
        const std::string word = text.substr(start, comma - start);
        const int item = ItemNamed(word);
        if (item < 0) {
            error = std::string(tool) + ": " + option + " takes items separated by commas (" +
                    ItemNames() + "), not " + text;
            return false;
        }
        // Tested on the bit, so an item given once by label and once by number is also a repeat.
        if ((items & (1u << item)) != 0) {
            error = std::string(tool) + ": " + option + " names " + kWheelItems[item].label +
                    " twice: " + text;
            return false;
        }
        items |= 1u << item;
        if (comma == std::string::npos) return true;
        start = comma + 1;
    }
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

bool CommandLine::InputFile(const std::string& argument, const std::string& path,
                            long long maxBytes) {
    // The error test comes first so that an earlier message is kept and the disk is not touched.
    return error.empty() && Accepted(*this, argument, path, FileProblem(path, maxBytes));
}

bool CommandLine::ModLibrary(const std::string& argument, const std::string& path) {
    return error.empty() && Accepted(*this, argument, path, ModLibraryProblem(path));
}

bool CommandLine::OutputFolder(const std::string& argument, const std::string& path) {
    return error.empty() && Accepted(*this, argument, path, FolderProblem(path));
}

namespace {

// What a file that is not a regular one is, for the messages; null for a regular file.
const char* NotAFile(mode_t mode) {
    if (S_ISREG(mode)) return nullptr;
    if (S_ISDIR(mode)) return "is a folder, not a file";
    if (S_ISFIFO(mode)) return "is a FIFO, not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a file";
    if (S_ISSOCK(mode)) return "is a socket, not a file";
    return "is not a regular file";
}

}  // namespace

std::string FileProblem(const std::string& path, long long maxBytes) {
    if (path.empty()) return "no file named";
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) {
        return errno == ENOENT ? "does not exist"
                               : std::string("cannot be read: ") + std::strerror(errno);
    }
    // A FIFO or a device would be read until it ends, which may be never.
    if (const char* what = NotAFile(status.st_mode)) return what;
    // A maxBytes of zero or less means no limit.
    if (maxBytes > 0 && status.st_size > maxBytes) {
        return "is " + std::to_string(status.st_size) + " bytes, more than " +
               std::to_string(maxBytes);
    }
    // Opened and read, not judged by its mode bits: root reads what they forbid,
    // and some files (/proc) say nothing true in their size.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::string("cannot be read: ") + std::strerror(errno);
    char byte = 0;
    const ssize_t got = read(fd, &byte, 1);
    // Saved before close, which may change errno.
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
    // Only ec tells failure: create_directories also returns false when the folder was already
    // there.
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

// Unlike FolderProblem, this makes no folders; it tries the place where they would be made.
std::string OutputFileProblem(const std::string& path) {
    namespace fs = std::filesystem;
    if (path.empty()) return "no file named";
    std::error_code ec;
    fs::path folder = fs::path(path);
    if (fs::is_directory(folder, ec)) return "is a folder, not a file";
    // The nearest folder of it that exists: the rest would be made in it.
    do {
        // For "out/a/b.txt" with only "out" present, this goes to "out/a", then "out", and stops.
        // A bare file name has no parent and becomes ".".
        folder = folder.has_parent_path() ? folder.parent_path() : fs::path(".");
    } while (!fs::exists(folder, ec) && folder != folder.root_path() && folder != ".");
    if (!fs::is_directory(folder, ec)) return folder.string() + " is a file, not a folder";
    const std::string probe = (folder / ".vestaro-probe").string();
    const int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    // O_EXCL leaves an existing file of the probe's name alone. That case passes, and with no
    // descriptor nothing is closed or removed below.
    if (fd < 0 && errno != EEXIST) {
        return "nothing can be written in " + folder.string() + ": " + std::strerror(errno);
    }
    if (fd >= 0) {
        close(fd);
        unlink(probe.c_str());
    }
    return {};
}

bool ParseWholeNumber(std::string_view text, long long& value) {
    const bool negative = !text.empty() && text.front() == '-';
    if (negative) text.remove_prefix(1);
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) {
        return false;
    }
    while (text.size() > 1 && text.front() == '0') text.remove_prefix(1);
    // Leading zeros are already gone, so "-0012" counts as two digits and gives -12. At most 18
    // digits remain, so from_chars cannot overflow and its result needs no check.
    if (text.size() > 18) return false;  // fits in 63 bits, and is beyond every range
    long long magnitude = 0;
    std::from_chars(text.data(), text.data() + text.size(), magnitude);
    value = negative ? -magnitude : magnitude;
    return true;
}

bool ParseDecimalNumber(std::string_view text, double& value) {
    std::string_view digits = text;
    if (!digits.empty() && digits.front() == '-') digits.remove_prefix(1);
    const size_t point = digits.find('.');
    const std::string_view whole = digits.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view("0") : digits.substr(point + 1);
    auto allDigits = [](std::string_view part) {
        return !part.empty() && part.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (!allDigits(whole) || !allDigits(fraction)) return false;
    const std::from_chars_result read =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    return read.ec == std::errc() && read.ptr == text.data() + text.size() && std::isfinite(value);
}

int ItemNamed(const std::string& word) {
    for (int k = 0; k < kWheelItemCount; ++k) {
        const std::string label = kWheelItems[k].label;
        // Equal lengths are required first, which keeps label[i] in range. Only the word is
        // upper-cased, so a label matches only if it has no lower-case letters.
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
    // Built on the first call and kept for the rest of the program, so the returned pointer stays
    // valid. Two items A and B would give "A, B or 0..1".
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
