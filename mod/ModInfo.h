// The record the AML loader reads through __GetModInfo: 176 bytes at fixed offsets,
// then room for the two pointers that loaders 1.0.0.x to 1.0.3.1 write after them
// (their own ModInfo is longer); later loaders only read the first 176 bytes.
#pragma once

#include <cstddef>
#include <cstdint>

struct ModInfo {
    char id[48];           // reverse-domain identifier, lower-cased, NUL-terminated
    char name[48];         // display name
    char versionText[24];  // "1.1"
    char author[48];
    uint16_t versionMajor;
    uint16_t versionMinor;
    uint16_t versionRevision;
    uint16_t versionBuild;
    // Written by loaders 1.0.0.x to 1.0.3.1 when they add the mod: the library's
    // dlopen handle (read back for each later call into the mod and for dlclose) and
    // its dependency list. Zero at load; nothing in the library reads them.
    void* loaderHandle;
    void* loaderDependencies;
};

// 184 bytes on armv7, 192 on arm64: the loader's record with its two pointers.
static_assert(sizeof(void*) == 4 || sizeof(void*) == 8);
static_assert(sizeof(ModInfo) == (sizeof(void*) == 8 ? 192 : 184));
static_assert(offsetof(ModInfo, id) == 0);
static_assert(offsetof(ModInfo, name) == 48);
static_assert(offsetof(ModInfo, versionText) == 96);
static_assert(offsetof(ModInfo, author) == 120);
static_assert(offsetof(ModInfo, versionMajor) == 168);
static_assert(offsetof(ModInfo, versionMinor) == 170);
static_assert(offsetof(ModInfo, versionRevision) == 172);
static_assert(offsetof(ModInfo, versionBuild) == 174);
static_assert(offsetof(ModInfo, loaderHandle) == 176);
static_assert(offsetof(ModInfo, loaderDependencies) == 176 + sizeof(void*));

// Fills the record: texts cut to their fields, id lower-cased (A-Z only), and
// the version numbers read from the version text ("1.1" gives 1, 1, 0, 0).
void BuildModInfo(ModInfo& info, const char* id, const char* name, const char* versionText,
                  const char* author);

extern "C" {
extern ModInfo* modinfo;
}
