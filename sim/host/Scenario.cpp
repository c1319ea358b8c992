// The scenario player: one command per line, each a call of the simulator.
//
// [SECTION] Words            names in any case, the lists every error gives
// [SECTION] Recording        record start / record stop into an animated WebP
// [SECTION] Commands
// [SECTION] The scenario
#include "sim/Scenario.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <vector>

#include "sim/Actions.h"
#include "sim/Animation.h"
#include "sim/Clock.h"
#include "sim/Game.h"
#include "sim/Log.h"
#include "sim/ModHost.h"
#include "sim/Png.h"

namespace sim {
namespace {

// [SECTION] Words
const char* const kItemNames[] = {"HAT", "MASK", "SHIRT", "PANTS", "SHOES", "CHAIN", "WATCH"};
constexpr const char* kSectorNames = "HAT, MASK, SHIRT, PANTS, SHOES, CHAIN, WATCH or 0..6";
constexpr const char* kCommandNames =
    "screen, noloader, hide, failhook, load, wait, frame, tick, hud, touch, tap, doubletap, "
    "sector, hold, release, centre, pause, codepause, cutscene, vehicle, player, health, "
    "model, stick, textures, restart, reinit, shutdown, screenshot, record, echo";
// The form of each command that takes arguments, for its error message.
struct CommandForm {
    const char* command;
    const char* form;
};
constexpr CommandForm kCommandForms[] = {
    {"screen", "screen W H"},
    {"hide", "hide SYMBOL"},
    {"failhook", "failhook SYMBOL"},
    {"wait", "wait MS"},
    {"touch", "touch press|release|move INDEX X Y"},
    {"tap", "tap X Y [INDEX]"},
    {"sector", "sector NAME|K [FRACTION]"},
    {"hold", "hold NAME|K [FRACTION]"},
    {"health", "health VALUE"},
    {"model", "model INDEX"},
    {"stick", "stick X Y"},
    {"screenshot", "screenshot FILE"},
};

std::string FormOf(const std::string& command) {
    for (const CommandForm& form : kCommandForms) {
        if (command == form.command) return form.form;
    }
    return command;
}

// The movement stick's range, as the game's pad holds it.
constexpr int kStickMin = -128, kStickMax = 127;

std::string Lower(std::string word) {
    for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return word;
}

std::string Upper(std::string word) {
    for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return word;
}

int ParseSector(const std::string& word) {
    for (int k = 0; k < 7; ++k) {
        if (Upper(word) == kItemNames[k]) return k;
    }
    if (word.size() == 1 && word[0] >= '0' && word[0] <= '6') return word[0] - '0';
    return -1;
}

bool ParseOnOff(const std::string& word, bool& value) {
    if (Lower(word) == "on") return value = true, true;
    if (Lower(word) == "off") return value = false, true;
    return false;
}

// [SECTION] Recording: the screen, as `screenshot` would write it, at the start,
// after every Nth drawn frame, and at the stop, into one animated WebP. A frame
// drawn at the same moment as the one before replaces it.
struct Recording {
    std::string path;
    int line = 0;   // of the start command
    int every = 1;  // keep every Nth drawn frame
    int drawn = 0;  // frames drawn since the start
    int64_t startNs = 0;
    std::unique_ptr<AnimationWriter> writer;
    std::vector<uint8_t> pending;  // the newest frame, added once a later one comes
    int64_t pendingMs = -1;
    int64_t lastGapMs = 100;  // the last frame stays this long
};

// The output file can be made: its folder exists (made if need be) and a file
// can be created in it. The probe is removed, so a failed recording leaves nothing.
bool CanCreate(const std::string& path, std::string& error) {
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    const std::string probe = path + ".part";
    std::FILE* file = std::fopen(probe.c_str(), "wb");
    if (file == nullptr) {
        error = "cannot write " + path;
        return false;
    }
    std::fclose(file);
    std::filesystem::remove(probe, ec);
    return true;
}

int64_t RecordingMs(const Recording& recording) {
    return (ClockNs() - recording.startNs + 500000) / 1000000;
}

// Takes the screen as it is now into the recording.
bool CaptureScreen(Recording& recording) {
    const int64_t ms = RecordingMs(recording);
    if (recording.pendingMs >= 0 && ms > recording.pendingMs) {
        if (!recording.writer->Add(recording.pending, recording.pendingMs)) return false;
        recording.lastGapMs = ms - recording.pendingMs;
    }
    recording.pending = Framebuffer();
    recording.pendingMs = ms;
    return true;
}

struct Player {
    const ScenarioOptions& options;
    std::unique_ptr<LoadedMod> mod;
    int64_t startNs = ClockNs();
    size_t clothesCallsShown = 0;
    int line = 0;                          // the command's line number
    std::unique_ptr<Recording> recording;  // between record start and record stop

