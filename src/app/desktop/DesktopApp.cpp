/*
 * Turns a parsed command line into a run with a window and an exit status. The plain run builds
 * one DesktopSession, starts the scene, and then either plays through runFrames or takes a
 * picture. The autoplay and scenario runs lend a window to the shared headless runners, as a stage
 * or through a callback that builds the session once the script is known. In the plain and
 * scenario runs, a DesktopError from building the session becomes status 3.
 */
#include "app/desktop/DesktopApp.hpp"

#include "app/AutoplayHost.hpp"
#include "app/CommandLine.hpp"
#include "app/GameRuntime.hpp"
#include "app/desktop/DesktopSession.hpp"
#include "app/desktop/PngFile.hpp"
#include "app/desktop/WindowStage.hpp"
#include "app/scenario/ScenarioRunner.hpp"

#include <cstdio>

namespace canopy {

namespace {

constexpr long long kScreenshotFrames = 60;

// Needs `cl.screenshot` to be set and a scene already started. The picture is read back after
// runFrames returns, so it is the last one presented; a file that cannot be written gives status
// 1.
int screenshot(DesktopSession& session, const CommandLine& cl) {
    const long long frames =
        runFrames(session.runtime(), session, cl.frames.value_or(kScreenshotFrames));
    const RgbaImage picture = session.picture();
    if (!writePng(*cl.screenshot, picture)) {
        std::fprintf(stderr, "canopy: cannot write %s\n", cl.screenshot->string().c_str());
        return 1;
    }
    const FrameStats& stats = session.stats();
    std::fprintf(stderr,
                 "canopy: wrote %s (%d x %d) after %lld frames; median frame %.2f ms "
                 "(simulation %.2f ms, drawing %.2f ms)\n",
                 cl.screenshot->string().c_str(), picture.width, picture.height, frames,
                 stats.medianFrameMs(), stats.medianSimulationMs(), stats.medianDrawingMs());
    return 0;
}

} // namespace

int runWindowedAutoplay(const CommandLine& cl) {
    WindowStage stage(cl.dt);
    return cl.replay ? runReplay(cl, &stage) : runAutoplay(cl, &stage);
}

int runWindowed(const CommandLine& cl) {
    DesktopOptions options;
    options.width = cl.screenWidth;
    options.height = cl.screenHeight;
    if (cl.screenshot) {
        // Offscreen at the fixed frame time: the same picture on every run and machine.
        options.hidden = true;
        options.fixedFrameTime = cl.dt;
        options.finishEachFrame = true;
    }
    std::unique_ptr<DesktopSession> session;
    try {
        session = std::make_unique<DesktopSession>(
            runtimeOptionsFor(cl, cl.dataDir.value_or(defaultDataDir()), false), options);
    } catch (const DesktopError& e) {
        std::fprintf(stderr, "canopy: %s\n", e.what());
        return 3;
    }
    // Set before the scene starts, so that its first frame already sees the insets.
    session->setSafeInsets(cl.safeArea);
    if (!session->startScene(cl.scene)) {
        std::fprintf(stderr, "canopy: no scene named %s\n",
                     cl.scene ? cl.scene->c_str() : "(first)");
        return 2;
    }
    if (cl.screenshot) {
        return screenshot(*session, cl);
    }
    runFrames(session->runtime(), *session, cl.frames);
    return 0;
}

int runWindowedScenario(const CommandLine& cl) {
    return runScenarioFile(cl, [&](const RuntimeOptions& scenarioOptions,
                                   const ScenarioScript& script, std::string& report) {
        RuntimeOptions options = scenarioOptions;
        options.headless = false;
        DesktopOptions window;
        window.width = cl.screenWidth;
        window.height = cl.screenHeight;
        window.vsync = false;
        window.sound = false;
        window.scenario = true;
        std::unique_ptr<DesktopSession> session;
        try {
            session = std::make_unique<DesktopSession>(options, window);
        } catch (const DesktopError& e) {
            // The message goes back through `report` here, where runWindowed prints its own to
            // stderr.
            report = std::string("canopy: ") + e.what();
            return 3;
        }
        // The session took its size from the window's drawable, which on a dense display is
        // larger: 1280 x 720 may give 2560 x 1440. This puts the asked size back, and the next
        // present follows it.
        session->runtime().app().setScreenSize(cl.screenWidth, cl.screenHeight);
        session->setSafeInsets(cl.safeArea);
        return runScenario(session->runtime(), script, cl.dt, report);
    });
}

} // namespace canopy
