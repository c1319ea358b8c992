#include "sim/Scenario.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <vector>

#include "sim/Actions.h"
#include "sim/Clock.h"
#include "sim/Game.h"
#include "sim/Log.h"
#include "sim/ModHost.h"
#include "sim/Png.h"

namespace sim {
namespace {

const char* const kItemNames[] = {"HAT", "MASK", "SHIRT", "PANTS", "SHOES", "CHAIN", "WATCH"};

int ParseSector(const std::string& word) {
    for (int k = 0; k < 7; ++k) {
        if (word == kItemNames[k]) return k;
    }
    if (word.size() == 1 && word[0] >= '0' && word[0] <= '6') return word[0] - '0';
    return -1;
}

bool ParseOnOff(const std::string& word, bool& value) {
    if (word == "on") return value = true, true;
    if (word == "off") return value = false, true;
    return false;
}

struct Player {
    const ScenarioOptions& options;
    std::unique_ptr<LoadedMod> mod;
    int64_t startNs = ClockNs();
    size_t clothesCallsShown = 0;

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

    bool Run(const std::string& line, std::string& error) {
        std::istringstream in(line);
        std::string command;
        in >> command;
        if (command.empty()) return true;
        if (options.echo) std::printf("[sim] t=%.3fs  %s\n", Seconds(), line.c_str());

        auto needs = [&](bool ok) {
            if (!ok) error = "cannot read the arguments";
            return ok;
        };
        if (command == "screen") {
            int w = 0, h = 0;
            if (!needs(static_cast<bool>(in >> w >> h))) return false;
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
            }
            return true;
        }
        if (command == "touch") {
            std::string kind;
            int index = 0, x = 0, y = 0;
            if (!needs(static_cast<bool>(in >> kind >> index >> x >> y))) return false;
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
            if (sector < 0) return error = "no sector named " + name, false;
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
            if (!needs(static_cast<bool>(in >> word) && ParseOnOff(word, on))) return false;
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
            return SetMoveStick(static_cast<int16_t>(x), static_cast<int16_t>(y)), true;
        }
        if (command == "textures") {
            std::string fail, stage;
            if (!needs(static_cast<bool>(in >> fail >> stage) && fail == "fail")) return false;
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
        error = "unknown command " + command;
        return false;
    }
};

}  // namespace

bool RunScenario(std::istream& in, const ScenarioOptions& options) {
    ResetWorld();
    ClearLog();
    SetLogEcho(options.echo);
    Player player{options, nullptr};
    std::string line;
    int number = 0;
    bool ok = true;
    while (ok && std::getline(in, line)) {
        ++number;
        const size_t hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
        std::string error;
        if (!player.Run(line, error)) {
            std::fprintf(stderr, "scenario line %d: %s: %s\n", number, line.c_str(), error.c_str());
            ok = false;
        }
        player.ShowClothesCalls();
    }
    SetLogEcho(false);
    return ok;
}

}  // namespace sim
