#pragma once
// The values that editor fields, operation arguments and results hold, in one tagged
// form: what the scene loader writes into fields, buttons pass to operations and the
// scenario runner reads and compares.

#include "platform/core/Ref.hpp"
#include "platform/math/Vector2.hpp"
#include "platform/math/Vector3.hpp"

#include <memory>
#include <string>
#include <typeindex>
#include <variant>
#include <vector>

namespace canopy {

class SceneObject;
class Component;
class Asset;
struct EnumInfo;
struct Value;

/// A bound call of a registered operation, as a button's click binding holds it.
struct CallBinding {
    Ref<Component> target;
    std::string operation;
    std::shared_ptr<Value> argument; // Null for operations without an argument.

    bool operator==(const CallBinding& o) const;
};

enum class ValueKind {
    None,
    Bool,
    Int,
    Float,
    String,
    Enum,
    Vector2,
    Vector3,
    Color,
    Object,
    Component,
    Asset,
    Array,
    Call
};

const char* kindName(ValueKind kind);

/// The declared type of a field, parameter or result.
struct FieldType {
    FieldType(ValueKind k = ValueKind::None) : kind(k) {}

    ValueKind kind;
    std::type_index refType = typeid(void);   // Component or asset type, for references.
    const EnumInfo* enumInfo = nullptr;       // For enumerations.
    std::shared_ptr<const FieldType> element; // For arrays.

    /// The registered name of the referenced type ("SceneObject" for object references).
    std::string refTypeName() const;
    std::string describe() const;
};

struct Value {
    using Array = std::vector<Value>;
    using Data =
        std::variant<std::monostate, bool, int, float, std::string, Vector2, Vector3, Color,
                     Ref<SceneObject>, Ref<Component>, std::shared_ptr<Asset>, Array, CallBinding>;
    Data data;

    Value() = default;
    Value(bool b) : data(b) {}
    Value(int i) : data(i) {}
    Value(float f) : data(f) {}
    Value(double d) : data(static_cast<float>(d)) {}
    Value(const char* s) : data(std::string(s)) {}
    Value(std::string s) : data(std::move(s)) {}
    Value(Vector2 v) : data(v) {}
    Value(Vector3 v) : data(v) {}
    Value(Color c) : data(c) {}
    Value(Ref<SceneObject> r) : data(std::move(r)) {}
    Value(Ref<Component> r) : data(std::move(r)) {}
    Value(std::shared_ptr<Asset> a) : data(std::move(a)) {}
    Value(Array a) : data(std::move(a)) {}
    Value(CallBinding c) : data(std::move(c)) {}

    bool isNone() const { return std::holds_alternative<std::monostate>(data); }
    template <class T> bool is() const { return std::holds_alternative<T>(data); }
    template <class T> const T& as() const { return std::get<T>(data); }
    bool operator==(const Value& o) const { return data == o.data; }
};

inline bool CallBinding::operator==(const CallBinding& o) const {
    return target == o.target && operation == o.operation &&
           ((!argument && !o.argument) || (argument && o.argument && *argument == *o.argument));
}

} // namespace canopy
