// The scenario player: one command per line, each a call of the simulator.
//
// [SECTION] Words            names in any case, the lists every error gives
// [SECTION] Recording        record start / record stop into an animated WebP
// [SECTION] Commands         each command's arguments read and checked, then played
// [SECTION] The scenario
#include "sim/Scenario.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <sstream>
#include <vector>

#include "sim/Actions.h"
#include "sim/Animation.h"
#include "sim/Clock.h"
#include "sim/CommandLine.h"
#include "sim/Fingers.h"
#include "sim/Game.h"
#include "sim/Log.h"
#include "sim/ModHost.h"
#include "sim/Narrator.h"
#include "sim/Png.h"

namespace sim {
namespace {

// [SECTION] Words
constexpr const char* kCommandNames =
    "screen, loader, noloader, hide, failhook, load, wait, frame, tick, hud, touch, tap, "
    "doubletap, "
    "sector, hold, release, centre, pause, codepause, cutscene, vehicle, player, health, "
    "model, stick, textures, restart, reinit, shutdown, screenshot, record, echo";
// The form of each command that takes arguments, for its error messages.
struct CommandForm {
    const char* command;
    const char* form;
};
constexpr CommandForm kCommandForms[] = {
    {"screen", "screen W H"},
    {"loader", "loader VERSION"},
    {"hide", "hide SYMBOL"},
    {"failhook", "failhook SYMBOL"},
    {"wait", "wait MS"},
    {"frame", "frame [COUNT] [MS]"},
    {"tick", "tick [COUNT] [MS]"},
    {"hud", "hud [COUNT] [MS]"},
    {"touch", "touch press|release|move INDEX X Y"},
    {"tap", "tap X Y [INDEX]"},
    {"sector", "sector NAME|K [FRACTION]"},
    {"hold", "hold NAME|K [FRACTION]"},
    {"release", "release [INDEX]"},
    {"pause", "pause on|off"},
    {"codepause", "codepause on|off"},
    {"cutscene", "cutscene on|off"},
    {"vehicle", "vehicle on|off"},
    {"player", "player on|off"},
    {"health", "health VALUE"},
    {"model", "model INDEX"},
    {"stick", "stick X Y"},
    {"textures", "textures fail image|pixels|raster|texture|none"},
    {"screenshot", "screenshot FILE"},
    {"record", "record start FILE [EVERY] or record stop"},
};

std::string FormOf(const std::string& command) {
    for (const CommandForm& form : kCommandForms) {
        if (command == form.command) return form.form;
    }
    return command;
}

// The range of every number a scenario can hold. Screen sides and touch
// coordinates reach well past any real screen, negative ones included, so the
// library's own checks of odd values can be played.
struct NumberRange {
    const char* name;
    double low, high;
    bool whole;  // a whole number
};
constexpr NumberRange kScreenSide{"W and H", -65536, 65536, true};
constexpr NumberRange kWaitMs{"MS", 0, 3600000, true};          // up to an hour
constexpr NumberRange kFrameCount{"COUNT", 1, 10000000, true};  // ten million frames
constexpr NumberRange kFrameMs{"MS", 0, 60000, true};           // up to a minute a frame
constexpr NumberRange kTouchIndex{"INDEX", -1000, 1000, true};  // the wheel tracks 0..15
constexpr NumberRange kTouchCoordinate{"X and Y", -65536, 65536, true};
constexpr NumberRange kFraction{"FRACTION", -1, 2, false};  // of the ring's width
constexpr NumberRange kHealth{"VALUE", -10000, 10000, false};
constexpr NumberRange kModelIndex{"INDEX", 0, 65535, true};    // the game's 16 bits
constexpr NumberRange kStickAxis{"X and Y", -128, 127, true};  // the game's pad range
constexpr NumberRange kRecordEvery{"EVERY", 1, 1000, true};

std::string RangeText(const NumberRange& range) {
    char text[160];
    if (range.whole) {
        std::snprintf(text, sizeof text, "%s must be a whole number from %.0f to %.0f", range.name,
                      range.low, range.high);
    } else {
        std::snprintf(text, sizeof text, "%s must be a number from %g to %g", range.name, range.low,
                      range.high);
    }
    return text;
}

// The words after a command, read in order. Each reader checks its word (a number
// against its range) and says what is wrong in `error`; End refuses words left over.
struct Arguments {
    std::vector<std::string> words;
    size_t next = 0;
    std::string form;  // the command's form, for the messages
    std::string& error;

    bool More() const { return next < words.size(); }

    bool Word(const char* name, std::string& word) {
        if (!More()) return error = std::string("missing ") + name + ": " + form, false;
        word = words[next++];
        return true;
    }

