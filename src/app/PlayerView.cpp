/*
 * Answers look-ups on the running game by copying what is on show into plain structs. Object
 * look-ups walk the runtime's objects, filter them with seen() and, where a start point is given,
 * sort by distance. Widget look-ups start from widgets(), which clips the interface's layout to
 * the screen; widgetsAt() and buttonLabelled() search that list. Nothing is kept between calls, so
 * an answer describes the moment it was asked for. A service the runtime lacks gives an empty
 * answer.
 */
#include "app/PlayerView.hpp"

#include "platform/ads/AdNetworks.hpp"
#include "platform/camera/Camera.hpp"
#include "platform/navigation/Navigation.hpp"
#include "platform/scene/Runtime.hpp"
#include "platform/scene/SceneObject.hpp"
#include "platform/ui/Arrow.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/ImmediateGui.hpp"
#include "platform/ui/Interface.hpp"
#include "platform/ui/ScrollView.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/Toggle.hpp"

#include <algorithm>
#include <cmath>

namespace canopy {

namespace {

constexpr float kDegreesPerRadian = 57.29577951308232f;

// Taking x before z puts 0 along +z and 90 along +x: (1, 0, 0) gives 90, and (-1, 0, 0) gives -90,
// turned into 270. The height of the direction plays no part.
float yawOf(Vector3 forward) {
    float yaw = std::atan2(forward.x, forward.z) * kDegreesPerRadian;
    if (yaw < 0) {
        yaw += 360;
    }
    // A tiny negative angle such as -0.000001 plus 360 rounds to exactly 360 in a float, so it is
    // folded to 0 to keep the range half open.
    return yaw >= 360 ? 0 : yaw;
}

// An object whose destruction was requested is left out even while it still counts as active.
bool seen(const SceneObject& o) {
    return o.activeInHierarchy() && !o.isDestroyRequested();
}

SeenObject seenObject(const SceneObject& o) {
    const Vector3 forward = o.transform().forward();
    return {.name = o.name(),
            .path = o.path(),
            .tag = o.tag(),
            .position = o.transform().position(),
            .forward = forward,
            .yaw = yawOf(forward)};
}

float distanceBetween(Vector3 a, Vector3 b) {
    const Vector3 d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

// The sort is stable, so objects equally far away keep the order in which they were visited.
void nearestFirst(std::vector<SeenObject>& found, Vector3 from) {
    std::stable_sort(found.begin(), found.end(), [&](const SeenObject& a, const SeenObject& b) {
        return distanceBetween(a.position, from) < distanceBetween(b.position, from);
    });
}

// The common part of two rectangles: {0, 0, 100, 50} and {80, 10, 100, 100} share {80, 10, 20,
// 40}. Rectangles that are apart or merely touch along an edge give an empty one.
Rect overlap(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x);
    const float y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width);
    const float y1 = std::min(a.y + a.height, b.y + b.height);
    return x1 > x0 && y1 > y0 ? Rect{x0, y0, x1 - x0, y1 - y0} : Rect{};
}

// The first type that matches sets the kind, and a widget of none of these types stays Other.
// Fields a kind does not fill keep their defaults, so a slider reads as not interactable. The full
// rectangle is kept beside the clipped one.
SeenWidget seenWidget(const Widget& w, const WidgetPlacement& place, const Rect& screen) {
    SeenWidget s;
    s.path = w.object().path();
    s.rect = place.rect;
    s.visible = overlap(place.visible, screen);
    if (const auto* t = dynamic_cast<const Text*>(&w)) {
        s.kind = SeenWidgetKind::Text;
        s.text = t->text();
    } else if (const auto* i = dynamic_cast<const Image*>(&w)) {
        s.kind = SeenWidgetKind::Image;
        s.fill = i->fillAmount();
    } else if (const auto* b = dynamic_cast<const Button*>(&w)) {
        s.kind = SeenWidgetKind::Button;
        s.interactable = b->interactable();
    } else if (const auto* g = dynamic_cast<const Toggle*>(&w)) {
        s.kind = SeenWidgetKind::Toggle;
        s.interactable = g->interactable();
        s.on = g->isOn();
    } else if (const auto* sl = dynamic_cast<const Slider*>(&w)) {
        s.kind = SeenWidgetKind::Slider;
        s.fill = sl->value();
    } else if (dynamic_cast<const ScrollView*>(&w)) {
        s.kind = SeenWidgetKind::ScrollView;
    } else if (const auto* a = dynamic_cast<const Arrow*>(&w)) {
        s.kind = SeenWidgetKind::Arrow;
        s.angle = a->angle();
    }
    return s;
}

SeenGuiKind seenGuiKind(GuiControlKind kind) {
    switch (kind) {
    case GuiControlKind::Label:
        return SeenGuiKind::Label;
    case GuiControlKind::Box:
        return SeenGuiKind::Box;
    case GuiControlKind::Button:
        return SeenGuiKind::Button;
    case GuiControlKind::Toggle:
        return SeenGuiKind::Toggle;
    case GuiControlKind::Slider:
        return SeenGuiKind::Slider;
    case GuiControlKind::Hold:
        return SeenGuiKind::Hold;
    }
    // Reached by a value outside the enum. The switch has no default case, so compilers can warn
    // when a new kind is not handled.
    return SeenGuiKind::Label;
}

// The '/' test keeps similar names apart: "Menu/Play/Label" is below "Menu/Play", while
// "Menu/PlayAll" and "Menu/Play" itself are not. The size test comes first so that the index stays
// in range.
bool isBelow(std::string_view path, std::string_view parent) {
    return path.size() > parent.size() && path.substr(0, parent.size()) == parent &&
           path[parent.size()] == '/';
}

} // namespace

