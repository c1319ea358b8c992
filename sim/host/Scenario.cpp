// The scenario player: every line read and checked first, then each command
// played as a call of the simulator.
//
// [SECTION] Words and numbers   names in any case, the range of every number
// [SECTION] Commands            the table of commands: form, when it may come, reader
// [SECTION] Reading a line      text only, the comment cut, the command read
// [SECTION] Checking the whole  what each line needs from the lines before it
// [SECTION] Recording           record start / record stop into an animated WebP
// [SECTION] Playing             each command's calls of the game
// [SECTION] The scenario
#include "sim/Scenario.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <sstream>
#include <vector>

#include "platform/GameSymbols.h"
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

// [SECTION] Words and numbers

std::string Lower(std::string word) {
    for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return word;
}

bool ParseOnOff(const std::string& word, bool& value) {
    if (Lower(word) == "on") return value = true, true;
    if (Lower(word) == "off") return value = false, true;
    return false;
}

// The range of every number a scenario can hold, written in the one number
// syntax of the tools (sim/CommandLine.h). Screen sides and touch coordinates
// reach well past any real screen, negative ones included, so the library's own
// checks of odd values can be played.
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
constexpr NumberRange kHealthValue{"VALUE", -10000, 10000, false};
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

// Every name the mod looks up in the game: what `hide` can hide.
std::array<const char*, sizeof(game::GameSymbols) / sizeof(const char*)> LookedUpNames() {
    return std::bit_cast<std::array<const char*, sizeof(game::GameSymbols) / sizeof(const char*)>>(
        game::kSymbols);
}

// [SECTION] Commands

enum class Op {
    kScreen,
    kLoader,
    kNoLoader,
    kHide,
    kFailHook,
    kLoad,
    kWait,
    kFrame,
    kTick,
    kHud,
    kTouch,
    kTap,
    kDoubleTap,
    kSector,
    kHold,
    kRelease,
    kCentre,
    kPause,
    kCodePause,
    kCutscene,
    kVehicle,
    kPlayer,
    kHealth,
    kModel,
    kStick,
    kTextures,
    kRestart,
    kReInit,
    kShutdown,
    kScreenshot,
    kRecordStart,
    kRecordStop,
    kEcho,
};

// When a command may come.
enum class Phase {
    kAnyTime,  // screen, echo: they do not load the library
    kSetUp,    // only before the library loads
    kPlay,     // loads the library if it is not loaded yet
};

struct CommandEntry;

}  // namespace

// One line of the scenario, read and checked: its command, and the command's
// arguments as its form names them (the rest keep their defaults).
struct ScenarioCommand {
    int line = 0;                         // in the file, from 1
    std::string text;                     // the line without its comment, as printed
    const CommandEntry* entry = nullptr;  // which command
    Op op = Op::kEcho;
    int width = 0, height = 0;    // screen W H
    int count = 1, ms = 16;       // frame, tick, hud COUNT MS; wait MS
    int kind = kPress;            // touch press|release|move
    int index = 0, x = 0, y = 0;  // touch, tap, release INDEX; touch, tap, stick X Y
    int sector = 0;               // sector, hold NAME|K
    float fraction = 0.5f;        // sector, hold FRACTION
    bool on = false;              // pause, codepause, cutscene, vehicle, player
    float health = 0.0f;          // health VALUE
    int model = 0;                // model INDEX
    TextureFailure failure = TextureFailure::None;
    LoaderVersion loader{};  // loader VERSION
    std::string name;        // hide, failhook SYMBOL; screenshot, record FILE
    int every = 1;           // record start EVERY
};

namespace {

// The words after a command, read in order. Each reader checks its word (a number
// against its range) and says what is wrong in `error`; End refuses words left over.
struct Arguments {
    std::vector<std::string> words;
    size_t next = 0;
    const char* command;
    const char* form;  // the command's form, for the messages
    std::string& error;

