// The dynamic symbols an ELF shared object defines, read with libelf (elfutils):
// 32- and 64-bit, any machine. Used by vestaro-check-game (the symbols a game
// library offers the mod) and by the tests (the symbols the mod's own library
// exports).
//
// Usage: ReadDynamicSymbols(path); check `failure` first.
#pragma once

#include <set>
#include <string>

namespace elf {

struct DynamicSymbols {
    // Empty when the file was read; else why not, as a reason to follow its name
    // ("is not an ELF file", "is cut short or damaged: ...").
    std::string failure;
    int bits = 0;     // 32 or 64
    int machine = 0;  // e_machine: EM_ARM, EM_AARCH64, EM_X86_64, ...
    // Global and weak definitions (undefined references and locals left out).
    std::set<std::string> functions;  // STT_FUNC (and STT_GNU_IFUNC)
    std::set<std::string> variables;  // STT_OBJECT, STT_TLS and STT_COMMON
    std::set<std::string> others;     // any other type (STT_NOTYPE and the like)

    bool Defines(const std::string& name) const {
        return functions.count(name) != 0 || variables.count(name) != 0 || others.count(name) != 0;
    }
};

DynamicSymbols ReadDynamicSymbols(const std::string& path);

// "ARM (32-bit)", "AArch64 (64-bit)", or the machine number and class.
std::string MachineName(const DynamicSymbols& symbols);

}  // namespace elf
