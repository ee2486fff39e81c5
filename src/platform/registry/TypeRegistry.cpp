/*
 * Keeps one description per registered type and answers lookups by name, C++ type or file ending.
 * The name table owns each entry, while the C++ type index holds plain pointers into it, so an
 * entry must stay put once added. Lookups that find nothing return null or an empty optional
 * rather than throwing; only a duplicate name raises an error.
 */
#include "platform/registry/TypeRegistry.hpp"

#include "platform/core/CppTypeName.hpp"

#include <algorithm>

namespace canopy {

TypeRegistry& TypeRegistry::global() {
    // Built on the first call, so TypeRegistration objects in other source files can register
    // during static initialisation, whichever runs first.
    static TypeRegistry registry;
    return registry;
}

void TypeRegistry::add(std::unique_ptr<TypeInfo> type) {
    if (const TypeInfo* first = find(type->name)) {
        // Replacing it would free the entry the C++ type index still points at.
        throw RegistryError("the type \"" + type->name + "\" is registered twice: by " +
                            cppTypeName(first->cppType) + " and by " + cppTypeName(type->cppType) +
                            "; the second is refused");
    }
    // Taken while `type` still owns the entry: after the move below, get() would be null.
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

const TypeInfo* TypeRegistry::findByFileEnding(std::string_view ending) const {
    for (const auto& [name, type] : byName_) {
        // JSON assets have an empty ending and are skipped, so an empty `ending` matches nothing.
        if (type->category == TypeCategory::Asset && !type->fileEnding.empty() &&
            type->fileEnding == ending) {
            return type.get();
        }
    }
    return nullptr;
}

std::string TypeRegistry::nameOf(std::type_index cppType) const {
    const TypeInfo* t = find(cppType);
    return t ? t->name : cppType.name();
}

// Walks the recorded bases depth first, comparing entries by address. A base that was never
// registered ends its branch.
bool TypeRegistry::derivesFrom(const TypeInfo& type, const TypeInfo& base) const {
    if (&type == &base) {
        return true;
    }
    for (const std::type_index b : type.bases) {
        const TypeInfo* next = find(b);
        if (next && derivesFrom(*next, base)) {
            return true;
        }
    }
    return false;
}

std::optional<int> EnumInfo::valueOf(std::string_view valueName) const {
    for (const auto& [n, v] : values) {
        if (n == valueName) {
            return v;
        }
    }
    return std::nullopt;
}

// The first match wins when values repeat; an unnamed 7 gives "7", which valueOf does not turn
// back into a number.
std::string EnumInfo::nameOf(int value) const {
    for (const auto& [n, v] : values) {
        if (v == value) {
            return n;
        }
    }
    return std::to_string(value);
}

bool TypeInfo::hasRequirements() const {
    return !requiredComponents.empty() || !requiredParentComponents.empty() || requiresFirstChild ||
           !checks.empty() ||
           std::any_of(fields.begin(), fields.end(), [](const FieldInfo& f) { return f.required; });
}

// The pointer goes into the vector, so adding another field can invalidate it.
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
