/*
 * Tells what the mod would lose on a given game library: the library's dynamic symbols are
 * compared with the names the mod looks up, and the mod is then run in the simulated game without
 * the ones that are missing. CheckGame gathers both halves into a Report, and FormatReport turns
 * that into text without looking anything up again. The lookups have to be filled before the
 * simulated run, which takes from them the names to hide. That run works on the simulation's
 * shared world and log, which it resets or clears before loading the mod.
 */
#include "tools/check-game/CheckGame.h"

#include <cxxabi.h>
#include <elf.h>

#include <cstdlib>
#include <memory>

#include "platform/GameSymbols.h"
#include "sim/Actions.h"
#include "sim/Game.h"
#include "sim/Log.h"
#include "sim/ModHost.h"
#include "tools/elf/ElfSymbols.h"

namespace checkgame {
namespace {

// A row points at a field of GameSymbols instead of repeating the mangled name, so the text
// checked is the one held in game::kSymbols. The assertion after the table compares counts only:
// each field needs exactly one row.
struct Lookup {
    const char* game::GameSymbols::*name;
    // Changes only the word printed in the report; functions and variables are searched for in the
    // same way.
    bool variable;
    const char* whenMissing;
};

// Every name of the mod's symbol table, with what is off when the game lacks it.
// clang-format off
constexpr Lookup kLookups[] = {
    {&game::GameSymbols::findPlayerPed,         false, "the player is never found: the wheel never opens and nothing toggles"},
    {&game::GameSymbols::spriteDraw,            false, "the wheel opens but is never drawn: presses on where it would be still toggle garments"},
    {&game::GameSymbols::rwImageCreate,         false, "no wheel textures: the wheel is not drawn (the build fails and is tried again every second)"},
    {&game::GameSymbols::rwImageAllocatePixels, false, "no wheel textures: the wheel is not drawn (the build fails and is tried again every second)"},
    {&game::GameSymbols::rwImageDestroy,        false, "no wheel textures: the wheel is not drawn (the build fails and is tried again every second)"},
    {&game::GameSymbols::rwRasterCreate,        false, "no wheel textures: the wheel is not drawn (the build fails and is tried again every second)"},
    {&game::GameSymbols::rwRasterSetFromImage,  false, "no wheel textures: the wheel is not drawn (the build fails and is tried again every second)"},
    {&game::GameSymbols::rwTextureCreate,       false, "no wheel textures: the wheel is not drawn (the build fails and is tried again every second)"},
    {&game::GameSymbols::rwTextureDestroy,      false, "wheel textures are never destroyed: every rebuild (a new screen size) leaks them"},
    {&game::GameSymbols::rwRasterDestroy,       false, "a raster is leaked whenever the game cannot make a texture of it"},
    {&game::GameSymbols::setTextureAndModel,    false, "garments do not change (the wheel opens, the gestures play)"},
    {&game::GameSymbols::rebuildPlayer,         false, "garments do not change (the wheel opens, the gestures play)"},
    {&game::GameSymbols::getPad,                false, "the camera is not held while the wheel is open, and moving does not cut a gesture short"},
    {&game::GameSymbols::calcScreenCoors,       false, "nothing: the mod never calls it"},
    {&game::GameSymbols::getAnimHierarchy,      false, "no gestures: every garment changes at once"},
    {&game::GameSymbols::touchEvent,            false, "the wheel cannot be opened"},
    {&game::GameSymbols::updateMatrices,        false, "no gestures: every garment changes at once"},
    {&game::GameSymbols::gameProcess,           false, "the mod's game tick never runs: the wheel never opens, no garment changes"},
    {&game::GameSymbols::hudDraw,               false, "the mod's HUD frame never runs: the wheel is never drawn"},
    {&game::GameSymbols::shutdownRenderWare,    false, "the wheel's textures are not released when the game shuts its renderer down"},
    {&game::GameSymbols::shutDownForRestart,    false, "the wheel is not reset when the game restarts"},
    {&game::GameSymbols::initialiseWhenRestarting, false, "the wheel is not reset when the game re-initialises"},
    {&game::GameSymbols::userPause,             true,  "a user pause is never seen: the wheel stays on screen over the pause menu"},
    {&game::GameSymbols::codePause,             true,  "a code pause is never seen: the wheel stays on screen while the game is paused"},
    {&game::GameSymbols::cutsceneRunning,       true,  "cutscenes are never seen: the wheel stays open and drawn in them"},
    {&game::GameSymbols::rsGlobal,              true,  "the screen reads as 0 x 0: the wheel is never drawn and a double tap never opens it"},
};
// clang-format on
static_assert(sizeof kLookups / sizeof kLookups[0] ==
                  sizeof(game::GameSymbols) / sizeof(const char*),
              "every name the mod looks up has its row");

// Gives the readable form of a C++ symbol, for example foo() for _Z3foov. A name that does not
// demangle is returned unchanged, so the report has something to show for every row.
std::string Demangled(const char* name) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence std::free as the deleter. The
    // returned string is copied from the buffer before the buffer is released.
    std::unique_ptr<char, decltype(&std::free)> text(
        abi::__cxa_demangle(name, nullptr, nullptr, &status), &std::free);
    return status == 0 && text ? text.get() : name;
}

std::vector<std::string> NewLogTexts(size_t& seen) {
    std::vector<std::string> texts;
    const std::vector<sim::LogLine> lines = sim::LogLines();
    for (; seen < lines.size(); ++seen) texts.push_back(lines[seen].text);
    return texts;
}

// The mod loaded into the simulated game with the missing names hidden, started
// as the loader starts it; then the first moments of play: a frame, a double tap
// in the middle of the screen, and the frames in which the wheel would open.
void PlayTheLoad(Report& report, const std::string& modLibrary) {
    sim::ResetWorld();
    sim::ClearLog();
    sim::SetPictures(false);
    // Hiding takes the mangled name, and comes before the mod is constructed so that its loading
    // already meets the gaps.
    for (const LookupResult& lookup : report.lookups) {
        if (!lookup.found) sim::HideSymbol(lookup.mangledName);
    }
    size_t seen = 0;
    {
        // The inner scope unloads the mod before the world is reset below. Both log reads happen
        // inside it, so anything written during unloading stays out of the report.
        sim::LoadedMod mod(modLibrary, true, report.loader);
        // Read before the first frame, to keep the lines of the load apart from those of play.
        report.loadLines = NewLogTexts(seen);
        sim::Frame();
        sim::DoubleTapCentre();
        sim::Frames(12);
        report.firstPlayLines = NewLogTexts(seen);
    }
    sim::ResetWorld();
}

}  // namespace

