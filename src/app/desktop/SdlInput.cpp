/*
 * Turns SDL device state and pointer events into one InputSample. The event methods store what
 * changes between samples, namely the pointer position, mouse buttons, touching fingers and open
 * pads, while keys and sticks are polled when sample() runs. Keyboard, pads and on-screen controls
 * then write to the same sample in turn. Keyboard and pad axes meet in maxAxis, where the
 * strongest value wins, while their keys and buttons are simply added together. SDL's events have
 * to be pumped before sampling, or the polled state is stale.
 */
#include "app/desktop/SdlInput.hpp"

#include "platform/input/KeyNames.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace canopy {

namespace {

using Target = KeyBinding::Target;

/// Our names of the keys the map uses beyond letters, digits, arrows and Shift.
std::string keyboardMapName(SDL_Scancode code) {
    // Scancodes stand for key positions, so the map keeps its shape on every keyboard layout.
    switch (code) {
    case SDL_SCANCODE_SPACE:
        return "Space";
    case SDL_SCANCODE_LCTRL:
        return "LeftCtrl";
    case SDL_SCANCODE_MINUS:
        return "Minus";
    case SDL_SCANCODE_EQUALS:
        return "Equals";
    case SDL_SCANCODE_LEFTBRACKET:
        return "LeftBracket";
    case SDL_SCANCODE_RIGHTBRACKET:
        return "RightBracket";
    case SDL_SCANCODE_LSHIFT:
        return "LeftShift";
    default:
        break;
    }
    // SDL numbers the digit row 1 to 9 and then 0, so 0 cannot be reached by counting up from '1'.
    // SDL_SCANCODE_3 lies two past SDL_SCANCODE_1 and gives '1' + 2, which is '3'.
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_0) {
        return std::string(
            1, code == SDL_SCANCODE_0 ? '0' : static_cast<char>('1' + (code - SDL_SCANCODE_1)));
    }
    return canonicalKeyName(SDL_GetScancodeName(code));
}

float stickValue(SDL_GameController* pad, SDL_GameControllerAxis axis) {
    // SDL axes run from -32768 to 32767, so the lowest raw value divides to just below -1 and
    // needs the clamp. A raw 4000 becomes about 0.12 and counts as 0; values outside the dead zone
    // are not rescaled.
    const float v = static_cast<float>(SDL_GameControllerGetAxis(pad, axis)) / 32767.0f;
    return std::abs(v) < 0.15f ? 0.0f : std::clamp(v, -1.0f, 1.0f); // Dead zone of worn sticks.
}

void maxAxis(InputSample& out, std::string_view name, float v) {
    // The lookup creates a missing axis at 0 even if v is 0; sample() removes such entries at the
    // end. The sign survives and a tie keeps the earlier source: 0.7 replaces -0.4 but not -1.
    float& a = out.axes[std::string(name)];
    if (std::abs(v) > std::abs(a)) {
        a = v;
    }
}

} // namespace

SdlInput::~SdlInput() {
    // The handles in pads_ are owned here: each was opened by handleControllerEvent and is closed
    // once, here or on removal.
    for (void* pad : pads_) {
        SDL_GameControllerClose(static_cast<SDL_GameController*>(pad));
    }
}

const std::vector<KeyBinding>& SdlInput::keyboardMap() {
    // The movement keys are listed twice, for walking and for dashing, and applyKeyboardMap uses
    // one set at a time. W is +1 on Vertical but -1 on DashVertical, which matches the right
    // stick, whose upward push samplePads passes on as negative.
    static const std::vector<KeyBinding> map{
        {"W", Target::Axis, "Vertical", +1},
        {"S", Target::Axis, "Vertical", -1},
        {"D", Target::Axis, "Horizontal", +1},
        {"A", Target::Axis, "Horizontal", -1},
        {"W", Target::DashAxis, "DashVertical", -1},
        {"S", Target::DashAxis, "DashVertical", +1},
        {"D", Target::DashAxis, "DashHorizontal", +1},
        {"A", Target::DashAxis, "DashHorizontal", -1},
        {"Space", Target::Button, "Jump"},
        {"J", Target::Button, "AttackL"},
        {"K", Target::Button, "AttackR"},
        {"U", Target::Button, "CastL"},
        {"O", Target::Button, "CastR"},
        {"H", Target::Button, "LightHit"},
        {"R", Target::Button, "Aiming"},
        {"1", Target::Button, "Unarmed"},
        {"2", Target::Button, "Shield"},
        {"0", Target::Button, "Death"},
        {"Z", Target::Axis, "TargetBlock", -1},
        {"C", Target::Axis, "TargetBlock", +1},
        {"Equals", Target::Axis, "SwitchUpDown", +1},
        {"Minus", Target::Axis, "SwitchUpDown", -1},
        {"LeftBracket", Target::Axis, "SwitchLeftRight", -1},
        {"RightBracket", Target::Axis, "SwitchLeftRight", +1},
    };
    return map;
}

