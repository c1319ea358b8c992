#include "clothing/Clothing.h"

ClothingBackup clothingBackups[kWheelItemCount] = {};

namespace {

// The model key of a texture slot's model slot; 0 for a slot that has none.
uint32_t ModelKeyForSlot(const void* desc, int slot) {
    const int modelSlot = game::ModelIndexForSlot(slot);
    return modelSlot < 0 ? 0u : game::ClothesModelKey(desc, modelSlot);
}

}  // namespace

bool CanToggle(const CPed* ped, int item) {
    if (clothingBackups[item].removed) return true;
    const void* desc = game::PedClothesDesc(ped);
    if (desc == nullptr) return false;
    const int slot = kWheelItems[item].clothesSlot;
    if (game::ClothesTextureKey(desc, slot) != 0) return true;
    if (game::ModelIndexForSlot(slot) < 0) return false;
    return ModelKeyForSlot(desc, slot) != 0;
}

void ToggleClothing(CPed* ped, int item) {
    if (!game::HasClothingFunctions()) return;
    void* desc = game::PedClothesDesc(ped);
    if (desc == nullptr) return;
    ClothingBackup& backup = clothingBackups[item];
    const int slot = kWheelItems[item].clothesSlot;

    const uint32_t textureKey = game::ClothesTextureKey(desc, slot);
    const uint32_t modelKey = ModelKeyForSlot(desc, slot);
    if (backup.removed) {
        backup.removed = false;
        if (textureKey == 0 && modelKey == 0) {
            game::SetTextureAndModel(desc, backup.textureKey, backup.modelKey, slot);
            game::RebuildPlayer(ped);
            return;
        }
        // The player has put something on here through the game since: that garment
        // stays theirs, the old keys are forgotten, and this press takes it off.
    }
    if (textureKey == 0 && modelKey == 0) return;
    backup = ClothingBackup{textureKey, modelKey, true};
    game::SetTextureAndModel(desc, 0, 0, slot);
    game::RebuildPlayer(ped);
}

bool ShownTakenOff(const CPed* ped, int item) {
    if (!clothingBackups[item].removed) return false;
    const void* desc = ped != nullptr ? game::PedClothesDesc(ped) : nullptr;
    if (desc == nullptr) return true;
    const int slot = kWheelItems[item].clothesSlot;
    return game::ClothesTextureKey(desc, slot) == 0 && ModelKeyForSlot(desc, slot) == 0;
}

void ForgetClothingBackups() {
    for (ClothingBackup& backup : clothingBackups) backup = ClothingBackup{};
}
