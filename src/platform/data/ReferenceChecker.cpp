/*
 * Checks that references in a tree of object specs resolve, using a map from full document path to
 * spec. checkReferences indexes the trees of all roots before it checks the first one, because a
 * reference may point to an object that comes later or sits under another root. The map holds
 * plain pointers into the roots, so these must not move or change while the checker lives.
 * findComponentOf is the lookup by component type, which RequirementChecker uses as well.
 */
#include "platform/data/ReferenceChecker.hpp"

#include "platform/data/LoadError.hpp"
#include "platform/registry/TypeRegistry.hpp"

#include <nlohmann/json.hpp>

#include <map>

namespace canopy::platform {

using nlohmann::json;

const ComponentSpec* findComponentOf(const ObjectSpec& spec, const TypeInfo& wanted) {
    for (const ComponentSpec& c : spec.components) {
        if (TypeRegistry::global().derivesFrom(*c.type, wanted)) {
            return &c;
        }
    }
    return nullptr;
}

namespace {

/// Second pass: every reference written in the document must lead to an object (and, for
/// component references, to a component of the right type) of the same document.
class ReferenceChecker {
public:
    explicit ReferenceChecker(std::string file) : file_(std::move(file)) {}

    // Builds paths the way check does, from the root's name down: a Hinge under Gate under the
    // root Yard is stored as "Yard/Gate/Hinge". The two must stay alike, or references would miss
    // their targets.
    void index(const ObjectSpec& spec, const std::string& path) {
        objects_.emplace(path, &spec);
        for (const ObjectSpec& c : spec.children) {
            index(c, joinDocumentPath(path, c.name));
        }
    }

    void check(const ObjectSpec& spec, const std::string& path) {
        for (const ComponentSpec& c : spec.components) {
            for (const FieldSpec& f : c.fields) {
                checkValue(*f.value, f.field->type, f.base,
                           path + ":" + c.type->name + "." + f.field->name);
            }
        }
        for (const ObjectSpec& c : spec.children) {
            check(c, joinDocumentPath(path, c.name));
        }
    }

private:
    void checkValue(const json& v, const FieldType& type, const std::string& base,
                    const std::string& where) {
        switch (type.kind) {
        case ValueKind::Object:
            // Null is an unset reference and passes here; RequirementChecker decides whether the
            // field may stay unset.
            if (v.is_string()) {
                checkTarget(joinDocumentPath(base, v.get<std::string>()), nullptr, where);
            }
            break;
        case ValueKind::Component:
            if (v.is_string()) {
                checkTarget(joinDocumentPath(base, v.get<std::string>()), &type.refType, where);
            }
            break;
        case ValueKind::Array:
            // Elements share the array's base and location text, so an error inside a list names
            // the field but not the index.
            for (const json& e : v) {
                checkValue(e, *type.element, base, where);
            }
            break;
        case ValueKind::Call: {
            // Relies on what ValueChecker::checkCall enforces: the keys exist and hold texts, and
            // the type is registered. Otherwise t could be null here.
            const TypeInfo* t = TypeRegistry::global().find(v["type"].get<std::string>());
            checkTarget(joinDocumentPath(base, v["target"].get<std::string>()), &t->cppType, where);
            break;
        }
        default:
            break;
        }
    }

    /// `refType` is null for a reference to the object itself.
    void checkTarget(const std::string& path, const std::type_index* refType,
                     const std::string& where) {
        const auto it = objects_.find(path);
        if (it == objects_.end()) {
            throw LoadError(file_, where, "reference \"" + path + "\" leads to no object");
        }
        if (!refType) {
            return;
        }
        const TypeInfo* wanted = TypeRegistry::global().find(*refType);
        // A type the registry does not know cannot be matched, so for it the object's existence is
        // enough.
        if (!wanted || findComponentOf(*it->second, *wanted)) {
            return;
        }
        throw LoadError(file_, where,
                        "object \"" + path + "\" has no " +
                            TypeRegistry::global().nameOf(*refType));
    }

    std::string file_;
    std::multimap<std::string, const ObjectSpec*> objects_;
};

} // namespace

void checkReferences(const std::string& file, const std::vector<ObjectSpec>& roots) {
    ReferenceChecker checker(file);
    for (const ObjectSpec& r : roots) {
        checker.index(r, r.name);
    }
    for (const ObjectSpec& r : roots) {
        checker.check(r, r.name);
    }
}

} // namespace canopy::platform