void SdlInput::applyKeyboardMap(const InputSample::Names& held, InputSample& out) {
    const bool dashing = held.contains("LeftCtrl");
    // Opposite keys cancel, so sum each axis's keys before combining with other sources.
    std::map<std::string, float, std::less<>> sums;
    for (const KeyBinding& b : keyboardMap()) {
        if (!held.contains(b.key)) {
            continue;
        }
        switch (b.target) {
        case Target::Axis:
            // LeftCtrl mutes just the two walking axes; TargetBlock and the Switch axes keep
            // working during a dash.
            if (!(dashing && (b.name == "Vertical" || b.name == "Horizontal"))) {
                sums[std::string(b.name)] += b.value;
            }
            break;
        case Target::DashAxis:
            if (dashing) {
                sums[std::string(b.name)] += b.value;
            }
            break;
        case Target::Button:
            out.buttons.insert(std::string(b.name));
            break;
        }
    }
    for (const auto& [name, v] : sums) {
        // W and S together give 1 - 1 = 0. The axis is then left untouched, so a tilted stick can
        // still move it.
        if (v != 0) {
            maxAxis(out, name, std::clamp(v, -1.0f, 1.0f));
        }
    }
}

void SdlInput::pointerMoved(std::int64_t pointer, Vector2 position) {
    // Mouse and fingers share this one position, so the pointer that moved last determines it.
    pointer_ = position;
    controls_.move(pointer, position);
}

void SdlInput::pointerButton(std::int64_t pointer, int button, bool down) {
    // The mouse is tracked per button, with numbers outside the array ignored. A finger has no
    // buttons: it is remembered by its id for as long as it touches.
    if (pointer < 0) {
        if (button >= 0 && button < kPointerButtonCount) {
            mouseButtons_[static_cast<std::size_t>(button)] = down;
        }
    } else if (down) {
        fingers_.push_back(pointer);
    } else {
        std::erase(fingers_, pointer);
    }
    if (!down) {
        controls_.release(pointer);
    }
}

void SdlInput::handleControllerEvent(const SDL_Event& event) {
    // `which` is a device index when a controller is added but an instance id when it is removed,
    // hence the different calls. A device that fails to open is not stored, so pads_ holds no
    // null.
    if (event.type == SDL_CONTROLLERDEVICEADDED) {
        if (SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which)) {
            pads_.push_back(pad);
        }
    } else if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
        SDL_GameController* gone = SDL_GameControllerFromInstanceID(event.cdevice.which);
        // For a controller that was not opened, the lookup gives null, which is not in pads_, and
        // nothing is closed.
        const auto it = std::find(pads_.begin(), pads_.end(), gone);
        if (it != pads_.end()) {
            SDL_GameControllerClose(gone);
            pads_.erase(it);
        }
    }
}

void SdlInput::sampleKeyboard(InputSample& out) const {
    int count = 0;
    // SDL owns this array, which is indexed by scancode; it must not be freed.
    const Uint8* state = SDL_GetKeyboardState(&count);
    InputSample::Names held;
    for (int i = 0; i < count; ++i) {
        if (!state[i]) {
            continue;
        }
        const auto code = static_cast<SDL_Scancode>(i);
        held.insert(keyboardMapName(code));
        // The device keys the touch layer also emulates (letters, Shift, the arrows) count as
        // both: the camera asks the keyboard for F, the character asks the layer for T.
        if (const std::string name = canonicalKeyName(SDL_GetScancodeName(code)); !name.empty()) {
            out.keyboardKeys.insert(name);
            out.keys.insert(name);
        }
        if (code == SDL_SCANCODE_LSHIFT) {
            out.keyboardKeys.insert("LeftShift");
            out.keys.insert("LeftShift");
        }
    }
    applyKeyboardMap(held, out);
}

