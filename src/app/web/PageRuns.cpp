/*
 * Plays a bot or a scenario from the browser's main loop, where the start call has to return
 * before the run has played. Each start function builds state that outlives the call, registers a
 * frame callback with a pointer to it and returns -1; a failure before that returns an exit status
 * and leaves no loop behind. The callback then advances the run one step per call, and when the
 * run is over finish() cancels the loop and reports the status.
 */
#include "app/web/PageRuns.hpp"

#include "app/AutoplayRun.hpp"
#include "app/GameRuntime.hpp"
#include "app/desktop/WindowStage.hpp"
#include "app/scenario/ScenarioRunner.hpp"
#include "app/web/PageOptions.hpp"
#include "app/web/SavedGame.hpp"
#include "app/web/SceneMarks.hpp"
#include "app/web/WebPage.hpp"

#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <optional>

namespace canopy::web {

namespace {

/// The bot's stage in the page: the desktop's window stage on the canvas, with the page's
/// options, and its saved game kept when the run plays on it.
class PageStage : public WindowStage {
public:
    PageStage(double dt, bool saved) : WindowStage(dt), saved_(saved) {}
    Runtime* open(const RuntimeOptions& options, int width, int height) override {
        // frame() works on the pointer kept here, so open() has to come first.
        runtime_ = WindowStage::open(forThePage(options), width, height);
        return runtime_;
    }
    bool frame(double dt) override {
        const bool goOn = WindowStage::frame(dt);
        marks_.afterFrame(*runtime_);
        // Copied into the stage, so botNavigationStats() can still answer after botFrame() has
        // dropped the run.
        navigation_ = runtime_->service<Navigation>().stats();
        if (saved_) {
            keeper_.afterFrame(*runtime_);
        }
        return goOn;
    }
    const NavMeshBakeStats& navigation() const { return navigation_; }

private:
    bool saved_;
    Runtime* runtime_ = nullptr;
    SavedGame keeper_;
    SceneMarks marks_;
    NavMeshBakeStats navigation_;
};

// The stage is declared before the run that is started on it: members are destroyed in reverse
// order, so the stage outlasts the run.
struct BotPage {
    BotPage(double dt, bool saved) : stage(dt, saved) {}
    PageStage stage;
    std::unique_ptr<AutoplayRun> run;
};

void finish(int status) {
    emscripten_cancel_main_loop();
    reportExit(status);
}

void botFrame(void* arg) {
    auto& bot = *static_cast<BotPage*>(arg);
    int status = 0;
    if (bot.run->step(status)) {
        // The run is destroyed before its status goes out, so its teardown is done when the page
        // hears of the end. The BotPage itself stays.
        bot.run.reset();
        finish(status);
    }
}

struct ScenarioPage {
    std::string file;
    std::unique_ptr<Runtime> runtime;
    std::optional<ScenarioScript> script;
    std::unique_ptr<ScenarioRun> run;
    bool saved = false;
    SavedGame keeper;
};

void scenarioFrame(void* arg) {
    auto& page = *static_cast<ScenarioPage*>(arg);
    int status = 0;
    std::string report;
    const bool over = page.run->step(status, report);
    // Comes before the return on `over`, so commits made by the last step reach the flush policy
    // too.
    if (page.saved) {
        page.keeper.afterFrame(*page.runtime);
    }
    if (!over) {
        return;
    }
    if (status == 0) {
        std::printf("%s: every expectation held\n", page.file.c_str());
    } else {
        std::fprintf(stderr, "%s\n", report.c_str());
    }
    finish(status);
}

/// A fresh folder for a run's store in the page's memory, or the saved game's.
std::string storeFolder(const CommandLine& cl) {
    if (cl.dataDir) {
        return cl.dataDir->string();
    }
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array. A failure
    // becomes the empty string that startScenario() turns into status 2.
    char pattern[] = "/tmp/canopy-run-XXXXXX";
    return mkdtemp(pattern) ? pattern : "";
}

BotPage* bot = nullptr; // The page's one bot run, for as long as the page lives.

} // namespace

const NavMeshBakeStats& botNavigationStats() {
    static const NavMeshBakeStats none;
    return bot ? bot->stage.navigation() : none;
}

int startBot(const CommandLine& cl) {
    bot = new BotPage(cl.dt, cl.dataDir.has_value());
    int status = 0;
    bot->run = AutoplayRun::startBot(cl, bot->stage, status);
    if (!bot->run) {
        return status;
    }
    // A rate of 0 follows the browser's animation frames; the last 0 makes the call return, so the
    // -1 below reaches the caller.
    emscripten_set_main_loop_arg(botFrame, bot, 0, 0);
    return -1;
}

int startScenario(const CommandLine& cl) {
    static ScenarioPage page; // Lives as long as the page.
    std::string error;
    const auto text = readScenarioFile(*cl.scenario, error);
    page.file = cl.scenario->string();
    page.script = text ? parseScenarioText(page.file, *text, error) : std::nullopt;
    // One check for both failures: without text the parser is skipped and the script is empty as
    // well.
    if (!page.script) {
        std::fprintf(stderr, "canopy: %s\n", error.c_str());
        return 2;
    }
    const std::string folder = storeFolder(cl);
    if (folder.empty()) {
        std::fprintf(stderr, "canopy: cannot make a data folder for the scenario\n");
        return 2;
    }
    page.saved = cl.dataDir.has_value();
    page.runtime =
        createGameRuntime(forThePage(runtimeOptionsFor(cl, folder)), GameRuntimeKind::Scenario);
    page.runtime->app().setScreenSize(cl.screenWidth, cl.screenHeight);
    page.run = std::make_unique<ScenarioRun>(*page.runtime, *page.script, cl.dt);
    emscripten_set_main_loop_arg(scenarioFrame, &page, 0, 0);
    // Headless: the lines need no display, only the browser's turn between them.
    emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
    return -1;
}

} // namespace canopy::web