    bool More() const { return next < words.size(); }

    bool Fail(const std::string& what) {
        error = what;
        return false;
    }

    bool Word(const char* name, std::string& word) {
        if (!More()) return Fail(std::string("missing ") + name + ": " + form);
        word = words[next++];
        return true;
    }

    template <typename T>
    bool Number(const NumberRange& range, T& value) {
        if (!More()) return Fail(std::string("missing ") + range.name + ": " + form);
        const std::string& word = words[next++];
        long long whole = 0;
        double number = 0;
        const bool read =
            range.whole ? ParseWholeNumber(word, whole) : ParseDecimalNumber(word, number);
        if (range.whole) number = static_cast<double>(whole);
        if (!read || number < range.low || number > range.high) {
            return Fail(RangeText(range) + ", not " + word + ": " + form);
        }
        value = static_cast<T>(number);
        return true;
    }

    // An optional number: only read when a word is left.
    template <typename T>
    bool Optional(const NumberRange& range, T& value) {
        return !More() || Number(range, value);
    }

    bool End() {
        if (!More()) return true;
        return Fail("unexpected " + words[next] + " at the end: " + form);
    }
};

using Reader = bool (*)(Arguments&, ScenarioCommand&);

bool ReadNothing(Arguments& args, ScenarioCommand&) {
    return args.End();
}

bool ReadAnything(Arguments&, ScenarioCommand&) {
    return true;
}

bool ReadScreen(Arguments& args, ScenarioCommand& c) {
    return args.Number(kScreenSide, c.width) && args.Number(kScreenSide, c.height) && args.End();
}

bool ReadLoader(Arguments& args, ScenarioCommand& c) {
    std::string text;
    if (!args.Word("VERSION", text) || !args.End()) return false;
    std::string problem = ReadLoaderVersion(text, c.loader);
    if (problem.empty()) problem = LoaderVersionProblem(c.loader);
    return problem.empty() || args.Fail(problem + ", not " + text);
}

bool ReadHidden(Arguments& args, ScenarioCommand& c) {
    if (!args.Word("SYMBOL", c.name) || !args.End()) return false;
    for (const char* name : LookedUpNames()) {
        if (c.name == name) return true;
    }
    return args.Fail("the mod looks up no game symbol named " + c.name +
                     " (SYMBOL is the mangled name, such as _ZN4CPad6GetPadEi; "
                     "platform/GameSymbols.h lists all " +
                     std::to_string(LookedUpNames().size()) + ")");
}

bool ReadFailingHook(Arguments& args, ScenarioCommand& c) {
    if (!args.Word("SYMBOL", c.name) || !args.End()) return false;
    const std::vector<std::string> hookable = HookableSymbols();
    if (std::find(hookable.begin(), hookable.end(), c.name) != hookable.end()) return true;
    std::string list;
    for (const std::string& name : hookable) list += (list.empty() ? "" : ", ") + name;
    return args.Fail("the game has no hookable function " + c.name + " (" + list + ")");
}

bool ReadWait(Arguments& args, ScenarioCommand& c) {
    return args.Number(kWaitMs, c.ms) && args.End();
}

bool ReadSteps(Arguments& args, ScenarioCommand& c) {
    return args.Optional(kFrameCount, c.count) && args.Optional(kFrameMs, c.ms) && args.End();
}

bool ReadTouch(Arguments& args, ScenarioCommand& c) {
    std::string kind;
    if (!args.Word("the kind", kind)) return false;
    kind = Lower(kind);
    if (kind != "press" && kind != "release" && kind != "move") {
        return args.Fail("no touch kind " + kind + " (press, release or move)");
    }
    c.kind = kind == "press" ? kPress : kind == "release" ? kRelease : kMove;
    return args.Number(kTouchIndex, c.index) && args.Number(kTouchCoordinate, c.x) &&
           args.Number(kTouchCoordinate, c.y) && args.End();
}

bool ReadTap(Arguments& args, ScenarioCommand& c) {
    return args.Number(kTouchCoordinate, c.x) && args.Number(kTouchCoordinate, c.y) &&
           args.Optional(kTouchIndex, c.index) && args.End();
}

bool ReadSector(Arguments& args, ScenarioCommand& c) {
    std::string name;
    if (!args.Word("NAME|K", name)) return false;
    c.sector = ItemNamed(name);
    if (c.sector < 0) return args.Fail("no sector named " + name + " (" + ItemNames() + ")");
    return args.Optional(kFraction, c.fraction) && args.End();
}

bool ReadRelease(Arguments& args, ScenarioCommand& c) {
    return args.Optional(kTouchIndex, c.index) && args.End();
}

bool ReadSwitch(Arguments& args, ScenarioCommand& c) {
    std::string word;
    if (!args.More() || !args.Word("on|off", word) || !ParseOnOff(word, c.on)) {
        return args.Fail(std::string(args.command) + " takes on or off");
    }
    return args.End();
}

bool ReadHealth(Arguments& args, ScenarioCommand& c) {
    return args.Number(kHealthValue, c.health) && args.End();
}

bool ReadModel(Arguments& args, ScenarioCommand& c) {
    return args.Number(kModelIndex, c.model) && args.End();
}

bool ReadStick(Arguments& args, ScenarioCommand& c) {
    return args.Number(kStickAxis, c.x) && args.Number(kStickAxis, c.y) && args.End();
}

bool ReadTextures(Arguments& args, ScenarioCommand& c) {
    constexpr const char* kStages = " (image, pixels, raster, texture or none)";
    std::string fail, stage;
    if (!args.More() || !args.Word("fail", fail) || Lower(fail) != "fail" || !args.More()) {
        return args.Fail(std::string("textures fail STAGE") + kStages);
    }
    args.Word("STAGE", stage);
    stage = Lower(stage);
    c.failure = stage == "image"     ? TextureFailure::Image
                : stage == "pixels"  ? TextureFailure::Pixels
                : stage == "raster"  ? TextureFailure::Raster
                : stage == "texture" ? TextureFailure::Texture
                                     : TextureFailure::None;
    if (c.failure == TextureFailure::None && stage != "none") {
        return args.Fail("no texture stage " + stage + kStages);
    }
    return args.End();
}

bool ReadFile(Arguments& args, ScenarioCommand& c) {
    return args.Word("FILE", c.name) && args.End();
}

bool ReadRecord(Arguments& args, ScenarioCommand& c) {
    std::string verb;
    if (args.More()) args.Word("start|stop", verb);
    verb = Lower(verb);
    if (verb == "start") {
        c.op = Op::kRecordStart;
        return args.Word("FILE", c.name) && args.Optional(kRecordEvery, c.every) && args.End();
    }
    if (verb == "stop") return c.op = Op::kRecordStop, args.End();
    return args.Fail("record start FILE [EVERY] or record stop");
}

// Every command: its name, its form (for the messages), when it may come, what
// it does, and the reader of its arguments.
struct CommandEntry {
    const char* name;
    const char* form;
    Phase phase;
    Op op;
    Reader read;
};

// clang-format off
constexpr CommandEntry kCommands[] = {
    {"screen",     "screen W H",                                 Phase::kAnyTime, Op::kScreen,     ReadScreen},
    {"loader",     "loader VERSION",                             Phase::kSetUp,   Op::kLoader,     ReadLoader},
    {"noloader",   "noloader",                                   Phase::kSetUp,   Op::kNoLoader,   ReadNothing},
    {"hide",       "hide SYMBOL",                                Phase::kSetUp,   Op::kHide,       ReadHidden},
    {"failhook",   "failhook SYMBOL",                            Phase::kSetUp,   Op::kFailHook,   ReadFailingHook},
    {"load",       "load",                                       Phase::kPlay,    Op::kLoad,       ReadNothing},
    {"wait",       "wait MS",                                    Phase::kPlay,    Op::kWait,       ReadWait},
    {"frame",      "frame [COUNT] [MS]",                         Phase::kPlay,    Op::kFrame,      ReadSteps},
    {"tick",       "tick [COUNT] [MS]",                          Phase::kPlay,    Op::kTick,       ReadSteps},
    {"hud",        "hud [COUNT] [MS]",                           Phase::kPlay,    Op::kHud,        ReadSteps},
    {"touch",      "touch press|release|move INDEX X Y",         Phase::kPlay,    Op::kTouch,      ReadTouch},
    {"tap",        "tap X Y [INDEX]",                            Phase::kPlay,    Op::kTap,        ReadTap},
    {"doubletap",  "doubletap",                                  Phase::kPlay,    Op::kDoubleTap,  ReadNothing},
    {"sector",     "sector NAME|K [FRACTION]",                   Phase::kPlay,    Op::kSector,     ReadSector},
    {"hold",       "hold NAME|K [FRACTION]",                     Phase::kPlay,    Op::kHold,       ReadSector},
    {"release",    "release [INDEX]",                            Phase::kPlay,    Op::kRelease,    ReadRelease},
    {"centre",     "centre",                                     Phase::kPlay,    Op::kCentre,     ReadNothing},
    {"pause",      "pause on|off",                               Phase::kPlay,    Op::kPause,      ReadSwitch},
    {"codepause",  "codepause on|off",                           Phase::kPlay,    Op::kCodePause,  ReadSwitch},
    {"cutscene",   "cutscene on|off",                            Phase::kPlay,    Op::kCutscene,   ReadSwitch},
    {"vehicle",    "vehicle on|off",                             Phase::kPlay,    Op::kVehicle,    ReadSwitch},
    {"player",     "player on|off",                              Phase::kPlay,    Op::kPlayer,     ReadSwitch},
    {"health",     "health VALUE",                               Phase::kPlay,    Op::kHealth,     ReadHealth},
    {"model",      "model INDEX",                                Phase::kPlay,    Op::kModel,      ReadModel},
    {"stick",      "stick X Y",                                  Phase::kPlay,    Op::kStick,      ReadStick},
    {"textures",   "textures fail image|pixels|raster|texture|none", Phase::kPlay, Op::kTextures,  ReadTextures},
    {"restart",    "restart",                                    Phase::kPlay,    Op::kRestart,    ReadNothing},
    {"reinit",     "reinit",                                     Phase::kPlay,    Op::kReInit,     ReadNothing},
    {"shutdown",   "shutdown",                                   Phase::kPlay,    Op::kShutdown,   ReadNothing},
    {"screenshot", "screenshot FILE",                            Phase::kPlay,    Op::kScreenshot, ReadFile},
    {"record",     "record start FILE [EVERY] or record stop",   Phase::kPlay,    Op::kRecordStart, ReadRecord},
    {"echo",       "echo TEXT",                                  Phase::kAnyTime, Op::kEcho,       ReadAnything},
};
// clang-format on

const CommandEntry* CommandNamed(const std::string& name) {
    for (const CommandEntry& entry : kCommands) {
        if (name == entry.name) return &entry;
    }
    return nullptr;
}

std::string CommandNames() {
    std::string names;
    for (const CommandEntry& entry : kCommands)
        names += (names.empty() ? "" : ", ") + std::string(entry.name);
    return names;
}

// [SECTION] Reading a line

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

// The length of the UTF-8 sequence at `text[at]`, 0 when it is none.
size_t Utf8Length(const std::string& text, size_t at) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char first = byte(at);
    const size_t length = first < 0x80                     ? 1
                          : first >= 0xC2 && first <= 0xDF ? 2
                          : first >= 0xE0 && first <= 0xEF ? 3
                          : first >= 0xF0 && first <= 0xF4 ? 4
                                                           : 0;
    if (length == 0 || at + length > text.size()) return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
    }
    // No overlong forms, no surrogates, nothing past U+10FFFF.
    if (length == 3 &&
        ((first == 0xE0 && byte(at + 1) < 0xA0) || (first == 0xED && byte(at + 1) >= 0xA0))) {
        return 0;
    }
    if (length == 4 &&
        ((first == 0xF0 && byte(at + 1) < 0x90) || (first == 0xF4 && byte(at + 1) >= 0x90))) {
        return 0;
    }
    return length;
}

