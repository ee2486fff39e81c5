#pragma once
// Scene and template files, read and checked. Parsing reads a file, expands the template
// instances it places, and checks every component, field and reference against the type
// registry, so that a document that parsed builds without a single failure. Parsing touches
// no runtime state and may run off the main thread; building runs on the main thread.

#include "platform/math/Vector3.hpp"
#include "platform/registry/TypeInfo.hpp"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace canopy {

class AssetLibrary;
class Runtime;
class Scene;
class SceneObject;

/// One checked field value. References keep their path until the build resolves them.
struct FieldSpec {
    const FieldInfo* field = nullptr;
    nlohmann::json value;
    /// Path prefix of the document part the value was written in ("" for the scene itself,
    /// the instance's path for values written inside a template).
    std::string base;
    /// Assets referenced by the value, loaded while checking, in the order they appear.
    std::vector<std::shared_ptr<Asset>> assets;
};

struct ComponentSpec {
    const TypeInfo* type = nullptr;
    bool enabled = true;
    std::vector<FieldSpec> fields;
};

struct ObjectSpec {
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vector3 position;
    Vector3 rotation; // Euler degrees.
    Vector3 scale = Vector3::one();
    std::vector<ComponentSpec> components;
    std::vector<ObjectSpec> children;
};

struct SceneDocument {
    std::filesystem::path file;
    std::vector<ObjectSpec> roots;
};

/// Reads and checks a scene file ({"objects": [...]}); raises LoadError naming the file,
/// the object path and the field.
SceneDocument parseSceneFile(const std::filesystem::path& file, AssetLibrary& assets);
/// Reads and checks a template file ({"object": {...}}); paths inside are relative to the
/// template's root object, which "." names.
ObjectSpec parseTemplateFile(const std::filesystem::path& file, AssetLibrary& assets);

/// Builds checked objects under `parent` (or as roots of `scene`), fields and references
/// included, without running any hook. Returns the new top-level objects.
std::vector<SceneObject*> buildObjects(Runtime& runtime, const std::vector<ObjectSpec>& specs,
                                       Scene& scene, SceneObject* parent);

} // namespace canopy

namespace canopy {

/// Reads a data asset's "fields" object into `asset` (no scene references allowed).
void readAssetFields(Asset& asset, const TypeInfo& type, const nlohmann::json& fields,
                     const std::string& file, AssetLibrary& assets);

} // namespace canopy
