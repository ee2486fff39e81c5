#pragma once
// The base of every interface widget: a component with a screen rectangle (pixels from the
// top left) that is shown exactly while its component is active and enabled. Panels are
// plain objects shown and hidden with their widgets. Depends on the scene model and registry.

#include "platform/math/Vector2.hpp"
#include "platform/registry/TypeBuilder.hpp"
#include "platform/scene/Component.hpp"
#include "platform/ui/RectValue.hpp"

namespace canopy {

class Widget : public Component {
public:
    static void describe(TypeBuilder<Widget>& t);

    const Rect& rect() const { return rect_; }
    void setRect(Rect rect) { rect_ = rect; }
    /// Drawn and hit-tested only while this holds: its object is active in the hierarchy.
    bool visible() const { return isActiveAndEnabled(); }
    /// Whether pointer clicks stop at this widget (labels over a button usually let them by
    /// to the button that holds them, see Interface).
    bool raycastTarget() const { return raycastTarget_; }
    void setRaycastTarget(bool on) { raycastTarget_ = on; }

protected:
    template <class T> static void describeWidget(TypeBuilder<T>& t) {
        t.field("rect", &Widget::rect_).field("raycastTarget", &Widget::raycastTarget_);
    }

private:
    Rect rect_;
    bool raycastTarget_ = true;
};

} // namespace canopy
