#pragma once
// A game runtime in an SDL2 window with an OpenGL 3.3 core context: it gathers the window's
// events into the touch layer and the interface, and after each frame draws the scene, the
// interface and the on-screen controls into an offscreen picture that it shows in the window
// (or keeps hidden, for screenshots and benchmarks). It is the window's FramePresenter, so
// the window runs the same frame loop as the headless executable. F3 shows frame times,
// F11 switches full screen, F2 hides the on-screen controls (shown while a "Player" exists),
// F4 shows the trigger volumes as translucent columns (a debugging aid). SDL,
// GL and ImGui stay inside the .cpp.

#include "app/desktop/FrameDriver.hpp"
#include "app/desktop/FrameStats.hpp"
#include "app/desktop/PngFile.hpp"
#include "platform/math/Vector2.hpp"
#include "platform/scene/Runtime.hpp"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace canopy {

class InterfaceRenderer;
class OnScreenControls;
struct RenderFigures;

/// The window or its GL context could not be made; the message says why.
class DesktopError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct DesktopOptions {
    int width = 1280; // Window (and picture) size in pixels.
    int height = 720;
    bool hidden = false; // Draw offscreen only.
    bool vsync = true;
    bool sound = true;
    /// A fixed frame time, for repeatable pictures; empty: the real time between frames.
    std::optional<double> fixedFrameTime;
    /// glFinish after drawing, so that drawing times include the GPU's work.
    bool finishEachFrame = false;
    /// A scenario's window: advertising as in scenarios, and the picture follows the
    /// scenario's screen size.
    bool scenario = false;
};

class DesktopSession : public FramePresenter {
public:
    DesktopSession(const RuntimeOptions& runtimeOptions, const DesktopOptions& options);
    ~DesktopSession() override;
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    Runtime& runtime();
    /// Loads a scene by name (the first of the build list without one) and runs the frame
    /// that builds it; false when there is no such scene.
    bool startScene(const std::optional<std::string>& name);

    bool beginFrame() override;
    /// The next frame's real time counts from now: after the game was paused (a hidden page),
    /// the time away is not played.
    void restartClock();
    double frameTime() override;
    void present() override;

    /// The last presented picture, rows from the top.
    RgbaImage picture() const;
    const FrameStats& stats() const;
    /// What the scene renderer drew in the last presented frame.
    const RenderFigures& sceneFigures() const;
    OnScreenControls& controls();
    /// What draws the interface (how its texts fit their rectangles, for tests).
    const InterfaceRenderer& interfaceRenderer() const;
    /// A mouse click at a window pixel, as the pointer would make it.
    void click(Vector2 point);
    /// Asks the window system for a new window size, as a player dragging its edge would;
    /// the picture, the interface and the controls follow when the window reports it.
    void requestWindowSize(int width, int height);
    Vector2 screenSize() const;
    /// The screen's margins a notch or rounded corners take: the interface and the on-screen
    /// controls keep within the rest.
    void setSafeInsets(const ScreenInsets& insets);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace canopy
