// The game's own code under each event the library subscribes to: it still
// runs, once, between the library's before and after handlers.
#include "SimTest.h"

namespace {

using sim::Call;

class EventTest : public SimTest {
  protected:
    void SetUp() override {
        SimTest::SetUp();
        Load();
        sim::DoubleTapCentre();
        sim::Frames(12);  // open and drawn: the textures exist
    }
};

TEST_F(EventTest, TheGamesCodeRunsAfterTheBeforeHandlersAndBeforeTheAfterHandlers) {
    const struct {
        const char* event;
        void (*drive)();
        std::vector<Call> order;
    } cases[] = {
        // After CGame::Process: the tick looks the player up once the game's tick is done.
        {"game process", sim::GameProcess, {Call::ProcessCode, Call::FindPlayerPed}},
        // After CHud::Draw: the wheel is drawn over the game's HUD.
        {"HUD", sim::DrawHud, {Call::HudDrawCode, Call::SpriteDraw}},
        // Before the RenderWare shutdown: the textures go while RenderWare still exists.
        {"RenderWare shutdown",
         sim::ShutdownRenderWare,
         {Call::TextureDestroy, Call::ShutdownRwCode}},
        // The restart handlers call nothing in the game; their order is tested below.
        {"restart", sim::Restart, {Call::RestartCode}},
        {"re-initialisation", sim::ReInitialise, {Call::ReInitCode}},
    };
    for (const auto& c : cases) {
        sim::ClearRecords();
        c.drive();
        EXPECT_EQ(sim::CallOrder(), c.order) << c.event;
    }
}

// The player's skeleton as the game's restart code sees it after updating it.
std::vector<sim::BonePose> poseInsideGameCode;
void UpdateSkeletonInsideGameCode() {
    sim::UpdateSkeletons();
    poseInsideGameCode = sim::ReadSkeleton(sim::PlayerHierarchy());
}

float RightHandHeight(const std::vector<sim::BonePose>& bones) {
    for (const sim::BonePose& bone : bones) {
        if (bone.boneId == 24) return bone.pos[2];
    }
    ADD_FAILURE() << "no right hand";
    return 0.0f;
}

// The restart handler forgets the gesture only once the game's own restart code
// is done: a skeleton update inside that code still shows the gesture.
TEST_F(EventTest, RestartHandlersRunAfterTheGamesOwnCode) {
    const struct {
        const char* event;
        void (*drive)();
        Call code;
    } cases[] = {
        {"restart", sim::Restart, Call::RestartCode},
        {"re-initialisation", sim::ReInitialise, Call::ReInitCode},
    };
    for (const auto& c : cases) {
        sim::Tap(sim::SectorPoint(0));  // HAT: the hands rise to the neck
        sim::Frames(30);
        sim::UpdateSkeletons();
        const float posedHand = RightHandHeight(sim::ReadSkeleton(sim::PlayerHierarchy()));

        poseInsideGameCode.clear();
        sim::SetStepInsideGameCode(c.code, UpdateSkeletonInsideGameCode);
        c.drive();
        sim::SetStepInsideGameCode(c.code, nullptr);
        ASSERT_FALSE(poseInsideGameCode.empty()) << c.event << ": the game's code did not run";
        EXPECT_EQ(RightHandHeight(poseInsideGameCode), posedHand) << c.event;

        sim::UpdateSkeletons();  // after the handler: the game's own pose
        EXPECT_LT(RightHandHeight(sim::ReadSkeleton(sim::PlayerHierarchy())), posedHand - 0.2f)
            << c.event;

        sim::DoubleTapCentre();  // the restart closed the wheel
        sim::Frames(12);
    }
}

}  // namespace
