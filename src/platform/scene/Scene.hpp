#pragma once
// One loaded scene: its name, its build index and its root objects in file order. The
// runtime also keeps one scene of objects marked to survive scene loads.

#include "platform/scene/SceneObject.hpp"

#include <memory>
#include <string>
#include <vector>

namespace canopy {

class Scene {
public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

    const std::string& name() const { return name_; }
    /// Position in the build list; -1 for the scene of surviving objects and for scenes read
    /// from files outside the list.
    int buildIndex() const { return buildIndex_; }

    std::size_t rootCount() const { return roots_.size(); }
    SceneObject& root(std::size_t index) const { return *roots_.at(index); }
    std::vector<SceneObject*> roots() const;
    SceneObject* findRoot(std::string_view name) const;

private:
    friend class Runtime;
    friend class SceneObject;
    friend class SceneBuilder;

    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<SceneObject>> roots_;
};

} // namespace canopy
