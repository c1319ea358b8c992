// The simulator's liblog.so: every line the library writes, in order.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace sim {

struct LogLine {
    int priority;
    std::string tag;
    std::string text;
};

std::vector<LogLine> LogLines();
// The kept lines from index `first` on (a reader that follows the log copies only what is new).
std::vector<LogLine> LogLinesSince(size_t first);
size_t LogLineCount();  // every line written since the last ClearLog, kept or not
// Whether lines are kept for LogLines (on by default); a long soak counts them only.
void SetLogKept(bool keep);
void ClearLog();
// A drawing-fault line (Message::kTextureDrawFault) aborts the process unless
// allowed here: only a test that plants such a fault allows it, and only while it runs.
void SetDrawingFaultsAllowed(bool allowed);
// Echo each line to stdout as it is written (the driver turns this on).
void SetLogEcho(bool echo);
// Lines whose text equals `text` exactly / contains `part`.
int CountLog(const std::string& text);
int CountLogContaining(const std::string& part);

}  // namespace sim
