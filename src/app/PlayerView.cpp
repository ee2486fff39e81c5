#include "app/PlayerView.hpp"

#include "platform/camera/Camera.hpp"
#include "platform/navigation/Navigation.hpp"
#include "platform/scene/Runtime.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/ImmediateGui.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/Widget.hpp"

namespace canopy {

namespace {

SeenObject seen(const SceneObject& o) {
    const Transform& t = o.transform();
    return {o.name(), o.path(), o.tag(), t.position(), t.eulerAngles().y};
}

void appendWidgets(const SceneObject& o, std::vector<SeenWidget>& out) {
    for (const Widget* w : o.getComponents<Widget>()) {
        if (!w->visible()) {
            continue;
        }
        SeenWidget s;
        s.path = o.path();
        s.rect = w->rect();
        if (const auto* text = dynamic_cast<const Text*>(w)) {
            s.text = text->text();
        }
        if (const auto* button = dynamic_cast<const Button*>(w)) {
            s.button = true;
            s.interactable = button->interactable();
        }
        if (const auto* image = dynamic_cast<const Image*>(w)) {
            s.fill = image->fillAmount();
        }
        out.push_back(std::move(s));
    }
}

} // namespace

std::optional<SeenObject> PlayerView::object(std::string_view nameOrPath) const {
    const SceneObject* o = runtime_.find(nameOrPath);
    if (!o || !o->activeInHierarchy() || o->isDestroyRequested()) {
        return std::nullopt;
    }
    return seen(*o);
}

std::vector<SeenObject> PlayerView::named(std::string_view name) const {
    std::vector<SeenObject> found;
    runtime_.visitObjects(false, [&](const SceneObject& o) {
        if (o.name() == name && !o.isDestroyRequested()) {
            found.push_back(seen(o));
        }
        return true;
    });
    return found;
}

std::vector<SeenObject> PlayerView::tagged(std::string_view tag) const {
    std::vector<SeenObject> found;
    runtime_.visitObjects(false, [&](const SceneObject& o) {
        if (o.tag() == tag && !o.isDestroyRequested()) {
            found.push_back(seen(o));
        }
        return true;
    });
    return found;
}

std::vector<SeenWidget> PlayerView::widgets() const {
    std::vector<SeenWidget> found;
    runtime_.visitObjects(false, [&](const SceneObject& o) {
        appendWidgets(o, found);
        return true;
    });
    return found;
}

std::vector<SeenWidget> PlayerView::widgetsOf(std::string_view path) const {
    std::vector<SeenWidget> found;
    const SceneObject* o = runtime_.find(path);
    if (o && o->activeInHierarchy()) {
        appendWidgets(*o, found);
    }
    return found;
}

std::vector<SeenPanelControl> PlayerView::panelControls() const {
    std::vector<SeenPanelControl> found;
    if (const auto* gui = runtime_.findService<ImmediateGui>()) {
        for (const GuiControl& c : gui->lastPass()) {
            found.push_back({c.label, c.rect});
        }
    }
    return found;
}

std::optional<CameraPose> PlayerView::camera() const {
    const Camera* camera = Camera::main(runtime_);
    if (!camera) {
        return std::nullopt;
    }
    const Transform& t = camera->transform();
    return CameraPose{t.position(), t.forward()};
}

std::vector<Vector3> PlayerView::path(Vector3 from, Vector3 to) const {
    std::vector<Vector3> corners;
    const auto* nav = runtime_.findService<Navigation>();
    if (!nav || nav->findPath(from, to, corners) != NavPathStatus::Complete) {
        corners.clear();
    }
    return corners;
}

} // namespace canopy
