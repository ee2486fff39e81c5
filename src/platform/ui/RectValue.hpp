#pragma once
// Registry conversion of a screen rectangle: a Rect field is written [x, y, width, height]
// in scene files (an array of four numbers), so widgets can be placed from data. Depends on
// the registry's value traits only.

#include "platform/math/Vector2.hpp"
#include "platform/registry/ValueTraits.hpp"

#include <memory>

namespace canopy {

template <> struct ValueTraits<Rect> {
    static FieldType type() {
        FieldType t{ValueKind::Array};
        t.element = std::make_shared<const FieldType>(ValueKind::Float);
        return t;
    }
    static Value to(const Rect& r) {
        return Value(Value::Array{Value(r.x), Value(r.y), Value(r.width), Value(r.height)});
    }
    static bool from(const Value& v, Rect& out) {
        if (!v.is<Value::Array>() || v.as<Value::Array>().size() != 4) {
            return false;
        }
        const Value::Array& a = v.as<Value::Array>();
        Rect r;
        const bool ok =
            ValueTraits<float>::from(a[0], r.x) && ValueTraits<float>::from(a[1], r.y) &&
            ValueTraits<float>::from(a[2], r.width) && ValueTraits<float>::from(a[3], r.height);
        if (ok) {
            out = r;
        }
        return ok;
    }
};

} // namespace canopy
