// Stand-in for Android's liblog.so.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/Messages.h"
#include "sim/Log.h"

namespace {
// Guards all the state below: __android_log_write changes it for each line, and the functions in
// namespace sim read or set it. The mutex is not recursive, so code holding it must not call
// LogLines or its siblings.
std::mutex logMutex;
bool drawingFaultsAllowed = false;

// The drawing-fault line is a fault of the library's code: every test, the soak,
// the fuzzers and the simulator stop on it, unless a test planted the fault.
bool IsDrawingFault(const char* text) {
    const char* format = MessageTextOf(Message::kTextureDrawFault);
    // The message is a printf format, so only the text before its first % can be compared: "ab %d"
    // would give fixed = 3.
    const size_t fixed = std::strcspn(format, "%");
    return text != nullptr && std::strncmp(text, format, fixed) == 0;
}
std::vector<sim::LogLine>& Lines() {
    // Built on first use, so a line logged during another file's static initialisation still finds
    // a live vector.
    static std::vector<sim::LogLine> lines;
    return lines;
}
bool echo = false;
bool kept = true;
size_t written = 0;
}  // namespace

extern "C" int __android_log_write(int priority, const char* tag, const char* text) {
    std::lock_guard<std::mutex> guard(logMutex);
    if (!drawingFaultsAllowed && IsDrawingFault(text)) {
        std::fprintf(stderr, "the library logged a drawing fault: %s\n", text);
        std::fflush(stderr);
        std::abort();
    }
    // Counts unkept lines too, so the total can exceed the stored size and is then no index for
    // LogLinesSince.
    ++written;
    if (kept) Lines().push_back({priority, tag ? tag : "", text ? text : ""});
    if (echo) {
        std::printf("I/%s: %s\n", tag ? tag : "", text ? text : "");
        std::fflush(stdout);
    }
    return 1;
}

namespace sim {

std::vector<LogLine> LogLines() {
    std::lock_guard<std::mutex> guard(logMutex);
    return Lines();
}

std::vector<LogLine> LogLinesSince(size_t first) {
    std::lock_guard<std::mutex> guard(logMutex);
    const std::vector<LogLine>& lines = Lines();
    // A reader that has caught up passes first == size; after ClearLog its old index may lie
    // beyond the end, where the range below would be invalid.
    if (first >= lines.size()) return {};
    return {lines.begin() + static_cast<std::ptrdiff_t>(first), lines.end()};
}

size_t LogLineCount() {
    std::lock_guard<std::mutex> guard(logMutex);
    return written;
}

void ClearLog() {
    std::lock_guard<std::mutex> guard(logMutex);
    Lines().clear();
    written = 0;
}

void SetLogKept(bool keep) {
    std::lock_guard<std::mutex> guard(logMutex);
    kept = keep;
}

void SetDrawingFaultsAllowed(bool allowed) {
    std::lock_guard<std::mutex> guard(logMutex);
    drawingFaultsAllowed = allowed;
}

void SetLogEcho(bool on) {
    std::lock_guard<std::mutex> guard(logMutex);
    echo = on;
}

int CountLog(const std::string& text) {
    int n = 0;
    // LogLines locks and returns a copy, so this loop runs unlocked; locking here as well would
    // deadlock.
    for (const LogLine& line : LogLines()) n += line.text == text ? 1 : 0;
    return n;
}

int CountLogContaining(const std::string& part) {
    int n = 0;
    for (const LogLine& line : LogLines()) n += line.text.find(part) != std::string::npos ? 1 : 0;
    return n;
}

}  // namespace sim
