// The clothing primitives through the game's descriptor: every item's slot and
// model slot, a garment taken off and put back any number of times, and what a
// toggle does when the game lacks a clothing function. Toggles are immediate
// here (no skeleton getter), so each press changes the clothes on its tick.
#include "SimTest.h"
#include "platform/GameSymbols.h"

namespace {

struct ItemSlots {
    int texture, model;  // the item's slot in the clothes descriptor and its model slot
};
constexpr ItemSlots kItems[7] = {{16, 8}, {15, 7}, {0, 0}, {2, 3}, {3, 4}, {13, 5}, {14, 6}};

// The whole descriptor: 18 texture keys, then 10 model keys.
std::vector<uint32_t> Descriptor() {
    std::vector<uint32_t> keys;
    for (int slot = 0; slot < 18; ++slot) keys.push_back(sim::TextureKey(slot));
    for (int slot = 0; slot < 10; ++slot) keys.push_back(sim::ModelKey(slot));
    return keys;
}

std::vector<sim::ClothesCall> SetCalls() {
    std::vector<sim::ClothesCall> calls;
    for (const sim::ClothesCall& call : sim::ClothesCalls()) {
        if (call.kind == sim::ClothesCall::SetTextureAndModel) calls.push_back(call);
    }
    return calls;
}

class ClothingTest : public SimTest {
  protected:
    // Loads with these game functions missing, besides the skeleton getter.
    void LoadWithout(std::vector<const char*> symbols) {
        symbols.push_back(game::kSymbols.getAnimHierarchy);
        for (const char* symbol : symbols) sim::HideSymbol(symbol);
        Load();
        sim::DoubleTapCentre();
        sim::Frames(12);
        sim::ClearRecords();
    }

    // Presses the items' sectors, then one tick.
    static void Press(std::initializer_list<int> items) {
        for (int item : items) sim::Tap(sim::SectorPoint(item));
        sim::Frame();
    }
};

// Distinct keys in every slot, so a key put back into the wrong slot shows.
TEST_F(ClothingTest, EveryItemComesOffAndGoesBackWithItsOwnKeys) {
    const struct {
        const char* outfit;
        bool textures;  // false: only model keys are worn in the items' slots
    } outfits[] = {{"textures and models", true}, {"models only", false}};
    for (const auto& o : outfits) {
        SCOPED_TRACE(o.outfit);
        sim::ResetWorld();
        for (int k = 0; k < 7; ++k) {
            sim::SetTextureKey(kItems[k].texture, o.textures ? 0x7e0010u + k : 0u);
            sim::SetModelKey(kItems[k].model, 0x3d0020u + k);
        }
        LoadWithout({});
        const std::vector<uint32_t> worn = Descriptor();

        Press({0, 1, 2, 3, 4, 5, 6});
        std::vector<sim::ClothesCall> calls = SetCalls();
        ASSERT_EQ(calls.size(), 7u);
        for (int k = 0; k < 7; ++k) {
            EXPECT_EQ(calls[k].slot, kItems[k].texture) << k;
            EXPECT_EQ(calls[k].textureKey, 0u) << k;
            EXPECT_EQ(calls[k].modelKey, 0u) << k;
            EXPECT_EQ(sim::TextureKey(kItems[k].texture), 0u) << k;
            EXPECT_EQ(sim::ModelKey(kItems[k].model), 0u) << k;
        }
        EXPECT_EQ(sim::TextureKey(1), worn[1]) << "the head is not on the wheel";

        sim::ClearRecords();
        Press({0, 1, 2, 3, 4, 5, 6});
        calls = SetCalls();
        ASSERT_EQ(calls.size(), 7u);
        for (int k = 0; k < 7; ++k) {
            EXPECT_EQ(calls[k].slot, kItems[k].texture) << k;
            EXPECT_EQ(calls[k].textureKey, o.textures ? 0x7e0010u + k : 0u) << k;
            EXPECT_EQ(calls[k].modelKey, 0x3d0020u + k) << k;
        }
        EXPECT_EQ(Descriptor(), worn);
        mod.reset();
    }
}

// Each take-off saves the keys afresh and each put-back ends the hold.
TEST_F(ClothingTest, OffOnOffOnOfTheSameItem) {
    LoadWithout({});
    const uint32_t texture = sim::TextureKey(kItems[4].texture);
    const uint32_t model = sim::ModelKey(kItems[4].model);
    for (int press = 0; press < 4; ++press) Press({4});  // SHOES, one press per tick
    const std::vector<sim::ClothesCall> calls = SetCalls();
    ASSERT_EQ(calls.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(calls[i].slot, 3) << i;
        EXPECT_EQ(calls[i].textureKey, i % 2 == 0 ? 0u : texture) << i;
        EXPECT_EQ(calls[i].modelKey, i % 2 == 0 ? 0u : model) << i;
    }
    EXPECT_EQ(sim::ClothesCalls().size(), 8u) << "each change rebuilds the player once";
    EXPECT_EQ(sim::TextureKey(kItems[4].texture), texture);
    EXPECT_EQ(sim::ModelKey(kItems[4].model), model);
}

// Without either clothing function a toggle changes nothing in the game.
TEST_F(ClothingTest, WithoutAClothingFunctionTogglesChangeNothing) {
    for (const char* missing : {game::kSymbols.rebuildPlayer, game::kSymbols.setTextureAndModel}) {
        sim::ResetWorld();
        LoadWithout({missing});
        const std::vector<uint32_t> worn = Descriptor();
        Press({0, 3});
        Press({0});
        EXPECT_TRUE(sim::ClothesCalls().empty()) << missing;
        EXPECT_EQ(Descriptor(), worn) << missing;
        mod.reset();
    }
}

}  // namespace