int Report::MissingCount() const {
    int missing = 0;
    for (const LookupResult& lookup : lookups) missing += lookup.found ? 0 : 1;
    return missing;
}

// When the library cannot be read, the report comes back with only the loader and the failure set.
// FormatReport does not print that failure, so a caller has to test it first.
Report CheckGame(const std::string& gameLibrary, const std::string& modLibrary,
                 const sim::LoaderVersion& loader) {
    Report report;
    report.loader = loader;
    const elf::DynamicSymbols symbols = elf::ReadDynamicSymbols(gameLibrary);
    if (!symbols.failure.empty()) {
        report.failure = symbols.failure;
        return report;
    }
    report.machine = elf::MachineName(symbols);
    // The field names the build that suits the game's machine, while the parameter of the same
    // name is the library loaded into the simulation. For other machines the field is left alone,
    // and FormatReport takes an empty one to mean that no build fits.
    if (symbols.machine == EM_AARCH64) report.modLibrary = "libVestaro64.so";
    if (symbols.machine == EM_ARM) report.modLibrary = "libVestaro.so";
    for (const Lookup& lookup : kLookups) {
        // The member access binds tighter than the pointer-to-member operator, so this reads the
        // field of kSymbols that the row selects.
        const char* name = game::kSymbols.*lookup.name;
        report.lookups.push_back(
            {name, Demangled(name), lookup.variable, symbols.Defines(name), lookup.whenMissing});
    }
    PlayTheLoad(report, modLibrary);
    return report;
}

std::string FormatReport(const std::string& gameLibrary, const Report& report) {
    std::string text = gameLibrary + ": " + report.machine + "\n";
    text += report.modLibrary.empty()
                ? "  no build of the mod runs on this machine (it has libVestaro64.so for "
                  "arm64-v8a and libVestaro.so for armeabi-v7a)\n"
                : "  the mod's file for this game: " + report.modLibrary + "\n";
    text += "\nwhat the mod looks up (" + std::to_string(report.lookups.size()) + ", " +
            std::to_string(report.MissingCount()) + " missing):\n";
    for (const LookupResult& lookup : report.lookups) {
        // The std::string makes the first + a concatenation, since two character pointers cannot
        // be added.
        text += std::string(lookup.found ? "  found    " : "  MISSING  ") +
                (lookup.variable ? "variable " : "function ") + lookup.shownName + "\n";
    }
    text += "\nwhat would be off:\n";
    if (report.MissingCount() == 0) text += "  nothing\n";
    // Goes by name, not by effect: two missing names with the same consequence give two lines.
    for (const LookupResult& lookup : report.lookups) {
        if (!lookup.found) text += "  " + lookup.shownName + ": " + lookup.whenMissing + "\n";
    }
    text += "\nlog lines the mod would write (tag Vestaro) when AML " +
            sim::LoaderVersionText(report.loader) +
            " loads it (simulated: " + sim::LoaderGenerationText(report.loader) + "):\n";
    // An empty load still gets a line of its own, whereas the double tap section below is left out
    // entirely when it has nothing to show.
    if (report.loadLines.empty()) text += "  none: a clean load writes nothing\n";
    for (const std::string& line : report.loadLines) text += "  " + line + "\n";
    if (!report.firstPlayLines.empty()) {
        text += "and when the player first double taps to open the wheel:\n";
        for (const std::string& line : report.firstPlayLines) text += "  " + line + "\n";
    }
    return text;
}

}  // namespace checkgame
