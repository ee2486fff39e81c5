/*
 * Looks over a scene's root objects without giving up ownership: callers get borrowed pointers in
 * stored order, and a name search stops at the first exact match among the roots.
 */
#include "platform/scene/Scene.hpp"

namespace canopy {

std::vector<SceneObject*> Scene::roots() const {
    std::vector<SceneObject*> list;
    list.reserve(roots_.size());
    for (const auto& r : roots_) {
        list.push_back(r.get());
    }
    return list;
}

SceneObject* Scene::findRoot(std::string_view name) const {
    for (const auto& r : roots_) {
        if (r->name() == name) {
            return r.get();
        }
    }
    return nullptr;
}

} // namespace canopy
