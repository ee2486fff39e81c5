#pragma once
// The desktop's input source for the touch layer: the keyboard (device keys, and the keys
// and buttons of the keyboard map), the mouse and fingers as the pointer, the connected
// game controllers and the on-screen controls, all reported together so none silences
// another. The window feeds it SDL events; TouchControls samples it once a frame.

#include "app/desktop/OnScreenControls.hpp"
#include "platform/input/InputSource.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

union SDL_Event;

namespace canopy {

/// What a key of the keyboard map stands for in the touch layer.
struct KeyBinding {
    std::string_view key; // KeyboardMap name ("W", "Space", "LeftCtrl", "1", "Minus", ...)
    enum class Target { Axis, Button, DashAxis } target;
    std::string_view name; // Axis or button name.
    float value = 1;       // For axes.
};

class SdlInput : public InputSource {
public:
    explicit SdlInput(OnScreenControls& controls) : controls_(controls) {}
    ~SdlInput() override;

    /// The keyboard map, for the README and the tests.
    static const std::vector<KeyBinding>& keyboardMap();
    /// Axes and buttons of the keyboard map for these held keys (KeyboardMap names). With
    /// LeftCtrl held, the movement keys dash instead of walking.
    static void applyKeyboardMap(const InputSample::Names& held, InputSample& out);

    /// Pointer events in window pixels; `pointer` -1 is the mouse, others are fingers.
    void pointerMoved(std::int64_t pointer, Vector2 position);
    void pointerButton(std::int64_t pointer, int button, bool down);
    /// Game controllers come and go with the device events.
    void handleControllerEvent(const SDL_Event& event);

    void sample(InputSample& out) override;

private:
    void sampleKeyboard(InputSample& out) const;
    void samplePads(InputSample& out) const;

    OnScreenControls& controls_;
    std::optional<Vector2> pointer_;
    std::array<bool, kPointerButtonCount> mouseButtons_{};
    std::vector<std::int64_t> fingers_;
    std::vector<void*> pads_; // SDL_GameController handles.
};

} // namespace canopy
