/*
 * Renders a registry value as text by visiting whichever alternative it holds. Arrays call back
 * into toDisplayString for each element, so nested values follow the same rules, and references
 * that are not set show as "none".
 */
#include "platform/scene/ValueDisplay.hpp"

#include "platform/compat/Portability.hpp"
#include "platform/data/Asset.hpp"
#include "platform/registry/TypeInfo.hpp"
#include "platform/scene/Component.hpp"
#include "platform/scene/SceneObject.hpp"

#include <charconv>

namespace canopy {

namespace {

std::string shortest(float f) {
    char buffer[32];
    const auto result = toChars(buffer, buffer + sizeof buffer, f);
    // Ends the string at result.ptr, because the rest of the buffer is uninitialised.
    return std::string(buffer, result.ptr);
}

} // namespace

std::string toDisplayString(const Value& value) {
    struct Visitor {
        std::string operator()(std::monostate) const { return "none"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(float f) const { return shortest(f); }
        // The quotes tell the text "42" from the number 42; quotes inside the text are not
        // escaped.
        std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
        std::string operator()(Vector2 v) const {
            return "(" + shortest(v.x) + ", " + shortest(v.y) + ")";
        }
        std::string operator()(Vector3 v) const {
            return "(" + shortest(v.x) + ", " + shortest(v.y) + ", " + shortest(v.z) + ")";
        }
        std::string operator()(Color c) const {
            return "rgba(" + shortest(c.r) + ", " + shortest(c.g) + ", " + shortest(c.b) + ", " +
                   shortest(c.a) + ")";
        }
        std::string operator()(const Ref<SceneObject>& r) const {
            return r ? r->path() : std::string("none");
        }
        std::string operator()(const Ref<Component>& r) const {
            // Joins object path and type name with a colon, as in "Panel/Button:Label" for a type
            // named Label.
            return r ? r->object().path() + ":" + r->type().name : std::string("none");
        }
        std::string operator()(const std::shared_ptr<Asset>& a) const {
            return a ? a->path() : std::string("none");
        }
        std::string operator()(const Value::Array& a) const {
            std::string s = "[";
            for (std::size_t i = 0; i < a.size(); ++i) {
                // The separator precedes every element but the first: 1 and true give "[1, true]",
                // and an empty array gives "[]".
                s += (i ? ", " : "") + toDisplayString(a[i]);
            }
            return s + "]";
        }
        std::string operator()(const CallBinding& c) const {
            // The operation is shown even without a target, as in "none.open".
            return (c.target ? c.target->object().path() : std::string("none")) + "." + c.operation;
        }
    };
    return std::visit(Visitor{}, value.data);
}

} // namespace canopy
