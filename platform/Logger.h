// The kit's logger: one line per call to the Android log, info priority.
//
// Usage: OnModLoad calls logger->SetTag("Vestaro") first; afterwards any code on
// any thread may call logger->Info(format, ...). Lines longer than 2047
// characters are cut.
#pragma once

struct Logger {
    char tag[32];  // at most 30 characters + NUL

    void SetTag(const char* text);
    void Info(const char* format, ...) __attribute__((format(printf, 2, 3)));
};

extern "C" {
extern Logger* logger;
}
