#include "overlay/OverlayFrame.h"

#include <algorithm>

#include "core/Maths.h"
#include "input/WheelInput.h"
#include "overlay/OverlayLayout.h"
#include "overlay/WheelDrawing.h"
#include "overlay/WheelTextures.h"
#include "platform/Clock.h"
#include "platform/Game.h"

OverlayFrameState overlayFrame = {0, 0.0f};

float StepFade(float fade, float target, float frameSeconds) {
    const float step = std::min(frameSeconds, kMaxFrameStep) / kFadeSeconds;
    if (fade < target) return std::min(fade + step, target);
    if (fade > target) return std::max(fade - step, target);
    return fade;
}

namespace {

// One HUD frame of the overlay; true when it drew the wheel.
bool DrawOverlayFrame() {
    const int64_t now = platform::SteadyClockMs();
    const float frameSeconds = core::FrameStepSeconds(overlayFrame.lastFrameMs, now);
    overlayFrame.lastFrameMs = now;
    overlayFrame.fade =
        StepFade(overlayFrame.fade, wheelInput.isOpen.load() ? 1.0f : 0.0f, frameSeconds);

    if (overlayFrame.fade <= kVisibleFade) return false;
    if (game::UserPaused() || game::CodePaused() || game::CutsceneRunning()) return false;

    if (wheelInput.isOpen.load()) game::HoldCamera();

    const game::ScreenSize screen = game::ReadScreenSize();
    if (screen.width < kMinScreenSide || screen.height < kMinScreenSide) return false;
    const OverlayLayout layout = ComputeOverlayLayout(screen.width, screen.height);

    const float w = static_cast<float>(screen.width);
    const float h = static_cast<float>(screen.height);
    if (WheelTexturesNeedRebuild(w, h) &&
        !BuildWheelTextures(screen.width, screen.height, layout)) {
        return false;  // logged by the build; tried again next frame
    }

    PublishWheelGeometry(layout.centreX, layout.centreY, layout.outerRadius, layout.innerRadius);
    return DrawWheelFrame(overlayFrame.fade, layout);
}

}  // namespace

void OnDrawHud() {
    // The touch hook takes touches only while the wheel is on screen.
    SetWheelOnScreen(DrawOverlayFrame());
}
