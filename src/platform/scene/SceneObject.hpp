#pragma once
// A scene object: a named node of a scene with a tag, a layer, an active flag, a transform,
// children in order and components in order. The runtime owns it; game code holds
// Ref<SceneObject> handles and asks the runtime to destroy it.

#include "platform/core/Ref.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/Transform.hpp"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace canopy {

class Runtime;
class Scene;

class SceneObject : public Trackable {
public:
    SceneObject(Runtime& runtime, std::string name);
    ~SceneObject() override;

    Runtime& runtime() const { return *runtime_; }
    Scene* scene() const;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Shows or hides the object; creation, activation and deactivation hooks of the
    /// object and of its children follow at once, depth first.
    void setActive(bool active);
    bool isDestroyRequested() const { return destroyRequested_; }
    /// A run-time copy that failed its types' requirements at its first activation: it
    /// wrote the load error, never ran and is being destroyed.
    bool refused() const { return refused_; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    SceneObject* parent() const { return parent_; }
    /// Moves the object under `parent` (null: to the scene's root), keeping its world pose.
    void setParent(SceneObject* parent, bool keepWorldPose = true);
    std::size_t childCount() const { return children_.size(); }
    SceneObject& child(std::size_t index) const { return *children_.at(index); }
    SceneObject* findChild(std::string_view name) const;
    /// A descendant by slash-separated path of child names ("Panel/Button").
    SceneObject* findPath(std::string_view path) const;
    std::vector<SceneObject*> children() const;
    /// The names from the scene root down to this object, joined by '/'.
    std::string path() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <class T> T* getComponent() const {
        for (const auto& c : components_) {
            if (!c->isDestroyRequested()) {
                if (auto* t = dynamic_cast<T*>(c.get())) {
                    return t;
                }
            }
        }
        return nullptr;
    }
    template <class T> std::vector<T*> getComponents() const {
        std::vector<T*> found;
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroyRequested()) {
                found.push_back(t);
            }
        }
        return found;
    }
    /// This object first, then its descendants depth first; inactive ones only on request.
    template <class T> T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) {
            return nullptr;
        }
        if (auto* t = getComponent<T>()) {
            return t;
        }
        for (const auto& child : children_) {
            if (auto* t = child->getComponentInChildren<T>(includeInactive)) {
                return t;
            }
        }
        return nullptr;
    }
    template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        collectInChildren<T>(found, includeInactive);
        return found;
    }
    /// This object first, then its parents up to the root.
    template <class T> T* getComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->parent_) {
            if (auto* t = o->getComponent<T>()) {
                return t;
            }
        }
        return nullptr;
    }

    /// Adds a component at run time; its creation hook runs at once if the object is active.
    template <class T, class... Args> T& addComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        attach(std::move(owned));
        return ref;
    }
    Component& addComponent(std::unique_ptr<Component> component) {
        Component& ref = *component;
        attach(std::move(component));
        return ref;
    }

private:
    friend class Runtime;
    friend class Scene;
    friend class SceneBuilder;

    void attach(std::unique_ptr<Component> component);
    /// Recomputes the cached hierarchy flag of this subtree.
    void refreshActiveInHierarchy();
    /// Runs the activation or deactivation hooks when the hierarchy flag changed from `was`.
    void hierarchyActivationChanged(bool was);
    std::unique_ptr<SceneObject> detachFromOwner();
    template <class T> void collectInChildren(std::vector<T*>& found, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) {
            return;
        }
        for (auto* t : getComponents<T>()) {
            found.push_back(t);
        }
        for (const auto& child : children_) {
            child->collectInChildren<T>(found, includeInactive);
        }
    }

    Runtime* runtime_;
    Scene* scene_ = nullptr; // The scene holding this object's root.
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true; // Kept up to date on every change of flag or parent.
    bool destroyRequested_ = false;
    bool freeing_ = false;
    bool built_ = false; // False while a load assembles it; hooks wait until it is built.
    bool refused_ = false;
    std::string pendingCheck_; // A run-time copy's template, until its first activation.
    Transform transform_{*this};
    SceneObject* parent_ = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

} // namespace canopy
