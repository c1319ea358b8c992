// The wheel's 37 textures, locked byte for byte: a checksum of every texture the
// real library builds in the simulated game, at screen heights from the smallest
// that draws to 2160 lines. Any change to a rasteriser, a colour, a size, an icon
// or a label design changes a checksum here.
//
// When a texture changes on purpose, run with VESTARO_PRINT_GOLDEN=1 and paste
// the printed table below.
#include <cinttypes>
#include <cstdio>
#include <cstdlib>

#include "SimTest.h"
#include "overlay/TextureTable.h"

namespace {

constexpr int kTextures = kWheelTextureCount;

// FNV-1a over the texture's width, height and RGBA rows.
uint32_t TextureChecksum(const RwTexture* texture) {
    uint32_t hash = 2166136261u;
    auto mix = [&hash](uint8_t byte) {
        hash ^= byte;
        hash *= 16777619u;
    };
    for (int value : {sim::TextureWidth(texture), sim::TextureHeight(texture)}) {
        for (int shift = 0; shift < 32; shift += 8) mix(static_cast<uint8_t>(value >> shift));
    }
    for (uint8_t byte : sim::TexturePixels(texture)) mix(byte);
    return hash;
}

struct Golden {
    int height;
    // Creation order: ring; per sector hover wedge, state wedge; icons (per
    // sector normal, dimmed); labels INFO, HAT .. WATCH.
    uint32_t checksums[kTextures];
};

// clang-format off
constexpr Golden kGolden[] = {
    {100, {0x07427465u,  // ring
     0x7ba1c09du, 0x3cc5b5ebu, 0xb1fe5e50u, 0x1082e707u, 0xc48f748fu, 0x258039abu, 0x2485fd9du,  // wedges: hover, state
     0xa005c6a1u, 0xbdd04df7u, 0x6f8eb967u, 0xd86603c0u, 0x8fe91e17u, 0x1f16f8cdu, 0x6f3775dbu,
     0x7ed9bffau, 0x7ce4eea5u, 0x2397cf1du, 0x373f3009u, 0x37f528cau, 0x25f0c2cbu, 0x6d5807fdu,  // icons: normal, dimmed
     0xfc939d8du, 0x1982e51cu, 0x5c500133u, 0x3c8aca35u, 0x8ddd6535u, 0x44d89e8bu, 0x167e238fu,
     0xe8dcaac5u, 0x5bfefcafu, 0xcd83949du, 0xa806679au, 0xf384c15eu, 0x721091c8u, 0xc24ba21fu, 0xd0aaedf7u}},  // labels
    {360, {0x3914ae0du,  // ring
     0x0b0fb790u, 0xa215e27au, 0x4e8fa81eu, 0x7e04136bu, 0x41ff5dd1u, 0x222eec74u, 0x3f2e4005u,  // wedges: hover, state
     0xff7377f1u, 0xe28ee229u, 0x8f43f800u, 0x19ecc78eu, 0x8db24177u, 0x6cdb0910u, 0x8ea4eec6u,
     0x2f52abf7u, 0x9d697adbu, 0x88536a3du, 0x4f3edd6du, 0x2f06ef59u, 0x9f7c5eb7u, 0x9d7620e8u,  // icons: normal, dimmed
     0xe76d7460u, 0x63584be4u, 0x08fdafd6u, 0x87c6b0fdu, 0x2582485du, 0xf64174bcu, 0x9ef4c720u,
     0xa7c304dau, 0xbbb4c26bu, 0x7875d2b5u, 0xba437d97u, 0xb213761fu, 0x07d08c8au, 0xcb037b8au, 0x012ce42fu}},  // labels
    {513, {0x71ae32c5u,  // ring
     0x3f545e89u, 0x2894d4abu, 0xd57c7f50u, 0x044791c2u, 0x395dc7e2u, 0xa1aad27bu, 0x95c1bef5u,  // wedges: hover, state
     0xb4d9fb51u, 0xb26ec3a2u, 0x5c242cb7u, 0x38a472a8u, 0xe9fd4e42u, 0xe45c12e9u, 0xf0286d6bu,
     0x82ebb62eu, 0x2e48bcd1u, 0xe823e785u, 0xc7bc5ef5u, 0x9d77d1f7u, 0x9cc289deu, 0x8189a46fu,  // icons: normal, dimmed
     0x2167ac57u, 0xad502475u, 0x9b81e679u, 0xb56ee099u, 0x89e5b561u, 0x4df2b4a9u, 0x7e292ea5u,
     0x091e5d31u, 0xd9df368du, 0x2e37997au, 0x2d76e49cu, 0x1b229adfu, 0x41110398u, 0xdc93e62cu, 0x9595bab2u}},  // labels
    {720, {0x00083780u,  // ring
     0x3f364f76u, 0x45d64b38u, 0x5bdec933u, 0xb8c57b04u, 0x047b3e36u, 0x95c5d096u, 0xfb665265u,  // wedges: hover, state
     0x85109201u, 0xd71c26a6u, 0x091e8b96u, 0x633b4b50u, 0xf147e6d8u, 0x9077767eu, 0x1765e514u,
     0xd9c8522eu, 0xf741f625u, 0xabdced7du, 0xb2668e31u, 0xe9aeac40u, 0x0fc28b95u, 0x5fc5433du,  // icons: normal, dimmed
     0x423393a5u, 0xad9edda4u, 0xf55078c3u, 0x713ce1b2u, 0xd1c9221eu, 0x436e354bu, 0xfc8d49afu,
     0x157c18bdu, 0xeca526bfu, 0xfc39b935u, 0x1b01e322u, 0x0cfe414au, 0x997ec5a0u, 0xe63960f6u, 0xbc6c6ff6u}},  // labels
    {1080, {0x2b815e7du,  // ring
     0xf7d3bf7au, 0xb1b059e1u, 0x5bb6afd8u, 0x31cae699u, 0x9062c32eu, 0x3b20cc84u, 0x3b884d55u,  // wedges: hover, state
     0x542ad525u, 0xe761380eu, 0xc54da71cu, 0xe553ad33u, 0x0c487500u, 0x136ea6d2u, 0xa160ca55u,
     0x9592f478u, 0x47fc3c9cu, 0x78c1de35u, 0xcc465749u, 0xbe8d8f3bu, 0x6200c1fbu, 0x39d38921u,  // icons: normal, dimmed
     0x24fd31f5u, 0xce710270u, 0x0849419bu, 0xc1e9ada5u, 0xdaf6c009u, 0xe922e51du, 0xab9910a9u,
     0x4e1abc4cu, 0x5e790db6u, 0x76be51feu, 0x18cbfb62u, 0x091c560cu, 0xc64bdc26u, 0x90156b68u, 0xe5f08fa7u}},  // labels
    {1440, {0x6ce887adu,  // ring
     0x3df07013u, 0xda858159u, 0x49733784u, 0x1bcee35cu, 0x47a012e3u, 0x7977d014u, 0x0e957dfdu,  // wedges: hover, state
     0xfd3a5c4du, 0xa709a7bbu, 0xba7cec98u, 0x36ffa07cu, 0xdf32576eu, 0xbe71c92bu, 0xa9797fe9u,
     0x41c89ef7u, 0x40976f66u, 0x3f6d1491u, 0x7c0cb111u, 0x895cf922u, 0x2be7832au, 0x5711ab79u,  // icons: normal, dimmed
     0xbd3ade7du, 0x6ca0578fu, 0x85713632u, 0xd74d6ad9u, 0xfc357a41u, 0x4b7f07b8u, 0xbe236fb0u,
     0x422535bau, 0xa71534afu, 0x793fcf29u, 0x62b47b53u, 0xb04625f9u, 0x39e52c05u, 0xe957895au, 0x65fc9776u}},  // labels
    {1599, {0x6af776a6u,  // ring
     0x2921188cu, 0xe33551b5u, 0xd77f543cu, 0x9f644a62u, 0x0418a849u, 0x70f2c9e1u, 0x2f4f917du,  // wedges: hover, state
     0xc8672b91u, 0xd74821c9u, 0x069eb365u, 0xf450762cu, 0x168eb9edu, 0xe1e351fcu, 0x2f447a51u,
     0xf2e5971au, 0x55ee90a7u, 0x510cff29u, 0x0fb006b1u, 0x22de8535u, 0xe7e790edu, 0xc1df90e1u,  // icons: normal, dimmed
     0xe18b0d81u, 0xfc676505u, 0x20ad5e51u, 0x4972440du, 0xe3891261u, 0xafdb92a9u, 0x1e3063bdu,
     0x736eff92u, 0x0e29f8b9u, 0xde8e2bb4u, 0xb29d658cu, 0x74645101u, 0x56b61810u, 0x7b51d40du, 0x6ea19944u}},  // labels
    {2160, {0x8a9f918fu,  // ring
     0x752119aeu, 0x76c1da5cu, 0xf8c20675u, 0x4d013da8u, 0x416e3c0cu, 0x7fe58ae1u, 0xbe95fde5u,  // wedges: hover, state
     0x39aee891u, 0xec0dd16cu, 0x7c69d211u, 0x3e49a864u, 0x0c2baabeu, 0x42445543u, 0xc1034afcu,
     0xe1a7ccc0u, 0x23b092c7u, 0xb9141d53u, 0x071f3172u, 0xe76cb5dau, 0x9c134a96u, 0xdd4f6744u,  // icons: normal, dimmed
     0x7ae9b8c0u, 0x1b416d2au, 0xdbb0b117u, 0x244a95d4u, 0xd224136bu, 0xc2f05e16u, 0x92244eeeu,
     0x160161d4u, 0xc2b444c1u, 0x070632c6u, 0x9c396743u, 0x949fc0cfu, 0x05dbc139u, 0xbc3f4597u, 0xf308dbe4u}},  // labels
};
// clang-format on

class TextureGoldenTest : public SimTest {
  protected:
    // Opens the wheel on a screen `height` lines high and lets one frame build
    // and draw; the checksums of the live textures, oldest first.
    std::vector<uint32_t> BuildAt(int height, int imageRowPadding = 12) {
        sim::ResetWorld();
        sim::SetScreenSize(2 * height, height);
        sim::SetImageStridePadding(imageRowPadding);
        Load();
        sim::DoubleTapCentre();
        sim::Frame();
        std::vector<uint32_t> sums;
        for (const RwTexture* texture : sim::LiveTexturesInCreationOrder()) {
            sums.push_back(TextureChecksum(texture));
        }
        mod.reset();
        return sums;
    }
};

TEST_F(TextureGoldenTest, EveryTextureMatchesItsChecksum) {
    const bool print = std::getenv("VESTARO_PRINT_GOLDEN") != nullptr;
    for (const Golden& golden : kGolden) {
        SCOPED_TRACE(testing::Message() << "screen height " << golden.height);
        const std::vector<uint32_t> sums = BuildAt(golden.height);
        ASSERT_EQ(sums.size(), static_cast<size_t>(kTextures));
        if (print) {
            std::printf("    {%d, {", golden.height);
            for (int i = 0; i < kTextures; ++i) {
                std::printf("%s0x%08" PRIx32 "u", i == 0 ? "" : ", ", sums[i]);
            }
            std::printf("}},\n");
            continue;
        }
        for (int i = 0; i < kTextures; ++i) {
            EXPECT_EQ(sums[i], golden.checksums[i]) << "texture " << i;
        }
    }
}

// The game may hand out images whose rows are not padded (stride exactly width x 4).
TEST_F(TextureGoldenTest, UnpaddedImageRowsGiveTheSameTextures) {
    const Golden& golden = kGolden[1];
    const std::vector<uint32_t> sums = BuildAt(golden.height, 0);
    ASSERT_EQ(sums.size(), static_cast<size_t>(kTextures));
    for (int i = 0; i < kTextures; ++i) EXPECT_EQ(sums[i], golden.checksums[i]) << "texture " << i;
}

}  // namespace