    double Seconds() const { return static_cast<double>(ClockNs() - startNs) / 1e9; }

    void EnsureLoaded() {
        if (mod) return;
        mod = std::make_unique<LoadedMod>(options.libraryPath, false);
        const ModInfoView info = mod->Info();
        if (options.echo) {
            std::printf("[sim] loaded %s \"%s\" %s by %s (%u.%u.%u.%u)\n", info.id.c_str(),
                        info.name.c_str(), info.versionText.c_str(), info.author.c_str(),
                        info.major, info.minor, info.revision, info.build);
        }
        mod->OnModLoad();
    }

    void ShowClothesCalls() {
        const std::vector<ClothesCall> calls = ClothesCalls();
        for (; clothesCallsShown < calls.size(); ++clothesCallsShown) {
            const ClothesCall& call = calls[clothesCallsShown];
            if (!options.echo) continue;
            if (call.kind == ClothesCall::SetTextureAndModel) {
                std::printf(
                    "[game] tick %lld: CPedClothesDesc::SetTextureAndModel(texture 0x%08x, "
                    "model 0x%08x, slot %d)\n",
                    static_cast<long long>(call.tick), call.textureKey, call.modelKey, call.slot);
            } else {
                std::printf("[game] tick %lld: CClothes::RebuildPlayer(player, %s)\n",
                            static_cast<long long>(call.tick), call.flag ? "true" : "false");
            }
        }
    }

    // A frame was drawn: the recording keeps every Nth.
    bool FrameDrawn(std::string& error) {
        if (!recording || !recording->writer) return true;
        if (++recording->drawn % recording->every != 0) return true;
        if (CaptureScreen(*recording)) return true;
        error = "the WebP encoder refused a frame of " + recording->path;
        return false;
    }

    bool StartRecording(std::istringstream& in, std::string& error) {
        std::string file;
        if (!(in >> file))
            return error = "record start needs a FILE: record start FILE [EVERY]", false;
        int every = 1;
        if (!(in >> every)) {
            if (!in.eof()) return error = "EVERY must be a whole number, 1 or more", false;
            every = 1;
        }
        if (every < 1) return error = "EVERY must be a whole number, 1 or more", false;
        if (recording) {
            return error = "already recording " + recording->path + " (started at line " +
                           std::to_string(recording->line) + "); record stop first",
                   false;
        }
        if (Framebuffer().empty()) return error = "no picture of this screen size to record", false;
        auto started = std::make_unique<Recording>();
        started->path = options.outputDir + "/" + file;
        if (!CanCreate(started->path, error)) return false;
        started->line = line;
        started->every = every;
        started->startNs = ClockNs();
        recording = std::move(started);
        if (!AnimationAvailable()) {
            // Played all the same, so a scenario means the same in every build.
            if (options.echo) std::printf("[sim] (no animation support in this build)\n");
            return true;
        }
        recording->writer = std::make_unique<AnimationWriter>(ScreenWidth(), ScreenHeight());
        return CaptureScreen(*recording) ? true : (error = "the WebP encoder failed", false);
    }

