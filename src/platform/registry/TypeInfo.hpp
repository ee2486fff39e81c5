#pragma once
// What the registry knows of one component or data-asset type: how to make one, its editor
// fields (instance and class-wide) and its operations by name. Every tool that reaches game
// state by name (scene loader, button bindings, delayed calls, animation events, scenarios)
// goes through this one description.

#include "platform/registry/Value.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

namespace canopy {

class Component;
class Asset;

/// An enumeration's named values, for fields and arguments given by name or number.
struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, int>> values;

    std::optional<int> valueOf(std::string_view valueName) const;
    std::string nameOf(int value) const;
};

/// Raised when a value of the wrong kind reaches a field or an operation.
class RegistryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct FieldInfo {
    std::string name;
    FieldType type;
    bool classWide = false;
    /// A reference that must be set (for a list, every element) when a scene or copy loads.
    bool required = false;
    /// State the component keeps for itself: tools read it, scenes and tools cannot set it.
    bool readOnly = false;
    std::function<Value(const void* instance)> get;
    /// Returns false when the value does not fit the field's type.
    std::function<bool(void* instance, const Value& value)> set;
};

struct OperationInfo {
    std::string name;
    std::vector<FieldType> params;
    std::optional<FieldType> result;
    bool classWide = false;
    /// Arguments must already have the parameter types; a mismatch raises RegistryError.
    std::function<Value(void* instance, std::span<const Value> args)> call;
};

enum class TypeCategory { Component, Asset };

struct TypeInfo {
    std::string name;
    TypeCategory category = TypeCategory::Component;
    std::type_index cppType = typeid(void);
    std::function<std::unique_ptr<Component>()> makeComponent;
    std::function<std::shared_ptr<Asset>()> makeAsset;
    /// Whether a component is of this type (or derives from it).
    std::function<bool(const Component&)> matches;
    /// Converts a component pointer of this type to the instance pointer fields expect.
    std::function<void*(Component&)> instanceOf;
    /// The same for data assets.
    std::function<void*(Asset&)> instanceOfAsset;
    /// A data asset kept in a file of its own format rather than JSON: the file name ending
    /// that names it (".glb" for models); empty for JSON assets.
    std::string fileEnding;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    /// Classes this type derives from that may be registered too (see TypeBuilder.hpp), so
    /// "is a BoxCollider a Collider?" is answered from the registry, without an instance.
    std::vector<std::type_index> bases;

    // What a component of this type needs around it; the loader refuses a scene, template or
    // run-time copy that lacks it, so game code never meets a half-wired object in play.
    /// Component types that must sit on the same object.
    std::vector<std::type_index> requiredComponents;
    /// Component types that must sit on the object or one of its parents.
    std::vector<std::type_index> requiredParentComponents;
    /// The behaviour reads its object's first child.
    bool requiresFirstChild = false;
    /// Further checks of a built component; each returns what is wrong, or "" when all holds.
    std::vector<std::function<std::string(const Component&)>> checks;

    /// Whether anything above is asked of this type's components.
    bool hasRequirements() const;

    const FieldInfo* field(std::string_view fieldName) const;
    const OperationInfo* operation(std::string_view opName) const;
};

} // namespace canopy
