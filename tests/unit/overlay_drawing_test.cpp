// One frame of the wheel: opacity and zoom from the fade, and the draw list for
// the hovered sector and the items taken off, through a recording sprite draw.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "clothing/GameTick.h"
#include "input/WheelInput.h"
#include "overlay/OverlayLayout.h"
#include "overlay/WheelDrawing.h"
#include "overlay/WheelTextures.h"
#include "tests/support/Restored.h"

namespace {

// One recorded call of the sprite draw. The texture is copied out during the call, because the
// sprite's own pointer is back to null once the drawing code returns.
struct Draw {
    const RwTexture* texture;
    float left, top, width, height;
    CRGBA colour;
    bool throughOverlaySprite;
};

// The recorder is installed as a plain function pointer and can't carry a fixture, so the list
// lives in a static that each user clears first.
std::vector<Draw>& draws() {
    static std::vector<Draw> list;
    return list;
}

void RecordDraw(CSprite2d* sprite, float left, float top, float width, float height,
                const CRGBA& colour) {
    // The sprite is compared by address, which shows whether the draw went through the shared
    // overlaySprite or some other sprite.
    draws().push_back(
        {sprite->texture, left, top, width, height, colour, sprite == &overlaySprite});
}

// [SECTION] Opacity and zoom

TEST(WheelFrameLook, FollowsTheSmoothstepOfTheFade) {
    // With e = f * f * (3 - 2f), alpha is 255 * e cut to an integer and zoom is 0.86 + 0.14 * e. A
    // fade of 0.1 gives e = 0.028, so alpha 7.14 becomes 7 and zoom is 0.86392.
    const struct {
        float fade;
        int32_t alpha;
        float zoom;
    } cases[] = {
        {1.0f, 255, 1.0f},     {0.5f, 127, 0.93f},
        {0.1f, 7, 0.86392f},   {0.036f, 0, 0.86053f},  // e just below 1/255
        {0.037f, 1, 0.86056f}, {0.0f, 0, 0.86f},
    };
    for (const auto& c : cases) {
        const WheelFrameLook look = WheelFrameLookFor(c.fade);
        EXPECT_EQ(look.alpha, c.alpha) << c.fade;
        EXPECT_NEAR(look.zoom, c.zoom, 1e-5f) << c.fade;
    }
    // Compared exactly, since a zoom a hair off 1 would already resample the textures.
    EXPECT_EQ(WheelFrameLookFor(1.0f).zoom, 1.0f) << "one texture pixel per screen pixel";
}

// [SECTION] Draws

class WheelDrawingTest : public ::testing::Test {
  protected:
    // Every texture slot gets its own fake, so a draw list can be compared as a list of pointers.
    // The screen frame is set here as well, for the layout the tests measure against.
    void SetUp() override {
        game::fn.spriteDraw = &RecordDraw;
        draws().clear();
        screen = ScreenFrameFor(1280, 720);
        WheelTextures& t = wheelTextures;
        t = WheelTextures{};
        t.ringTexture = Ring();
        for (int k = 0; k < 7; ++k) {
            t.hoverWedges[k] = Hover(k);
            t.stateWedges[k] = State(k);
            t.icons[k][0] = Icon(k, 0);
            t.icons[k][1] = Icon(k, 1);
        }
        // There are eight labels for seven sectors: label 0 is shown without a hover, label k + 1
        // for sector k.
        for (int i = 0; i < 8; ++i) t.labels[i] = Label(i);
        t.built = true;
    }
    // The textures, the hovered sector and the mask are globals that other tests read too.
    void TearDown() override {
        wheelTextures = WheelTextures{};
        wheelInput.hoveredSector.store(-1);
        takenOffMask.store(0);
    }

    // Distinct fake textures: ring 0, hover 1..7, state 8..14, icons 15..28, labels 29..36.
    static RwTexture* Fake(int i) { return reinterpret_cast<RwTexture*>(&storage[i]); }
    static RwTexture* Ring() { return Fake(0); }
    static RwTexture* Hover(int k) { return Fake(1 + k); }
    static RwTexture* State(int k) { return Fake(8 + k); }
    // The two variants of a sector sit side by side: sector 3 has 21 as worn and 22 as taken off.
    static RwTexture* Icon(int k, int variant) { return Fake(15 + 2 * k + variant); }
    static RwTexture* Label(int i) { return Fake(29 + i); }

