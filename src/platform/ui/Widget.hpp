#pragma once
// The base of every interface widget: a component with a rectangle in reference pixels
// (1280 x 720, from the top left) held at an anchor of its parent's rectangle, shown exactly
// while its component is active and enabled. Where it lands on the real screen is the
// Interface service's layout (see CanvasLayout.hpp). Panels are plain objects shown and
// hidden with their widgets. Depends on the scene model and registry.

#include "platform/math/Vector2.hpp"
#include "platform/registry/TypeBuilder.hpp"
#include "platform/scene/Component.hpp"
#include "platform/ui/CanvasLayout.hpp"
#include "platform/ui/RectValue.hpp"

namespace canopy {

class Widget : public Component {
public:
    static void describe(TypeBuilder<Widget>& t);

    /// The rectangle as written, in reference pixels.
    const Rect& rect() const { return rect_; }
    void setRect(Rect rect) { rect_ = rect; }
    /// The point of the parent's rectangle the rectangle keeps its offset from; the parent is
    /// the nearest parent object with a widget, or the screen.
    Anchor anchor() const { return anchor_; }
    void setAnchor(Anchor anchor) { anchor_ = anchor; }
    /// Drawn and hit-tested only while this holds: its object is active in the hierarchy.
    bool visible() const { return isActiveAndEnabled(); }
    /// Whether pointer clicks stop at this widget (labels over a button usually let them by
    /// to the button that holds them, see Interface).
    bool raycastTarget() const { return raycastTarget_; }
    void setRaycastTarget(bool on) { raycastTarget_ = on; }

protected:
    /// A widget the layout has not seen yet makes the interface walk the scene again.
    void onEnable() override;

    template <class T> static void describeWidget(TypeBuilder<T>& t) {
        t.field("rect", &Widget::rect_)
            .field("anchor", &Widget::anchor_)
            .field("raycastTarget", &Widget::raycastTarget_);
    }

private:
    friend class Interface;

    Rect rect_;
    Anchor anchor_ = Anchor::TopLeft;
    bool raycastTarget_ = true;
    bool inLayout_ = false;
};

} // namespace canopy
