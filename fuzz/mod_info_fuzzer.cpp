// ModInfo built from arbitrary texts: every field cut to its size and
// terminated, the identifier lower-cased, and version texts of four dotted
// numbers read as those numbers.
#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzInput.h"
#include "mod/ModInfo.h"

namespace {

// The next NUL-terminated text of the input (at most 300 bytes, the rest dropped).
std::string Text(fuzz::Input& in) {
    std::string text;
    // A text ends at a NUL or at the end of the input, so once the bytes run out the remaining
    // texts are empty.
    while (!fuzz::AtEnd(in)) {
        const char c = static_cast<char>(fuzz::Byte(in));
        if (c == '\0') break;
        // Bytes past 300 are still consumed up to the NUL; otherwise the tail of a long text would
        // become the start of the next one.
        if (text.size() < 300) text.push_back(c);
    }
    return text;
}

// N is deduced from the array, so each field is checked against its own declared size: at most N -
// 1 characters and the NUL.
template <size_t N>
void CheckField(const char (&field)[N], const std::string& given, bool lowered, const char* name) {
    // strnlen stops at N, so a field without a NUL yields N here instead of a read past its end.
    const size_t length = strnlen(field, N);
    FUZZ_CHECK(length < N, "%s is not terminated", name);
    FUZZ_CHECK(length == (given.size() < N - 1 ? given.size() : N - 1), "%s: %zu of %zu", name,
               length, given.size());
    for (size_t i = 0; i < length; ++i) {
        // Only A to Z are lowered, by arithmetic and without the locale; bytes above 127 must come
        // through unchanged.
        const char expected = lowered && given[i] >= 'A' && given[i] <= 'Z'
                                  ? static_cast<char>(given[i] - 'A' + 'a')
                                  : given[i];
        FUZZ_CHECK(field[i] == expected, "%s differs at %zu", name, i);
    }
}

// Four dotted decimal numbers of at most four digits each, nothing else.
bool FourShortNumbers(const char* text, uint16_t numbers[4]) {
    const char* c = text;
    for (int n = 0; n < 4; ++n) {
        if (n > 0 && *c++ != '.') return false;
        int digits = 0;
        uint32_t value = 0;
        while (*c >= '0' && *c <= '9') {
            // Four digits give at most 9999, so the cast to uint16_t below loses nothing.
            if (++digits > 4) return false;
            value = value * 10 + static_cast<uint32_t>(*c - '0');
            ++c;
        }
        // An empty part is refused, as in "1..2.3". The numbers before it are already written, so
        // the array counts only when the result is true.
        if (digits == 0) return false;
        numbers[n] = static_cast<uint16_t>(value);
    }
    return *c == '\0';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input in{data, size};
    const std::string id = Text(in);
    const std::string name = Text(in);
    const std::string version = Text(in);
    const std::string author = Text(in);

    ModInfo info;
    std::memset(&info, 0x5a, sizeof info);  // whatever the memory held before
    BuildModInfo(info, id.c_str(), name.c_str(), version.c_str(), author.c_str());
    CheckField(info.id, id, true, "id");
    CheckField(info.name, name, false, "name");
    CheckField(info.versionText, version, false, "versionText");
    CheckField(info.author, author, false, "author");

    uint16_t numbers[4];
    // The stored text is parsed, not the given one, so the numbers must match what is left after
    // the cut.
    if (FourShortNumbers(info.versionText, numbers)) {
        FUZZ_CHECK(info.versionMajor == numbers[0] && info.versionMinor == numbers[1] &&
                       info.versionRevision == numbers[2] && info.versionBuild == numbers[3],
                   "\"%s\" read as %u.%u.%u.%u", info.versionText, info.versionMajor,
                   info.versionMinor, info.versionRevision, info.versionBuild);
    }

    // This one lacks the 0x5a fill, so a version number that depended on earlier memory could show
    // up as a difference.
    ModInfo again;
    BuildModInfo(again, id.c_str(), name.c_str(), version.c_str(), author.c_str());
    FUZZ_CHECK(again.versionMajor == info.versionMajor && again.versionMinor == info.versionMinor &&
                   again.versionRevision == info.versionRevision &&
                   again.versionBuild == info.versionBuild,
               "the same text read twice differs");
    return 0;
}
