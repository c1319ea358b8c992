// The overlay in the simulated game: fade, gates, texture builds and their
// failures, rebuilds on a size change, and release at the renderer's shutdown.
#include <algorithm>
#include <bit>

#include "SimTest.h"
#include "overlay/TextureTable.h"
#include "tests/MessageLines.h"

namespace {

const std::string kBuildFailed = MessageLine(Message::kTextureBuildFailed);
constexpr int kTextures = kWheelTextureCount;
constexpr int kIdleDraws = 9;  // ring, seven icons, label

class OverlayTest : public SimTest {
  protected:
    // Double tap, then frames until the ring is drawn fully faded in.
    void OpenWheel() {
        sim::DoubleTapCentre();
        for (int frame = 0; frame < 12; ++frame) {
            sim::Frame();
            const std::vector<sim::DrawRecord> draws = sim::DrawsOfLastFrame();
            if (!draws.empty() && draws[0].a == 255) return;
        }
        FAIL() << "the wheel did not open";
    }
    static int RebuildCalls() {
        int count = 0;
        for (const sim::ClothesCall& call : sim::ClothesCalls()) {
            if (call.kind == sim::ClothesCall::RebuildPlayer) ++count;
        }
        return count;
    }
    static void ExpectNoTextureLeaks() {
        EXPECT_EQ(sim::TextureErrors(), 0);
        EXPECT_EQ(sim::LiveImages(), 0);
        EXPECT_EQ(sim::LiveRasters(), 0);
    }
};

// [SECTION] Fade

TEST_F(OverlayTest, FadesInOverTenFramesFromTheFirstFrame) {
    Load();
    sim::DoubleTapCentre();
    sim::AdvanceMs(300);  // no HUD frame yet: the first one counts as 16 ms all the same
    const struct {
        uint8_t alpha;
        float zoom;
    } expected[] = {{7, 0.86392f},   {26, 0.87456f},  {55, 0.89024f},  {89, 0.90928f},
                    {127, 0.93f},    {165, 0.95072f}, {199, 0.96976f}, {228, 0.98544f},
                    {247, 0.99608f}, {255, 1.0f}};
    for (int frame = 0; frame < 10; ++frame) {
        sim::Frame();
        const std::vector<sim::DrawRecord> draws = sim::DrawsOfLastFrame();
        ASSERT_EQ(draws.size(), static_cast<size_t>(kIdleDraws)) << "frame " << frame + 1;
        EXPECT_EQ(draws[0].a, expected[frame].alpha) << "frame " << frame + 1;
        EXPECT_NEAR(draws[0].width, expected[frame].zoom * draws[0].textureWidth, 0.01f)
            << "frame " << frame + 1;
    }
    const sim::DrawRecord ring = sim::DrawsOfLastFrame()[0];
    EXPECT_EQ(ring.width, 512.0f) << "one texture pixel per screen pixel";
    EXPECT_EQ(ring.textureWidth, 512);
    EXPECT_FLOAT_EQ(ring.left, 0.65f * 1280 - 256);
    EXPECT_FLOAT_EQ(ring.top, 0.5016f * 720 - 256);
    EXPECT_EQ(sim::SpriteTextureAfterDraw(), nullptr) << "the sprite keeps no texture";
}

// The fade follows the frames' own spacing: at 33 ms apart it is in after six
// frames (the first HUD frame counts as 16 ms, each later one as 33).
TEST_F(OverlayTest, FramesThirtyThreeMillisecondsApartFadeInOverSixFrames) {
    Load();
    sim::DoubleTapCentre();
    sim::Frames(5, 33);
    EXPECT_LT(sim::DrawsOfLastFrame().at(0).a, 255);
    sim::Frame(33);
    EXPECT_EQ(sim::DrawsOfLastFrame().at(0).a, 255);
}

TEST_F(OverlayTest, NothingIsBuiltBeforeTheWheelFirstShows) {
    Load();
    sim::Frames(5);
    EXPECT_TRUE(sim::Draws().empty());
    EXPECT_EQ(sim::TexturesCreated(), 0);
}

TEST_F(OverlayTest, FadesOutAfterTheCloseAndStopsDrawing) {
    Load();
    OpenWheel();
    sim::Tap(sim::WheelCentre());  // the centre disc closes the wheel
    int drawnFrames = 0;
    for (int frame = 0; frame < 15; ++frame) {
        sim::Frame();
        if (!sim::DrawsOfLastFrame().empty()) ++drawnFrames;
    }
    EXPECT_EQ(drawnFrames, 9);
    EXPECT_EQ(sim::LiveTextures(), kTextures) << "kept for the next open";
}

// [SECTION] Gates

TEST_F(OverlayTest, PauseOrCutsceneDrawsNothingWhileTheFadeGoesOn) {
    const struct {
        const char* name;
        void (*set)(bool);
    } gates[] = {{"user pause", sim::SetUserPause},
                 {"code pause", sim::SetCodePause},
                 {"cutscene", sim::SetCutscene}};
    for (const auto& gate : gates) {
        sim::ResetWorld();
        Load();
        OpenWheel();
        sim::Tap(sim::WheelCentre());
        gate.set(true);
        for (int frame = 0; frame < 5; ++frame) {
            sim::Frame();
            EXPECT_TRUE(sim::DrawsOfLastFrame().empty()) << gate.name;
        }
        gate.set(false);
        sim::Frame();
        // Six 16 ms steps down from 1: 0.4 -> alpha 89, not the 0.9 of a paused fade.
        const std::vector<sim::DrawRecord> draws = sim::DrawsOfLastFrame();
        ASSERT_FALSE(draws.empty()) << gate.name;
        EXPECT_EQ(draws[0].a, 89) << gate.name;
        mod.reset();
    }
}

TEST_F(OverlayTest, ScreenBelowOneHundredPixelsDrawsNothingAndPublishesNoGeometry) {
    const struct { int width, height; } screens[] = {{200, 99}, {99, 200}};
    for (const auto& screen : screens) {
        sim::ResetWorld();
        sim::SetScreenSize(screen.width, screen.height);
        Load();
        sim::DoubleTapCentre();
        sim::Frames(12);
        EXPECT_TRUE(sim::Draws().empty()) << screen.width << " x " << screen.height;
        EXPECT_EQ(sim::TexturesCreated(), 0);
        // The wheel is open, but with no geometry a press hits no sector.
        sim::Tap(sim::SectorPoint(0));
        sim::Frames(120);
        EXPECT_EQ(RebuildCalls(), 0) << screen.width << " x " << screen.height;
        mod.reset();
    }
}

// [SECTION] Camera hold

TEST_F(OverlayTest, TheHudFrameHoldsTheCameraOnlyWhileTheWheelIsOpen) {
    Load();
    OpenWheel();
    sim::SetCameraStick(300, -200);
    sim::DrawHud();  // no tick in between: the HUD frame holds the camera by itself
    EXPECT_EQ(sim::CameraStickWord(), 0u);
    EXPECT_EQ(sim::PreviousCameraStickWord(), 0u);

    sim::Tap(sim::WheelCentre());  // closed: the wheel fades out
    sim::SetCameraStick(300, -200);
    sim::AdvanceMs(16);
    sim::DrawHud();
    EXPECT_FALSE(sim::DrawsOfLastFrame().empty()) << "still fading out";
    EXPECT_NE(sim::CameraStickWord(), 0u);
    EXPECT_NE(sim::PreviousCameraStickWord(), 0u);
}

// [SECTION] Texture builds

TEST_F(OverlayTest, FailedBuildIsTriedOnceASecondDrawsNothingAndRecoversByItself) {
    const sim::TextureFailure stages[] = {sim::TextureFailure::Image, sim::TextureFailure::Pixels,
                                          sim::TextureFailure::Raster,
                                          sim::TextureFailure::Texture};
    for (const sim::TextureFailure stage : stages) {
        sim::ResetWorld();
        sim::ClearLog();
        sim::SetScreenSize(320, 180);
        sim::SetTextureFailure(stage);
        Load();
        sim::DoubleTapCentre();
        sim::Frames(4);
        EXPECT_EQ(sim::CountLog(kBuildFailed), 1) << "one attempt, one line";
        EXPECT_TRUE(sim::Draws().empty());
        EXPECT_EQ(sim::LiveTextures(), 0);
        ExpectNoTextureLeaks();
        sim::Tap(sim::SectorPoint(0));  // no geometry published: hits nothing
        // 16 ms frames: the attempts come on the frames 1008 and 2016 ms after the first.
        sim::Frames(59);
        EXPECT_EQ(sim::CountLog(kBuildFailed), 1) << "63 frames, 992 ms: not yet";
        sim::Frame();
        EXPECT_EQ(sim::CountLog(kBuildFailed), 2) << "1008 ms after the first attempt";
        sim::Frames(60);
        EXPECT_EQ(RebuildCalls(), 0);
        EXPECT_EQ(sim::CountLog(kBuildFailed), 2);

        sim::SetTextureFailure(sim::TextureFailure::None);
        sim::Frames(2);
        EXPECT_TRUE(sim::DrawsOfLastFrame().empty()) << "still waiting out the second";
        sim::Frame();
        EXPECT_EQ(sim::DrawsOfLastFrame().size(), static_cast<size_t>(kIdleDraws));
        EXPECT_EQ(sim::LiveTextures(), kTextures);
        sim::Frames(3);
        EXPECT_EQ(sim::CountLog(kBuildFailed), 2) << "no line once built";
        EXPECT_EQ(sim::TexturesCreated(), kTextures) << "built once";
        EXPECT_EQ(sim::TextureErrors(), 0);
        ExpectNoTextureLeaks();
        sim::Tap(sim::SectorPoint(0));  // the geometry is there now: the hat comes off
        sim::Frames(120);
        EXPECT_EQ(RebuildCalls(), 1);
        mod.reset();
    }
}

TEST_F(OverlayTest, FailedBuildIsTriedAtOnceAfterASizeChangeOrAShutdown) {
    sim::SetScreenSize(320, 180);
    sim::SetTextureFailure(sim::TextureFailure::Raster);
    Load();
    sim::DoubleTapCentre();
    const struct {
        const char* what;
        void (*change)();
        int attempts;  // in all, after the change and one more frame
    } steps[] = {
        {"same size", [] {}, 1},
        {"one pixel wider", [] { sim::SetScreenSize(321, 180); }, 2},
        {"one pixel lower", [] { sim::SetScreenSize(321, 179); }, 3},
        {"renderer shut down", [] { sim::ShutdownRenderWare(); }, 4},
        {"same size again", [] {}, 4},
    };
    for (const auto& step : steps) {
        step.change();
        sim::Frames(2);
        EXPECT_EQ(sim::CountLog(kBuildFailed), step.attempts) << step.what;
        EXPECT_TRUE(sim::Draws().empty()) << step.what;
    }
    ExpectNoTextureLeaks();
}

TEST_F(OverlayTest, AnyOnePixelSizeChangeRebuildsOnce) {
    Load();
    OpenWheel();
    sim::Frames(20);
    EXPECT_EQ(sim::TexturesCreated(), kTextures) << "an unchanged size never rebuilds";
    const struct {
        int width, height;
    } sizes[] = {{1281, 720}, {1281, 721}, {1280, 721}, {1280, 720}, {1279, 720}, {1279, 719}};
    int builds = 1;
    for (const auto& size : sizes) {
        sim::SetScreenSize(size.width, size.height);
        sim::Frames(3);
        ++builds;
        EXPECT_EQ(sim::TexturesCreated(), builds * kTextures) << size.width << " x " << size.height;
        EXPECT_EQ(sim::LiveTextures(), kTextures);
        const sim::DrawRecord ring = sim::DrawsOfLastFrame().at(0);
        EXPECT_NEAR(ring.left + ring.width / 2, 0.65f * size.width, 1e-3f);
        EXPECT_NEAR(ring.top + ring.height / 2, 0.5016f * size.height, 1e-3f);
    }
    ExpectNoTextureLeaks();
}

TEST_F(OverlayTest, ShutdownReleasesEveryTextureOnceAndTheNextFrameRebuilds) {
    sim::SetScreenSize(200, 100);
    Load();
    OpenWheel();
    for (int i = 0; i < 100; ++i) {  // each frame rebuilds: the height alternates
        sim::SetScreenSize(200, 100 + (i + 1) % 2);
        sim::Frame();
        ASSERT_EQ(sim::LiveTextures(), kTextures) << "rebuild " << i;
    }
    EXPECT_EQ(sim::TexturesCreated(), 101 * kTextures);

    sim::ShutdownRenderWare();
    EXPECT_EQ(sim::LiveTextures(), 0);
    sim::ShutdownRenderWare();  // nothing left to destroy twice
    ExpectNoTextureLeaks();

    sim::Frame();
    EXPECT_EQ(sim::LiveTextures(), kTextures);
    EXPECT_EQ(sim::DrawsOfLastFrame().size(), static_cast<size_t>(kIdleDraws));
    sim::ShutdownRenderWare();
    EXPECT_EQ(sim::LiveTextures(), 0);
    ExpectNoTextureLeaks();
}

// [SECTION] Band widths in the textures

// Pixel (column, row) of a texture, RGBA.
const uint8_t* TexturePixel(const RwTexture* texture, int column, int row) {
    return &sim::TexturePixels(texture)[(static_cast<size_t>(row) * sim::TextureWidth(texture) +
                                         static_cast<size_t>(column)) *
                                        4];
}

// Pixel centres k + 0.5 (k = 0, 1, ...) lying at most `limit` from a line.
int CentresWithin(double limit) {
    int count = 0;
    while (count + 0.5 <= limit) ++count;
    return count;
}

TEST_F(OverlayTest, SeparatorGapAndDiscEdgeHaveTheirWidths) {
    for (int height : {360, 1080, 2160}) {
        SCOPED_TRACE(testing::Message() << "screen height " << height);
        sim::ResetWorld();
        sim::SetScreenSize(2 * height, height);
        Load();
        OpenWheel();
        const std::vector<const RwTexture*> textures = sim::LiveTexturesInCreationOrder();
        ASSERT_EQ(textures.size(), static_cast<size_t>(kTextures));
        const double h = height;
        const double outer = 0.232 * h, inner = 0.118 * h, rim = 0.0115 * h;
        const double line = std::max(0.0066 * h, 2.0);

        // Ring: the separator straight up is clear over the line width, centred on the ray.
        const RwTexture* ring = textures[0];
        const int n = sim::TextureWidth(ring);
        const int midRow = n / 2 - static_cast<int>((inner + outer - rim) / 2);
        int clearRight = 0, clearLeft = 0;
        while (TexturePixel(ring, n / 2 + clearRight, midRow)[3] == 0) ++clearRight;
        while (TexturePixel(ring, n / 2 - 1 - clearLeft, midRow)[3] == 0) ++clearLeft;
        EXPECT_EQ(clearRight, CentresWithin(line / 2 - 0.5)) << "separator, right half";
        EXPECT_EQ(clearLeft, CentresWithin(line / 2 - 0.5)) << "separator, left half";

        // Wedges: sector 0 starts half the gap right of the ray, sector 6 ends half the
        // gap left of it (wedges are drawn at half resolution, every length halved).
        const RwTexture* firstWedge = textures[1];
        const RwTexture* lastWedge = textures[13];
        const int m = sim::TextureWidth(firstWedge);
        const int wedgeRow = m / 2 - static_cast<int>((inner + outer - rim) / 4);
        int rightGap = 0, leftGap = 0;
        while (TexturePixel(firstWedge, m / 2 + rightGap, wedgeRow)[3] == 0) ++rightGap;
        while (TexturePixel(lastWedge, m / 2 - 1 - leftGap, wedgeRow)[3] == 0) ++leftGap;
        const int halfGap = CentresWithin(line / 4 - 0.5);
        EXPECT_EQ(rightGap, halfGap) << "gap right of the ray";
        EXPECT_EQ(leftGap, halfGap) << "gap left of the ray";

        // Centre disc: pure disc colour out to r - 0.5, one pixel of blend into the ring.
        int disc = 0, edge = 0;
        for (int row = n / 2; row < n; ++row) {
            const uint8_t* px = TexturePixel(ring, n / 2, row);
            if (px[0] == 255 && px[3] == 26) {
                ++disc;
            } else if (px[0] == 0 && px[3] == 87) {
                break;  // the ring's body
            } else {
                ++edge;
            }
        }
        EXPECT_EQ(disc, static_cast<int>(inner)) << "disc radius";
        EXPECT_EQ(edge, 1) << "disc edge";
        mod.reset();
    }
}

// [SECTION] What the wheel shows

TEST_F(OverlayTest, PressedSectorShowsItsWedgesShrunkenIconAndLabel) {
    Load();
    OpenWheel();
    const std::vector<sim::DrawRecord> idle = sim::DrawsOfLastFrame();
    const sim::ScreenPoint pants = sim::SectorPoint(3);
    sim::Touch(sim::kPress, 0, pants.x, pants.y);  // held: the hover stays
    sim::Frame();  // the tick takes the press and marks the pants as changing
    const std::vector<sim::DrawRecord> draws = sim::DrawsOfLastFrame();
    ASSERT_EQ(draws.size(), 11u);
    EXPECT_EQ(draws[0].texture, idle[0].texture) << "same ring, no rebuild";
    for (int i : {1, 2}) {
        EXPECT_EQ(draws[i].textureWidth, 256) << "wedges at half resolution";
        EXPECT_EQ(draws[i].width, 512.0f) << "drawn at the ring's size";
    }
    EXPECT_NE(draws[1].texture, draws[2].texture) << "blue wedge, then white";
    for (int k = 0; k < 7; ++k) {
        const sim::DrawRecord& icon = draws[3 + k];
        EXPECT_EQ(icon.texture == idle[1 + k].texture, k != 3) << "icon " << k << " variant";
        EXPECT_FLOAT_EQ(icon.width, k == 3 ? 0.92f * 64 : 64.0f) << "icon " << k;
    }
    EXPECT_NE(draws[10].texture, idle[8].texture) << "PANTS, not INFO";
    EXPECT_EQ(sim::SpriteTextureAfterDraw(), nullptr);
}

}  // namespace
