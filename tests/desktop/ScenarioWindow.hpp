#pragma once
// A hidden window on the game's own data that runs fixed frames, as a scenario's window does:
// advertising waits for the test as in scenarios, so nothing covers what the test looks at.

#include "app/desktop/DesktopSession.hpp"

namespace canopy {

struct ScenarioWindow {
    static RuntimeOptions runtimeOptions() {
        RuntimeOptions runtime;
        runtime.assetDir = CANOPY_GAME_ASSET_DIR;
        runtime.headless = false;
        runtime.echoLog = false;
        return runtime;
    }
    static DesktopOptions windowOptions() {
        DesktopOptions options;
        options.hidden = true;
        options.scenario = true;
        options.fixedFrameTime = 1.0 / 60.0;
        return options;
    }
    void frame() {
        session.beginFrame();
        session.runtime().frame(session.frameTime());
        session.present();
    }

    DesktopSession session{runtimeOptions(), windowOptions()};
};

} // namespace canopy
