#include "platform/ui/Interface.hpp"

#include "platform/scene/Runtime.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Toggle.hpp"

namespace canopy {

void Interface::queueClick(Vector2 point) {
    pending_.push_back({point, {}});
}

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

Widget* Interface::widgetAt(Vector2 point) const {
    Widget* top = nullptr;
    runtime_.visitObjects(false, [&](SceneObject& o) {
        for (Widget* w : o.getComponents<Widget>()) {
            if (w->visible() && w->raycastTarget() && w->rect().contains(point)) {
                top = w;
            }
        }
        return true;
    });
    return top;
}

Component* Interface::clickTargetAt(Vector2 point) const {
    const Widget* hit = widgetAt(point);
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
    // Bindings may queue further clicks; those wait for the next frame.
    std::vector<PendingClick> clicks;
    clicks.swap(pending_);
    for (const PendingClick& c : clicks) {
        // A pointer click is aimed when it is delivered, at what is on screen then.
        Component* target = c.point ? clickTargetAt(*c.point) : c.target.get();
        if (target && !target->isDestroyRequested()) {
            deliver(*target);
        }
    }
}

} // namespace canopy
