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

    if (backup.removed) {
        game::SetTextureAndModel(desc, backup.textureKey, backup.modelKey, slot);
        backup.removed = false;
        game::RebuildPlayer(ped);
        return;
    }
    const uint32_t textureKey = game::ClothesTextureKey(desc, slot);
    const uint32_t modelKey = ModelKeyForSlot(desc, slot);
    if (textureKey == 0 && modelKey == 0) return;
    backup = ClothingBackup{textureKey, modelKey, true};
    game::SetTextureAndModel(desc, 0, 0, slot);
    game::RebuildPlayer(ped);
}

void ForgetClothingBackups() {
    for (ClothingBackup& backup : clothingBackups) backup = ClothingBackup{};
}