// Why the line is not text (a control byte other than a tab, or bytes that are
// not UTF-8), naming the byte by its number so that nothing raw is printed;
// empty when it is text.
std::string NotText(const std::string& line) {
    char what[96];
    for (size_t at = 0; at < line.size();) {
        const unsigned char c = static_cast<unsigned char>(line[at]);
        if ((c < 0x20 && c != '\t') || c == 0x7F) {
            std::snprintf(what, sizeof what, "holds the control byte 0x%02x at column %zu", c,
                          at + 1);
            return std::string(what) + ": a scenario is text";
        }
        const size_t length = Utf8Length(line, at);
        if (length == 0) {
            std::snprintf(what, sizeof what, "holds the byte 0x%02x at column %zu", c, at + 1);
            return std::string(what) + ", which is not UTF-8 text";
        }
        at += length;
    }
    return {};
}

// The line read into `command`; false with what is wrong in `error`. An empty
// line (or one holding only a comment) is read as no command.
bool ReadLine(std::string line, int number, ScenarioCommand& command, std::string& error) {
    // A UTF-8 byte-order mark, as some editors save it, before the first line.
    if (number == 1 && line.rfind(kByteOrderMark, 0) == 0) line.erase(0, sizeof kByteOrderMark - 1);
    if (!line.empty() && line.back() == '\r') line.pop_back();  // a CRLF line end
    error = NotText(line);
    if (!error.empty()) return false;
    const size_t hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.pop_back();
    command.line = number;
    command.text = line;
    std::istringstream in(line);
    std::string name;
    in >> name;
    if (name.empty()) return true;
    command.entry = CommandNamed(Lower(name));
    if (command.entry == nullptr) {
        error = "unknown command " + Lower(name) + " (" + CommandNames() + ")";
        return false;
    }
    command.op = command.entry->op;
    Arguments args{{}, 0, command.entry->name, command.entry->form, error};
    for (std::string word; in >> word;) args.words.push_back(word);
    return command.entry->read(args, command);
}

