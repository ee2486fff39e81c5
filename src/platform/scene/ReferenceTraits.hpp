#pragma once
// Registry traits of references to scene objects and components, kept beside the types they
// name: a component whose fields hold Ref<SceneObject> or Ref<SomeComponent> includes this
// where it registers them.

#include "platform/registry/ValueTraits.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/SceneObject.hpp"

#include <type_traits>
#include <typeindex>

namespace canopy {

template <> struct ValueTraits<Ref<SceneObject>> {
    static FieldType type() {
        FieldType t{ValueKind::Object};
        t.refType = typeid(SceneObject);
        return t;
    }
    static Value to(const Ref<SceneObject>& v) { return Value(v); }
    static bool from(const Value& v, Ref<SceneObject>& out) {
        if (v.isNone()) {
            out.reset();
            return true;
        }
        return v.is<Ref<SceneObject>>() ? (out = v.as<Ref<SceneObject>>(), true) : false;
    }
};

template <class T> struct ValueTraits<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static FieldType type() {
        FieldType t{ValueKind::Component};
        t.refType = typeid(T);
        return t;
    }
    static Value to(const Ref<T>& v) { return Value(Ref<Component>(v.get())); }
    static bool from(const Value& v, Ref<T>& out) {
        if (v.isNone()) {
            out.reset();
            return true;
        }
        if (!v.is<Ref<Component>>()) {
            return false;
        }
        Component* c = v.as<Ref<Component>>().get();
        T* t = dynamic_cast<T*>(c);
        if (c && !t) {
            return false;
        }
        out = Ref<T>(t);
        return true;
    }
};

} // namespace canopy
