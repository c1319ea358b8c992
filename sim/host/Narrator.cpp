// The narrator: each touch and each change the player would see, in words.
//
// [SECTION] Lines            the form of a line, the library's log lines read back
// [SECTION] Touches          where a touch landed and whether the game saw it
// [SECTION] The game's seams the log, the clothing calls, the camera, the HUD's sprites
// [SECTION] The wheel        opened, closed and why, hidden and why, shown again
#include "sim/Narrator.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "clothing/Clothing.h"
#include "platform/Messages.h"
#include "sim/Actions.h"
#include "sim/Clock.h"
#include "sim/Game.h"
#include "sim/Log.h"

namespace sim {
namespace {

// [SECTION] Lines
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...) {
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

const char* ItemName(int item) {
    return item >= 0 && item < kWheelItemCount ? kWheelItems[item].label : "?";
}

// Whether `text` is a line of `message`: its fixed start (up to the first value)
// matches. The text after it, where the first value stands, goes to *rest.
bool IsLine(const std::string& text, Message message, const char** rest = nullptr) {
    const char* format = MessageTextOf(message);
    const size_t fixed = std::strcspn(format, "%");
    if (text.compare(0, fixed, format, fixed) != 0) return false;
    if (format[fixed] == '\0' && text.size() != fixed) return false;
    if (rest != nullptr) *rest = text.c_str() + fixed;
    return true;
}

}  // namespace

Narrator::Narrator(Say say, int64_t startNs) : say_(std::move(say)), startNs_(startNs) {}

void Narrator::Line(const char* tag, const std::string& text) {
    const double seconds = static_cast<double>(ClockNs() - startNs_) / 1e9;
    say_(Format("  %-9s t=%.3fs  ", tag, seconds) + text);
}

void Narrator::Start() {
    started_ = true;
    SetCameraInput(12, -7);  // a thumb resting on the camera stick
    logRead_ = LogLines().size();
    clothesRead_ = ClothesCalls().size();
    drawsRead_ = Draws().size();
    ticksSeen_ = TicksDone();
    hudFramesSeen_ = HudFrames();
    for (int k = 0; k < kWheelItemCount; ++k) {
        textureKeys_[k] = TextureKey(kWheelItems[k].clothesSlot);
        modelKeys_[k] = ModelKeyOfTextureSlot(kWheelItems[k].clothesSlot);
    }
}

// [SECTION] Touches
void Narrator::Touched(int kind, int index, int x, int y, bool reachedGame) {
    if (!started_) return;
    const WheelSpot spot = WheelSpotAt(x, y);
    std::string text;
    if (kind == 1) {
        text = Format("press at (%d, %d), finger %d", x, y, index);
        if (spot.inCentreCell && reachedGame) text += ", in the centre cell";
    } else if (kind == 2) {
        text = Format("release of finger %d", index);
    } else {
        text = Format("move of finger %d to (%d, %d)", index, x, y);
    }
    if (reachedGame) {
        Line("[touch]", text + ": passed to the game");
        return;
    }
    text += ": taken by the wheel";
    if (index < 0 || index > 15) {
        text += " (it follows fingers 0..15 only: nothing happens)";
    } else if (kind == 1 && spot.place == WheelSpot::kCentreDisc) {
        centrePressed_ = true;
        text += ", on the centre: it closes";
    } else if (kind == 1 && spot.place == WheelSpot::kSector) {
        text += Format(", on sector %s", ItemName(spot.sector));
    } else if (kind == 1) {
        text += ", on no sector: a miss";
    }
    Line("[touch]", text);
}

void Narrator::Restarted(bool reInitialised) {
    if (started_) restarted_ = reInitialised ? 2 : 1;
}

// [SECTION] The game's seams
void Narrator::Observe() {
    if (!started_) return;
    ObserveCamera();  // a tick opens and closes the wheel before it changes garments
    ObserveLog();
    ObserveClothes();
    ObserveHud();
}

void Narrator::ObserveLog() {
    const std::vector<LogLine> lines = LogLinesSince(logRead_);
    logRead_ += lines.size();
    for (const LogLine& line : lines) {
        const char* rest = nullptr;
        if (IsLine(line.text, Message::kAnimationStarted, &rest)) {
            Line("[gesture]", Format("gesture started for %s", ItemName(std::atoi(rest))));
        } else if (IsLine(line.text, Message::kSkeletonNotRecognised, &rest)) {
            Line("[gesture]", Format("no gesture: the skeleton was not recognised (code %d), so "
                                     "the garment changes at once",
                                     std::atoi(rest)));
        } else if (IsLine(line.text, Message::kTextureBuildFailed)) {
            texturesFailed_ = true;
        } else if (IsLine(line.text, Message::kScreenOutOfRange, &rest) ||
                   IsLine(line.text, Message::kWheelTextureTooLarge, &rest)) {
            if (std::sscanf(rest, "%dx%d", &refusedWidth_, &refusedHeight_) != 2) {
                refusedWidth_ = refusedHeight_ = -1;
            }
        }
    }
}

void Narrator::ObserveClothes() {
    const std::vector<ClothesCall> calls = ClothesCallsSince(clothesRead_);
    clothesRead_ += calls.size();
    for (const ClothesCall& call : calls) {
        if (call.kind != ClothesCall::SetTextureAndModel) continue;
        int item = 0;
        while (item < kWheelItemCount && kWheelItems[item].clothesSlot != call.slot) ++item;
        if (item == kWheelItemCount) {
            Line("[clothes]", Format("slot %d set to texture 0x%08x, model 0x%08x", call.slot,
                                     call.textureKey, call.modelKey));
            continue;
        }
        if (call.textureKey == 0 && call.modelKey == 0) {
            Line("[clothes]", Format("%s taken off (it was texture 0x%08x, model 0x%08x)",
                                     ItemName(item), textureKeys_[item], modelKeys_[item]));
        } else {
            Line("[clothes]", Format("%s put back (texture 0x%08x, model 0x%08x)", ItemName(item),
                                     call.textureKey, call.modelKey));
        }
    }
    // Garments put on through the game count too: the next change starts from them.
    for (int k = 0; k < kWheelItemCount; ++k) {
        textureKeys_[k] = TextureKey(kWheelItems[k].clothesSlot);
        modelKeys_[k] = ModelKeyOfTextureSlot(kWheelItems[k].clothesSlot);
    }
}

// After a tick the camera stick reads 0 exactly when the library held it: the wheel is open.
void Narrator::ObserveCamera() {
    const int64_t ticks = TicksDone();
    if (ticks == ticksSeen_) return;
    ticksSeen_ = ticks;
    const bool held = CameraStickWord() == 0 && PreviousCameraStickWord() == 0;
    if (held) {
        cameraHeldOnce_ = true;
        if (!open_) Opened();
    } else if (open_ && cameraHeldOnce_) {
        Closed();
    }
}

// The ring is the first sprite of a HUD frame that draws the wheel; its opacity
// rises while the wheel fades in and falls once it has closed.
void Narrator::ObserveHud() {
    const int64_t frames = HudFrames();
    if (frames == hudFramesSeen_) return;
    hudFramesSeen_ = frames;
    const std::vector<DrawRecord> draws = DrawsSince(drawsRead_);
    drawsRead_ += draws.size();
    int alpha = -1;
    for (const DrawRecord& draw : draws) {
        if (draw.frame == frames) {
            alpha = draw.a;
            break;
        }
    }
    if (alpha >= 0) {
        texturesFailed_ = false;
        refusedWidth_ = refusedHeight_ = -1;
        // Fading out: closed. Fading in, or back after frames without it at least as
        // bright as it went: opened, unless the camera tells that better.
        const bool fadingIn =
            alpha > lastDrawnAlpha_ || (lastAlpha_ < 0 && alpha >= lastDrawnAlpha_);
        if (open_ && alpha < lastDrawnAlpha_) {
            Closed();
        } else if (!open_ && !cameraHeldOnce_ && fadingIn) {
            Opened();
        }
        lastDrawnAlpha_ = alpha;
        if (open_ && hidden_) Line("[wheel]", shownSinceOpen_ ? "shown again" : "shown");
        if (open_) hidden_ = false, shownSinceOpen_ = true;
    } else if (open_ && !hidden_) {
        const std::string reason = HiddenReason();
        if (!reason.empty()) {
            Line("[wheel]", "hidden: " + reason);
            hidden_ = true;
            hiddenByCutscene_ = CurrentWorldState().cutscene;
        }
    }
    lastAlpha_ = alpha;
}

// [SECTION] The wheel
void Narrator::Opened() {
    Line("[wheel]", "opened");
    open_ = true;
    hidden_ = shownSinceOpen_ = false;
    centrePressed_ = false;
    restarted_ = 0;
}

void Narrator::Closed() {
    const std::string reason = CloseReason();
    Line("[wheel]", reason.empty() ? "closed" : "closed: " + reason);
    open_ = hidden_ = false;
    centrePressed_ = false;
    restarted_ = 0;
}

std::string Narrator::CloseReason() const {
    const WorldState world = CurrentWorldState();
    if (centrePressed_) return "the centre was pressed";
    if (restarted_ == 1) return "the game restarted";
    if (restarted_ == 2) return "the game re-initialised";
    if (!world.playerPresent) return "the player is gone";
    if (world.modelIndex != 0) return "the player is not the game's own player model";
    if (world.inVehicle) return "the player got into a vehicle";
    if (world.health <= 0.0f) return "the player died";
    // Without the camera a cutscene's close shows only once the cutscene is over.
    if (world.cutscene || (hidden_ && hiddenByCutscene_)) return "a cutscene started";
    return "";
}

std::string Narrator::HiddenReason() const {
    const WorldState world = CurrentWorldState();
    if (world.userPause || world.codePause) return "the game is paused";
    if (world.cutscene) return "a cutscene runs";
    if (texturesFailed_) return "the game could not make the wheel's textures";
    if (refusedWidth_ == ScreenWidth() && refusedHeight_ == ScreenHeight()) {
        return "the wheel is not drawn on this screen size";
    }
    return "";
}

}  // namespace sim
