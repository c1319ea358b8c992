#include "clothing/Clothing.h"

ClothingBackup clothingBackups[kWheelItemCount] = {};

namespace {

// Texture slot -> model slot; -1 where the texture slot has no model slot.
constexpr int8_t kModelSlotOfTextureSlot[18] = {
    0,  1,  3,  4,               // 0..3
    -1, -1, -1, -1, -1, -1, -1,  // 4..10
    -1, -1,                      // 11..12
    5,  6,  7,  8,  9,           // 13..17
};

uint32_t ModelKeyForSlot(const void* desc, int slot) {
    const int modelSlot = ModelIndexForSlot(slot);
    return modelSlot < 0 ? 0u : game::ClothesModelKey(desc, modelSlot);
}

}  // namespace

int ModelIndexForSlot(int textureSlot) {
    if (textureSlot < 0 || textureSlot >= 18) return -1;
    return kModelSlotOfTextureSlot[textureSlot];
}

bool CanToggle(const CPed* ped, int item) {
    if (clothingBackups[item].removed) return true;
    const void* desc = game::PedClothesDesc(ped);
    if (desc == nullptr) return false;
    const int slot = kWheelItems[item].clothesSlot;
    if (game::ClothesTextureKey(desc, slot) != 0) return true;
    if (ModelIndexForSlot(slot) < 0) return false;
    return ModelKeyForSlot(desc, slot) != 0;
}

void ToggleClothing(CPed* ped, int item) {
    if (game::fn.setTextureAndModel == nullptr || game::fn.rebuildPlayer == nullptr) return;
    void* desc = game::PedClothesDesc(ped);
    if (desc == nullptr) return;
    ClothingBackup& backup = clothingBackups[item];
    const int slot = kWheelItems[item].clothesSlot;

    if (backup.removed) {
        game::fn.setTextureAndModel(desc, backup.textureKey, backup.modelKey, slot);
        backup.removed = false;
        game::fn.rebuildPlayer(ped, false);
        return;
    }
    const uint32_t textureKey = game::ClothesTextureKey(desc, slot);
    const uint32_t modelKey = ModelKeyForSlot(desc, slot);
    if (textureKey == 0 && modelKey == 0) return;
    backup = ClothingBackup{textureKey, modelKey, true};
    game::fn.setTextureAndModel(desc, 0, 0, slot);
    game::fn.rebuildPlayer(ped, false);
}

void ForgetClothingBackups() {
    for (ClothingBackup& backup : clothingBackups) backup = ClothingBackup{};
}
