#pragma once
// Registry traits of references to data assets (AssetRef<T>), kept beside Asset: a type whose
// fields hold assets includes this where it registers them.

#include "platform/data/Asset.hpp"
#include "platform/registry/ValueTraits.hpp"

#include <memory>
#include <type_traits>
#include <typeindex>

namespace canopy {

template <class T> struct ValueTraits<AssetRef<T>, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
    static FieldType type() {
        FieldType t{ValueKind::Asset};
        t.refType = typeid(T);
        return t;
    }
    static Value to(const AssetRef<T>& v) { return Value(std::shared_ptr<Asset>(v)); }
    static bool from(const Value& v, AssetRef<T>& out) {
        if (v.isNone()) {
            out.reset();
            return true;
        }
        if (!v.is<std::shared_ptr<Asset>>()) {
            return false;
        }
        const auto& a = v.as<std::shared_ptr<Asset>>();
        auto t = std::dynamic_pointer_cast<T>(a);
        if (a && !t) {
            return false;
        }
        out = std::move(t);
        return true;
    }
};

} // namespace canopy
