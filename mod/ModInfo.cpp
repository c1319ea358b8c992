/*
 * Copies the texts into the record, then parses the version numbers from that possibly cut copy.
 */
#include "mod/ModInfo.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

template <size_t N>
void CopyCut(char (&field)[N], const char* text) {
    // Adds no terminator when the text has N - 1 characters or more, hence the next line.
    std::strncpy(field, text, N - 1);
    field[N - 1] = '\0';
}

}  // namespace

void BuildModInfo(ModInfo& info, const char* id, const char* name, const char* versionText,
                  const char* author) {
    CopyCut(info.id, id);
    CopyCut(info.name, name);
    CopyCut(info.versionText, versionText);
    CopyCut(info.author, author);
    info.versionMajor = info.versionMinor = info.versionRevision = info.versionBuild = 0;
    for (char& c : info.id) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }

    const char* text = info.versionText;
    // Longest pattern first, as a shorter one also matches a longer text's start; "1.1" fills 2
    // numbers here and falls through to the third pattern.
    if (std::sscanf(text, "%hu.%hu.%hu.%hu", &info.versionMajor, &info.versionMinor,
                    &info.versionRevision, &info.versionBuild) == 4) {
        return;
    }
    if (std::sscanf(text, "%hu.%hu.%hu", &info.versionMajor, &info.versionMinor,
                    &info.versionRevision) == 3) {
        info.versionBuild = 0;
        return;
    }
    if (std::sscanf(text, "%hu.%hu", &info.versionMajor, &info.versionMinor) == 2) {
        info.versionRevision = info.versionBuild = 0;
        return;
    }
    // Minor is still 0 here: two readable numbers would have returned above.
    info.versionMajor = static_cast<uint16_t>(std::atoi(text));
    info.versionRevision = info.versionBuild = 0;
}