    // Sets hover and mask, draws one frame and returns its textures in drawing order. The full
    // records stay in draws() until the next call, for checks of place and colour.
    std::vector<const RwTexture*> Frame(float fade, int hovered, uint32_t mask) {
        wheelInput.hoveredSector.store(hovered);
        takenOffMask.store(mask);
        draws().clear();
        DrawWheelFrame(fade, screen);
        std::vector<const RwTexture*> textures;
        for (const Draw& d : draws()) textures.push_back(d.texture);
        return textures;
    }

    // Only the addresses matter: 1 ring + 7 hover + 7 state + 14 icons + 8 labels take the slots 0
    // to 36.
    static inline uint64_t storage[kWheelTextureCount];
    // Initialised before SetUp runs, so it takes the function table as it was before the recorder
    // went in.
    const Restored<game::Functions> functions{game::fn};
    ScreenFrame screen{};
    // A reference, so it shows the layout that SetUp assigns to `screen` later.
    const OverlayLayout& layout = screen.layout;
};

// The order matters because later quads cover earlier ones: ring, state wedges, hover wedge,
// icons, label.
TEST_F(WheelDrawingTest, DrawListFollowsHoverAndTakenOffMask) {
    // Bit k of the mask picks the variant of sector k: mask 8 gives variant 1 for sector 3 and
    // variant 0 for the others.
    auto icons = [](uint32_t mask) {
        std::vector<const RwTexture*> list;
        for (int k = 0; k < 7; ++k) list.push_back(Icon(k, (mask >> k) & 1u));
        return list;
    };
    auto join = [](std::vector<const RwTexture*> a, const std::vector<const RwTexture*>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const struct {
        const char* name;
        int hovered;
        uint32_t mask;
        std::vector<const RwTexture*> expected;
    } cases[] = {
        {"idle", -1, 0, join(join({Ring()}, icons(0)), {Label(0)})},
        {"sector 3 pressed and taken off", 3, 1u << 3,
         join(join({Ring(), State(3), Hover(3)}, icons(1u << 3)), {Label(4)})},
        {"all taken off", -1, 0x7f,
         join(join({Ring(), State(0), State(1), State(2), State(3), State(4), State(5), State(6)},
                   icons(0x7f)),
              {Label(0)})},
        {"hover 7 is no hover", 7, 0, join(join({Ring()}, icons(0)), {Label(0)})},
        {"hover -2 is no hover", -2, 0, join(join({Ring()}, icons(0)), {Label(0)})},
        {"higher mask bits ignored", 6, 0x180,
         join(join({Ring(), Hover(6)}, icons(0)), {Label(7)})},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Frame(1.0f, c.hovered, c.mask), c.expected) << c.name;
        // The shared sprite must not keep pointing at a texture that a later release destroys.
        EXPECT_EQ(overlaySprite.texture, nullptr) << c.name;
        for (const Draw& d : draws()) {
            EXPECT_TRUE(d.throughOverlaySprite) << c.name;
            // White at full alpha leaves the colours of the texture as they were painted.
            EXPECT_EQ(d.colour.r, 255);
            EXPECT_EQ(d.colour.g, 255);
            EXPECT_EQ(d.colour.b, 255);
            EXPECT_EQ(d.colour.a, 255);
        }
    }
}

// Eleven draws: ring, one state wedge, one hover wedge, seven icons and the label, so the icons
// start at index 3 and the label is at 10.
TEST_F(WheelDrawingTest, PlacesEveryQuadAroundTheWheelCentre) {
    Frame(1.0f, 3, 1u << 3);
    ASSERT_EQ(draws().size(), 11u);
    const float cx = 0.65f * 1280, cy = 0.5016f * 720;
    // Ring and both wedges: the ring's size, one texture pixel per screen pixel.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(draws()[i].width, 512.0f);
        EXPECT_EQ(draws()[i].height, 512.0f);
        EXPECT_FLOAT_EQ(draws()[i].left, cx - 256.0f);
        EXPECT_FLOAT_EQ(draws()[i].top, cy - 256.0f);
    }
    // Icons on the circle midway between disc and rim, the pressed one at 92 %.
    const float rho = (layout.innerRadius + layout.outerRadius - layout.rimWidth) / 2.0f;
    // Angles run clockwise from straight up, and each icon sits in the middle of its sector. For k
    // = 3 the angle is 3.5 * 2 pi / 7 = pi, straight below the centre.
    for (int k = 0; k < 7; ++k) {
        const Draw& d = draws()[3 + k];
        // The hovered icon shrinks to 58.88 pixels.
        const float side = k == 3 ? 64.0f * 0.92f : 64.0f;
        const float angle = (k + 0.5f) * 2.0f * 3.14159265f / 7.0f;
        EXPECT_FLOAT_EQ(d.width, side) << k;
        EXPECT_FLOAT_EQ(d.height, side) << k;
        // The centre is compared rather than the corner, so the smaller icon is held to the same
        // circle as the others.
        EXPECT_NEAR(d.left + side / 2, cx + rho * std::sin(angle), 1e-3f) << k;
        EXPECT_NEAR(d.top + side / 2, cy - rho * std::cos(angle), 1e-3f) << k;
    }
    const Draw& label = draws()[10];
    EXPECT_EQ(label.texture, Label(4)) << "PANTS";
    EXPECT_EQ(label.width, 256.0f);
    EXPECT_EQ(label.height, 64.0f);
    EXPECT_FLOAT_EQ(label.left, cx - 128.0f);
}

