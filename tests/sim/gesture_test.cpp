// Dressing gestures through the simulator with the real library: the hands go
// where the garment is, the hips lower and sit back only in the gestures that
// bend down, the feet stay where the game put them while the hips are fully
// lowered, and the skeleton is the game's own again when the gesture is over.
#include <cmath>
#include <cstring>

#include "SimTest.h"

namespace {

struct Vec {
    float x, y, z;
};
Vec Sub(Vec a, Vec b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
float Length(Vec v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

// Bone positions of the player's skeleton by bone ID: as posed now, and as the
// game computes them alone (the rest pose at the player's placement).
struct Bones {
    std::vector<sim::BonePose> posed;
    Vec At(int id) const {
        for (const sim::BonePose& b : posed) {
            if (b.boneId == id) return {b.pos[0], b.pos[1], b.pos[2]};
        }
        ADD_FAILURE() << "no bone " << id;
        return {0, 0, 0};
    }
};

Vec GamePosition(int id) {
    const sim::Placement p = sim::PlayerPlacementInWorld();
    const float h = p.headingDegrees * 3.14159265f / 180.0f;
    const float c = std::cos(h), s = std::sin(h);
    for (const sim::BonePose& b : sim::RestPose()) {
        if (b.boneId != id) continue;
        return {b.pos[0] * c - b.pos[1] * s + p.x, b.pos[0] * s + b.pos[1] * c + p.y,
                b.pos[2] + p.z};
    }
    ADD_FAILURE() << "no bone " << id;
    return {0, 0, 0};
}

Vec Forward() {
    const float h = sim::PlayerPlacementInWorld().headingDegrees * 3.14159265f / 180.0f;
    return {-std::sin(h), std::cos(h), 0.0f};
}

struct GestureCase {
    const char* name;
    int item;
    bool bendsDown;  // the hips lower and sit back
    int reachAbove;  // both hands rise above this bone at some frame (0: not checked)
    int reachBelow;  // both hands sink below this bone at some frame (0: not checked)
};

const GestureCase kCases[] = {
    {"HAT", 0, false, 5, 0},  // up above the neck
    {"PANTS", 3, true, 0, 0},
    {"SHOES", 4, true, 0, 42},  // down past the knees
    {"WATCH", 6, false, 0, 0},
};

class GestureSimTest : public SimTest {
  protected:
    void SetUp() override {
        SimTest::SetUp();
        Load();
        sim::Frames(2);
    }
};

TEST_F(GestureSimTest, HandsReachTheGarmentAndPlantedFeetStay) {
    for (const GestureCase& c : kCases) {
        SCOPED_TRACE(c.name);
        sim::DoubleTapCentre();
        sim::Frames(12);
        sim::Tap(sim::SectorPoint(c.item));

        float deepestDrop = 0.0f, farthestBack = 0.0f, worstPlantedFoot = 0.0f;
        int plantedFrames = 0, posedFrames = 0;
        bool handsAbove = false, handsBelow = false;
        for (int frame = 0; frame < 150; ++frame) {
            sim::Frame();
            const Bones bones{sim::ReadSkeleton(sim::PlayerHierarchy())};
            const Vec hipMove = Sub(bones.At(1), GamePosition(1));
            const float drop = -hipMove.z;
            const float back = -(hipMove.x * Forward().x + hipMove.y * Forward().y);
            deepestDrop = std::fmax(deepestDrop, drop);
            farthestBack = std::fmax(farthestBack, back);
            posedFrames += Length(Sub(bones.At(24), GamePosition(24))) > 0.001f ? 1 : 0;
            // Hips moved by 0.04 or more plant the legs fully.
            if (drop + back >= 0.0401f) {
                ++plantedFrames;
                for (int foot : {43, 53}) {
                    worstPlantedFoot = std::fmax(worstPlantedFoot,
                                                 Length(Sub(bones.At(foot), GamePosition(foot))));
                }
            }
            const float handLow = std::fmin(bones.At(24).z, bones.At(34).z);
            const float handHigh = std::fmax(bones.At(24).z, bones.At(34).z);
            if (c.reachAbove != 0 && handLow > bones.At(c.reachAbove).z) handsAbove = true;
            if (c.reachBelow != 0) {
                const float mark =
                    std::fmin(bones.At(c.reachBelow).z, bones.At(c.reachBelow + 10).z);
                if (handHigh < mark) handsBelow = true;
            }
        }
        EXPECT_GT(posedFrames, 50);
        EXPECT_EQ(handsAbove, c.reachAbove != 0);
        EXPECT_EQ(handsBelow, c.reachBelow != 0);
        if (c.bendsDown) {
            EXPECT_GT(deepestDrop, 0.04f);
            EXPECT_GT(farthestBack, 0.1f);
            EXPECT_GT(plantedFrames, 20);
            EXPECT_LE(worstPlantedFoot, 0.01f);
        } else {
            EXPECT_EQ(deepestDrop, 0.0f);
            EXPECT_EQ(farthestBack, 0.0f);
        }

        // Over: every bone is where the game put it.
        const Bones after{sim::ReadSkeleton(sim::PlayerHierarchy())};
        for (const sim::BonePose& b : after.posed) {
            EXPECT_LT(Length(Sub(after.At(b.boneId), GamePosition(b.boneId))), 1e-4f) << b.boneId;
        }
        sim::Tap(sim::WheelCentre());  // close the wheel before the next item
        sim::Frames(15);
    }
}

}  // namespace

// The screenshots show the pose: the small front and side views in the top left
// corner change when the body bows, and a screen too narrow for them still draws.
TEST_F(GestureSimTest, CornerViewsShowTheBowOnAnyScreen) {
    sim::SetPictures(true);
    sim::SetScreenSize(150, 600);  // the corner views do not fit across
    sim::Frames(2);
    EXPECT_EQ(sim::Framebuffer().size(), 150u * 600u * 4u);

    sim::SetScreenSize(1280, 720);
    sim::Frames(2);
    const std::vector<uint8_t> standing = sim::Framebuffer();
    sim::DoubleTapCentre();
    sim::Frames(12);
    sim::Tap(sim::SectorPoint(4));  // SHOES
    sim::Frame();
    sim::Tap(sim::WheelCentre());  // the wheel closes, the bow goes on
    sim::Frames(30);
    const std::vector<uint8_t>& bowing = sim::Framebuffer();
    int changed = 0;
    for (int k = 0; k < 2; ++k) {
        const sim::ScreenRect view = sim::CornerView(k);
        for (int y = view.top; y < view.bottom; ++y) {
            for (int x = view.left; x < view.right; ++x) {
                const size_t i = (static_cast<size_t>(y) * 1280 + x) * 4;
                changed += std::memcmp(&standing[i], &bowing[i], 3) != 0 ? 1 : 0;
            }
        }
    }
    EXPECT_GT(changed, 500);
}