void SdlInput::samplePads(InputSample& out) const {
    // All pads act as one player: on each axis the pad pushed furthest wins, and buttons add up.
    for (void* handle : pads_) {
        auto* pad = static_cast<SDL_GameController*>(handle);
        const char* name = SDL_GameControllerName(pad);
        out.controllers.emplace_back(name ? name : "Game controller");
        maxAxis(out, "Horizontal", stickValue(pad, SDL_CONTROLLER_AXIS_LEFTX));
        // SDL counts stick-down as positive, whereas Vertical is +1 for W, so this axis is
        // negated. DashVertical below is not, since its W is -1.
        maxAxis(out, "Vertical", -stickValue(pad, SDL_CONTROLLER_AXIS_LEFTY));
        maxAxis(out, "DashHorizontal", stickValue(pad, SDL_CONTROLLER_AXIS_RIGHTX));
        maxAxis(out, "DashVertical", stickValue(pad, SDL_CONTROLLER_AXIS_RIGHTY));
        const auto pressed = [pad](SDL_GameControllerButton b) {
            return SDL_GameControllerGetButton(pad, b) != 0;
        };
        const std::pair<SDL_GameControllerButton, const char*> buttons[] = {
            {SDL_CONTROLLER_BUTTON_A, "Jump"},       {SDL_CONTROLLER_BUTTON_B, "Aiming"},
            {SDL_CONTROLLER_BUTTON_X, "AttackL"},    {SDL_CONTROLLER_BUTTON_Y, "AttackR"},
            {SDL_CONTROLLER_BUTTON_BACK, "Unarmed"}, {SDL_CONTROLLER_BUTTON_START, "Shield"}};
        for (const auto& [b, n] : buttons) {
            if (pressed(b)) {
                out.buttons.insert(n);
            }
        }
        // Triggers rest at 0 and rise to 1, so they act as a button once pulled more than halfway.
        if (stickValue(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT) > 0.5f) {
            out.buttons.insert("CastL");
        }
        if (stickValue(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > 0.5f) {
            out.buttons.insert("CastR");
        }
        if (pressed(SDL_CONTROLLER_BUTTON_LEFTSHOULDER)) {
            out.keys.insert("Q");
        }
        if (pressed(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER)) {
            out.keys.insert("E");
        }
        if (pressed(SDL_CONTROLLER_BUTTON_LEFTSTICK)) {
            out.keys.insert("LeftShift");
        }
        if (pressed(SDL_CONTROLLER_BUTTON_RIGHTSTICK)) {
            maxAxis(out, "TargetBlock", 1);
        }
        // Opposite directions cancel as on the keyboard: up and down together give 1 - 1 = 0.
        const float up = pressed(SDL_CONTROLLER_BUTTON_DPAD_UP) ? 1.0f : 0.0f;
        const float down = pressed(SDL_CONTROLLER_BUTTON_DPAD_DOWN) ? 1.0f : 0.0f;
        const float left = pressed(SDL_CONTROLLER_BUTTON_DPAD_LEFT) ? 1.0f : 0.0f;
        const float right = pressed(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) ? 1.0f : 0.0f;
        maxAxis(out, "SwitchUpDown", up - down);
        maxAxis(out, "SwitchLeftRight", right - left);
    }
}

void SdlInput::sample(InputSample& out) {
    sampleKeyboard(out);
    samplePads(out);
    controls_.fill(out);
    out.pointer = pointer_;
    out.pointerButtons = mouseButtons_;
    // This must follow the copy of mouseButtons_, which would overwrite it. A touching finger thus
    // reads as button 0 without changing the stored mouse state.
    if (!fingers_.empty()) {
        out.pointerButtons[0] = true;
    }
    // Axes that no key or stick moves are left out rather than reported as 0.
    std::erase_if(out.axes, [](const auto& a) { return a.second == 0; });
}

} // namespace canopy
