#include "overlay/OverlayFrame.h"

#include <algorithm>

#include "core/Maths.h"
#include "input/WheelInput.h"
#include "overlay/WheelDrawing.h"
#include "overlay/WheelTextures.h"
#include "platform/Clock.h"
#include "platform/Game.h"
#include "platform/Messages.h"

OverlayFrameState overlayFrame = {0, 0.0f, false, 0, 0};

float StepFade(float fade, float target, float frameSeconds) {
    // A clock that went back counts as no time: a negative step would carry the
    // fade away from its target without bound.
    const float step = std::clamp(frameSeconds, 0.0f, kMaxFrameStep) / kFadeSeconds;
    if (fade < target) return std::min(fade + step, target);
    if (fade > target) return std::max(fade - step, target);
    return fade;
}

namespace {

// One line per refused size: the first frame on it says why, later ones are quiet.
void NoteRefusedScreen(const ScreenFrame& screen) {
    OverlayFrameState& frame = overlayFrame;
    if (frame.screenRefused && frame.refusedWidth == screen.width &&
        frame.refusedHeight == screen.height) {
        return;
    }
    frame.screenRefused = true;
    frame.refusedWidth = screen.width;
    frame.refusedHeight = screen.height;
    if (screen.refusal == ScreenRefusal::kOutOfRange) {
        LogScreenOutOfRange(screen.width, screen.height, kMinScreenSide, kMaxScreenSide);
    } else {
        LogWheelTextureTooLarge(screen.width, screen.height, LargestTextureSide(screen.sizes),
                                kMaxTextureSide);
    }
}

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

    // The size read once; the layout and the textures' sizes derived once, here.
    // Not drawn, no geometry, nothing allocated on a size the wheel cannot take.
    const game::ScreenSize size = game::ReadScreenSize();
    const ScreenFrame screen = ScreenFrameFor(size.width, size.height);
    if (screen.refusal != ScreenRefusal::kNone) {
        NoteRefusedScreen(screen);
        return false;
    }
    overlayFrame.screenRefused = false;

    const float w = static_cast<float>(screen.width);
    const float h = static_cast<float>(screen.height);
    if (WheelTexturesNeedRebuild(w, h)) {
        if (!WheelBuildDue(w, h, now)) return false;    // a failed build waits a second
        if (!BuildWheelTextures(screen)) return false;  // logged
    }

    const OverlayLayout& layout = screen.layout;
    PublishWheelGeometry(layout.centreX, layout.centreY, layout.outerRadius, layout.innerRadius);
    return DrawWheelFrame(overlayFrame.fade, screen);
}

}  // namespace

void OnDrawHud() {
    // The touch hook takes touches only while the wheel is on screen.
    SetWheelOnScreen(DrawOverlayFrame());
}
