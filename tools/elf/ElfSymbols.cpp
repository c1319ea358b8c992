/*
 * Opens a file read-only through libelf and sorts the names it defines for other libraries into
 * functions, variables and others. Before a symbol is read, the section headers and contents are
 * checked against the file's real size, so a truncated file gives a reason and not an empty
 * result. Then each dynamic symbol section is walked entry by entry, with AddSymbol deciding what
 * is kept. A failure ends the read at once with its text in `failure`, and the sets may by then
 * hold part of the names. The descriptor and libelf's handle are released on each return.
 */
#include "tools/elf/ElfSymbols.h"

#include <fcntl.h>
#include <gelf.h>
#include <libelf.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace elf {
namespace {

// Closes the descriptor and ends libelf's view of it on every way out.
struct OpenElf {
    // -1 and null stand for "not obtained", so the destructor also fits a read that stopped half
    // way.
    int fd = -1;
    Elf* elf = nullptr;
    ~OpenElf() {
        // libelf reads through the descriptor, so its handle ends before the descriptor closes.
        if (elf != nullptr) elf_end(elf);
        if (fd >= 0) close(fd);
    }
};

std::string LibelfError() {
    // -1 asks for the most recent error's message; the null check keeps std::string from being
    // built from a null pointer.
    const char* message = elf_errmsg(-1);
    return message != nullptr ? message : "unknown libelf error";
}

void AddSymbol(DynamicSymbols& symbols, const GElf_Sym& symbol, const char* name) {
    const int binding = GELF_ST_BIND(symbol.st_info);
    // Undefined symbols are what the library needs, not what it offers; local ones cannot be
    // looked up from outside.
    if (symbol.st_shndx == SHN_UNDEF || name == nullptr || *name == '\0' ||
        (binding != STB_GLOBAL && binding != STB_WEAK && binding != STB_GNU_UNIQUE)) {
        return;
    }
    switch (GELF_ST_TYPE(symbol.st_info)) {
        case STT_FUNC:
        case STT_GNU_IFUNC:
            // The sets hold plain names, so a name defined under two symbol versions is kept once.
            symbols.functions.insert(name);
            break;
        case STT_OBJECT:
        case STT_TLS:
        case STT_COMMON:
            symbols.variables.insert(name);
            break;
        default:
            symbols.others.insert(name);
            break;
    }
}

constexpr const char* kDamaged = "is cut short or damaged: ";

// Whether the section headers, and every section that has bytes in the file, lie
// within its `size` bytes: libelf reads a section past the end as empty, which
// would look like a library that defines nothing. Empty when they do.
std::string SectionsOutside(Elf* elf, const GElf_Ehdr& header, uint64_t size) {
    // Widening first keeps the product of two 16-bit fields out of int arithmetic. 30 headers of
    // 64 bytes at offset 10000 end at 11920.
    const uint64_t tableEnd = header.e_shoff + uint64_t{header.e_shnum} * header.e_shentsize;
    // The offset is tested by itself too, since a huge one could wrap the sum round to a small
    // number.
    if (header.e_shoff > size || tableEnd > size) {
        return std::string(kDamaged) + "its section headers end at byte " +
               std::to_string(tableEnd) + ", past its end (" + std::to_string(size) + " bytes)";
    }
    size_t index = 0;
    for (Elf_Scn* section = elf_nextscn(elf, nullptr); section != nullptr;
         section = elf_nextscn(elf, section)) {
        // elf_nextscn starts at section 1, passing over the reserved section 0, so counting up
        // first gives the real index.
        ++index;
        GElf_Shdr sectionHeader;
        if (gelf_getshdr(section, &sectionHeader) == nullptr) {
            return std::string(kDamaged) + "section " + std::to_string(index) + ": " +
                   LibelfError();
        }
        // Sections such as .bss have a size but no bytes in the file, so their end may rightly lie
        // past it.
        if (sectionHeader.sh_type == SHT_NOBITS) continue;
        const uint64_t end = sectionHeader.sh_offset + sectionHeader.sh_size;
        // An end below its own offset means the 64-bit sum wrapped.
        if (sectionHeader.sh_offset > size || end > size || end < sectionHeader.sh_offset) {
            return std::string(kDamaged) + "section " + std::to_string(index) + " ends at byte " +
                   std::to_string(end) + ", past its end (" + std::to_string(size) + " bytes)";
        }
    }
    return {};
}

}  // namespace

