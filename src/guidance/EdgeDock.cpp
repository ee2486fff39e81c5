/*
 * Holds two layouts for the widgets of its object, the one recorded in onCreate and the docked one
 * from its fields, and switches between them. onEnable restores the recorded layout and starts a
 * routine that waits and then docks. The record has to be taken before any docking, since undock
 * writes back exactly what own_ holds.
 */
#include "guidance/EdgeDock.hpp"

#include "platform/registry/TypeBuilder.hpp"
#include "platform/scene/SceneObject.hpp"
#include "platform/ui/RectValue.hpp"
#include "platform/ui/Widget.hpp"

namespace canopy {

void EdgeDock::describe(TypeBuilder<EdgeDock>& t) {
    using E = EdgeDock;
    t.fields<&E::seconds, &E::dockedRect, &E::dockedAnchor, &E::dockedFontSize,
             &E::dockedAlignment>();
}

void EdgeDock::onCreate() {
    for (Widget* w : object().getComponents<Widget>()) {
        Own own{.widget = w, .rect = w->rect(), .anchor = w->anchor()};
        // Only a Text has a font size and an alignment; for other widgets these two stay at their
        // defaults and are not applied, as undock makes the same cast.
        if (const auto* text = dynamic_cast<const Text*>(w)) {
            own.fontSize = text->fontSize();
            own.alignment = text->alignment();
        }
        own_.push_back(own);
    }
}

void EdgeDock::onEnable() {
    undock();
    startRoutine(dockLater());
}

void EdgeDock::onDisable() {
    undock(); // Shown again, it is read again where it first stood.
}

Routine EdgeDock::dockLater() {
    co_await waitSeconds(seconds);
    dock();
}

void EdgeDock::dock() {
    for (const Own& own : own_) {
        own.widget->setRect(dockedRect);
        own.widget->setAnchor(dockedAnchor);
        if (auto* text = dynamic_cast<Text*>(own.widget)) {
            text->setFontSize(dockedFontSize);
            text->setAlignment(dockedAlignment);
        }
    }
    docked_ = true;
}

void EdgeDock::undock() {
    for (const Own& own : own_) {
        own.widget->setRect(own.rect);
        own.widget->setAnchor(own.anchor);
        if (auto* text = dynamic_cast<Text*>(own.widget)) {
            text->setFontSize(own.fontSize);
            text->setAlignment(own.alignment);
        }
    }
    docked_ = false;
}

namespace {
const TypeRegistration<EdgeDock> registration("EdgeDock");
} // namespace

} // namespace canopy
