#pragma once
// Application services the game asks for: open a web link outside the game, quit, and the
// screen size with its safe area. Headless, links and quits are recorded rather than
// performed, and the screen is 1280 x 720 pixels unless the command line says otherwise.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace canopy {

class Log;

/// The screen's margins that a notch or rounded corners take, in screen pixels: the interface
/// lays out within the rest (the safe area), the world is drawn over the whole screen.
struct ScreenInsets {
    float left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const ScreenInsets&) const = default;
};

class Application {
public:
    explicit Application(Log& log, bool headless = true);

    /// Only http and https links are opened, with the system's opener started directly
    /// (no shell); anything else is refused with one error line.
    void openUrl(std::string_view url);
    /// Ends the game after the current frame (after its settings commit).
    void quit() { quitRequested_ = true; }

    bool quitRequested() const { return quitRequested_; }
    const std::vector<std::string>& openedUrls() const { return openedUrls_; }

    int screenWidth() const { return width_; }
    int screenHeight() const { return height_; }
    void setScreenSize(int width, int height) {
        width_ = width;
        height_ = height;
    }
    bool headless() const { return headless_; }
    const ScreenInsets& safeInsets() const { return safeInsets_; }
    void setSafeInsets(const ScreenInsets& insets) { safeInsets_ = insets; }

    /// Whether a link may be handed to the system: http or https, no control characters.
    static bool isOpenableUrl(std::string_view url);

    /// The program that opens links (xdg-open from the system's folders; tests use another).
    void setOpener(std::filesystem::path opener) { opener_ = std::move(opener); }
    const std::filesystem::path& opener() const { return opener_; }
    /// Collects the openers that have finished, without waiting for the others; the runtime
    /// calls it at the start of every frame.
    void reapOpeners();
    /// Openers started and not reaped yet.
    std::size_t runningOpeners() const { return openers_.size(); }

private:
    void startOpener(const std::string& url);

    Log& log_;
    bool headless_;
    std::filesystem::path opener_;
    bool quitRequested_ = false;
    std::vector<std::string> openedUrls_;
    /// Openers started and not yet reaped (process ids).
    std::vector<int> openers_;
    int width_ = 1280;
    int height_ = 720;
    ScreenInsets safeInsets_;
};

} // namespace canopy
