// vestaro-check-game against stand-in game libraries built for both ARM ABIs by
// the cross compilers (tests/CMakeLists.txt): the names found and missing, the
// mod's file for the ABI, and the log lines the library itself writes at load.
#include <elf.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "platform/GameSymbols.h"
#include "sim/Game.h"
#include "tests/MessageLines.h"
#include "tools/check-game/CheckGame.h"

namespace {

// Gives library files to checkgame::CheckGame and compares the report it returns, and the text
// FormatReport makes of it, with expectations written out by hand. The first two tests use files
// from this folder as they are and vary the library or the loader. The later ones feed in what
// must be refused: a text file, a path with no file, and copies of one library with a single thing
// broken in each. Those copies are made by editing the ELF headers in memory and writing the bytes
// to the test's temporary folder. A refusal shows in the report's failure string, which is empty
// when the check could run.
const std::string kFolder = VESTARO_GAME_LIBRARIES;

// Keeps the names in a set, so the order of the lookups does not matter to the comparison. A set
// also hides a repeated lookup, which is why the test checks the number of lookups separately.
std::set<std::string> Missing(const checkgame::Report& report) {
    std::set<std::string> missing;
    for (const checkgame::LookupResult& lookup : report.lookups) {
        if (!lookup.found) missing.insert(lookup.mangledName);
    }
    return missing;
}

// One library and the report expected for it. The missing names compare as a set, but both lists
// of lines compare as vectors, so their order counts.
struct GameLibrary {
    const char* file;
    const char* machine;
    const char* modLibrary;
    std::set<std::string> missing;
    std::vector<std::string> loadLines;
    std::vector<std::string> firstPlayLines;
};

TEST(CheckGameTest, NamesFoundAndMissingAndTheLinesTheModWouldWrite) {
    // Missing names and lines are listed apart because they do not pair up one to one. In
    // armv7-some.so five names are missing but only four lines are expected, three at load and one
    // at first play: rwTextureCreate has no line of its own here.
    const GameLibrary libraries[] = {
        {"arm64-every.so", "AArch64 (64-bit)", "libVestaro64.so", {}, {}, {}},
        {"armv7-every.so", "ARM (32-bit)", "libVestaro.so", {}, {}, {}},
        {"arm64-some.so",
         "AArch64 (64-bit)",
         "libVestaro64.so",
         {game::kSymbols.calcScreenCoors, game::kSymbols.getPad, game::kSymbols.touchEvent,
          game::kSymbols.hudDraw, game::kSymbols.userPause},
         {MessageLine(Message::kCalcScreenCoorsMissing), MessageLine(Message::kGetPadMissing),
          MessageLine(Message::kTouchEntryMissing),
          MessageLine(Message::kEventSymbolMissing, "drawHud", game::kSymbols.hudDraw)},
         {MessageLine(Message::kUserPauseMissing)}},
        {"armv7-some.so",
         "ARM (32-bit)",
         "libVestaro.so",
         {game::kSymbols.setTextureAndModel, game::kSymbols.getAnimHierarchy,
          game::kSymbols.shutdownRenderWare, game::kSymbols.rsGlobal,
          game::kSymbols.rwTextureCreate},
         {MessageLine(Message::kClothesMissing), MessageLine(Message::kSkeletonGetterMissing),
          MessageLine(Message::kEventSymbolMissing, "shutdownRw",
                      game::kSymbols.shutdownRenderWare)},
         // No screen size: the double tap never lands in the middle.
         {MessageLine(Message::kScreenRecordMissing)}},
        // Bound when the mod is loaded, said after the lines of OnModLoad's lookups.
        {"arm64-no-player.so",
         "AArch64 (64-bit)",
         "libVestaro64.so",
         {game::kSymbols.findPlayerPed, game::kSymbols.spriteDraw},
         {MessageLine(Message::kPlayerFinderMissing), MessageLine(Message::kSpriteDrawMissing)},
         {}},
        {"armv7-no-sprite.so",
         "ARM (32-bit)",
         "libVestaro.so",
         {game::kSymbols.spriteDraw},
         {MessageLine(Message::kSpriteDrawMissing)},
         {}},
    };
    for (const GameLibrary& library : libraries) {
        SCOPED_TRACE(library.file);
        const checkgame::Report report =
            checkgame::CheckGame(kFolder + "/" + library.file, VESTARO_LIBRARY_PATH);
        // An assertion that fails here leaves the whole test, so the libraries after this one are
        // not checked either.
        ASSERT_EQ(report.failure, "");
        EXPECT_EQ(report.machine, library.machine);
        EXPECT_EQ(report.modLibrary, library.modLibrary);
        // Counts the names from the size of the struct, so a symbol added there must also be
        // looked up. This holds only while every member of GameSymbols is a const char*.
        EXPECT_EQ(report.lookups.size(), sizeof(game::GameSymbols) / sizeof(const char*));
        EXPECT_EQ(Missing(report), library.missing);
        EXPECT_EQ(report.loadLines, library.loadLines);
        EXPECT_EQ(report.firstPlayLines, library.firstPlayLines);
        const std::string text = checkgame::FormatReport(library.file, report);
        for (const std::string& line : library.loadLines) {
            // The two spaces and the newline are part of the search, so a line that merely
            // continues with more words does not match.
            EXPECT_NE(text.find("  " + line + "\n"), std::string::npos) << line;
        }
        for (const checkgame::LookupResult& lookup : report.lookups) {
            if (lookup.found) continue;
            EXPECT_NE(text.find("  " + lookup.shownName + ": " + lookup.whenMissing + "\n"),
                      std::string::npos)
                << lookup.shownName;
        }
        // Only the two libraries that define every name reach this check.
        if (library.missing.empty()) {
            EXPECT_NE(text.find("none: a clean load writes nothing"), std::string::npos);
        }
    }
    EXPECT_EQ(sim::RenderWareCallsOffGameThread(), 0);
}

// The load is played with the loader asked for, and the report says which.
TEST(CheckGameTest, TheLoadIsPlayedWithTheLoaderAskedFor) {
    // Both cases use the library that lacks nothing, so any difference in the load lines comes
    // from the loader alone. The texts to find stop inside the parenthesis, which leaves the rest
    // of that sentence free to change.
    const struct {
        sim::LoaderVersion loader;
        std::vector<std::string> loadLines;
        const char* says;
    } cases[] = {
        {sim::kNewestLoader, {}, "when AML 1.2.1 loads it (simulated: 1.1 or newer"},
        {{{1, 0, 0, 6}},
         {MessageLine(Message::kLoaderTooOld)},
         "when AML 1.0.0.6 loads it (simulated: older than 1.0.1"},
    };
    for (const auto& c : cases) {
        const checkgame::Report report =
            checkgame::CheckGame(kFolder + "/arm64-every.so", VESTARO_LIBRARY_PATH, c.loader);
        EXPECT_EQ(report.loadLines, c.loadLines) << c.says;
        EXPECT_NE(checkgame::FormatReport("arm64-every.so", report).find(c.says), std::string::npos)
            << c.says;
    }
}

TEST(CheckGameTest, WhatIsNotAGameLibraryIsSaidSo) {
    const std::string text = ::testing::TempDir() + "/not-a-library.so";
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before CheckGame opens the file.
    std::ofstream(text) << "not an ELF file\n";
    EXPECT_EQ(checkgame::CheckGame(text, VESTARO_LIBRARY_PATH).failure, "is not an ELF file");
    EXPECT_EQ(checkgame::CheckGame(kFolder + "/none.so", VESTARO_LIBRARY_PATH).failure,
              "cannot be read: No such file or directory");
}

// [SECTION] Damaged game libraries: a file cut short, or headers that point past
// its end, are said to be damaged, never read as a library that defines nothing.
std::vector<char> FileBytes(const std::string& path) {
    // A file that cannot be opened gives an empty vector, which the size assertion in the damage
    // test catches.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Views the bytes at an offset as a T, to read or change in place. The caller must keep offset
// plus sizeof(T) within the vector, and the reference ends when the vector is resized.
template <typename T>
T& At(std::vector<char>& bytes, size_t offset) {
    return *reinterpret_cast<T*>(bytes.data() + offset);
}

// The header of section `type` (the first of it) in a 64-bit file's bytes.
Elf64_Shdr& SectionOfType(std::vector<char>& bytes, uint32_t type) {
    const Elf64_Ehdr& header = At<Elf64_Ehdr>(bytes, 0);
    for (int i = 0; i < header.e_shnum; ++i) {
        Elf64_Shdr& section = At<Elf64_Shdr>(bytes, header.e_shoff + i * sizeof(Elf64_Shdr));
        if (section.sh_type == type) return section;
    }
    // Records a failure without stopping, then returns the first header, because the function must
    // return a reference to something.
    ADD_FAILURE() << "no section of type " << type;
    return At<Elf64_Shdr>(bytes, header.e_shoff);
}

TEST(CheckGameTest, ADamagedGameLibraryIsSaidToBeDamaged) {
    const std::vector<char> every = FileBytes(kFolder + "/arm64-every.so");
    ASSERT_GT(every.size(), sizeof(Elf64_Ehdr));
    const std::string size = std::to_string(every.size());
    // The damage functions are lambdas without captures, since only those convert to a plain
    // function pointer. The first row expects the undamaged file's size as the end of the section
    // headers, so those headers must be the last thing in the library. The rows that name section
    // 3 and section 4 depend on the order of sections in arm64-every.so and need new numbers if
    // that order changes. Adding 1u << 20 moves an offset or size by 1048576 bytes, far enough
    // only while the library is small.
    const struct {
        const char* what;
        void (*damage)(std::vector<char>&);
        std::string failure;  // the start of it
    } cases[] = {
        {"cut short", [](std::vector<char>& bytes) { bytes.resize(1000); },
         "is cut short or damaged: its section headers end at byte " + size +
             ", past its end (1000 bytes)"},
        {"its section headers past its end",
         [](std::vector<char>& bytes) { At<Elf64_Ehdr>(bytes, 0).e_shoff += 1u << 20; },
         "is cut short or damaged: its section headers end at byte "},
        {"its symbol table past its end",
         [](std::vector<char>& bytes) { SectionOfType(bytes, SHT_DYNSYM).sh_offset += 1u << 20; },
         "is cut short or damaged: section 3 ends at byte "},
        {"its names past its end",
         [](std::vector<char>& bytes) { SectionOfType(bytes, SHT_STRTAB).sh_size += 1u << 20; },
         "is cut short or damaged: section 4 ends at byte "},
        {"a name outside the names",
         [](std::vector<char>& bytes) {
             const Elf64_Shdr& symbols = SectionOfType(bytes, SHT_DYNSYM);
             // An Elf64_Sym takes 24 bytes, so symbol 2 starts 48 bytes into the table. Its name
             // offset becomes 1048576, while the table itself stays where it was, so only the name
             // is out of range.
             At<Elf64_Sym>(bytes, symbols.sh_offset + 2 * sizeof(Elf64_Sym)).st_name = 1u << 20;
         },
         "is cut short or damaged: the name of symbol 2: "},
    };
    for (const auto& c : cases) {
        // Each case starts from a new copy, so damage does not add up from one case to the next.
        std::vector<char> bytes = every;
        c.damage(bytes);
        const std::string path = ::testing::TempDir() + "/damaged.so";
        // Opening the stream empties the file left by the previous case, so a shorter copy keeps
        // no old tail.
        std::ofstream(path, std::ios::binary).write(bytes.data(), std::ssize(bytes));
        const checkgame::Report report = checkgame::CheckGame(path, VESTARO_LIBRARY_PATH);
        // rfind from position 0 can match only at the very start, so this asks whether the failure
        // begins with the expected text. The byte numbers that follow depend on the built file.
        EXPECT_EQ(report.failure.rfind(c.failure, 0), 0u) << c.what << ": " << report.failure;
        EXPECT_TRUE(report.lookups.empty()) << c.what;
    }
}

}  // namespace