    bool StopRecording(std::string& error) {
        if (!recording) return error = "record stop without a record start", false;
        std::unique_ptr<Recording> done = std::move(recording);
        if (!done->writer) return true;  // no animation support in this build
        if (!CaptureScreen(*done) || !done->writer->Add(done->pending, done->pendingMs)) {
            return error = "the WebP encoder refused a frame of " + done->path, false;
        }
        if (!done->writer->Finish(done->path, done->pendingMs + done->lastGapMs, error)) {
            return false;
        }
        if (options.echo) {
            std::printf("[sim] wrote %s (%d frames, %.2f s)\n", done->path.c_str(),
                        done->writer->FrameCount(),
                        static_cast<double>(done->pendingMs + done->lastGapMs) / 1000.0);
        }
        return true;
    }

    bool Run(const std::string& text, std::string& error) {
        std::istringstream in(text);
        std::string command;
        in >> command;
        if (command.empty()) return true;
        command = Lower(command);
        if (options.echo) std::printf("[sim] t=%.3fs  %s\n", Seconds(), text.c_str());

        auto needs = [&](bool ok) {
            if (!ok) error = "cannot read the arguments of " + FormOf(command);
            return ok;
        };
        if (command == "screen") {
            int w = 0, h = 0;
            if (!needs(static_cast<bool>(in >> w >> h))) return false;
            if (recording && (w != ScreenWidth() || h != ScreenHeight())) {
                return error = "the screen cannot change size while recording " + recording->path,
                       false;
            }
            SetScreenSize(w, h);
            return true;
        }
        if (command == "noloader" || command == "hide" || command == "failhook") {
            if (mod) return error = command + " must come before the library loads", false;
            std::string symbol;
            if (command == "noloader") return SetLoaderInterfaceAvailable(false), true;
            if (!needs(static_cast<bool>(in >> symbol))) return false;
            if (command == "hide")
                HideSymbol(symbol);
            else
                FailHook(symbol);
            return true;
        }
        if (command == "echo") return true;
        EnsureLoaded();
        if (command == "load") return true;
        if (command == "wait") {
            int ms = 0;
            if (!needs(static_cast<bool>(in >> ms))) return false;
            AdvanceMs(ms);
            return true;
        }
        if (command == "frame" || command == "tick" || command == "hud") {
            int count = 1, ms = 16;
            in >> count >> ms;
            for (int i = 0; i < count; ++i) {
                if (command == "frame") {
                    Frame(ms);
                } else {
                    AdvanceMs(ms);
                    if (command == "tick")
                        GameProcess();
                    else
                        RenderScene(), DrawHud();
                }
                ShowClothesCalls();
                if (command != "tick" && !FrameDrawn(error)) return false;
            }
            return true;
        }
        if (command == "touch") {
            std::string kind;
            int index = 0, x = 0, y = 0;
            if (!needs(static_cast<bool>(in >> kind >> index >> x >> y))) return false;
            kind = Lower(kind);
            if (kind != "press" && kind != "release" && kind != "move") {
                return error = "no touch kind " + kind + " (press, release or move)", false;
            }
            const int code = kind == "press" ? kPress : kind == "release" ? kRelease : kMove;
            Touch(code, index, x, y);
            return true;
        }
        if (command == "tap") {
            int x = 0, y = 0, index = 0;
            if (!needs(static_cast<bool>(in >> x >> y))) return false;
            in >> index;
            Tap({x, y}, index);
            return true;
        }
        if (command == "doubletap") return DoubleTapCentre(), true;
        if (command == "centre") return Tap(WheelCentre()), true;
        if (command == "sector" || command == "hold") {
            std::string name;
            float fraction = 0.5f;
            if (!needs(static_cast<bool>(in >> name))) return false;
            in >> fraction;
            const int sector = ParseSector(name);
            if (sector < 0)
                return error = "no sector named " + name + " (" + kSectorNames + ")", false;
            const ScreenPoint at = SectorPoint(sector, fraction);
            if (command == "sector")
                Tap(at);
            else
                Touch(kPress, 0, at.x, at.y);
            return true;
        }
        if (command == "release") {
            int index = 0;
            in >> index;
            Touch(kRelease, index, 0, 0);
            return true;
        }
        bool on = false;
        std::string word;
        if (command == "pause" || command == "codepause" || command == "cutscene" ||
            command == "vehicle" || command == "player") {
            if (!(in >> word) || !ParseOnOff(word, on)) {
                return error = command + " takes on or off", false;
            }
            if (command == "pause") SetUserPause(on);
            if (command == "codepause") SetCodePause(on);
            if (command == "cutscene") SetCutscene(on);
            if (command == "vehicle") SetInVehicle(on);
            if (command == "player") SetPlayerPresent(on);
            return true;
        }
        if (command == "health") {
            float health = 0;
            if (!needs(static_cast<bool>(in >> health))) return false;
            return SetHealth(health), true;
        }
        if (command == "model") {
            int model = 0;
            if (!needs(static_cast<bool>(in >> model))) return false;
            return SetModelIndex(static_cast<uint16_t>(model)), true;
        }
        if (command == "stick") {
            int x = 0, y = 0;
            if (!needs(static_cast<bool>(in >> x >> y))) return false;
            if (x < kStickMin || x > kStickMax || y < kStickMin || y > kStickMax) {
                return error = "the stick's X and Y are each -128..127", false;
            }
            return SetMoveStick(static_cast<int16_t>(x), static_cast<int16_t>(y)), true;
        }
        if (command == "textures") {
            std::string fail, stage;
            if (!(in >> fail >> stage) || Lower(fail) != "fail") {
                return error = "textures fail STAGE (image, pixels, raster, texture or none)",
                       false;
            }
            stage = Lower(stage);
            if (stage != "image" && stage != "pixels" && stage != "raster" && stage != "texture" &&
                stage != "none") {
                return error = "no texture stage " + stage +
                               " (image, pixels, raster, texture or none)",
                       false;
            }
            const TextureFailure failure = stage == "image"     ? TextureFailure::Image
                                           : stage == "pixels"  ? TextureFailure::Pixels
                                           : stage == "raster"  ? TextureFailure::Raster
                                           : stage == "texture" ? TextureFailure::Texture
                                                                : TextureFailure::None;
            return SetTextureFailure(failure), true;
        }
        if (command == "restart") return Restart(), true;
        if (command == "reinit") return ReInitialise(), true;
        if (command == "shutdown") return ShutdownRenderWare(), true;
        if (command == "screenshot") {
            std::string file;
            if (!needs(static_cast<bool>(in >> file))) return false;
            if (!PngAvailable()) {
                if (options.echo) std::printf("[sim] (no PNG support in this build)\n");
                return true;
            }
            std::filesystem::create_directories(options.outputDir);
            const std::string path = options.outputDir + "/" + file;
            if (!WritePng(path, ScreenWidth(), ScreenHeight(), Framebuffer())) {
                return error = "cannot write " + path, false;
            }
            if (options.echo) std::printf("[sim] wrote %s\n", path.c_str());
            return true;
        }
        if (command == "record") {
            std::string verb;
            in >> verb;
            verb = Lower(verb);
            if (verb == "start") return StartRecording(in, error);
            if (verb == "stop") return StopRecording(error);
            return error = "record start FILE [EVERY] or record stop", false;
        }
        error = "unknown command " + command + " (" + kCommandNames + ")";
        return false;
    }
};

}  // namespace

// [SECTION] The scenario
bool RunScenario(std::istream& in, const ScenarioOptions& options, std::string* errorOut) {
    ResetWorld();
    ClearLog();
    SetLogEcho(options.echo);
    Player player{options, nullptr, ClockNs(), 0, 0, nullptr};
    std::string line, message;
    while (message.empty() && std::getline(in, line)) {
        ++player.line;
        const size_t hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
        std::string error;
        if (!player.Run(line, error)) {
            message = "scenario line " + std::to_string(player.line) + ": " + line + ": " + error;
        }
        player.ShowClothesCalls();
    }
    if (message.empty() && player.recording) {
        message = "scenario line " + std::to_string(player.recording->line) +
                  ": the recording of " + player.recording->path + " has no record stop";
    }
    player.recording.reset();  // an unfinished recording writes nothing
    SetLogEcho(false);
    if (!message.empty()) std::fprintf(stderr, "%s\n", message.c_str());
    if (errorOut != nullptr) *errorOut = message;
    return message.empty();
}

}  // namespace sim
