#include "platform/registry/TypeRegistry.hpp"

#include "platform/scene/SceneObject.hpp"

#include <algorithm>

namespace canopy {

TypeRegistry& TypeRegistry::global() {
    static TypeRegistry registry;
    return registry;
}

void TypeRegistry::add(std::unique_ptr<TypeInfo> type) {
    byCppType_[type->cppType] = type.get();
    const std::string name = type->name;
    byName_[name] = std::move(type);
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    const auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::find(std::type_index cppType) const {
    const auto it = byCppType_.find(cppType);
    return it == byCppType_.end() ? nullptr : it->second;
}

std::string TypeRegistry::nameOf(std::type_index cppType) const {
    if (cppType == std::type_index(typeid(SceneObject))) {
        return "SceneObject";
    }
    const TypeInfo* t = find(cppType);
    return t ? t->name : cppType.name();
}

std::optional<int> EnumInfo::valueOf(std::string_view valueName) const {
    for (const auto& [n, v] : values) {
        if (n == valueName) {
            return v;
        }
    }
    return std::nullopt;
}

std::string EnumInfo::nameOf(int value) const {
    for (const auto& [n, v] : values) {
        if (v == value) {
            return n;
        }
    }
    return std::to_string(value);
}

const FieldInfo* TypeInfo::field(std::string_view fieldName) const {
    const auto it = std::find_if(fields.begin(), fields.end(),
                                 [&](const FieldInfo& f) { return f.name == fieldName; });
    return it == fields.end() ? nullptr : &*it;
}

const OperationInfo* TypeInfo::operation(std::string_view opName) const {
    const auto it = std::find_if(operations.begin(), operations.end(),
                                 [&](const OperationInfo& o) { return o.name == opName; });
    return it == operations.end() ? nullptr : &*it;
}

} // namespace canopy