// Where an output file named in a scenario goes: an absolute path where it says,
// any other into the output folder.
std::string OutputPath(const std::string& outputDir, const std::string& file) {
    if (std::filesystem::path(file).is_absolute()) return file;
    return (std::filesystem::path(outputDir) / file).string();
}

// [SECTION] Checking the whole: what the lines before a line leave for it.
struct Plan {
    int width = kStartScreenWidth, height = kStartScreenHeight;
    bool drawn = false;           // a picture was drawn at this screen size
    int loadLine = 0;             // the line that loads the library; 0 before it
    int recordingLine = 0;        // the line of a record start not stopped yet; 0 for none
    bool recordingWaits = false;  // ... started before a picture was drawn at its size
    std::string recordingPath;
};

std::string PictureProblem(const Plan& plan) {
    if (PictureSize(plan.width, plan.height)) return {};
    return "the simulator draws no picture of a " + std::to_string(plan.width) + " x " +
           std::to_string(plan.height) + " screen (each side 1 to " +
           std::to_string(kLargestPictureSide) + " pixels)";
}

std::string CheckRecording(Plan& plan, const ScenarioCommand& c, const std::string& outputDir) {
    if (c.op == Op::kRecordStop) {
        if (plan.recordingLine == 0) return "record stop without a record start";
        if (plan.recordingWaits) return "no frame was drawn while recording " + plan.recordingPath;
        plan.recordingLine = 0;
        return {};
    }
    if (plan.recordingLine != 0) {
        return "already recording " + plan.recordingPath + " (started at line " +
               std::to_string(plan.recordingLine) + "); record stop first";
    }
    std::string problem = PictureProblem(plan);
    if (!problem.empty()) return problem + ": nothing to record";
    const std::string path = OutputPath(outputDir, c.name);
    problem = OutputFileProblem(path);
    if (!problem.empty()) return "cannot write " + path + ": " + problem;
    plan.recordingLine = c.line;
    plan.recordingPath = path;
    // Nothing drawn yet at this size: the recording starts with the first drawn frame.
    plan.recordingWaits = !plan.drawn;
    return {};
}

