#pragma once
// Turns checked object specs (data/SceneDocument) into scene objects with their components,
// fields and references, without running a single hook; the runtime then hands them to the
// lifecycle whole. A friend of the scene model for that reason. Also the run-time half of
// the requirement checks: what a built object's types ask of it (TypeInfo).

#include "platform/data/SceneDocument.hpp"

#include <string>
#include <vector>

namespace canopy {

class Runtime;
class Scene;
class SceneObject;

class SceneBuilder {
public:
    /// Builds `specs` under `parent` (or as roots of `scene`) and appends the new top-level
    /// objects to `top` as soon as they exist, so that a caller can discard them when a
    /// LoadError (a value that does not fit, a failed check) leaves here. `runChecks` runs
    /// the types' checks of built components. `file` is what errors name.
    static void build(Runtime& runtime, const std::vector<ObjectSpec>& specs, Scene& scene,
                      SceneObject* parent, const std::string& file, bool runChecks,
                      std::vector<SceneObject*>& top);

    /// Everything the types of `root`'s tree require (references set, components beside or
    /// above, first children, checks); raises LoadError naming `file` and the object path.
    static void checkRequirements(const SceneObject& root, const std::string& file);

private:
    class Pass;
};

} // namespace canopy
