#pragma once
// Resolves the references scenarios write (REF) to objects, components and fields:
//
//   Type             the one live component of that type
//   Type[N]          the N-th live one, in creation order, then file order
//   path/to/obj:Type a component on a given object (inactive objects included)
//   Root/Child       an object by path from a root of a loaded scene
//   REF.field        a field; an object or component it holds is followed
//   REF.field[I]     an element of an array field
//   REF/N, REF/Name  a child of an object
//   Class::field     a class-wide field (also reachable as Type.field)

#include "platform/registry/TypeInfo.hpp"
#include "platform/registry/Value.hpp"
#include "platform/scene/ValueDisplay.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace canopy {

class Runtime;
class SceneObject;
class Component;

/// Where a field lives, so that `set` can write it.
struct FieldLocation {
    const TypeInfo* type = nullptr;
    void* instance = nullptr; // Null for class-wide fields.
    const FieldInfo* field = nullptr;
    std::optional<std::size_t> index; // An element of an array field.
};

struct RefTarget {
    bool resolved = false;
    std::string problem;           // Why it did not resolve.
    SceneObject* object = nullptr; // The object named, or the object of the component named.
    Component* component = nullptr;
    std::optional<FieldLocation> field; // When the reference ends in a field.
    Value value;                        // That field's value.
};

RefTarget resolveRef(Runtime& runtime, std::string_view ref);
/// Writes `value` at a resolved field; returns false when it does not fit.
bool writeField(const FieldLocation& location, const Value& value);
/// Every live component matching `type`, in the order `Type[N]` counts them.
std::vector<Component*> liveComponentsOf(Runtime& runtime, const TypeInfo& type);

} // namespace canopy
