// Scenario commands of the touch-control layer. Each acts at once, between frames, on the
// layer's ScriptedInput; what went down or up shows in the next frame:
//
//   axis NAME VALUE                    a named axis, -1 to 1 (0 lets go)
//   button NAME down|up|tap            a named on-screen button
//   key NAME down|up|tap               an emulated key (Q, LeftShift, Up, ...)
//   keyboard NAME down|up|tap          a key of the device keyboard
//   pointer X Y [down|up|tap] [B]      move the pointer (pixels from the top left), then
//                                      act on pointer button B (0 primary, 1, 2 middle);
//                                      the primary button also presses, drags and releases
//                                      on what is there, as the window's mouse does (an
//                                      advertisement, the action panel, else the widgets)
//   controller "NAME" connect|disconnect   a game controller
//
// A tap is down in the next frame and up in the frame after.

#include "app/PointerRelay.hpp"
#include "app/scenario/ScenarioRunner.hpp"
#include "platform/input/KeyNames.hpp"
#include "platform/input/TouchControls.hpp"
#include "platform/scene/Runtime.hpp"
#include "platform/ui/ImmediateGui.hpp"
#include "platform/ui/Interface.hpp"

#include <optional>

namespace canopy {
namespace {

std::optional<InputPress> parsePress(const ScenarioToken& token) {
    if (token.quoted) {
        return std::nullopt;
    }
    if (token.text == "down") {
        return InputPress::Down;
    }
    if (token.text == "up") {
        return InputPress::Up;
    }
    if (token.text == "tap") {
        return InputPress::Tap;
    }
    return std::nullopt;
}

std::optional<float> parseFloat(const ScenarioToken& token) {
    const auto v = ScenarioContext::readNumber(token);
    return v ? std::optional<float>(static_cast<float>(*v)) : std::nullopt;
}

/// The scripted source of the runtime's touch controls; null when it has none.
ScriptedInput* scripted(ScenarioContext& ctx) {
    auto* controls = ctx.runtime().findService<TouchControls>();
    return controls ? &controls->scripted() : nullptr;
}

StepResult noControls() {
    return StepResult::failed("this runtime has no touch controls");
}

using PressFn = void (ScriptedInput::*)(std::string_view, InputPress);

/// `button`, `key` and `keyboard`: NAME down|up|tap.
ScenarioCommandSpec pressCommand(const char* command, PressFn press, bool keyNames) {
    return {2, 2, [=](ScenarioContext& ctx, std::span<const ScenarioToken> args) {
                const auto how = parsePress(args[1]);
                if (!how) {
                    return StepResult::malformed(std::string(command) + " NAME down|up|tap");
                }
                const std::string name = keyNames ? canonicalKeyName(args[0].text) : args[0].text;
                if (name.empty()) {
                    return StepResult::malformed("no key is named " + args[0].text +
                                                 " (single letters, LeftShift, Up, Down, "
                                                 "Left, Right)");
                }
                ScriptedInput* input = scripted(ctx);
                if (!input) {
                    return noControls();
                }
                (input->*press)(name, *how);
                return StepResult::ok();
            }};
}

StepResult axisCommand(ScenarioContext& ctx, std::span<const ScenarioToken> args) {
    const auto value = parseFloat(args[1]);
    if (!value || *value < -1.0f || *value > 1.0f) {
        return StepResult::malformed("axis NAME VALUE, with a value from -1 to 1");
    }
    ScriptedInput* input = scripted(ctx);
    if (!input) {
        return noControls();
    }
    input->setAxis(args[0].text, *value);
    return StepResult::ok();
}

/// The primary button reaches the screen as the window's mouse does: a press goes to what
/// lies over the widgets (an advertisement, the immediate-mode controls) or else to the
/// widgets; moves and releases go to both.
void toInterface(ScenarioContext& ctx, Vector2 p, std::optional<InputPress> how) {
    constexpr std::int64_t kMouse = -1;
    Runtime& runtime = ctx.runtime();
    Interface* ui = runtime.findService<Interface>();
    ImmediateGui* gui = runtime.findService<ImmediateGui>();
    const auto down = [&] {
        if (!PointerRelay::pressOverWidgets(runtime, kMouse, p) && ui) {
            ui->pointerDown(kMouse, p);
        }
    };
    const auto up = [&] {
        if (gui) {
            gui->pointerUp(kMouse);
        }
        if (ui) {
            ui->pointerUp(kMouse, p);
        }
    };
    if (!how) {
        if (gui) {
            gui->pointerMove(kMouse, p);
        }
        if (ui) {
            ui->pointerMove(kMouse, p);
        }
    } else if (*how == InputPress::Down) {
        down();
    } else if (*how == InputPress::Up) {
        up();
    } else {
        down();
        up();
    }
}

StepResult pointerCommand(ScenarioContext& ctx, std::span<const ScenarioToken> args) {
    const auto x = parseFloat(args[0]);
    const auto y = parseFloat(args[1]);
    const auto how = args.size() > 2 ? parsePress(args[2]) : std::nullopt;
    int button = 0;
    if (args.size() > 3) {
        button = ScenarioContext::readInt(args[3]).value_or(-1);
    }
    if (!x || !y || (args.size() > 2 && !how) || button < 0 || button >= kPointerButtonCount) {
        return StepResult::malformed("pointer X Y [down|up|tap] [B], B being 0, 1 or 2");
    }
    ScriptedInput* input = scripted(ctx);
    if (!input) {
        return noControls();
    }
    input->movePointer({*x, *y});
    if (how) {
        input->setPointerButton(button, *how);
    }
    if (button == 0) {
        toInterface(ctx, {*x, *y}, how);
    }
    return StepResult::ok();
}

/// The mouse's wheel over a point, as the window hands it to the interface.
StepResult wheelCommand(ScenarioContext& ctx, std::span<const ScenarioToken> args) {
    const auto x = parseFloat(args[0]);
    const auto y = parseFloat(args[1]);
    const auto notches = parseFloat(args[2]);
    if (!x || !y || !notches) {
        return StepResult::malformed("wheel X Y NOTCHES, notches positive rolled away");
    }
    if (Interface* ui = ctx.runtime().findService<Interface>()) {
        ui->wheel({*x, *y}, *notches);
    }
    return StepResult::ok();
}

StepResult controllerCommand(ScenarioContext& ctx, std::span<const ScenarioToken> args) {
    const std::string& what = args[1].text;
    if (args[1].quoted || (what != "connect" && what != "disconnect")) {
        return StepResult::malformed("controller NAME connect|disconnect");
    }
    ScriptedInput* input = scripted(ctx);
    if (!input) {
        return noControls();
    }
    if (what == "connect") {
        input->connectController(args[0].text);
    } else {
        input->disconnectController(args[0].text);
    }
    return StepResult::ok();
}

void addInputCommands(ScenarioExtensions& x) {
    x.addCommand("axis", {2, 2, axisCommand});
    x.addCommand("button", pressCommand("button", &ScriptedInput::setButton, false));
    x.addCommand("key", pressCommand("key", &ScriptedInput::setKey, true));
    x.addCommand("keyboard", pressCommand("keyboard", &ScriptedInput::setKeyboardKey, true));
    x.addCommand("pointer", {2, 4, pointerCommand});
    x.addCommand("controller", {2, 2, controllerCommand});
    x.addCommand("wheel", {3, 3, wheelCommand});
}

const ScenarioRegistration inputCommands(addInputCommands);

} // namespace
} // namespace canopy
