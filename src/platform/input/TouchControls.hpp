#pragma once
// The touch-control layer, the one place components read input from: named axes (raw and
// smoothed), named buttons, emulated keys, the pointer and its buttons, the device keyboard
// and the connected game controllers. Its beginFrame asks every InputSource what it holds
// and works out what went down or up this frame. Depends on InputSource, ScriptedInput and
// the runtime's Time.
//
// How sources combine, so that none silences another:
// - an axis takes the value of largest magnitude any source reports (clamped to -1..1; on a
//   tie the earlier source wins); an axis no source reports is 0;
// - a button, key, keyboard key or pointer button is held while any source holds it;
// - the pointer is where the source that last moved it (or pressed a pointer button) put
//   it; when two do so in one frame, the later-added source wins;
// - the controllers are every source's list, in source order.
//
// Smoothing: each frame axisSmoothed moves toward axisRaw by at most kAxisRate units per
// second of unscaled frame time, so the time scale neither slows nor stops it. When the raw
// value points the other way, the smoothed value first snaps to 0, so a reversal does not
// have to travel back through the old direction.

#include "platform/input/InputSource.hpp"
#include "platform/input/ScriptedInput.hpp"
#include "platform/scene/Service.hpp"

#include <cstdint>
#include <memory>
#include <string_view>

namespace canopy {

class Runtime;

class TouchControls : public Service {
public:
    /// Units per second of unscaled time: from rest to full deflection in 1/3 s.
    static constexpr float kAxisRate = 3.0f;

    /// Starts with one source, the ScriptedInput that scripted() returns.
    explicit TouchControls(Runtime& runtime);

    ScriptedInput& scripted() { return *scripted_; }
    /// Adds a source after the existing ones; it is sampled from the next frame on.
    InputSource& addSource(std::unique_ptr<InputSource> source);

    float axisRaw(std::string_view name) const;
    float axisSmoothed(std::string_view name) const;

    // Went down this frame, held, went up this frame. Unknown names read as not held.
    bool buttonDown(std::string_view name) const { return edges(buttons_, name).down; }
    bool button(std::string_view name) const { return edges(buttons_, name).held; }
    bool buttonUp(std::string_view name) const { return edges(buttons_, name).up; }

    /// Keys the touch layer emulates, by the names of KeyNames.hpp.
    bool keyDown(std::string_view name) const { return edges(keys_, name).down; }
    bool key(std::string_view name) const { return edges(keys_, name).held; }
    bool keyUp(std::string_view name) const { return edges(keys_, name).up; }

    /// The device keyboard alone, whatever the touch layer emulates.
    bool keyboardKeyDown(std::string_view name) const { return edges(keyboard_, name).down; }
    bool keyboardKey(std::string_view name) const { return edges(keyboard_, name).held; }
    bool keyboardKeyUp(std::string_view name) const { return edges(keyboard_, name).up; }

    /// Pixels from the top left of the screen; (0, 0) until a source reports a pointer.
    Vector2 pointerPosition() const { return pointer_; }
    /// Button 0 primary, 1 secondary, 2 middle; other numbers read as not held.
    bool pointerButtonDown(int button) const { return pointerEdges(button).down; }
    bool pointerButton(int button) const { return pointerEdges(button).held; }
    bool pointerButtonUp(int button) const { return pointerEdges(button).up; }

    const std::vector<std::string>& connectedControllers() const { return controllers_; }

    void beginFrame() override;

private:
    struct Edges {
        bool held = false, down = false, up = false;
    };
    using EdgeMap = std::map<std::string, Edges, std::less<>>;

    struct Axis {
        float raw = 0;
        mutable float smoothed = 0; // Advanced by catchUpSmoothing, also from const reads.
    };

    struct Source {
        std::unique_ptr<InputSource> source;
        InputSample sample;
        std::optional<Vector2> lastPointer;
        std::array<bool, kPointerButtonCount> lastPointerButtons{};
    };

    static const Edges& edges(const EdgeMap& map, std::string_view name);
    static void updateEdges(EdgeMap& map, const InputSample::Names& held);
    const Edges& pointerEdges(int button) const;

    // Services' beginFrame runs before the frame's time is fixed, so a frame's smoothing
    // step is taken at its first read, or at the next beginFrame if nobody read it.
    void catchUpSmoothing() const;
    void combineAxes();
    void combineHeld();
    void combinePointer();

    Runtime& runtime_;
    std::vector<Source> sources_;
    ScriptedInput* scripted_ = nullptr;

    std::map<std::string, Axis, std::less<>> axes_;
    mutable std::uint64_t smoothedFrame_ = 0; // The last frame whose smoothing step is taken.
    EdgeMap buttons_;
    EdgeMap keys_;
    EdgeMap keyboard_;
    Vector2 pointer_;
    std::size_t pointerSource_ = 0;
    std::array<Edges, kPointerButtonCount> pointerButtons_{};
    std::vector<std::string> controllers_;
};

} // namespace canopy
