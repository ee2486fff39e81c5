/*
 * Walks an object tree depth first and throws LoadError at the first component whose type's
 * requirements are not met. The walk keeps the chain from the top object down to the current one
 * in ancestors_, which is how a requirement on a parent is answered without parent links in the
 * specs. Component lookups go through findComponentOf, so a derived type satisfies a requirement
 * for its base.
 */
#include "platform/data/RequirementChecker.hpp"

#include "platform/data/LoadError.hpp"
#include "platform/data/ReferenceChecker.hpp"
#include "platform/registry/TypeRegistry.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace canopy::platform {

void RequirementChecker::check(const ObjectSpec& spec, const std::string& path) {
    // Pushed before the components are checked, because inObjectOrParents must see the object
    // itself as well as its parents. The matching pop keeps one sibling from counting as a parent
    // of the next.
    ancestors_.push_back(&spec);
    for (const ComponentSpec& c : spec.components) {
        if (c.type->hasRequirements()) {
            checkComponent(spec, c, path);
        }
    }
    for (const ObjectSpec& child : spec.children) {
        check(child, joinDocumentPath(path, child.name));
    }
    ancestors_.pop_back();
}

void RequirementChecker::checkComponent(const ObjectSpec& spec, const ComponentSpec& c,
                                        const std::string& path) {
    const std::string where = path + ":" + c.type->name;
    const std::string note = templateNote(spec, file_);
    for (const FieldInfo& f : c.type->fields) {
        if (f.required) {
            checkRequiredField(c, f, where + "." + f.name, note);
        }
    }
    for (const std::type_index needed : c.type->requiredComponents) {
        const TypeInfo* wanted = TypeRegistry::global().find(needed);
        if (wanted && !findComponentOf(spec, *wanted)) {
            throw LoadError(file_, where, "needs a " + wanted->name + " on its object" + note);
        }
    }
    for (const std::type_index needed : c.type->requiredParentComponents) {
        const TypeInfo* wanted = TypeRegistry::global().find(needed);
        // openAbove_ switches this check off for the whole tree, not just for its top object.
        if (wanted && !openAbove_ && !inObjectOrParents(*wanted)) {
            throw LoadError(file_, where,
                            "needs a " + wanted->name + " on its object or a parent" + note);
        }
    }
    if (c.type->requiresFirstChild && spec.children.empty()) {
        throw LoadError(file_, where, "needs a first child" + note);
    }
}

void RequirementChecker::checkRequiredField(const ComponentSpec& c, const FieldInfo& f,
                                            const std::string& where,
                                            const std::string& note) const {
    const FieldSpec* written = nullptr;
    for (const FieldSpec& s : c.fields) {
        // Compared by address, so a FieldSpec must point at the very FieldInfo held in its type's
        // field list. If a field was written twice, the last entry counts.
        if (s.field == &f) {
            written = &s;
        }
    }
    if (!written) {
        if (f.type.kind != ValueKind::Array) { // A list left out is empty: nothing unset.
            throw LoadError(file_, where, "is required but not set" + note);
        }
        return;
    }
    if (written->value->is_null()) {
        throw LoadError(file_, where, "is required but not set" + note);
    }
    if (!written->value->is_array()) {
        return;
    }
    // An empty list passes, but a null in it does not: ["A", null] fails with element 1.
    for (std::size_t i = 0; i < written->value->size(); ++i) {
        if ((*written->value)[i].is_null()) {
            throw LoadError(file_, where,
                            "element " + std::to_string(i) + " is required but not set" + note);
        }
    }
}

bool RequirementChecker::inObjectOrParents(const TypeInfo& wanted) const {
    return std::any_of(ancestors_.begin(), ancestors_.end(),
                       [&](const ObjectSpec* o) { return findComponentOf(*o, wanted) != nullptr; });
}

} // namespace canopy::platform
