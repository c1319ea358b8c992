// The seven garments of the wheel and the two primitives that change them.
//
// Usage (game thread only): OnGameProcess asks CanToggle before queuing a toggle
// and calls ToggleClothing for an immediate one; the dressing timeline calls
// ToggleClothing at its apply time. OnGameRestart calls ForgetClothingBackups.
#pragma once

#include <cstdint>

#include "core/Wheel.h"
#include "platform/Game.h"

// The value is also the sector index, the bit in pendingSectors and
// takenOffMask, and the index of every per-item table.
enum WheelItem : int32_t {
    kItemHat = 0,
    kItemMask,
    kItemShirt,
    kItemPants,
    kItemShoes,
    kItemChain,
    kItemWatch,
    kWheelItemCount
};

static_assert(kWheelItemCount == core::kSectorCount, "one item per sector");

struct WheelItemInfo {
    const char* label;    // what the wheel writes in the sector
    int32_t clothesSlot;  // texture slot of the game's clothes descriptor
};

inline constexpr WheelItemInfo kWheelItems[kWheelItemCount] = {
    {"HAT", 16},    //
    {"MASK", 15},   //
    {"SHIRT", 0},   //
    {"PANTS", 2},   //
    {"SHOES", 3},   //
    {"CHAIN", 13},  //
    {"WATCH", 14},  //
};

struct ClothingBackup {
    uint32_t textureKey;  // the slot's keys when the mod took the item off;
    uint32_t modelKey;    // valid only while `removed` is set
    bool removed;         // the item is currently taken off by the mod
};

extern ClothingBackup clothingBackups[kWheelItemCount];

// True when the mod holds the item, or something is worn in its slot.
bool CanToggle(const CPed* ped, int item);
// Takes the item off (saving its keys) or puts back exactly the saved keys, then
// rebuilds the player. A put-back happens only into an empty slot: if the player
// wears something there again (changed through the game), the saved keys are
// forgotten and that garment is taken off instead. Does nothing unless both
// clothing functions are bound.
void ToggleClothing(CPed* ped, int item);
// Whether the wheel shows the item as taken off: the mod holds it and its slot is
// still empty (without a ped, whether the mod holds it).
bool ShownTakenOff(const CPed* ped, int item);
// Restart: every record to zero; the game is not called.
void ForgetClothingBackups();
