/*
 * Turns the process arguments into one run of the game and an exit status. runCanopy parses the
 * arguments, settles help and a named data folder, then picks one mode in a fixed order: the bot,
 * a scenario, a screenshot, and last plain play in a window or headless. Whether a display is
 * announced steers those choices. A LoadError thrown by the chosen mode ends as a message and
 * status 2.
 */
#include "app/HeadlessApp.hpp"

#include "app/AutoplayHost.hpp"
#include "app/CommandLine.hpp"
#include "app/GameRuntime.hpp"
#include "app/desktop/DesktopApp.hpp"
#include "app/scenario/ScenarioRunner.hpp"
#include "platform/data/LoadError.hpp"
#include "platform/scene/SceneLoader.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace canopy {

namespace {

// Reads the environment without opening a display; a variable set to an empty string counts as
// unset.
bool hasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

int runHeadless(const CommandLine& cl) {
    auto runtime = createGameRuntime(runtimeOptionsFor(cl, cl.dataDir.value_or(defaultDataDir())));
    runtime->app().setScreenSize(cl.screenWidth, cl.screenHeight);
    runtime->app().setSafeInsets(cl.safeArea);
    const bool known = cl.scene ? runtime->scenes().load(*cl.scene) : runtime->scenes().load(0);
    if (!known) {
        std::fprintf(stderr, "canopy: no scene named %s\n",
                     cl.scene ? cl.scene->c_str() : "(first)");
        return 2;
    }
    // Frame 0 only performs the load; counted frames run the scene.
    runtime->frame(0);
    // Without a frame count the loop runs until the game asks to quit. With 0 the load above is
    // all that happens. The quit request is read after the frame, so the frame that raised it is
    // finished.
    for (long long i = 0; !cl.frames || i < *cl.frames; ++i) {
        runtime->frame(cl.dt);
        if (runtime->app().quitRequested()) {
            break;
        }
    }
    return 0;
}

} // namespace

int runCanopy(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const CommandLineResult parsed = parseCommandLine(args);
    if (!parsed.options) {
        std::fprintf(stderr, "canopy: %s\n%s", parsed.error.c_str(), usageText());
        return 2;
    }
    const CommandLine& cl = *parsed.options;
    if (cl.help) {
        std::fputs(usageText(), stdout);
        return 0;
    }
    if (cl.dataDir) {
        if (const std::string problem = prepareDataDir(*cl.dataDir); !problem.empty()) {
            std::fprintf(stderr, "canopy: %s\n%s", problem.c_str(), usageText());
            return 2;
        }
    }
    try {
        // Tested before the scenario and the screenshot, so the bot wins when several modes are
        // named together.
        if (cl.autoplay || cl.replay) {
            // The bot plays in a window where a display exists, as the game runs.
            if (cl.window || (!cl.headless && hasDisplay())) {
                return runWindowedAutoplay(cl);
            }
            if (!cl.headless) {
                std::fprintf(stderr, "canopy: no display found, the bot plays headless\n");
            }
            return cl.autoplay ? runAutoplay(cl) : runReplay(cl);
        }
        if (cl.scenario) {
            const bool windowed = cl.window || (!cl.headless && hasDisplay());
            return windowed ? runWindowedScenario(cl) : runScenarioFile(cl);
        }
        if (cl.screenshot) {
            if (!hasDisplay()) {
                std::fprintf(stderr,
                             "canopy: --screenshot needs a display; run it under xvfb-run\n");
                return 2;
            }
            return runWindowed(cl);
        }
        // The headless loop below is reached in two cases: it was asked for, or no display was
        // found, which is told on stderr.
        if (!cl.headless && !hasDisplay()) {
            std::fprintf(stderr, "canopy: no display found, running headless\n");
        } else if (!cl.headless) {
            return runWindowed(cl);
        }
        return runHeadless(cl);
    } catch (const LoadError& e) {
        std::fprintf(stderr, "canopy: %s\n", e.what());
        return 2;
    }
}

} // namespace canopy
