// The browser build's entry: reads the page's address as a command line and plays, in the
// page, the game (the default: `?scene=NAME` starts elsewhere than the splash screen), the bot
// (`?autoplay&levels=1-3`, its table on the console) or a packed scenario
// (`?scenario=tests/scenarios/FILE.scn`, its verdict on the console); `&saved` plays the bot or
// a scenario on the page's saved game instead of a fresh store. Each frame of the game and of
// the bot is one animation frame of the browser.

#include "app/CommandLine.hpp"
#include "app/PlayerView.hpp"
#include "app/web/PageRuns.hpp"
#include "app/web/WebGame.hpp"
#include "app/web/WebPage.hpp"
#include "platform/data/LoadError.hpp"

#include <emscripten.h>
#include <emscripten/html5.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <string_view>

namespace canopy::web {

namespace {

/// What the page's address may ask for; the rest of the command line is the desktop's.
constexpr std::array<std::string_view, 6> kPageOptions = {"--autoplay", "--levels",   "--seed",
                                                          "--scene",    "--scenario", "--saved"};

std::unique_ptr<WebGame> game; // The page's one game, for as long as the page lives.

void gameFrame(void*) {
    try {
        if (!game->frame()) {
            emscripten_cancel_main_loop();
            reportExit(0);
        }
    } catch (const LoadError& e) {
        std::fprintf(stderr, "canopy: %s\n", e.what());
        emscripten_cancel_main_loop();
        reportExit(2);
    }
}

EM_BOOL visibilityChanged(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    game->pageHidden(event->hidden != 0);
    return EM_FALSE;
}

int startGame(const CommandLine& cl) {
    try {
        game = std::make_unique<WebGame>(cl);
    } catch (const DesktopError& e) {
        std::fprintf(stderr, "canopy: %s\n", e.what());
        return 3;
    }
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, visibilityChanged);
    emscripten_set_main_loop_arg(gameFrame, nullptr, 0, 0);
    return -1;
}

/// The address's arguments as the desktop's command line: `--saved` is the saved game's folder.
std::optional<CommandLine> commandLineOf(std::vector<std::string> args) {
    for (const std::string& a : args) {
        if (a.starts_with("--") &&
            std::find(kPageOptions.begin(), kPageOptions.end(), a) == kPageOptions.end()) {
            std::fprintf(stderr,
                         "canopy: the page's address takes autoplay, levels, seed, scene, "
                         "scenario and saved, not %s\n",
                         a.c_str() + 2);
            return std::nullopt;
        }
    }
    if (const auto saved = std::find(args.begin(), args.end(), "--saved"); saved != args.end()) {
        args.erase(saved);
        args.insert(args.end(), {"--data-dir", kSavedGameDir});
    }
    const CommandLineResult parsed = parseCommandLine(args);
    if (!parsed.options) {
        std::fprintf(stderr, "canopy: %s\n", parsed.error.c_str());
    }
    return parsed.options;
}

/// The run the address asks for; -1 while it goes on in the page's frames.
int start(const std::vector<std::string>& args) {
    const std::optional<CommandLine> cl = commandLineOf(args);
    if (!cl) {
        return 2;
    }
    try {
        return cl->autoplay ? startBot(*cl) : cl->scenario ? startScenario(*cl) : startGame(*cl);
    } catch (const LoadError& e) {
        std::fprintf(stderr, "canopy: %s\n", e.what());
        return 2;
    }
}

} // namespace

} // namespace canopy::web

/// What a player sees of the game now, for the page's tests: the screen in canvas pixels, the
/// close control of an advertisement that is up, and every shown widget (its path, text,
/// rectangle and whether it takes a press), as JSON.
extern "C" EMSCRIPTEN_KEEPALIVE const char* canopy_seen_widgets() {
    static std::string text;
    nlohmann::json seen{{"widgets", nlohmann::json::array()}};
    if (canopy::web::game) {
        const canopy::PlayerView view(canopy::web::game->runtime());
        seen["screen"] = {view.screen().x, view.screen().y};
        if (const auto close = view.advertClose()) {
            const canopy::Rect& r = close->rect;
            seen["advertClose"] = {r.x, r.y, r.width, r.height};
        }
        for (const canopy::SeenWidget& w : view.widgets()) {
            seen["widgets"].push_back({{"path", w.path},
                                       {"text", w.text},
                                       {"rect", {w.rect.x, w.rect.y, w.rect.width, w.rect.height}},
                                       {"interactable", w.interactable}});
        }
    }
    text = seen.dump();
    return text.c_str();
}

/// Where the main camera stands and looks, and where the character is, as JSON (for the page's
/// tests of the camera's drag and pinch); `{}` when no camera is on.
extern "C" EMSCRIPTEN_KEEPALIVE const char* canopy_camera() {
    static std::string text;
    nlohmann::json pose = nlohmann::json::object();
    if (canopy::web::game) {
        const canopy::PlayerView view(canopy::web::game->runtime());
        if (const auto camera = view.camera()) {
            pose["position"] = {camera->position.x, camera->position.y, camera->position.z};
            pose["yaw"] = camera->yaw;
            const auto player = view.tagged("Player", camera->position);
            if (!player.empty()) {
                const canopy::Vector3& p = player.front().position;
                pose["player"] = {p.x, p.y, p.z};
            }
        }
    }
    text = pose.dump();
    return text.c_str();
}

/// The navigation service's bake figures, as JSON: meshes baked and read from the cache, and
/// the re-bakes under obstacles (for the tests and the benchmark: a level's load bakes nothing).
extern "C" EMSCRIPTEN_KEEPALIVE const char* canopy_navigation_stats() {
    static std::string text;
    const canopy::NavMeshBakeStats& s =
        canopy::web::game ? canopy::web::game->runtime().service<canopy::Navigation>().stats()
                          : canopy::web::botNavigationStats();
    text = nlohmann::json{{"builds", s.builds},
                          {"cacheLoads", s.cacheLoads},
                          {"cacheRejects", s.cacheRejects},
                          {"tileRebakes", s.tileRebakes},
                          {"lastRebakeTiles", s.lastRebakeTiles},
                          {"lastRebakeMilliseconds", s.lastRebakeMilliseconds}}
               .dump();
    return text.c_str();
}

int main() {
    const int status = canopy::web::start(canopy::web::queryArguments());
    if (status >= 0) {
        canopy::web::reportExit(status);
    }
    return 0;
}