// What is wrong with `c` after the lines before it (as `plan` has them); empty
// when nothing is.
std::string CheckInPlan(Plan& plan, const ScenarioCommand& c, const std::string& outputDir) {
    if (c.entry->phase == Phase::kSetUp && plan.loadLine != 0) {
        return std::string(c.entry->name) + " must come before the library loads (line " +
               std::to_string(plan.loadLine) + " loads it)";
    }
    if (c.entry->phase == Phase::kPlay && plan.loadLine == 0) plan.loadLine = c.line;
    switch (c.op) {
        case Op::kScreen:
            if (c.width == plan.width && c.height == plan.height) return {};
            if (plan.recordingLine != 0) {
                return "the screen cannot change size while recording " + plan.recordingPath;
            }
            plan.width = c.width;
            plan.height = c.height;
            plan.drawn = false;
            return {};
        case Op::kFrame:
        case Op::kHud:
        case Op::kDoubleTap:  // draws frames while the time between its taps passes
            plan.drawn = PictureSize(plan.width, plan.height);
            plan.recordingWaits = plan.recordingWaits && !plan.drawn;
            return {};
        case Op::kScreenshot: {
            const std::string problem = PictureProblem(plan);
            if (!problem.empty()) return problem + ": nothing to take";
            if (!plan.drawn) {
                return "nothing is drawn at " + std::to_string(plan.width) + " x " +
                       std::to_string(plan.height) + " yet: frame, hud or doubletap first";
            }
            const std::string path = OutputPath(outputDir, c.name);
            const std::string cannot = OutputFileProblem(path);
            return cannot.empty() ? cannot : "cannot write " + path + ": " + cannot;
        }
        case Op::kRecordStart:
        case Op::kRecordStop:
            return CheckRecording(plan, c, outputDir);
        default:
            return {};
    }
}

