// The record the AML loader reads through __GetModInfo: 176 bytes at fixed offsets.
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
};

static_assert(sizeof(ModInfo) == 176);
static_assert(offsetof(ModInfo, id) == 0);
static_assert(offsetof(ModInfo, name) == 48);
static_assert(offsetof(ModInfo, versionText) == 96);
static_assert(offsetof(ModInfo, author) == 120);
static_assert(offsetof(ModInfo, versionMajor) == 168);
static_assert(offsetof(ModInfo, versionMinor) == 170);
static_assert(offsetof(ModInfo, versionRevision) == 172);
static_assert(offsetof(ModInfo, versionBuild) == 174);

// Fills the record: texts cut to their fields, id lower-cased (A-Z only), and
// the version numbers read from the version text ("1.1" gives 1, 1, 0, 0).
void BuildModInfo(ModInfo& info, const char* id, const char* name, const char* versionText,
                  const char* author);

extern "C" {
extern ModInfo* modinfo;
}
