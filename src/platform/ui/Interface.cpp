/*
 * Places the scene's widgets on the screen, finds which of them a point hits, and turns pointer
 * input into queued clicks and scrolling. Hit tests and placement queries go through layout(),
 * which keeps the saved entries_ if nothing changed, re-places widgets that moved alone, or walks
 * the whole scene again. entries_ and placed_ are filled together and share indices, so they must
 * change in step. Pointer calls record state in presses_, glides_ and pending_. beginFrame() then
 * advances the clock, moves the glides and delivers the clicks, in that order.
 */
#include "platform/ui/Interface.hpp"

#include "platform/scene/Runtime.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/CanvasLayout.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/ScrollView.hpp"
#include "platform/ui/Toggle.hpp"

#include <algorithm>
#include <cmath>

namespace canopy {

namespace {

/// The rectangle children are laid out in: an object's widget (its scroll view first), as
/// written and as laid out, and the area that clips them.
struct Frame {
    // Whose children this frame serves. relayout() compares it with an object's parent to find the
    // right frame on its stack; null marks the canvas itself.
    const SceneObject* object = nullptr;
    Rect reference = kReferenceRect;
    Rect screen;
    // Empty means nothing clips the children, which differs from an empty rectangle that clips
    // them away entirely.
    std::optional<Rect> clip;
};

// A ScrollView wins wherever it stands among the components: with an Image first and a ScrollView
// second, the ScrollView is returned. Without one, the first widget in component order is used,
// and null if the object has no widget.
Widget* frameWidgetOf(const SceneObject& object) {
    Widget* first = nullptr;
    for (const auto& c : object.components()) {
        auto* w = dynamic_cast<Widget*>(c.get());
        if (!w) {
            continue;
        }
        if (dynamic_cast<ScrollView*>(w)) {
            return w;
        }
        first = first ? first : w;
    }
    return first;
}

/// The content of a scroll view as written: from the view's left edge to the furthest child,
/// with as much room after the last child as before the first.
Rect contentReference(const SceneObject& view, const ScrollView& scroll) {
    const Rect& viewRect = scroll.rect();
    // A content width set on the view replaces the measuring of its children, but cannot make the
    // content narrower than the view.
    if (scroll.contentWidth() > 0) {
        return {viewRect.x, viewRect.y, std::max(viewRect.width, scroll.contentWidth()),
                viewRect.height};
    }
    // The bounds start inside out, left at the view's right edge and right at its left edge, so
    // that children pull them into place.
    float left = viewRect.x + viewRect.width, right = viewRect.x;
    bool any = false;
    for (const SceneObject* child : view.children()) {
        if (const Widget* w = frameWidgetOf(*child)) {
            left = std::min(left, w->rect().x);
            right = std::max(right, w->rect().x + w->rect().width);
            any = true;
        }
    }
    Rect content = viewRect;
    if (any) {
        // A view at x 100, 300 wide, whose children span 120 to 500 has a padding of 20 and a
        // content width of 500 + 20 - 100 = 420. A child that starts left of the view gives no
        // negative padding.
        const float padding = std::max(0.0f, left - viewRect.x);
        content.width = std::max(viewRect.width, right + padding - viewRect.x);
    }
    return content;
}

/// A scroll view's position and content width, which its children's places follow.
Vector2 scrollOf(const Widget& w) {
    const auto* view = dynamic_cast<const ScrollView*>(&w);
    // Widgets that are not scroll views give a zero vector, so layoutCurrent() can compare this
    // value for every entry without asking its type.
    return view ? Vector2{view->horizontalNormalizedPosition(), view->contentWidth()} : Vector2{};
}

/// The frame a widget opens for the children of its object: its rectangle as written and as
/// laid out; for a scroll view, its content shifted by the scroll and clipped to the view's
/// visible part, `range` the content's width past the view.
Frame childFrame(Frame own, const Widget& w, const Rect& laid, const Rect& visible, float scale,
                 float& range) {
    own.reference = w.rect();
    own.screen = laid;
    if (const auto* view = dynamic_cast<const ScrollView*>(&w)) {
        const Rect content = contentReference(w.object(), *view);
        // The content is at least as wide as the view was laid out, which keeps the range from
        // going negative. Content 420 wide at scale 2 in a view laid out 600 wide gives 840 and a
        // range of 240; at position 0.5 the children's frame starts 120 pixels left of the view.
        const float width = std::max(content.width * scale, laid.width);
        range = width - laid.width;
        own.reference = content;
        own.screen = {laid.x - range * view->horizontalNormalizedPosition(), laid.y, width,
                      laid.height};
        // The visible part has already been cut by the parent's clip, so nested scroll views
        // narrow the area step by step.
        own.clip = visible;
    }
    return own;
}

/// Where a widget lands in its parent's frame: anchored, then scaled about its centre by its
/// object's world scale, and clipped to the parent's clip. Held on the canvas itself (`bleedTo`
/// the whole screen), a stretched backdrop reaches past the safe area.
struct ParentFrame {
    Rect reference, screen;
    std::optional<Rect> clip;
    std::optional<Rect> bleedTo;
};

// The order matters: the bleed works on the anchored rectangle, the world scale is applied to the
// result, and the clip comes last so that `visible` is cut from the final rectangle. `rect` itself
// stays unclipped.
WidgetPlacement placeIn(const Widget& w, const ParentFrame& parent, Vector3 worldScale,
                        float scale) {
    Rect laid = anchoredRect(w.rect(), w.anchor(), parent.reference, parent.screen, scale);
    if (parent.bleedTo) {
        laid = bleedToScreen(laid, w.anchor(), parent.screen, *parent.bleedTo);
    }
    WidgetPlacement place;
    place.rect = scaledAboutCentre(laid, {worldScale.x, worldScale.y});
    place.visible = parent.clip ? intersection(place.rect, *parent.clip) : place.rect;
    return place;
}

} // namespace

void Interface::queueClick(Vector2 point) {
    pending_.push_back({point, {}});
}

// A pending click carries either a point or a target. Here the point is left empty, which tells
// beginFrame() to use the stored component instead of hit-testing.
void Interface::queuePress(Button& button) {
    pending_.push_back({std::nullopt, Ref<Component>(&button)});
}

void Interface::queuePress(Toggle& toggle) {
    pending_.push_back({std::nullopt, Ref<Component>(&toggle)});
}

bool Interface::press(Button& button) {
    return button.click();
}

bool Interface::press(Toggle& toggle) {
    return toggle.click();
}

// ---------------------------------------------------------------------------------------
// Layout.

Vector2 Interface::screen() const {
    return {static_cast<float>(runtime_.app().screenWidth()),
            static_cast<float>(runtime_.app().screenHeight())};
}

bool Interface::panelShown() const {
    const auto holdsButtons = [](const SceneObject& o) {
        // The search starts at the children, so an image on the same object as a Button does not
        // count as a panel merely because of that button.
        const std::vector<SceneObject*> children = o.children();
        return std::any_of(children.begin(), children.end(), [](const SceneObject* child) {
            return child->getComponentInChildren<Button>() != nullptr;
        });
    };
    const std::vector<Placed>& placed = layout();
    return std::any_of(placed.begin(), placed.end(), [&](const Placed& p) {
        const auto* image = dynamic_cast<const Image*>(p.widget);
        // The subtree search for buttons comes last, after the cheaper tests have ruled out most
        // widgets that cannot be panels.
        return image && image->visible() && image->raycastTarget() && p.place.visible.width > 0 &&
               p.place.visible.height > 0 && holdsButtons(image->object());
    });
}

Rect Interface::safeArea() const {
    const ScreenInsets& in = runtime_.app().safeInsets();
    const Vector2 s = screen();
    // The size is held to at least one pixel, so insets that meet or overlap cannot give a zero or
    // negative area: a width of 100 with insets of 60 on both sides becomes 1.
    return {in.left, in.top, std::max(s.x - in.left - in.right, 1.0f),
            std::max(s.y - in.top - in.bottom, 1.0f)};
}

float Interface::scale() const {
    const Rect area = safeArea();
    return canvasScale({area.width, area.height});
}

// Not a pure test: when it returns true it may have just re-placed moved widgets through
// followMoves(). New widgets are not found by this loop, which sees just the known entries; they
// are announced through structureChanged_.
bool Interface::layoutCurrent() const {
    if (structureChanged_ || !(laidOutArea_ == safeArea())) {
        return false;
    }
    // A widget that moved and holds no others (a marker over the world, every frame) moves
    // alone: the walk of the whole scene is for what the others' places follow.
    bool moved = false;
    for (const Entry& e : entries_) {
        const Widget* w = e.widget.get();
        if (!w || w->object().parent() != e.parent || static_cast<int>(w->anchor()) != e.anchor ||
            scrollOf(*w) != e.scroll || !(w->object().transform().lossyScale() == e.worldScale)) {
            return false;
        }
        if (!(w->rect() == e.rect)) {
            if (e.holdsOthers) {
                return false;
            }
            moved = true;
        }
    }
    // Done after the loop rather than inside it, because a later entry may still call for a full
    // relayout. The completed loop has also shown that each entry's widget exists, which
    // followMoves() relies on when it dereferences them.
    if (moved) {
        followMoves();
    }
    return true;
}

// Works from the parent frame saved in each entry, so it must run only after layoutCurrent() has
// found parents, scales, anchors and the safe area unchanged.
void Interface::followMoves() const {
    ++layoutCount_;
    const float s = scale();
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        const Widget& w = *e.widget;
        if (w.rect() == e.rect) {
            continue;
        }
        // Storing the new rectangle keeps the next layoutCurrent() from taking this widget as
        // moved again.
        e.rect = w.rect();
        e.place = placeIn(w, {e.parentReference, e.parentScreen, e.parentClip, e.parentBleed},
                          e.worldScale, s);
        placed_[i].place = e.place;
    }
}

