// The browser build's entry: reads the page's address as a command line and plays, in the
// page, the game (the default), the bot (`?autoplay&levels=1-3`, its table on the console)
// or a packed scenario (`?scenario=tests/scenarios/FILE.scn`, its verdict on the console).
// Each frame of the game and of the bot is one animation frame of the browser; the page is
// told the exit status when a run ends (WebPage.hpp).

#include "app/AutoplayRun.hpp"
#include "app/CommandLine.hpp"
#include "app/GameRuntime.hpp"
#include "app/desktop/WindowStage.hpp"
#include "app/scenario/ScenarioRunner.hpp"
#include "app/web/PageOptions.hpp"
#include "app/web/WebGame.hpp"
#include "app/web/WebPage.hpp"
#include "platform/data/LoadError.hpp"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <string_view>

namespace canopy::web {

namespace {

/// What the page's address may ask for; the rest of the command line is the desktop's.
constexpr std::array<std::string_view, 5> kPageOptions = {"--autoplay", "--levels", "--seed",
                                                          "--scene", "--scenario"};

/// The bot's stage in the page: the desktop's window stage on the canvas, with the page's
/// store and meshes.
class PageStage : public WindowStage {
public:
    using WindowStage::WindowStage;
    Runtime* open(const RuntimeOptions& options, int width, int height) override {
        return WindowStage::open(forThePage(options), width, height);
    }
};

struct BotRun {
    explicit BotRun(double dt) : stage(dt) {}
    PageStage stage;
    std::unique_ptr<AutoplayRun> run;
};

/// Ends the page's run: no more frames, the status to the page.
void finish(int status) {
    emscripten_cancel_main_loop();
    reportExit(status);
}

void botFrame(void* arg) {
    auto& bot = *static_cast<BotRun*>(arg);
    int status = 0;
    if (bot.run->step(status)) {
        bot.run.reset();
        finish(status);
    }
}

void gameFrame(void* arg) {
    try {
        if (!static_cast<WebGame*>(arg)->frame()) {
            finish(0);
        }
    } catch (const LoadError& e) {
        std::fprintf(stderr, "canopy: %s\n", e.what());
        finish(2);
    }
}

EM_BOOL visibilityChanged(int, const EmscriptenVisibilityChangeEvent* event, void* arg) {
    static_cast<WebGame*>(arg)->pageHidden(event->hidden != 0);
    return EM_FALSE;
}

int playBot(const CommandLine& cl) {
    static BotRun bot(cl.dt); // Lives as long as the page.
    int status = 0;
    bot.run = AutoplayRun::startBot(cl, bot.stage, status);
    if (!bot.run) {
        return status;
    }
    emscripten_set_main_loop_arg(botFrame, &bot, 0, 0);
    return -1;
}

int playScenario(const CommandLine& cl) {
    const int status = runScenarioFile(
        cl, [&](const RuntimeOptions& options, const ScenarioScript& script, std::string& report) {
            auto runtime = createGameRuntime(forThePage(options), GameRuntimeKind::Scenario);
            runtime->app().setScreenSize(cl.screenWidth, cl.screenHeight);
            return runScenario(*runtime, script, cl.dt, report);
        });
    std::printf("canopy: scenario %s %s\n", cl.scenario->string().c_str(),
                status == 0 ? "passed" : "failed");
    return status;
}

int playGame(const CommandLine& cl) {
    static std::unique_ptr<WebGame> game; // Lives as long as the page.
    try {
        game = std::make_unique<WebGame>(cl);
    } catch (const DesktopError& e) {
        std::fprintf(stderr, "canopy: %s\n", e.what());
        return 3;
    }
    emscripten_set_visibilitychange_callback(game.get(), EM_FALSE, visibilityChanged);
    emscripten_set_main_loop_arg(gameFrame, game.get(), 0, 0);
    return -1;
}

/// The run the address asks for; -1 while it goes on in the page's frames.
int start(const std::vector<std::string>& args) {
    for (const std::string& a : args) {
        const bool known =
            std::find(kPageOptions.begin(), kPageOptions.end(), a) != kPageOptions.end();
        if (a.starts_with("--") && !known) {
            std::fprintf(stderr,
                         "canopy: the page's address takes autoplay, levels, seed, scene "
                         "and scenario, not %s\n",
                         a.c_str() + 2);
            return 2;
        }
    }
    const CommandLineResult parsed = parseCommandLine(args);
    if (!parsed.options) {
        std::fprintf(stderr, "canopy: %s\n", parsed.error.c_str());
        return 2;
    }
    const CommandLine& cl = *parsed.options;
    try {
        if (cl.autoplay) {
            return playBot(cl);
        }
        return cl.scenario ? playScenario(cl) : playGame(cl);
    } catch (const LoadError& e) {
        std::fprintf(stderr, "canopy: %s\n", e.what());
        return 2;
    }
}

} // namespace

} // namespace canopy::web

int main() {
    const int status = canopy::web::start(canopy::web::queryArguments());
    if (status >= 0) {
        canopy::web::reportExit(status);
    }
    return 0;
}