std::vector<SeenObject> PlayerView::objects() const {
    std::vector<SeenObject> found;
    runtime_.visitObjects(false, [&](SceneObject& o) {
        if (seen(o)) {
            found.push_back(seenObject(o));
        }
        return true;
    });
    return found;
}

std::optional<SeenObject> PlayerView::object(std::string_view path) const {
    // A root's path holds no '/', so a root is looked up by name and an object deeper down with
    // the same name can match instead.
    const bool byPath = path.find('/') != std::string_view::npos;
    std::optional<SeenObject> found;
    runtime_.visitObjects(false, [&](SceneObject& o) {
        if (seen(o) && (byPath ? o.path() == path : o.name() == path)) {
            found = seenObject(o);
        }
        // Ends the walk at the first match, so the earliest visited of several objects wins.
        return !found;
    });
    return found;
}

std::vector<SeenObject> PlayerView::named(std::string_view name, Vector3 from) const {
    std::vector<SeenObject> found;
    runtime_.visitObjects(false, [&](SceneObject& o) {
        if (seen(o) && o.name() == name) {
            found.push_back(seenObject(o));
        }
        return true;
    });
    nearestFirst(found, from);
    return found;
}

std::vector<SeenObject> PlayerView::tagged(std::string_view tag, Vector3 from) const {
    std::vector<SeenObject> found;
    runtime_.visitObjects(false, [&](SceneObject& o) {
        if (seen(o) && o.compareTag(tag)) {
            found.push_back(seenObject(o));
        }
        return true;
    });
    nearestFirst(found, from);
    return found;
}

std::vector<SeenWidget> PlayerView::widgets() const {
    std::vector<SeenWidget> found;
    const Interface* ui = runtime_.findService<Interface>();
    if (!ui) {
        return found;
    }
    const Vector2 size = ui->screen();
    const Rect screen{0, 0, size.x, size.y};
    for (const Interface::Placed& p : ui->layout()) {
        if (!p.widget->visible() || p.widget->object().isDestroyRequested()) {
            continue;
        }
        SeenWidget s = seenWidget(*p.widget, p.place, screen);
        // The clipped part decides: a widget scrolled out of its view or laid out beyond the
        // screen's edge is dropped, although its own rectangle has an area.
        if (s.visible.width > 0 && s.visible.height > 0) {
            found.push_back(std::move(s));
        }
    }
    return found;
}

std::vector<SeenWidget> PlayerView::widgetsAt(std::string_view path) const {
    // Filters the shown widgets, so one without a visible part is not found by its path either.
    std::vector<SeenWidget> found = widgets();
    std::erase_if(found, [&](const SeenWidget& w) { return w.path != path; });
    return found;
}

std::optional<SeenWidget> PlayerView::buttonLabelled(std::string_view label) const {
    const std::vector<SeenWidget> shown = widgets();
    for (const SeenWidget& b : shown) {
        if (b.kind != SeenWidgetKind::Button) {
            continue;
        }
        // The copies hold no links to their parents, so a text is tied to its button by path
        // alone. The text must equal the label exactly, including case and spaces.
        for (const SeenWidget& t : shown) {
            if (t.kind == SeenWidgetKind::Text && t.text == label &&
                (t.path == b.path || isBelow(t.path, b.path))) {
                return b;
            }
        }
    }
    return std::nullopt;
}

Vector2 PlayerView::screen() const {
    const Interface* ui = runtime_.findService<Interface>();
    return ui ? ui->screen() : Vector2{};
}

std::vector<SeenGuiControl> PlayerView::guiControls() const {
    std::vector<SeenGuiControl> found;
    if (const ImmediateGui* gui = runtime_.findService<ImmediateGui>()) {
        for (const GuiControl& c : gui->lastPass()) {
            found.push_back({.kind = seenGuiKind(c.kind), .label = c.label, .rect = c.rect});
        }
    }
    return found;
}

std::optional<SeenWidget> PlayerView::advertClose() const {
    const AdNetworks* ads = runtime_.findService<AdNetworks>();
    if (!ads || !ads->topOverlay()) {
        return std::nullopt;
    }
    const Interface* ui = runtime_.findService<Interface>();
    // The rectangle comes from the safe area, as it does for the press in PointerRelay. This
    // button is put together here and not taken from the layout, so its path is a fixed label and
    // nothing is clipped.
    const Rect close = AdNetworks::closeControlRect(ui ? ui->safeArea() : Rect{});
    return SeenWidget{.kind = SeenWidgetKind::Button,
                      .path = "Advertisement/Close",
                      .text = "X",
                      .rect = close,
                      .visible = close,
                      .interactable = true};
}

std::optional<CameraPose> PlayerView::camera() const {
    const Camera* camera = Camera::main(runtime_);
    if (!camera) {
        return std::nullopt;
    }
    const Vector3 forward = camera->object().transform().forward();
    return CameraPose{.position = camera->object().transform().position(),
                      .forward = forward,
                      .yaw = yawOf(forward)};
}

std::vector<Vector3> PlayerView::path(Vector3 from, Vector3 to) const {
    std::vector<Vector3> corners;
    const Navigation* nav = runtime_.findService<Navigation>();
    // Readiness is tested before the search. Corners are cleared on Invalid in case the search
    // left some behind; other statuses keep them, so a caller that must arrive should compare the
    // last corner with its goal.
    if (!nav || !nav->isReady() || nav->findPath(from, to, corners) == NavPathStatus::Invalid) {
        corners.clear();
    }
    return corners;
}

} // namespace canopy
