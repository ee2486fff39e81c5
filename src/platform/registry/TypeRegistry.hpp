#pragma once
// The catalogue of component and data-asset types by name. Types add themselves from a
// static registration next to their class (see TypeBuilder.hpp); after start-up the
// catalogue is only read, so one process-wide instance serves every runtime.

#include "platform/registry/TypeInfo.hpp"

#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>

namespace canopy {

class TypeRegistry {
public:
    static TypeRegistry& global();

    /// Adds a type; a second type of a name already registered is refused with a
    /// RegistryError naming the name and both C++ types, and the first stays.
    void add(std::unique_ptr<TypeInfo> type);
    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(std::type_index cppType) const;
    template <class T> const TypeInfo* find() const { return find(std::type_index(typeid(T))); }
    /// The data-asset type read from files of this ending (".glb"), or null.
    const TypeInfo* findByFileEnding(std::string_view ending) const;
    /// The registered name of a C++ type, or its compiler name when it is not registered.
    std::string nameOf(std::type_index cppType) const;
    /// Whether `type` is `base` or derives from it through registered base types.
    bool derivesFrom(const TypeInfo& type, const TypeInfo& base) const;
    const std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>>& types() const {
        return byName_;
    }

private:
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName_;
    std::unordered_map<std::type_index, const TypeInfo*> byCppType_;
};

} // namespace canopy