void Interface::relayout() const {
    ++layoutCount_;
    structureChanged_ = false;
    laidOutArea_ = safeArea();
    const Rect screenRect{0, 0, screen().x, screen().y};
    const float s = scale();
    entries_.clear();
    placed_.clear();
    // A stack of open frames from the canvas down to the object last visited. It depends on
    // objects being visited with parents before their children.
    std::vector<Frame> frames{{.object = nullptr,
                               .reference = kReferenceRect,
                               .screen = laidOutArea_,
                               .clip = std::nullopt}};
    runtime_.visitObjects(true, [&](SceneObject& object) {
        // Closes the frames of finished branches. After A and its child B, visiting A's sibling C
        // pops B and then A. The canvas frame at the bottom is never popped, so back() stays
        // valid.
        while (frames.size() > 1 && frames.back().object != object.parent()) {
            frames.pop_back();
        }
        const Frame parent = frames.back();
        // Starting from the parent's frame lets an object without widgets pass that frame on
        // unchanged to its children.
        Frame own = parent;
        own.object = &object;
        const Vector3 worldScale = object.transform().lossyScale();
        const Widget* frameWidget = frameWidgetOf(object);
        for (const auto& c : object.components()) {
            auto* w = dynamic_cast<Widget*>(c.get());
            if (!w) {
                continue;
            }
            w->inLayout_ = true;
            // Compared by value, so children of an object without widgets directly on the canvas
            // still count as being on it, and so do those of a widget that exactly fills it.
            const bool onCanvas =
                parent.reference == kReferenceRect && parent.screen == laidOutArea_;
            const std::optional<Rect> bleed =
                onCanvas ? std::optional<Rect>(screenRect) : std::nullopt;
            Entry e{.widget = Ref<Widget>(w),
                    .parent = object.parent(),
                    .rect = w->rect(),
                    .anchor = static_cast<int>(w->anchor()),
                    .scroll = scrollOf(*w),
                    .worldScale = worldScale,
                    .place = placeIn(*w, {parent.reference, parent.screen, parent.clip, bleed},
                                     worldScale, s),
                    .range = 0,
                    .parentReference = parent.reference,
                    .parentScreen = parent.screen,
                    .parentClip = parent.clip,
                    .parentBleed = bleed,
                    .holdsOthers = w == frameWidget && object.childCount() > 0};
            if (w == frameWidget) {
                // Laid out afresh, without the bleed or the world scale in e.place.rect. Children
                // are thus placed in the plain anchored rectangle, and each applies its own world
                // scale, which would otherwise count twice. childFrame() also fills e.range, so
                // this must come before the entry is stored.
                const Rect laid =
                    anchoredRect(w->rect(), w->anchor(), parent.reference, parent.screen, s);
                own = childFrame(own, *w, laid, e.place.visible, s, e.range);
            }
            entries_.push_back(std::move(e));
        }
        frames.push_back(own);
        return true;
    });
    placed_.reserve(entries_.size());
    for (const Entry& e : entries_) {
        placed_.push_back({e.widget.get(), e.place});
    }
}

