/*
 * Reads an ELF file's dynamic symbol table into three name sets, sorted by symbol type.
 * ReadDynamicSymbols opens the file, records its class and machine, walks the sections, and passes
 * the entries of a dynamic symbol table to AddSymbol, which filters and files them. Problems are
 * returned as text in `failure` rather than thrown, and OpenElf releases what was opened on the
 * early returns too.
 */
#include "tools/elf/ElfSymbols.h"

#include <fcntl.h>
#include <gelf.h>
#include <libelf.h>
#include <unistd.h>

#include <memory>

namespace elf {
namespace {

// Closes the descriptor and ends libelf's view of it on every way out.
struct OpenElf {
    int fd = -1;
    Elf* elf = nullptr;
    ~OpenElf() {
        // The handle goes first because libelf may still use the descriptor until elf_end.
        if (elf != nullptr) elf_end(elf);
        if (fd >= 0) close(fd);
    }
};

std::string LibelfError() {
    // -1 asks for the most recent error, so call this before another libelf call replaces it.
    const char* message = elf_errmsg(-1);
    return message != nullptr ? message : "unknown libelf error";
}

void AddSymbol(DynamicSymbols& symbols, const GElf_Sym& symbol, const char* name) {
    const int binding = GELF_ST_BIND(symbol.st_info);
    if (symbol.st_shndx == SHN_UNDEF || name == nullptr || *name == '\0' ||
        (binding != STB_GLOBAL && binding != STB_WEAK && binding != STB_GNU_UNIQUE)) {
        return;
    }
    switch (GELF_ST_TYPE(symbol.st_info)) {
        case STT_FUNC:
        case STT_GNU_IFUNC:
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

}  // namespace

DynamicSymbols ReadDynamicSymbols(const std::string& path) {
    DynamicSymbols symbols;
    // libelf requires this version handshake before elf_begin.
    if (elf_version(EV_CURRENT) == EV_NONE) {
        symbols.failure = "libelf is out of date: " + LibelfError();
        return symbols;
    }
    OpenElf file;
    file.fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file.fd < 0) {
        symbols.failure = "cannot open " + path;
        return symbols;
    }
    file.elf = elf_begin(file.fd, ELF_C_READ, nullptr);
    if (file.elf == nullptr || elf_kind(file.elf) != ELF_K_ELF) {
        symbols.failure = path + " is not an ELF file";
        return symbols;
    }
    GElf_Ehdr header;
    if (gelf_getehdr(file.elf, &header) == nullptr) {
        symbols.failure = path + ": no ELF header: " + LibelfError();
        return symbols;
    }
    // A class other than ELFCLASS64 is reported as 32.
    symbols.bits = gelf_getclass(file.elf) == ELFCLASS64 ? 64 : 32;
    symbols.machine = header.e_machine;
    bool sawTable = false;
    for (Elf_Scn* section = elf_nextscn(file.elf, nullptr); section != nullptr;
         section = elf_nextscn(file.elf, section)) {
        GElf_Shdr sectionHeader;
        if (gelf_getshdr(section, &sectionHeader) == nullptr) continue;
        if (sectionHeader.sh_type != SHT_DYNSYM || sectionHeader.sh_entsize == 0) continue;
        sawTable = true;
        Elf_Data* data = elf_getdata(section, nullptr);
        const size_t count = sectionHeader.sh_size / sectionHeader.sh_entsize;
        // Entry 0 is the reserved null symbol, so counting starts at 1: a 240-byte table of
        // 24-byte entries gives count 10 and visits 1 to 9.
        for (size_t i = 1; data != nullptr && i < count; ++i) {
            GElf_Sym symbol;
            if (gelf_getsym(data, static_cast<int>(i), &symbol) == nullptr) break;
            // sh_link of a symbol table is the index of its string table, where st_name is an
            // offset.
            AddSymbol(symbols, symbol, elf_strptr(file.elf, sectionHeader.sh_link, symbol.st_name));
        }
    }
    // bits and machine are already filled in here, so they stay usable beside this failure.
    if (!sawTable) symbols.failure = path + " has no dynamic symbol table (not a shared object?)";
    return symbols;
}

std::string MachineName(const DynamicSymbols& symbols) {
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
