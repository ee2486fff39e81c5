#pragma once
// An input source driven by code: the scenario runner's input commands and the bot player
// set axes, press, release and tap buttons and keys, and move and press the pointer.
// A tap is held for exactly the next sample, so it goes down in one frame and up in the
// next; a tap of something still held lengthens that press by one frame, so a second
// press needs a frame without it. Depends on InputSource.

#include "platform/input/InputSource.hpp"

#include <string>
#include <string_view>

namespace canopy {

enum class InputPress { Down, Up, Tap };

class ScriptedInput : public InputSource {
public:
    /// Values are clamped to -1..1 by TouchControls; 0 is the same as not reporting it.
    void setAxis(std::string_view name, float value);
    void setButton(std::string_view name, InputPress press);
    /// An emulated key of the touch layer (names in KeyNames.hpp).
    void setKey(std::string_view name, InputPress press);
    /// A key of the device keyboard.
    void setKeyboardKey(std::string_view name, InputPress press);
    /// Pixels from the top left of the screen.
    void movePointer(Vector2 position);
    /// Button 0 primary, 1 secondary, 2 middle; other numbers are ignored.
    void setPointerButton(int button, InputPress press);
    void connectController(std::string name);
    /// Removes one controller of that name, if any.
    void disconnectController(std::string_view name);
    /// Lets go of every axis, button, key and pointer button (the pointer stays where it is).
    void releaseAll();

    void sample(InputSample& out) override;

private:
    /// Held names, each with whether it is a tap (let go once it has been reported).
    struct Holds {
        std::map<std::string, bool, std::less<>> held;
        void apply(std::string_view name, InputPress press);
        void report(InputSample::Names& out);
    };

    std::map<std::string, float, std::less<>> axes_;
    Holds buttons_;
    Holds keys_;
    Holds keyboardKeys_;
    std::optional<Vector2> pointer_;
    // Empty: not held; false: held; true: a tap.
    std::array<std::optional<bool>, kPointerButtonCount> pointerButtons_{};
    std::vector<std::string> controllers_;
};

} // namespace canopy