// Nine draws are the ring, seven icons and a label. At 0.036 alpha rounds down to 0 and the whole
// frame is skipped, not drawn invisibly.
TEST_F(WheelDrawingTest, FadeSetsAlphaAndZoom) {
    const struct {
        float fade;
        size_t draws;
        uint8_t alpha;
        float ringSide;
    } cases[] = {
        {0.5f, 9, 127, 0.93f * 512},
        {0.1f, 9, 7, 0.86392f * 512},
        {0.037f, 9, 1, 0.86056f * 512},
        {0.036f, 0, 0, 0},
        {0.002f, 0, 0, 0},
    };
    for (const auto& c : cases) {
        Frame(c.fade, -1, 0);
        ASSERT_EQ(draws().size(), c.draws) << c.fade;
        if (c.draws == 0) continue;
        EXPECT_NEAR(draws()[0].width, c.ringSide, 0.01f) << c.fade;
        // The zoom is taken from the ring as drawn, so the icon check below fails if the two are
        // scaled differently.
        const float zoom = draws()[0].width / 512.0f;
        // The icons move in with the zoom.
        const float rho = (layout.innerRadius + layout.outerRadius - layout.rimWidth) / 2.0f;
        // Icon 3 lies straight below the centre, so its distance from the centre shows in y alone.
        const Draw& icon3 = draws()[1 + 3];
        EXPECT_NEAR(icon3.top + icon3.height / 2, 0.5016f * 720 + rho * zoom, 1e-3f) << c.fade;
        for (const Draw& d : draws()) EXPECT_EQ(d.colour.a, c.alpha) << c.fade;
    }
}

// Two of the nine idle draws drop out; the other seven must still be made.
TEST_F(WheelDrawingTest, MissingTexturesAreSkipped) {
    wheelTextures.icons[2][0] = nullptr;
    wheelTextures.labels[0] = nullptr;
    EXPECT_EQ(Frame(1.0f, -1, 0).size(), 7u);
}

// Without the clamp, a cast to eight bits would turn 300 into 44 and -4 into 252.
TEST(DrawCenteredTexture, ClampsAlphaAndSkipsNothingToDraw) {
    const Restored<game::Functions> functions(game::fn);
    game::fn.spriteDraw = &RecordDraw;
    static uint64_t fake;
    RwTexture* texture = reinterpret_cast<RwTexture*>(&fake);
    const struct {
        RwTexture* texture;
        int32_t alpha;
        size_t draws;
        uint8_t drawnAlpha;
    } cases[] = {
        {texture, 300, 1, 255}, {texture, 255, 1, 255}, {texture, 1, 1, 1},
        {texture, 0, 0, 0},     {texture, -4, 0, 0},    {nullptr, 255, 0, 0},
    };
    for (const auto& c : cases) {
        draws().clear();
        DrawCenteredTexture(c.texture, c.alpha, 100.0f, 50.0f, 40.0f, 20.0f);
        ASSERT_EQ(draws().size(), c.draws) << c.alpha;
        // Holds for the skipped cases too: the sprite is left without a texture whether or not
        // anything was drawn.
        EXPECT_EQ(overlaySprite.texture, nullptr);
        if (c.draws == 0) continue;
        EXPECT_EQ(draws()[0].texture, texture);
        EXPECT_EQ(draws()[0].colour.a, c.drawnAlpha);
        // The position given is the centre: 100 - 40 / 2 = 80 and 50 - 20 / 2 = 40.
        EXPECT_EQ(draws()[0].left, 80.0f);
        EXPECT_EQ(draws()[0].top, 40.0f);
        EXPECT_EQ(draws()[0].width, 40.0f);
        EXPECT_EQ(draws()[0].height, 20.0f);
    }
}

}  // namespace
