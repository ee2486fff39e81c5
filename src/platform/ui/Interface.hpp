#pragma once
// The widget interface service: queues clicks (from the pointer, or from tools naming a
// button or toggle) and delivers them at the start of the next frame, when each goes through
// only if its target is shown, enabled and interactable at that moment. Hit-testing finds the
// topmost widget under a point: the last one drawn, in scene order. Depends on the runtime.

#include "platform/core/Ref.hpp"
#include "platform/math/Vector2.hpp"
#include "platform/scene/Service.hpp"

#include <optional>
#include <vector>

namespace canopy {

class Runtime;
class Component;
class Widget;
class Button;
class Toggle;

class Interface : public Service {
public:
    explicit Interface(Runtime& runtime) : runtime_(runtime) {}

    /// A pointer click at a screen point (pixels from the top left), for the next frame.
    void queueClick(Vector2 point);
    /// A click on this button or toggle, for the next frame.
    void queuePress(Button& button);
    void queuePress(Toggle& toggle);
    std::size_t pendingClicks() const { return pending_.size(); }

    /// Clicks at once; false when the target is hidden, disabled or not interactable.
    static bool press(Button& button);
    static bool press(Toggle& toggle);

    /// The topmost shown widget under `point` that stops pointer clicks, or null.
    Widget* widgetAt(Vector2 point) const;
    /// The button or toggle a click at `point` reaches: the one on the widget hit or on its
    /// nearest parent (a button's label passes the click to the button). Null if none.
    Component* clickTargetAt(Vector2 point) const;

    /// Phase 1 of the frame: delivers the queued clicks in the order they were queued.
    void beginFrame() override;

private:
    struct PendingClick {
        std::optional<Vector2> point;
        Ref<Component> target;
    };

    static bool deliver(Component& target);

    Runtime& runtime_;
    std::vector<PendingClick> pending_;
};

} // namespace canopy
