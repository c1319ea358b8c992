/*
 * Turns comma-separated text into skeleton rows, one per node line, and reports trouble as text in
 * the result instead of throwing it. The file reader loads the whole file, hands it to the text
 * parser and puts the path before any failure; the text parser splits lines and adds the line
 * number. An empty failure means that at least one row was read, and a failure comes with no rows.
 */
#include "sim/SkeletonFile.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace sim {
namespace {

constexpr int kNumbersPerNode = 14;  // node, bone ID, then four rows of three

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    // The file is read in binary mode, so a CRLF line still ends in '\r' here.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
        s.remove_suffix(1);
    }
    return s;
}

// The whole cell as one number, or false.
template <typename T>
bool ParseCell(std::string_view cell, T& value) {
    cell = Trimmed(cell);
    const char* end = cell.data() + cell.size();
    const std::from_chars_result result = std::from_chars(cell.data(), end, value);
    // Stopping short of the end fails the cell: "3.0" read as an int stops at the dot. A number
    // out of range fails through ec.
    return !cell.empty() && result.ec == std::errc() && result.ptr == end;
}

// One node line; an empty string when it reads, else what is wrong with it.
std::string ParseNodeLine(std::string_view line, int expectedNode, SkeletonRow& row) {
    std::vector<std::string_view> cells;
    for (size_t start = 0;;) {
        const size_t comma = line.find(',', start);
        // On the last cell comma is npos, and substr cuts the oversized length at the line's end.
        // A trailing comma yields one more, empty cell, so the count check refuses it.
        cells.push_back(line.substr(start, comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    if (cells.size() != kNumbersPerNode) {
        return std::to_string(cells.size()) + " cells, not " + std::to_string(kNumbersPerNode);
    }
    int node = 0;
    if (!ParseCell(cells[0], node)) return "the node index is no whole number";
    // Rows are stored without their node index, so position in the list must equal it; gaps,
    // repeats and reordering are refused.
    if (node != expectedNode) {
        return "node " + std::to_string(node) + " where node " + std::to_string(expectedNode) +
               " comes next";
    }
    if (!ParseCell(cells[1], row.boneId)) return "the bone ID is no whole number";
    float* const values[] = {row.right, row.up, row.at, row.pos};
    for (int v = 0; v < 12; ++v) {
        // For v = 7 this is values[2][1], at[1], read from cells[9] and reported as cell 10,
        // counting from 1.
        float& value = values[v / 3][v % 3];
        if (!ParseCell(cells[2 + v], value))
            return "cell " + std::to_string(3 + v) + " is no number";
        // from_chars accepts "inf" and "nan" as floats.
        if (!std::isfinite(value)) return "cell " + std::to_string(3 + v) + " is not finite";
    }
    return {};
}

}  // namespace

const char* RestSkeletonPath() {
    return VESTARO_REST_SKELETON_FILE;
}

SkeletonFile ReadRestSkeleton() {
    return ReadSkeletonFile(RestSkeletonPath());
}

SkeletonFile ReadSkeletonFile(const std::string& path) {
    // A folder opens as a stream whose first read throws.
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return {{}, path + " is a folder, not a file"};
    std::ifstream in(path, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A file that did not open also gives empty text, which would otherwise be reported as "no
    // nodes".
    if (!in.is_open() || in.bad()) return {{}, "cannot read " + path};
    SkeletonFile file = ParseSkeletonText(text);
    if (!file.failure.empty()) file.failure = path + ": " + file.failure;
    return file;
}

SkeletonFile ParseSkeletonText(std::string_view text) {
    SkeletonFile file;
    // A UTF-8 byte-order mark, as some editors save a CSV file.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    int lineNumber = 0;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = Trimmed(text.substr(start, end - start));
        start = end + 1;
        // Counted before the skip below, so reported numbers include blank, comment and header
        // lines.
        ++lineNumber;
        if (line.empty() || line.front() == '#' || line.starts_with("node")) continue;
        SkeletonRow row{};
        // The rows read so far give the next node index, starting at 0; skipped lines do not
        // advance it.
        const std::string wrong = ParseNodeLine(line, static_cast<int>(file.rows.size()), row);
        if (!wrong.empty()) return {{}, "line " + std::to_string(lineNumber) + ": " + wrong};
        file.rows.push_back(row);
    }
    if (file.rows.empty()) file.failure = "no nodes";
    return file;
}

}  // namespace sim
