/*
 * Runs the bot's game in a desktop session: open creates it with the fixed frame time, and frame
 * then needs that session to exist. If the window cannot be made, the error is printed and null
 * returned.
 */
#include "app/desktop/WindowStage.hpp"

#include <cstdio>

namespace canopy {

Runtime* WindowStage::open(const RuntimeOptions& options, int width, int height) {
    RuntimeOptions windowed = options;
    windowed.headless = false;
    DesktopOptions window;
    window.width = width;
    window.height = height;
    window.fixedFrameTime = dt_;
    try {
        session_ = std::make_unique<DesktopSession>(windowed, window);
    } catch (const DesktopError& e) {
        std::fprintf(stderr, "canopy: %s\n", e.what());
        return nullptr;
    }
    const Vector2 screen = session_->screenSize();
    std::fprintf(stderr, "canopy: the bot plays in a window of %dx%d\n", static_cast<int>(screen.x),
                 static_cast<int>(screen.y));
    return &session_->runtime();
}

bool WindowStage::frame(double dt) {
    // False ends the run before the game advances or anything is presented.
    if (!session_->beginFrame()) {
        return false;
    }
    session_->runtime().frame(dt);
    session_->present();
    return true;
}

} // namespace canopy