DynamicSymbols ReadDynamicSymbols(const std::string& path) {
    DynamicSymbols symbols;
    // libelf requires this call before elf_begin.
    if (elf_version(EV_CURRENT) == EV_NONE) {
        symbols.failure = "libelf is out of date: " + LibelfError();
        return symbols;
    }
    OpenElf file;
    file.fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat status {};
    // When open fails, fstat is not called, so errno still belongs to the call that failed.
    if (file.fd < 0 || fstat(file.fd, &status) != 0) {
        symbols.failure = std::string("cannot be read: ") + std::strerror(errno);
        return symbols;
    }
    file.elf = elf_begin(file.fd, ELF_C_READ, nullptr);
    // elf_begin also accepts files of other kinds, such as archives, hence the second test.
    if (file.elf == nullptr || elf_kind(file.elf) != ELF_K_ELF) {
        symbols.failure = "is not an ELF file";
        return symbols;
    }
    GElf_Ehdr header;
    if (gelf_getehdr(file.elf, &header) == nullptr) {
        symbols.failure = std::string(kDamaged) + "no ELF header: " + LibelfError();
        return symbols;
    }
    symbols.failure = SectionsOutside(file.elf, header, static_cast<uint64_t>(status.st_size));
    if (!symbols.failure.empty()) return symbols;
    symbols.bits = gelf_getclass(file.elf) == ELFCLASS64 ? 64 : 32;
    symbols.machine = header.e_machine;
    // Tells a file without a dynamic symbol table from one whose table defines nothing, which is
    // no failure.
    bool sawTable = false;
    for (Elf_Scn* section = elf_nextscn(file.elf, nullptr); section != nullptr;
         section = elf_nextscn(file.elf, section)) {
        GElf_Shdr sectionHeader;
        if (gelf_getshdr(section, &sectionHeader) == nullptr) continue;
        // An entry size of zero would divide by zero below.
        if (sectionHeader.sh_type != SHT_DYNSYM || sectionHeader.sh_entsize == 0) continue;
        sawTable = true;
        Elf_Data* data = elf_getdata(section, nullptr);
        if (data == nullptr) {
            symbols.failure = std::string(kDamaged) + "its dynamic symbol table: " + LibelfError();
            return symbols;
        }
        // 240 bytes of 24-byte entries make 10; the loop reads 1 to 9, as entry 0 is the reserved
        // null symbol.
        const size_t count = sectionHeader.sh_size / sectionHeader.sh_entsize;
        for (size_t i = 1; i < count; ++i) {
            GElf_Sym symbol;
            if (gelf_getsym(data, static_cast<int>(i), &symbol) == nullptr) {
                symbols.failure =
                    std::string(kDamaged) + "symbol " + std::to_string(i) + ": " + LibelfError();
                return symbols;
            }
            // sh_link is the index of the string table that holds this table's names.
            const char* name = elf_strptr(file.elf, sectionHeader.sh_link, symbol.st_name);
            // Name offset 0 means an unnamed symbol, which AddSymbol drops; at any other offset a
            // null is damage.
            if (name == nullptr && symbol.st_name != 0) {
                symbols.failure = std::string(kDamaged) + "the name of symbol " +
                                  std::to_string(i) + ": " + LibelfError();
                return symbols;
            }
            AddSymbol(symbols, symbol, name);
        }
    }
    if (!sawTable) symbols.failure = "has no dynamic symbol table (not a shared object?)";
    return symbols;
}

std::string MachineName(const DynamicSymbols& symbols) {
    // Machine and class are separate header fields, so a pair that does not fit is spelled out.
    switch (symbols.machine) {
        case EM_ARM:
            return symbols.bits == 32 ? "ARM (32-bit)" : "ARM, 64-bit class";
        case EM_AARCH64:
            return symbols.bits == 64 ? "AArch64 (64-bit)" : "AArch64, 32-bit class";
        case EM_386:
            return "x86 (32-bit)";
        case EM_X86_64:
            return "x86-64 (64-bit)";
        default:
            return "machine " + std::to_string(symbols.machine) + " (" +
                   std::to_string(symbols.bits) + "-bit)";
    }
}

}  // namespace elf
