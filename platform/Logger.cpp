/*
 * Formats each line in a stack buffer and writes it to the Android log under the tag held by one
 * static Logger.
 */
#include "platform/Logger.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

// From liblog, on the phone as in the simulator.
extern "C" int __android_log_write(int priority, const char* tag, const char* text);

namespace {
constexpr int kAndroidLogInfo = 4;
// Initialised at compile time, so static initialisers can already log; their tag is "AML" until
// SetTag runs.
constinit Logger theLogger{{'A', 'M', 'L', '\0'}};
}  // namespace

extern "C" {
__attribute__((visibility("default"))) Logger* logger = &theLogger;
}

void Logger::SetTag(const char* text) {
    std::strncpy(tag, text, 30);
    // strncpy writes no terminator when the text has 30 or more characters.
    tag[30] = '\0';
}

void Logger::Info(const char* format, ...) {
    char line[2048];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    __android_log_write(kAndroidLogInfo, tag, line);
}