// The reference is to shared storage that a later call may refill, so callers should not hold it
// across changes to the scene.
const std::vector<Interface::Placed>& Interface::layout() const {
    if (!layoutCurrent()) {
        relayout();
    }
    return placed_;
}

// The returned pointer leads into entries_ and holds only until the next relayout. Null means the
// widget was not found even after the scene was walked again.
const Interface::Entry* Interface::entryOf(const Widget& widget) const {
    layout();
    for (int pass = 0; pass < 2; ++pass) {
        for (const Entry& e : entries_) {
            if (e.widget.get() == &widget) {
                return &e;
            }
        }
        relayout(); // A widget made since the last layout.
    }
    return nullptr;
}

WidgetPlacement Interface::placement(const Widget& widget) const {
    const Entry* e = entryOf(widget);
    return e ? e->place : WidgetPlacement{};
}

float Interface::scrollRange(const ScrollView& view) const {
    const Entry* e = entryOf(view);
    return e ? e->range : 0.0f;
}

void Interface::sceneLoaded(Scene&) {
    structureChanged_ = true;
}

// ---------------------------------------------------------------------------------------
// Hit-testing.

Widget* Interface::widgetAt(Vector2 point) const {
    const std::vector<Placed>& placed = layout();
    // Walks backwards because later widgets are drawn on top. Widgets with raycastTarget off are
    // stepped over, so the one beneath can be hit.
    for (auto it = placed.rbegin(); it != placed.rend(); ++it) {
        Widget* w = it->widget;
        if (w && w->visible() && w->raycastTarget() && it->place.visible.contains(point)) {
            return w;
        }
    }
    return nullptr;
}

