/*
 * Puts value kinds and declared field types into words. describe() adds the enumeration,
 * referenced type or element type where there is one, and otherwise falls back on kindName();
 * names of referenced types come from the global registry.
 */
#include "platform/registry/Value.hpp"

#include "platform/registry/TypeRegistry.hpp"

namespace canopy {

const char* kindName(ValueKind kind) {
    switch (kind) {
    case ValueKind::None:
        return "none";
    case ValueKind::Bool:
        return "bool";
    case ValueKind::Int:
        return "int";
    case ValueKind::Float:
        return "float";
    case ValueKind::String:
        return "string";
    case ValueKind::Enum:
        return "enumeration";
    case ValueKind::Vector2:
        return "vector2";
    case ValueKind::Vector3:
        return "vector3";
    case ValueKind::Color:
        return "colour";
    case ValueKind::Object:
        return "object reference";
    case ValueKind::Component:
        return "component reference";
    case ValueKind::Asset:
        return "asset reference";
    case ValueKind::Array:
        return "array";
    case ValueKind::Call:
        return "call binding";
    }
    // Reached only by a number outside the enumerators. Without a default case, compilers can warn
    // when a new kind is not handled above.
    return "?";
}

std::string FieldType::refTypeName() const {
    if (kind == ValueKind::Object) {
        return "SceneObject";
    }
    return TypeRegistry::global().nameOf(refType);
}

std::string FieldType::describe() const {
    switch (kind) {
    case ValueKind::Enum:
        return "enumeration " + (enumInfo ? enumInfo->name : std::string("?"));
    case ValueKind::Component:
        return "reference to " + refTypeName();
    case ValueKind::Asset:
        return "asset " + refTypeName();
    case ValueKind::Array:
        // Recurses through nested arrays: a list of lists of int reads "array of array of int". An
        // unset element type reads "?".
        return "array of " + (element ? element->describe() : "?");
    default:
        return kindName(kind);
    }
}

} // namespace canopy