std::string LineMessage(const ScenarioCommand& c, const std::string& what) {
    return "scenario line " + std::to_string(c.line) + ": " + c.text + ": " + what;
}

// Says the message on stderr, after what the scenario printed, and in *out.
void Report(const std::string& message, std::string* out) {
    if (!message.empty()) {
        std::fflush(stdout);  // what the scenario printed comes first
        std::fprintf(stderr, "%s\n", message.c_str());
    }
    if (out != nullptr) *out = message;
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

// [SECTION] Playing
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
    bool Step(Op op, int ms, std::string& error) {
        if (op == Op::kFrame) {
            Frame(ms);
        } else {
            AdvanceMs(ms);
            if (op == Op::kTick)
                GameProcess();
            else
                RenderScene(), DrawHud();
        }
        ShowClothesCalls();
        if (narrator) narrator->Observe();
        return op == Op::kTick || FrameDrawn(error);
    }

    // Two taps in the screen's centre 100 ms apart, with frames of 16 ms drawn
    // between them (the last 4 ms without one), as a game runs while a thumb taps.
    bool DoubleTap(std::string& error) {
        constexpr int kGapMs = 100, kStepMs = 16;
        TapAt(ScreenCentre());
        int passed = 0;
        for (; passed + kStepMs <= kGapMs; passed += kStepMs) {
            if (!Step(Op::kFrame, kStepMs, error)) return false;
        }
        AdvanceMs(kGapMs - passed);
        TapAt(ScreenCentre());
        return true;
    }

    bool StartRecording(const ScenarioCommand& c, std::string& error) {
        if (Framebuffer().empty()) return error = "no picture of this screen size to record", false;
        auto started = std::make_unique<Recording>();
        started->path = OutputPath(options.outputDir, c.name);
        if (!CanCreate(started->path, error)) return false;
        started->line = line;
        started->every = c.every;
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
        std::unique_ptr<Recording> done = std::move(recording);
        if (!done || !done->writer) return true;  // no animation support in this build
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

    bool Screenshot(const ScenarioCommand& c, std::string& error) {
        if (!PngAvailable()) {
            if (options.echo) std::printf("[sim] (no PNG support in this build)\n");
            return true;
        }
        const std::string path = OutputPath(options.outputDir, c.name);
        MakeParentFolder(path);
        if (!WritePng(path, ScreenWidth(), ScreenHeight(), Picture())) {
            return error = "cannot write " + path, false;
        }
        if (options.echo) std::printf("[sim] wrote %s\n", path.c_str());
        return true;
    }

    bool Steps(const ScenarioCommand& c, std::string& error) {
        for (int i = 0; i < c.count; ++i) {
            if (!Step(c.op, c.ms, error)) return false;
        }
        return true;
    }

    // The commands that set up the world or the game's state.
    void SetUp(const ScenarioCommand& c) {
        switch (c.op) {
            case Op::kScreen:
                // The size it has already changes nothing, and keeps the picture drawn.
                if (c.width == ScreenWidth() && c.height == ScreenHeight()) break;
                screenDrawn = false;
                SetScreenSize(c.width, c.height);
                break;
            case Op::kLoader:
                loader = c.loader;
                break;
            case Op::kNoLoader:
                SetLoaderInterfaceAvailable(false);
                break;
            case Op::kHide:
                HideSymbol(c.name);
                break;
            case Op::kFailHook:
                FailHook(c.name);
                break;
            case Op::kPause:
                SetUserPause(c.on);
                break;
            case Op::kCodePause:
                SetCodePause(c.on);
                break;
            case Op::kCutscene:
                SetCutscene(c.on);
                break;
            case Op::kVehicle:
                SetInVehicle(c.on);
                break;
            case Op::kPlayer:
                SetPlayerPresent(c.on);
                break;
            case Op::kHealth:
                SetHealth(c.health);
                break;
            case Op::kModel:
                SetModelIndex(static_cast<uint16_t>(c.model));
                break;
            case Op::kStick:
                SetMoveStick(static_cast<int16_t>(c.x), static_cast<int16_t>(c.y));
                break;
            case Op::kTextures:
                SetTextureFailure(c.failure);
                break;
            default:
                break;
        }
    }

    // The commands of the player's fingers.
    void FingerCommand(const ScenarioCommand& c) {
        switch (c.op) {
            case Op::kTouch:
                SendTouch(c.kind, c.index, c.x, c.y);
                break;
            case Op::kTap:
                TapAt({c.x, c.y}, c.index);
                break;
            case Op::kSector:
                TapAt(SectorPoint(c.sector, c.fraction));
                break;
            case Op::kHold: {
                const ScreenPoint at = SectorPoint(c.sector, c.fraction);
                SendTouch(kPress, 0, at.x, at.y);
                break;
            }
            case Op::kRelease: {
                int x = 0, y = 0;  // the finger lifts where it was
                fingers.LastPlace(c.index, x, y);
                SendTouch(kRelease, c.index, x, y);
                break;
            }
            case Op::kCentre:
                TapAt(WheelCentre());
                break;
            default:
                break;
        }
    }

    bool Play(const ScenarioCommand& c, std::string& error) {
        line = c.line;
        if (options.echo) std::printf("[sim] t=%.3fs  %s\n", Seconds(), c.text.c_str());
        if (c.entry->phase == Phase::kPlay) EnsureLoaded();
        switch (c.op) {
            case Op::kWait:
                AdvanceMs(c.ms);
                return true;
            case Op::kFrame:
            case Op::kTick:
            case Op::kHud:
                return Steps(c, error);
            case Op::kDoubleTap:
                return DoubleTap(error);
            case Op::kRestart:
            case Op::kReInit:
                c.op == Op::kRestart ? Restart() : ReInitialise();
                if (narrator) narrator->Restarted(c.op == Op::kReInit);
                return true;
            case Op::kShutdown:
                ShutdownRenderWare();
                if (narrator) narrator->ShutDown();
                return true;
            case Op::kScreenshot:
                return Screenshot(c, error);
            case Op::kRecordStart:
                return StartRecording(c, error);
            case Op::kRecordStop:
                return StopRecording(error);
            case Op::kTouch:
            case Op::kTap:
            case Op::kSector:
            case Op::kHold:
            case Op::kRelease:
            case Op::kCentre:
                FingerCommand(c);
                return true;
            default:
                SetUp(c);
                return true;
        }
    }
};

}  // namespace