Component* Interface::clickTargetAt(Vector2 point) const {
    const Widget* hit = widgetAt(point);
    // Only the topmost hit widget is followed upwards. If neither its object nor a parent has a
    // button or toggle, the answer is null, even when a button lies underneath. On one object a
    // Button is preferred to a Toggle.
    for (const SceneObject* o = hit ? &hit->object() : nullptr; o; o = o->parent()) {
        if (auto* b = o->getComponent<Button>()) {
            return b;
        }
        if (auto* t = o->getComponent<Toggle>()) {
            return t;
        }
    }
    return nullptr;
}

// Looks at scroll views alone, so the buttons and images drawn over a view's content do not keep a
// drag or the wheel from reaching it.
ScrollView* Interface::scrollViewAt(Vector2 point) const {
    const std::vector<Placed>& placed = layout();
    for (auto it = placed.rbegin(); it != placed.rend(); ++it) {
        auto* view = dynamic_cast<ScrollView*>(it->widget);
        if (view && view->visible() && it->place.visible.contains(point)) {
            return view;
        }
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------
// The pointer path.

Interface::Press* Interface::pressOf(std::int64_t pointer) {
    for (Press& p : presses_) {
        if (p.pointer == pointer) {
            return &p;
        }
    }
    return nullptr;
}

bool Interface::dragging(std::int64_t pointer) const {
    for (const Press& p : presses_) {
        if (p.pointer == pointer) {
            return p.dragging;
        }
    }
    return false;
}

void Interface::scrollBy(ScrollView& view, float pixels) const {
    const float range = scrollRange(view);
    // Content that fits has nothing to scroll, and the division below needs a range above zero.
    // With a range of 400, 100 pixels move the position by 0.25.
    if (range <= 0) {
        return;
    }
    view.setHorizontalNormalizedPosition(view.horizontalNormalizedPosition() + pixels / range);
}

void Interface::pointerDown(std::int64_t pointer, Vector2 point) {
    // A press of this pointer not seen to end ends here, without a click.
    presses_.erase(std::remove_if(presses_.begin(), presses_.end(),
                                  [&](const Press& p) { return p.pointer == pointer; }),
                   presses_.end());
    ScrollView* view = scrollViewAt(point);
    bool caught = false;
    if (view) {
        // Catching a gliding view stops it, as a finger on a moving list does; that press
        // holds the view and clicks nothing under it.
        const auto gliding = [&](const Glide& g) { return g.view.get() == view; };
        caught = std::any_of(glides_.begin(), glides_.end(), gliding);
        glides_.erase(std::remove_if(glides_.begin(), glides_.end(), gliding), glides_.end());
    }
    if (!widgetAt(point)) {
        world_.press(pointer, point);
    }
    // A press that caught a glide starts out as a drag, so its first move scrolls without passing
    // kDragDistance, and its release cannot click.
    presses_.push_back({.pointer = pointer,
                        .start = point,
                        .last = point,
                        .speedFrom = point,
                        .view = Ref<Component>(view),
                        .dragging = caught,
                        .lastTime = clock_});
}

void Interface::pointerMove(std::int64_t pointer, Vector2 point) {
    world_.move(pointer, point);
    Press* p = pressOf(pointer);
    if (!p) {
        return;
    }
    auto* view = static_cast<ScrollView*>(p->view.get());
    // The distance counts in every direction, so a vertical move also ends the chance of a click,
    // although only the horizontal part scrolls.
    if (!p->dragging && view && (point - p->start).magnitude() > kDragDistance * scale()) {
        p->dragging = true;
        // Going back to the start makes the first scroll cover the distance spent on the
        // threshold, so the content does not lag behind the finger: at scale 1, a move from 100 to
        // 113 scrolls the full 13 pixels.
        p->last = p->start;
    }
    if (p->dragging && view) {
        const float dx = point.x - p->last.x;
        scrollBy(*view, -dx);
        // Moves within one frame add up; the speed is measured from frame to frame.
        if (const double elapsed = clock_ - p->lastTime; elapsed > 0) {
            // The sign is turned to match scrollBy(): a finger going from 200 to 180 in 0.02
            // seconds gives +1000, which moves the content left.
            p->speed = static_cast<float>(-(point.x - p->speedFrom.x) / elapsed);
            p->speedFrom = point;
            p->lastTime = clock_;
        }
    }
    p->last = point;
}

void Interface::pointerUp(std::int64_t pointer, Vector2 point) {
    Press* p = pressOf(pointer);
    if (!p) {
        return;
    }
    // A release away from the last move is handled as a move first, so it can still become a drag.
    // With an unchanged point the call is skipped, since in a later frame it would overwrite the
    // measured speed, with zero if speedFrom is already that point.
    if (!(point == p->last)) {
        pointerMove(pointer, point);
    }
    world_.release(pointer);
    if (p->dragging) {
        // A finger lifted while moving lets the view glide; one that stood still first does not.
        const bool moving = clock_ - p->lastTime <= kGlideWindow;
        if (p->view && moving && std::fabs(p->speed) > kGlideStop * scale()) {
            glides_.push_back({p->view, p->speed});
        }
    } else if (Component* target = clickTargetAt(point);
               target && target == clickTargetAt(p->start)) {
        pending_.push_back({std::nullopt, Ref<Component>(target)});
    }
    // Turns the pointer back into an index. This works because nothing since pressOf() has added
    // or erased a press.
    presses_.erase(presses_.begin() + (p - presses_.data()));
}

void Interface::wheel(Vector2 point, float notches) {
    if (ScrollView* view = scrollViewAt(point)) {
        // The minus makes positive notches lower the position: at scale 1 and a range of 480, one
        // notch moves it by -0.25.
        scrollBy(*view, -notches * kWheelStep * scale());
    } else {
        world_.wheel(notches);
    }
}

void Interface::glide(double seconds) {
    const float stop = kGlideStop * scale();
    for (Glide& g : glides_) {
        auto* view = static_cast<ScrollView*>(g.view.get());
        if (!view || !view->visible()) {
            g.speed = 0;
            continue;
        }
        scrollBy(*view, g.speed * static_cast<float>(seconds));
        const float at = view->horizontalNormalizedPosition();
        // Raising the factor to the elapsed time makes the slowdown independent of frame rate:
        // 1000 pixels per second falls to about 141 after half a second, in one step or many.
        g.speed *= std::pow(kGlideDecay, static_cast<float>(seconds));
        if (at <= 0 || at >= 1 || std::fabs(g.speed) < stop) {
            // Zero marks a glide as finished. It is erased after the loop, so glides_ does not
            // change while being walked.
            g.speed = 0;
        }
    }
    glides_.erase(
        std::remove_if(glides_.begin(), glides_.end(), [](const Glide& g) { return g.speed == 0; }),
        glides_.end());
}

// ---------------------------------------------------------------------------------------
// Delivery.

bool Interface::deliver(Component& target) {
    if (auto* b = dynamic_cast<Button*>(&target)) {
        return b->click();
    }
    if (auto* t = dynamic_cast<Toggle*>(&target)) {
        return t->click();
    }
    return false;
}

void Interface::beginFrame() {
    const double seconds = runtime_.time().unscaledDeltaTime();
    clock_ += seconds;
    world_.beginFrame();
    // Runs before the clicks, so a queued point is aimed at the content where this frame's glide
    // has left it.
    glide(seconds);
    // Bindings may queue further clicks; those wait for the next frame.
    std::vector<PendingClick> clicks;
    clicks.swap(pending_);
    for (const PendingClick& c : clicks) {
        // A pointer click is aimed when it is delivered, at what is on screen then.
        Component* target = c.point ? clickTargetAt(*c.point) : c.target.get();
        // Tested for each click in turn, since an earlier click in the same batch may have asked
        // for this target's destruction.
        if (target && !target->isDestroyRequested()) {
            deliver(*target);
        }
    }
}

} // namespace canopy
