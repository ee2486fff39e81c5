#pragma once
// Scene and template files, read and checked. Parsing reads a file, expands the template
// instances it places, and checks every component, field, reference and requirement against
// the type registry, so that a document that parsed builds without a single failure. Parsing
// touches no runtime state and may run off the main thread; building (scene/SceneBuilder)
// runs on the main thread. Depends on the registry and the asset library only.

#include "platform/core/Ref.hpp"
#include "platform/math/Vector3.hpp"
#include "platform/registry/TypeInfo.hpp"

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace canopy {

class Asset;
class AssetLibrary;
class Component;
class SceneObject;

/// Deepest nesting of objects (children of children ...) a scene or template file may hold.
inline constexpr int kMaxObjectDepth = 256;
/// Deepest nesting of arrays and objects inside one field value.
inline constexpr int kMaxValueDepth = 64;

/// One checked field value. References keep their path until the build resolves them.
struct FieldSpec {
    const FieldInfo* field = nullptr;
    /// Shared, so that copying a template's specs for each instance copies no JSON.
    std::shared_ptr<const nlohmann::json> value;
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
    /// The file a top-level spec was read from, as load errors name it (empty below the top).
    std::string file;
    /// The file this object's entry was written in: a template's for the objects of a copy.
    std::string source;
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
/// Checks what a template's types require of it, as a copy made from it needs (requirements
/// on parents beyond its root wait for the copy); raises LoadError naming `file`.
void checkTemplateRequirements(const std::string& file, const ObjectSpec& root);

/// Reads a data asset's "fields" object into `asset` (no scene references allowed).
void readAssetFields(Asset& asset, const TypeInfo& type, const nlohmann::json& fields,
                     const std::string& file, AssetLibrary& assets);

/// Joins a document path prefix and a reference written relative to it; "." is the prefix.
std::string joinDocumentPath(const std::string& base, const std::string& path);

/// What a load error about `spec` adds when the object was written in a template rather
/// than in `file`, the file the error names first: " (in a copy of TEMPLATE)", else "".
std::string templateNote(const ObjectSpec& spec, const std::string& file);

/// Finds the targets of references while checked specs are built; paths are full document
/// paths. The scene builder provides it; data assets, which hold no references, pass none.
class ReferenceResolver {
public:
    virtual ~ReferenceResolver() = default;
    virtual Ref<SceneObject> object(const std::string& path) const = 0;
    /// The first component on that object of the type (or a subtype), or empty.
    virtual Ref<Component> component(const std::string& path, std::type_index type) const = 0;
};

/// The value a checked field spec holds, references resolved through `references`.
Value readFieldValue(const FieldSpec& spec, const ReferenceResolver* references);

} // namespace canopy