// [SECTION] The scenario

Scenario::Scenario() = default;
Scenario::~Scenario() = default;

bool ReadScenario(std::istream& in, const ScenarioOptions& options, Scenario& scenario,
                  std::string* errorOut) {
    scenario.commands.clear();
    Plan plan;
    long long bytes = 0;
    std::string text, message;
    for (int number = 1; message.empty() && std::getline(in, text); ++number) {
        bytes += static_cast<long long>(text.size()) + 1;
        if (bytes > kScenarioMaxBytes) {
            message = "the scenario is longer than " + std::to_string(kScenarioMaxBytes) +
                      " bytes (line " + std::to_string(number) + ")";
            break;
        }
        ScenarioCommand command;
        std::string error;
        if (!ReadLine(text, number, command, error)) {
            // A line that is not text is not printed.
            message = command.line == 0 ? "scenario line " + std::to_string(number) + ": " + error
                                        : LineMessage(command, error);
        } else if (command.entry != nullptr) {
            scenario.commands.push_back(std::move(command));
            error = CheckInPlan(plan, scenario.commands.back(), options.outputDir);
            if (!error.empty()) message = LineMessage(scenario.commands.back(), error);
        }
    }
    if (message.empty() && plan.recordingLine != 0) {
        message = "scenario line " + std::to_string(plan.recordingLine) + ": the recording of " +
                  plan.recordingPath + " has no record stop";
    }
    if (!message.empty()) scenario.commands.clear();
    Report(message, errorOut);
    return message.empty();
}

bool PlayScenario(const Scenario& scenario, const ScenarioOptions& options, std::string* errorOut) {
    ResetWorld();
    SetPictures(options.pictures);
    ClearLog();
    SetLogEcho(options.echo);
    Player player{options, nullptr, ClockNs(), 0, 0, nullptr, false, {}, nullptr};
    std::string message;
    for (const ScenarioCommand& command : scenario.commands) {
        std::string error;
        try {
            if (!player.Play(command, error)) message = LineMessage(command, error);
        } catch (const std::exception& fault) {  // the library cannot be loaded
            message = LineMessage(command, fault.what());
        }
        player.ShowClothesCalls();
        if (!message.empty()) break;
    }
    player.recording.reset();  // an unfinished recording writes nothing
    SetLogEcho(false);
    Report(message, errorOut);
    return message.empty();
}

bool RunScenario(std::istream& in, const ScenarioOptions& options, std::string* error) {
    Scenario scenario;
    return ReadScenario(in, options, scenario, error) && PlayScenario(scenario, options, error);
}

}  // namespace sim
