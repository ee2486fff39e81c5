/*
 * Converts between C++ variables and tagged values through specialisations picked at compile time.
 * In each one type() describes the variable, to() wraps its value and from() unwraps one,
 * returning false and leaving the target unchanged when the value holds another kind. Matching is
 * strict except that a float also takes an int. Lists go element by element through their
 * element's traits, so they can nest.
 */
#pragma once
// How each C++ field type maps to a registry value: its declared FieldType and conversions
// both ways. Enumerations opt in by specialising `enumInfo<E>()` next to their declaration.
// The registry knows plain values only: the layers that own references add their traits,
// platform/scene/ReferenceTraits.hpp for objects and components and
// platform/data/AssetTraits.hpp for data assets.

#include "platform/registry/TypeInfo.hpp"
#include "platform/registry/Value.hpp"

#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace canopy {

/// Specialise for every enumeration used in a field or an operation.
template <class E> const EnumInfo& enumInfo();

// Depends on T, so the assertion below fails only when an unsupported type is actually used, not
// as soon as the header is read.
template <class T> inline constexpr bool kNoValueTraits = false;

/// Specialised for every field type; the message says where the reference kinds live.
template <class T, class = void> struct ValueTraits {
    static_assert(kNoValueTraits<T>,
                  "no ValueTraits for this field type: object and component references need "
                  "platform/scene/ReferenceTraits.hpp, asset references "
                  "platform/data/AssetTraits.hpp");
};

template <> struct ValueTraits<bool> {
    static FieldType type() { return {ValueKind::Bool}; }
    static Value to(bool v) { return Value(v); }
    static bool from(const Value& v, bool& out) {
        // The comma expression assigns and then yields true. The kind is tested first because as()
        // throws when the value holds something else.
        return v.is<bool>() ? (out = v.as<bool>(), true) : false;
    }
};

template <> struct ValueTraits<int> {
    static FieldType type() { return {ValueKind::Int}; }
    static Value to(int v) { return Value(v); }
    static bool from(const Value& v, int& out) {
        // A float is refused, not truncated: 2.0 does not fit an int.
        return v.is<int>() ? (out = v.as<int>(), true) : false;
    }
};

template <> struct ValueTraits<float> {
    static FieldType type() { return {ValueKind::Float}; }
    static Value to(float v) { return Value(v); }
    static bool from(const Value& v, float& out) {
        if (v.is<float>()) {
            out = v.as<float>();
            return true;
        }
        // Lets a whole number stand for a float, so 3 is stored as 3.0f. Very large ints may be
        // rounded.
        if (v.is<int>()) {
            out = static_cast<float>(v.as<int>());
            return true;
        }
        return false;
    }
};

template <> struct ValueTraits<std::string> {
    static FieldType type() { return {ValueKind::String}; }
    static Value to(const std::string& v) { return Value(v); }
    static bool from(const Value& v, std::string& out) {
        return v.is<std::string>() ? (out = v.as<std::string>(), true) : false;
    }
};

// Shared conversions for types that Value holds directly: T must be one of the alternatives of
// Value::Data. Each derived specialisation adds only its type().
template <class T> struct PlainValueTraits {
    static Value to(const T& v) { return Value(v); }
    static bool from(const Value& v, T& out) { return v.is<T>() ? (out = v.as<T>(), true) : false; }
};
template <> struct ValueTraits<Vector2> : PlainValueTraits<Vector2> {
    static FieldType type() { return {ValueKind::Vector2}; }
};
template <> struct ValueTraits<Vector3> : PlainValueTraits<Vector3> {
    static FieldType type() { return {ValueKind::Vector3}; }
};
template <> struct ValueTraits<Color> : PlainValueTraits<Color> {
    static FieldType type() { return {ValueKind::Color}; }
};
template <> struct ValueTraits<CallBinding> : PlainValueTraits<CallBinding> {
    static FieldType type() { return {ValueKind::Call}; }
};

// Enumerations travel as their int number, as Value has no alternative for them. A name given as a
// string is refused here, so it must be turned into its number first, and the number is not
// compared with the named values.
template <class E> struct ValueTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static FieldType type() {
        FieldType t{ValueKind::Enum};
        // Only the address is kept, so enumInfo<E>() must return an object that outlives every
        // FieldType made here.
        t.enumInfo = &enumInfo<E>();
        return t;
    }
    static Value to(E v) { return Value(static_cast<int>(v)); }
    static bool from(const Value& v, E& out) {
        return v.is<int>() ? (out = static_cast<E>(v.as<int>()), true) : false;
    }
};

template <class T> struct ValueTraits<std::vector<T>> {
    static FieldType type() {
        FieldType t{ValueKind::Array};
        // Held by pointer because a FieldType cannot contain another by value; copies of the array
        // type share this one element description.
        t.element = std::make_shared<const FieldType>(ValueTraits<T>::type());
        return t;
    }
    static Value to(const std::vector<T>& v) {
        Value::Array a;
        a.reserve(v.size());
        for (const auto& e : v) {
            a.push_back(ValueTraits<T>::to(e));
        }
        return Value(std::move(a));
    }
    static bool from(const Value& v, std::vector<T>& out) {
        if (!v.is<Value::Array>()) {
            return false;
        }
        // Filled aside and moved into `out` only at the end, so a bad element cannot leave a
        // half-written list. Reading {1, "x"} into a list of int fails at index 1 and `out` keeps
        // its old contents.
        std::vector<T> result(v.as<Value::Array>().size());
        for (std::size_t i = 0; i < result.size(); ++i) {
            // Converted into a local first, since an element of std::vector<bool> is a proxy that
            // cannot bind to the bool& that from() takes.
            T element{};
            if (!ValueTraits<T>::from(v.as<Value::Array>()[i], element)) {
                return false;
            }
            result[i] = std::move(element);
        }
        out = std::move(result);
        return true;
    }
};

} // namespace canopy
