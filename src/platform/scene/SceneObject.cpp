/*
 * Keeps a tree of scene objects consistent while it is moved, shown and hidden. A node is owned by
 * its parent's list or, for a root, by the scene's, and caches whether it and its ancestors are
 * all active. Changes follow one order: save the old flag, alter the tree, refresh the cached
 * flags, then let the runtime activate or deactivate the subtree.
 */
#include "platform/scene/SceneObject.hpp"

#include "platform/scene/Runtime.hpp"
#include "platform/scene/Scene.hpp"

#include <algorithm>

namespace canopy {

SceneObject::SceneObject(Runtime& runtime, std::string name)
    : runtime_(&runtime), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

// Only a root carries scene_, so the answer comes from the top of the parent chain.
Scene* SceneObject::scene() const {
    const SceneObject* o = this;
    while (o->parent_) {
        o = o->parent_;
    }
    return o->scene_;
}

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) {
        return;
    }
    // Saved because the refresh overwrites it. Under an inactive parent the flag is false before
    // and after, so no hooks run.
    const bool was = activeInHierarchy_;
    activeSelf_ = active;
    refreshActiveInHierarchy();
    hierarchyActivationChanged(was);
}

void SceneObject::hierarchyActivationChanged(bool was) {
    if (!built_ || destroyRequested_) {
        return;
    }
    if (!was && activeInHierarchy_) {
        runtime_->activateTree(*this);
    } else if (was && !activeInHierarchy_) {
        runtime_->deactivateTree(*this);
    }
}

void SceneObject::refreshActiveInHierarchy() {
    // Settled before the loop over the children, which read this value from their parent.
    activeInHierarchy_ = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
    for (const auto& c : components_) {
        c->objectActive_ = activeInHierarchy_;
    }
    for (const auto& child : children_) {
        child->refreshActiveInHierarchy();
    }
}

// The caller must keep the result, as it now owns this very object. The links are cleared only
// after they have led to the right list.
std::unique_ptr<SceneObject> SceneObject::detachFromOwner() {
    auto take = [this](std::vector<std::unique_ptr<SceneObject>>& list) {
        const auto it = std::find_if(list.begin(), list.end(),
                                     [this](const auto& p) { return p.get() == this; });
        std::unique_ptr<SceneObject> owned = std::move(*it);
        list.erase(it);
        return owned;
    };
    std::unique_ptr<SceneObject> owned = parent_ ? take(parent_->children_) : take(scene_->roots_);
    parent_ = nullptr;
    scene_ = nullptr;
    return owned;
}

void SceneObject::setParent(SceneObject* parent, bool keepWorldPose) {
    if (parent == parent_) {
        return;
    }
    for (const SceneObject* p = parent; p; p = p->parent_) {
        if (p == this) {
            return; // An object cannot become its own descendant.
        }
    }
    // Pose and scene are read before detaching, which clears the links that scene() follows.
    const Vector3 position = transform_.position();
    const Quaternion rotation = transform_.rotation();
    Scene* homeScene = scene();
    const bool was = activeInHierarchy_;

    std::unique_ptr<SceneObject> owned = detachFromOwner();
    if (parent) {
        parent_ = parent;
        parent->children_.push_back(std::move(owned));
    } else {
        scene_ = homeScene;
        homeScene->roots_.push_back(std::move(owned));
    }
    refreshActiveInHierarchy();
    if (keepWorldPose) {
        transform_.setPositionAndRotation(position, rotation);
    } else {
        // The local pose is unchanged, but a new parent can still move the object in the world, so
        // the runtime is told here.
        runtime_->notifyTransformChanged(*this);
    }
    hierarchyActivationChanged(was);
}

SceneObject* SceneObject::findChild(std::string_view name) const {
    for (const auto& child : children_) {
        if (child->name_ == name) {
            return child.get();
        }
    }
    return nullptr;
}

// An empty or "." step stays put, so "./Panel//Button" finds the same object as "Panel/Button",
// and an empty path gives this object. A missing name ends the walk with null.
SceneObject* SceneObject::findPath(std::string_view path) const {
    const SceneObject* current = this;
    while (!path.empty() && current) {
        const auto slash = path.find('/');
        const std::string_view head = path.substr(0, slash);
        current = head.empty() || head == "." ? current : current->findChild(head);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(current);
}

std::vector<SceneObject*> SceneObject::children() const {
    std::vector<SceneObject*> list;
    list.reserve(children_.size());
    for (const auto& child : children_) {
        list.push_back(child.get());
    }
    return list;
}

std::string SceneObject::path() const {
    return parent_ ? parent_->path() + "/" + name_ : name_;
}

// The runtime is told last, so it finds the component already linked to its object and listed.
void SceneObject::attach(std::unique_ptr<Component> component) {
    component->object_ = this;
    Component& ref = *component;
    components_.push_back(std::move(component));
    runtime_->componentAttached(ref);
}

} // namespace canopy
