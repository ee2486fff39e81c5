#pragma once
// The widget interface service. It lays widgets out on the current screen (CanvasLayout's
// rule, scroll views moving and clipping their content, each widget scaled about its centre
// by its object's world scale), keeps that layout until the screen size, a rectangle, an
// anchor, a scroll position, a parent or a world scale changes, and answers where a widget
// is and what lies under a point. Clicks are queued (from the pointer path, from a point, or
// from tools naming a button or toggle) and delivered at the start of the next frame, when
// each goes through only if its target is shown, enabled and interactable at that moment.
// Hit-testing finds the topmost widget whose visible part holds the point: the last one
// drawn, in scene order. Depends on the runtime and the layout rule.
//
// The pointer path (a finger or the mouse): a press and release over the same button clicks
// it; a press that moves further than kDragDistance reference pixels over a scroll view
// drags the view instead and clicks nothing; let go while moving, the view glides on and
// slows down, and a press on the gliding view stops it and clicks nothing. The mouse wheel
// over a view scrolls it. A press that lands on no widget is the world's: it drags, pinches
// and (the wheel) zooms the view, see WorldGestures.

#include "platform/core/Ref.hpp"
#include "platform/math/Vector2.hpp"
#include "platform/math/Vector3.hpp"
#include "platform/scene/Service.hpp"
#include "platform/ui/WorldGestures.hpp"

#include <cstdint>
#include <optional>
#include <vector>

namespace canopy {

class Runtime;
class Component;
class SceneObject;
class Widget;
class Button;
class ScrollView;
class Toggle;

/// Where a widget is on the screen in the current layout.
struct WidgetPlacement {
    Rect rect;    // Laid out and scaled by its object's world scale, screen pixels.
    Rect visible; // The part inside every scroll view that holds it (empty: clipped away).
};

class Interface : public Service {
public:
    /// How far (reference pixels) a press moves before it is a drag rather than a click.
    static constexpr float kDragDistance = 12;
    /// Reference pixels a notch of the mouse wheel scrolls.
    static constexpr float kWheelStep = 120;
    /// How quickly a released swipe slows: its speed falls by this factor each second.
    static constexpr float kGlideDecay = 0.02f;
    /// A glide stops below this speed, in reference pixels per second.
    static constexpr float kGlideStop = 20;
    /// A drag whose last move is older than this (seconds) ends without a glide.
    static constexpr double kGlideWindow = 0.1;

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

    // The pointer path, in screen pixels; `pointer` tells fingers (and the mouse) apart.
    void pointerDown(std::int64_t pointer, Vector2 point);
    void pointerMove(std::int64_t pointer, Vector2 point);
    void pointerUp(std::int64_t pointer, Vector2 point);
    /// The mouse wheel at `point`: positive notches scroll toward the start.
    void wheel(Vector2 point, float notches);
    /// Whether a press of that pointer has become a drag of a scroll view.
    bool dragging(std::int64_t pointer) const;
    /// This frame's drags, pinches and wheel notches on the world (on no widget).
    const WorldGesture& worldGesture() const { return world_.frame(); }

    /// The topmost shown widget under `point` that stops pointer clicks, or null.
    Widget* widgetAt(Vector2 point) const;
    /// The button or toggle a click at `point` reaches: the one on the widget hit or on its
    /// nearest parent (a button's label passes the click to the button). Null if none.
    Component* clickTargetAt(Vector2 point) const;
    /// The topmost shown scroll view whose visible part holds `point`, or null.
    ScrollView* scrollViewAt(Vector2 point) const;

    /// Where `widget` is in the layout of the current screen.
    WidgetPlacement placement(const Widget& widget) const;
    /// Every widget in drawing order with its placement, shown or not.
    struct Placed {
        Widget* widget;
        WidgetPlacement place;
    };
    const std::vector<Placed>& layout() const;
    /// How far (screen pixels) the content of `view` reaches past its visible width.
    float scrollRange(const ScrollView& view) const;
    /// Screen pixels per reference pixel on the current screen's safe area.
    float scale() const;
    Vector2 screen() const;
    /// Where the canvas is laid out: the screen less its safe-area insets.
    Rect safeArea() const;
    /// Whether a panel is up: a shown image that stops clicks and holds buttons (a
    /// briefing, a pause menu, a completion, failure or time-up panel, a conversation). The
    /// character's controls give way to its buttons.
    bool panelShown() const;
    /// How many times the layout has been worked out (for tests and benchmarks).
    std::uint64_t layoutCount() const { return layoutCount_; }

    /// Phase 1 of the frame: moves gliding scroll views, then delivers the queued clicks in
    /// the order they were queued.
    void beginFrame() override;
    void sceneLoaded(Scene& scene) override;
    /// A widget was created or destroyed: the next layout walks the scene again.
    void widgetsChanged() { structureChanged_ = true; }

private:
    struct PendingClick {
        std::optional<Vector2> point;
        Ref<Component> target;
    };
    /// What a widget was laid out from, so a change is noticed without walking the scene.
    struct Entry {
        Ref<Widget> widget;
        const SceneObject* parent = nullptr;
        Rect rect;
        int anchor = 0;
        Vector2 scroll;
        Vector3 worldScale;
        WidgetPlacement place;
        float range = 0; // Scroll views: content width past the view.
        // The parent's frame it was laid out in, so a widget that holds no others can move
        // on its own (see followMoves).
        Rect parentReference, parentScreen;
        std::optional<Rect> parentClip;
        std::optional<Rect> parentBleed; // The screen, when the parent frame is the canvas.
        bool holdsOthers = false;        // Its object's children are laid out in its rectangle.
    };
    struct Press {
        std::int64_t pointer = 0;
        Vector2 start, last, speedFrom;
        Ref<Component> view; // The scroll view under the press, if any.
        bool dragging = false;
        float speed = 0; // Screen pixels per second while dragging.
        double lastTime = 0;
    };
    struct Glide {
        Ref<Component> view;
        float speed = 0; // Screen pixels per second.
    };

    static bool deliver(Component& target);
    bool layoutCurrent() const;
    /// Places again the widgets whose rectangle alone changed and that hold no others.
    void followMoves() const;
    void relayout() const;
    const Entry* entryOf(const Widget& widget) const;
    Press* pressOf(std::int64_t pointer);
    /// Moves a view's content by `pixels` (positive: the content moves left).
    void scrollBy(ScrollView& view, float pixels) const;
    void glide(double seconds);

    Runtime& runtime_;
    std::vector<PendingClick> pending_;
    std::vector<Press> presses_;
    std::vector<Glide> glides_;
    WorldGestures world_;
    double clock_ = 0; // Unscaled seconds, for drag speeds.

    mutable std::vector<Entry> entries_;
    mutable std::vector<Placed> placed_;
    mutable Rect laidOutArea_;
    mutable bool structureChanged_ = true;
    mutable std::uint64_t layoutCount_ = 0;
};

} // namespace canopy
