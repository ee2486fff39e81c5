#pragma once
// The game as a player meets it in the page: the desktop's session (the same runtime, scenes,
// renderer, interface and touch controls) on the page's canvas, one frame per animation frame
// of the browser at the real time passed, on the page's saved game, paused while the page is
// hidden. Each scene's first drawn frame puts
// a mark on the page's timeline ("canopy:scene:NAME").

#include "app/CommandLine.hpp"
#include "app/desktop/DesktopSession.hpp"
#include "app/web/SavedGame.hpp"
#include "app/web/SceneMarks.hpp"

#include <memory>
#include <string>

namespace canopy::web {

class WebGame {
public:
    /// Opens the canvas and builds the command line's first scene; throws DesktopError when
    /// WebGL 2 is not to be had, and LoadError for a broken scene.
    explicit WebGame(const CommandLine& cl);

    /// One animation frame; false once the game has quit.
    bool frame();
    /// The page was hidden (true) or shown again: the game pauses and flushes, or goes on.
    void pageHidden(bool hidden);
    bool paused() const { return paused_; }
    Runtime& runtime() { return session_.runtime(); }

private:
    void followSafeArea();

    DesktopSession session_;
    SavedGame saved_;
    SceneMarks marks_;
    bool paused_ = false;
    Vector2 safeAreaScreen_;
};

} // namespace canopy::web