    bool Number(const NumberRange& range, double& value) {
        if (!More()) return error = std::string("missing ") + range.name + ": " + form, false;
        const std::string& word = words[next++];
        char* end = nullptr;
        errno = 0;
        value = std::strtod(word.c_str(), &end);
        const bool read = errno == 0 && end != word.c_str() && *end == '\0' && std::isfinite(value);
        const bool whole = !range.whole || (read && value == std::floor(value) &&
                                            word.find_first_of(".eExXpP") == std::string::npos);
        if (read && whole && value >= range.low && value <= range.high) return true;
        return error = RangeText(range) + ", not " + word + ": " + form, false;
    }

    template <typename T>
    bool Number(const NumberRange& range, T& value) {
        double read = 0;
        if (!Number(range, read)) return false;
        value = static_cast<T>(read);
        return true;
    }

    // An optional number: only read when a word is left.
    template <typename T>
    bool Optional(const NumberRange& range, T& value) {
        return !More() || Number(range, value);
    }

    bool End() {
        if (!More()) return true;
        return error = "unexpected " + words[next] + " at the end: " + form, false;
    }
};

std::string Lower(std::string word) {
    for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return word;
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
    int64_t lastGapMs = 100;          // the last frame stays this long
    bool waitsForFirstFrame = false;  // started before anything was drawn at this size
};

// Where an output file named in a scenario goes: an absolute path where it says,
// any other into the output folder.
std::string OutputPath(const std::string& outputDir, const std::string& file) {
    if (std::filesystem::path(file).is_absolute()) return file;
    return (std::filesystem::path(outputDir) / file).string();
}

// Makes the folder the output file goes into, if need be; a folder that cannot be
// made shows as the file that cannot be written.
void MakeParentFolder(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
}

// The output file can be made: its folder exists (made if need be) and a file
// can be created in it. The probe is removed, so a failed recording leaves nothing.
bool CanCreate(const std::string& path, std::string& error) {
    std::error_code ec;
    MakeParentFolder(path);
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

// Takes the screen as it is now (`picture`) into the recording.
bool CaptureScreen(Recording& recording, std::vector<uint8_t> picture) {
    const int64_t ms = RecordingMs(recording);
    if (recording.pendingMs >= 0 && ms > recording.pendingMs) {
        if (!recording.writer->Add(recording.pending, recording.pendingMs)) return false;
        recording.lastGapMs = ms - recording.pendingMs;
    }
    recording.pending = std::move(picture);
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
    bool screenDrawn = false;              // a frame was drawn at the current screen size
    Fingers fingers;
    std::unique_ptr<Narrator> narrator;     // while anyone listens
    LoaderVersion loader = options.loader;  // the loader that loads the library

    double Seconds() const { return static_cast<double>(ClockNs() - startNs) / 1e9; }

    void EnsureLoaded() {
        if (mod) return;
        mod = std::make_unique<LoadedMod>(options.libraryPath, false, loader);
        const ModInfoView info = mod->Info();
        if (options.echo) {
            std::printf("[sim] loaded %s \"%s\" %s by %s (%u.%u.%u.%u) with AML %s (%s)\n",
                        info.id.c_str(), info.name.c_str(), info.versionText.c_str(),
                        info.author.c_str(), info.major, info.minor, info.revision, info.build,
                        LoaderVersionText(loader).c_str(), LoaderGenerationText(loader).c_str());
        }
        mod->Start();
        if (options.echo || options.narration != nullptr) StartNarrator();
    }

    void StartNarrator() {
        narrator = std::make_unique<Narrator>(
            [this](const std::string& text) {
                if (options.echo) std::printf("%s\n", text.c_str());
                if (options.narration != nullptr) options.narration->push_back(text);
            },
            startNs);
        narrator->Start();
    }

    // Every touch of the scenario goes through here: the game's touch entry, the
    // fingers in the pictures, and the narrator told whether the game saw it.
    void SendTouch(int kind, int index, int x, int y) {
        const int64_t seen = TouchesSeenCount();
        Touch(kind, index, x, y);
        fingers.Touched(kind, index, x, y, ClockNs());
        if (narrator) narrator->Touched(kind, index, x, y, TouchesSeenCount() != seen);
    }

    void TapAt(ScreenPoint at, int index = 0) {
        SendTouch(kPress, index, at.x, at.y);
        SendTouch(kRelease, index, at.x, at.y);
    }

    // The screen as the player sees it: the game's picture, and the fingers over it.
    std::vector<uint8_t> Picture() const {
        std::vector<uint8_t> picture = Framebuffer();
        if (options.fingers) fingers.DrawOver(picture, ScreenWidth(), ScreenHeight(), ClockNs());
        return picture;
    }

    void ShowClothesCalls() {
        const std::vector<ClothesCall> calls = ClothesCallsSince(clothesCallsShown);
        for (const ClothesCall& call : calls) {
            ++clothesCallsShown;
            if (!options.echo || !options.calls) continue;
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

    // A frame was drawn: a recording that waits for the first drawn frame starts
    // with it, a running one keeps every Nth.
    bool FrameDrawn(std::string& error) {
        screenDrawn = true;
        if (!recording || !recording->writer) return true;
        if (recording->waitsForFirstFrame) {
            recording->waitsForFirstFrame = false;
            recording->startNs = ClockNs();
        } else if (++recording->drawn % recording->every != 0) {
            return true;
        }
        if (CaptureScreen(*recording, Picture())) return true;
        error = "the WebP encoder refused a frame of " + recording->path;
        return false;
    }

    // One step of `frame`, `tick` or `hud`.
    bool Step(const std::string& command, int ms, std::string& error) {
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
        if (narrator) narrator->Observe();
        return command == "tick" || FrameDrawn(error);
    }

    // Two taps in the screen's centre 100 ms apart, with frames of 16 ms drawn
    // between them (the last 4 ms without one), as a game runs while a thumb taps.
    bool DoubleTap(std::string& error) {
        constexpr int kGapMs = 100, kStepMs = 16;
        TapAt(ScreenCentre());
        int passed = 0;
        for (; passed + kStepMs <= kGapMs; passed += kStepMs) {
            if (!Step("frame", kStepMs, error)) return false;
        }
        AdvanceMs(kGapMs - passed);
        TapAt(ScreenCentre());
        return true;
    }

    bool StartRecording(Arguments& args, std::string& error) {
        std::string file;
        int every = 1;
        if (!args.Word("FILE", file) || !args.Optional(kRecordEvery, every) || !args.End()) {
            return false;
        }
        if (recording) {
            return error = "already recording " + recording->path + " (started at line " +
                           std::to_string(recording->line) + "); record stop first",
                   false;
        }
        if (Framebuffer().empty()) return error = "no picture of this screen size to record", false;
        auto started = std::make_unique<Recording>();
        started->path = OutputPath(options.outputDir, file);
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
        // Nothing drawn yet at this size: the recording starts with the first drawn frame.
        recording->waitsForFirstFrame = !screenDrawn;
        if (recording->waitsForFirstFrame) return true;
        return CaptureScreen(*recording, Picture()) ? true
                                                    : (error = "the WebP encoder failed", false);
    }

    bool StopRecording(std::string& error) {
        if (!recording) return error = "record stop without a record start", false;
        std::unique_ptr<Recording> done = std::move(recording);
        if (!done->writer) return true;  // no animation support in this build
        if (done->waitsForFirstFrame) {
            return error = "no frame was drawn while recording " + done->path, false;
        }
        if (!CaptureScreen(*done, Picture()) ||
            !done->writer->Add(done->pending, done->pendingMs)) {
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

    // [SECTION] Commands
    bool Screen(Arguments& args, std::string& error) {
        int w = 0, h = 0;
        if (!args.Number(kScreenSide, w) || !args.Number(kScreenSide, h) || !args.End()) {
            return false;
        }
        if (recording && (w != ScreenWidth() || h != ScreenHeight())) {
            return error = "the screen cannot change size while recording " + recording->path,
                   false;
        }
        if (w != ScreenWidth() || h != ScreenHeight()) screenDrawn = false;
        SetScreenSize(w, h);
        return true;
    }

    bool LoaderCommand(Arguments& args, std::string& error) {
        std::string text;
        if (!args.Word("VERSION", text) || !args.End()) return false;
        LoaderVersion version{};
        error = ReadLoaderVersion(text, version);
        if (error.empty()) error = LoaderVersionProblem(version);
        if (!error.empty()) return error += ", not " + text, false;
        loader = version;
        return true;
    }

    bool BeforeLoad(const std::string& command, Arguments& args, std::string& error) {
        if (mod) return error = command + " must come before the library loads", false;
        if (command == "noloader") return args.End() && (SetLoaderInterfaceAvailable(false), true);
        if (command == "loader") return LoaderCommand(args, error);
        std::string symbol;
        if (!args.Word("SYMBOL", symbol) || !args.End()) return false;
        if (command == "hide")
            HideSymbol(symbol);
        else
            FailHook(symbol);
        return true;
    }

    bool Steps(const std::string& command, Arguments& args, std::string& error) {
        int count = 1, ms = 16;
        if (!args.Optional(kFrameCount, count) || !args.Optional(kFrameMs, ms) || !args.End()) {
            return false;
        }
        for (int i = 0; i < count; ++i) {
            if (!Step(command, ms, error)) return false;
        }
        return true;
    }

    bool TouchCommand(Arguments& args, std::string& error) {
        std::string kind;
        int index = 0, x = 0, y = 0;
        if (!args.Word("the kind", kind)) return false;
        kind = Lower(kind);
        if (kind != "press" && kind != "release" && kind != "move") {
            return error = "no touch kind " + kind + " (press, release or move)", false;
        }
        if (!args.Number(kTouchIndex, index) || !args.Number(kTouchCoordinate, x) ||
            !args.Number(kTouchCoordinate, y) || !args.End()) {
            return false;
        }
        SendTouch(kind == "press" ? kPress : kind == "release" ? kRelease : kMove, index, x, y);
        return true;
    }

    bool TapCommand(Arguments& args) {
        int x = 0, y = 0, index = 0;
        if (!args.Number(kTouchCoordinate, x) || !args.Number(kTouchCoordinate, y) ||
            !args.Optional(kTouchIndex, index) || !args.End()) {
            return false;
        }
        TapAt({x, y}, index);
        return true;
    }

    bool SectorCommand(const std::string& command, Arguments& args, std::string& error) {
        std::string name;
        float fraction = 0.5f;
        if (!args.Word("NAME|K", name)) return false;
        const int sector = ItemNamed(name);
        if (sector < 0) return error = "no sector named " + name + " (" + ItemNames() + ")", false;
        if (!args.Optional(kFraction, fraction) || !args.End()) return false;
        const ScreenPoint at = SectorPoint(sector, fraction);
        if (command == "sector")
            TapAt(at);
        else
            SendTouch(kPress, 0, at.x, at.y);
        return true;
    }

    bool Switch(const std::string& command, Arguments& args, std::string& error) {
        std::string word;
        bool on = false;
        if (!args.More() || !args.Word("on|off", word) || !ParseOnOff(word, on)) {
            return error = command + " takes on or off", false;
        }
        if (!args.End()) return false;
        if (command == "pause") SetUserPause(on);
        if (command == "codepause") SetCodePause(on);
        if (command == "cutscene") SetCutscene(on);
        if (command == "vehicle") SetInVehicle(on);
        if (command == "player") SetPlayerPresent(on);
        return true;
    }

    bool Textures(Arguments& args, std::string& error) {
        std::string fail, stage;
        if (!args.More() || !args.Word("fail", fail) || Lower(fail) != "fail" || !args.More()) {
            return error = "textures fail STAGE (image, pixels, raster, texture or none)", false;
        }
        args.Word("STAGE", stage);
        stage = Lower(stage);
        const TextureFailure failure = stage == "image"     ? TextureFailure::Image
                                       : stage == "pixels"  ? TextureFailure::Pixels
                                       : stage == "raster"  ? TextureFailure::Raster
                                       : stage == "texture" ? TextureFailure::Texture
                                                            : TextureFailure::None;
        if (failure == TextureFailure::None && stage != "none") {
            return error =
                       "no texture stage " + stage + " (image, pixels, raster, texture or none)",
                   false;
        }
        if (!args.End()) return false;
        return SetTextureFailure(failure), true;
    }

    bool Screenshot(Arguments& args, std::string& error) {
        std::string file;
        if (!args.Word("FILE", file) || !args.End()) return false;
        if (!PngAvailable()) {
            if (options.echo) std::printf("[sim] (no PNG support in this build)\n");
            return true;
        }
        const std::string path = OutputPath(options.outputDir, file);
        MakeParentFolder(path);
        if (!WritePng(path, ScreenWidth(), ScreenHeight(), Picture())) {
            return error = "cannot write " + path, false;
        }
        if (options.echo) std::printf("[sim] wrote %s\n", path.c_str());
        return true;
    }

    bool Record(Arguments& args, std::string& error) {
        std::string verb;
        if (args.More()) args.Word("start|stop", verb);
        verb = Lower(verb);
        if (verb == "start") return StartRecording(args, error);
        if (verb == "stop") return args.End() && StopRecording(error);
        return error = "record start FILE [EVERY] or record stop", false;
    }

    // Commands of the game once the library is loaded, with no argument but an
    // optional finger or value.
    bool GameCommand(const std::string& command, Arguments& args, std::string& error) {
        if (command == "load") return args.End();
        if (command == "wait") {
            int ms = 0;
            if (!args.Number(kWaitMs, ms) || !args.End()) return false;
            return AdvanceMs(ms), true;
        }
        if (command == "doubletap") return args.End() && DoubleTap(error);
        if (command == "centre") return args.End() && (TapAt(WheelCentre()), true);
        if (command == "release") {
            int index = 0;
            if (!args.Optional(kTouchIndex, index) || !args.End()) return false;
            int x = 0, y = 0;  // the finger lifts where it was
            fingers.LastPlace(index, x, y);
            return SendTouch(kRelease, index, x, y), true;
        }
        if (command == "health") {
            float health = 0;
            if (!args.Number(kHealth, health) || !args.End()) return false;
            return SetHealth(health), true;
        }
        if (command == "model") {
            int model = 0;
            if (!args.Number(kModelIndex, model) || !args.End()) return false;
            return SetModelIndex(static_cast<uint16_t>(model)), true;
        }
        if (command == "stick") {
            int x = 0, y = 0;
            if (!args.Number(kStickAxis, x) || !args.Number(kStickAxis, y) || !args.End()) {
                return false;
            }
            return SetMoveStick(static_cast<int16_t>(x), static_cast<int16_t>(y)), true;
        }
        if (command == "restart" || command == "reinit") {
            if (!args.End()) return false;
            command == "restart" ? Restart() : ReInitialise();
            if (narrator) narrator->Restarted(command == "reinit");
            return true;
        }
        if (command == "shutdown") return args.End() && (ShutdownRenderWare(), true);
        error = "unknown command " + command + " (" + kCommandNames + ")";
        return false;
    }

    bool Run(const std::string& text, std::string& error) {
        std::istringstream in(text);
        std::string command;
        in >> command;
        if (command.empty()) return true;
        command = Lower(command);
        if (options.echo) std::printf("[sim] t=%.3fs  %s\n", Seconds(), text.c_str());
        Arguments args{{}, 0, FormOf(command), error};
        for (std::string word; in >> word;) args.words.push_back(word);

        if (command == "screen") return Screen(args, error);
        if (command == "loader" || command == "noloader" || command == "hide" ||
            command == "failhook") {
            return BeforeLoad(command, args, error);
        }
        if (command == "echo") return true;
        EnsureLoaded();
        if (command == "frame" || command == "tick" || command == "hud") {
            return Steps(command, args, error);
        }
        if (command == "touch") return TouchCommand(args, error);
        if (command == "tap") return TapCommand(args);
        if (command == "sector" || command == "hold") return SectorCommand(command, args, error);
        if (command == "pause" || command == "codepause" || command == "cutscene" ||
            command == "vehicle" || command == "player") {
            return Switch(command, args, error);
        }
        if (command == "textures") return Textures(args, error);
        if (command == "screenshot") return Screenshot(args, error);
        if (command == "record") return Record(args, error);
        return GameCommand(command, args, error);
    }
};

}  // namespace

// [SECTION] The scenario
namespace {
constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
}  // namespace

bool RunScenario(std::istream& in, const ScenarioOptions& options, std::string* errorOut) {
    ResetWorld();
    SetPictures(options.pictures);
    ClearLog();
    SetLogEcho(options.echo);
    Player player{options, nullptr, ClockNs(), 0, 0, nullptr, false, {}, nullptr};
    std::string line, message;
    while (message.empty() && std::getline(in, line)) {
        ++player.line;
        // A UTF-8 byte-order mark, as some editors save it, before the first line.
        if (player.line == 1 && line.rfind(kByteOrderMark, 0) == 0) {
            line.erase(0, sizeof kByteOrderMark - 1);
        }
        const size_t hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
        std::string error;
        try {
            if (!player.Run(line, error)) {
                message =
                    "scenario line " + std::to_string(player.line) + ": " + line + ": " + error;
            }
        } catch (const std::exception& fault) {  // the library cannot be loaded
            message =
                "scenario line " + std::to_string(player.line) + ": " + line + ": " + fault.what();
        }
        player.ShowClothesCalls();
    }
    if (message.empty() && player.recording) {
        message = "scenario line " + std::to_string(player.recording->line) +
                  ": the recording of " + player.recording->path + " has no record stop";
    }
    player.recording.reset();  // an unfinished recording writes nothing
    SetLogEcho(false);
    if (!message.empty()) {
        std::fflush(stdout);  // what the scenario printed comes first
        std::fprintf(stderr, "%s\n", message.c_str());
    }
    if (errorOut != nullptr) *errorOut = message;
    return message.empty();
}

}  // namespace sim
