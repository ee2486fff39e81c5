/*
 * Walks parsed JSON with its own stack instead of recursion and throws LoadError once objects or
 * values nest too deep. Each container gets a Role from its parent's role, its key and its JSON
 * type, and that role decides which of two counters goes up. The two entry points differ only in
 * the role of the starting node: a whole document or a bare set of fields. Both have to run before
 * the recursive code that relies on the limits.
 */
#include "platform/data/NestingLimits.hpp"

#include "platform/data/LoadError.hpp"
#include "platform/data/SceneDocument.hpp"

#include <nlohmann/json.hpp>

#include <vector>

namespace canopy::platform {
namespace {

using nlohmann::json;

/// Where a container sits in a scene, template or asset file, for the nesting limits.
enum class Role {
    Document,
    ObjectList,
    ObjectEntry,
    // The "childrenUnder" object: each array in it counts as a list of objects, whatever its key.
    ChildLists,
    ComponentList,
    Component,
    Fields,
    Value
};

// An "objects" or "children" key that holds no array falls back to Value, so it is still held to
// the value limit. Array elements arrive with an empty key. Inside a Value nothing is recognised
// again: a "children" key within a field value is plain data.
Role roleOf(Role parent, const std::string& key, const json& child) {
    switch (parent) {
    case Role::Document:
        if (key == "objects" && child.is_array()) {
            return Role::ObjectList;
        }
        if (key == "object" && child.is_object()) {
            return Role::ObjectEntry;
        }
        return key == "fields" ? Role::Fields : Role::Value;
    case Role::ObjectList:
        return child.is_object() ? Role::ObjectEntry : Role::Value;
    case Role::ObjectEntry:
        if (key == "children" && child.is_array()) {
            return Role::ObjectList;
        }
        if (key == "components" && child.is_array()) {
            return Role::ComponentList;
        }
        if (key == "childrenUnder" && child.is_object()) {
            return Role::ChildLists;
        }
        return key == "overrides" ? Role::Fields : Role::Value;
    case Role::ChildLists:
        return child.is_array() ? Role::ObjectList : Role::Value;
    case Role::ComponentList:
        return child.is_object() ? Role::Component : Role::Value;
    case Role::Component:
        return key == "fields" ? Role::Fields : Role::Value;
    case Role::Fields:
    case Role::Value:
        break;
    }
    return Role::Value;
}

/// Refuses a file whose objects or values nest deeper than the limits, before any of the
/// recursive readers below (or a copy of a value) meets it. The library's parser and its
/// destructor do not recurse, so a deep file costs heap, never stack, until here.
void checkNesting(const json& doc, Role role, const std::string& file) {
    struct Item {
        const json* node;
        Role role;
        int objects;
        int values;
    };
    std::vector<Item> pending{{&doc, role, role == Role::ObjectEntry ? 1 : 0, 0}};
    while (!pending.empty()) {
        const Item item = pending.back();
        pending.pop_back();
        auto visit = [&](const std::string& key, const json& child) {
            if (!child.is_structured()) {
                return;
            }
            // The object count carries over from the parent, while the value count starts again at
            // 0. With a limit of 256, a top object counts 1 and the 257th level is refused.
            Item next{&child, roleOf(item.role, key, child), item.objects, 0};
            if (next.role == Role::ObjectEntry && ++next.objects > kMaxObjectDepth) {
                throw LoadError(file, "",
                                "objects are nested deeper than " +
                                    std::to_string(kMaxObjectDepth) + " levels");
            }
            if (next.role == Role::Value) {
                // The outermost container of a field value counts 1, so [[1]] reaches 2; the
                // number inside adds nothing.
                next.values = item.role == Role::Value ? item.values + 1 : 1;
                if (next.values > kMaxValueDepth) {
                    throw LoadError(file, "",
                                    "a value is nested deeper than " +
                                        std::to_string(kMaxValueDepth) + " levels");
                }
            }
            pending.push_back(next);
        };
        if (item.node->is_object()) {
            for (const auto& [key, child] : item.node->items()) {
                visit(key, child);
            }
        } else {
            for (const json& child : *item.node) {
                visit(std::string(), child);
            }
        }
    }
}

} // namespace

void checkDocumentNesting(const json& document, const std::string& file) {
    checkNesting(document, Role::Document, file);
}

void checkFieldsNesting(const json& fields, const std::string& file) {
    checkNesting(fields, Role::Fields, file);
}

} // namespace canopy::platform
