/*
 * Drives the game session one frame per call and holds it while the page is hidden. A frame
 * updates the safe area, runs the runtime and presents, and only then sets scene marks and
 * considers a save.
 */
#include "app/web/WebGame.hpp"

#include "app/GameRuntime.hpp"
#include "app/web/PageOptions.hpp"
#include "app/web/WebPage.hpp"
#include "platform/scene/SceneLoader.hpp"

namespace canopy::web {

namespace {

DesktopOptions canvasOptions(const CommandLine& cl) {
    DesktopOptions options;
    options.width = cl.screenWidth;
    options.height = cl.screenHeight;
    return options;
}

} // namespace

WebGame::WebGame(const CommandLine& cl)
    : session_(forThePage(runtimeOptionsFor(cl, kSavedGameDir, false)), canvasOptions(cl)) {
    if (!session_.startScene(cl.scene)) {
        throw DesktopError("no scene named " + cl.scene.value_or("(first)"));
    }
}

bool WebGame::frame() {
    if (paused_) {
        // True means keep calling: a paused game has not ended.
        return true;
    }
    if (!session_.beginFrame()) {
        return false;
    }
    Runtime& runtime = session_.runtime();
    followSafeArea();
    runtime.frame(session_.frameTime());
    session_.present();
    marks_.afterFrame(runtime);
    saved_.afterFrame(runtime);
    return !runtime.app().quitRequested();
}

void WebGame::pageHidden(bool hidden) {
    paused_ = hidden;
    if (hidden) {
        // Flushing is considered here because paused frames return before they reach
        // saved_.afterFrame().
        saved_.pageHidden(session_.runtime());
    } else {
        session_.restartClock();
    }
}

void WebGame::followSafeArea() {
    // The insets change with the canvas's size and orientation: read again when it changes.
    const Vector2 screen = session_.screenSize();
    // Without a size change the insets are not read again, so most frames stop here.
    if (screen == safeAreaScreen_) {
        return;
    }
    safeAreaScreen_ = screen;
    const Insets in = safeAreaInsets();
    session_.setSafeInsets({in.left, in.top, in.right, in.bottom});
}

} // namespace canopy::web
