/*
 * Compares a JSON value with its declared field type and throws LoadError on the first mismatch,
 * so that ValueReader can later convert it without tests of its own. check dispatches on the kind
 * and calls itself for array elements and call arguments. Along the way it loads the assets a
 * value names and appends them to one list in reading order, which ValueReader consumes by
 * position. References are checked for form only; ReferenceChecker looks for their targets
 * afterwards.
 */
#include "platform/data/ValueChecker.hpp"

#include "platform/data/AssetLibrary.hpp"
#include "platform/data/LoadError.hpp"
#include "platform/data/SceneDocument.hpp"
#include "platform/data/Template.hpp"
#include "platform/registry/TypeRegistry.hpp"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>

namespace canopy::platform {

using nlohmann::json;

// Expects an integer; other JSON types make get throw a JSON error.
bool fitsInt(const json& v) {
    // Unsigned values are compared as such, because a cast to int64 could wrap:
    // 18446744073709551615 would turn into -1 and seem to fit.
    if (v.is_number_unsigned()) {
        return v.get<std::uint64_t>() <= std::uint64_t{std::numeric_limits<int>::max()};
    }
    const std::int64_t i = v.get<std::int64_t>();
    return i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max();
}

// Integers pass untested, since even the largest 64-bit one lies far below the float maximum. A
// double such as 1e39 is refused, as no finite float can hold it.
bool fitsFloat(const json& v) {
    return !v.is_number_float() ||
           std::abs(v.get<double>()) <= double{std::numeric_limits<float>::max()};
}

void ValueChecker::check(const json& v, const FieldType& type,
                         std::vector<std::shared_ptr<Asset>>& assets) {
    switch (type.kind) {
    case ValueKind::Bool:
        require(v.is_boolean(), "expected true or false");
        break;
    case ValueKind::Int:
        // Has to come before the range test, which expects an integer.
        require(v.is_number_integer(), "expected an integer");
        require(fitsInt(v), "integer out of range");
        break;
    case ValueKind::Float:
        require(v.is_number(), "expected a number");
        require(fitsFloat(v), "number out of range");
        break;
    case ValueKind::String:
        require(v.is_string(), "expected a text");
        break;
    case ValueKind::Enum:
        checkEnum(v, *type.enumInfo);
        break;
    case ValueKind::Vector2:
        checkNumbers(v, 2, 2, "expected [x, y]");
        break;
    case ValueKind::Vector3:
        checkNumbers(v, 3, 3, "expected [x, y, z]");
        break;
    case ValueKind::Color:
        checkNumbers(v, 3, 4, "expected [r, g, b] or [r, g, b, a]");
        break;
    case ValueKind::Object:
    case ValueKind::Component:
        // Applies to null as well: an asset cannot even write an empty scene reference.
        require(ctx_.allowSceneRefs, "assets cannot refer to scene objects");
        require(v.is_null() || v.is_string(), "expected an object path or null");
        break;
    case ValueKind::Asset:
        checkAsset(v, type, assets);
        break;
    case ValueKind::Array:
        require(v.is_array(), "expected an array");
        for (const json& e : v) {
            check(e, *type.element, assets);
        }
        break;
    case ValueKind::Call:
        checkCall(v, assets);
        break;
    case ValueKind::None:
        fail("field has no value type");
        break;
    }
}

// Does not return. Callers count on this, for example checkCall, which uses t and op right after
// the branches that report them as null.
void ValueChecker::fail(const std::string& problem) const {
    throw LoadError(ctx_.file, where_, problem);
}

void ValueChecker::require(bool ok, const char* problem) const {
    if (!ok) {
        fail(problem);
    }
}

void ValueChecker::checkEnum(const json& v, const EnumInfo& e) const {
    // An integer within int range is accepted whether or not the enumeration has a name for it;
    // only texts are looked up.
    if (v.is_number_integer()) {
        require(fitsInt(v), "integer out of range");
        return;
    }
    require(v.is_string(), "expected an enumeration value");
    if (!e.valueOf(v.get<std::string>())) {
        fail("\"" + v.get<std::string>() + "\" is not a value of " + e.name);
    }
}

void ValueChecker::checkNumbers(const json& v, std::size_t min, std::size_t max,
                                const char* problem) const {
    // The size is compared only after the array test. For a colour, the bounds 3 and 4 make the
    // alpha optional.
    require(v.is_array() && v.size() >= min && v.size() <= max, problem);
    for (const json& e : v) {
        require(e.is_number(), problem);
        require(fitsFloat(e), "number out of range");
    }
}

void ValueChecker::checkAsset(const json& v, const FieldType& type,
                              std::vector<std::shared_ptr<Asset>>& assets) const {
    if (v.is_null()) {
        // Null still takes a place in the list; without it, the assets after it would shift to the
        // wrong fields or elements.
        assets.push_back(nullptr);
        return;
    }
    require(v.is_string(), "expected an asset path or null");
    std::shared_ptr<Asset> asset;
    try {
        asset = ctx_.assets.load(v.get<std::string>());
    } catch (const LoadError& e) {
        // Wraps the asset's own error, so the message names both the field that refers to the
        // asset and the cause inside it.
        fail(std::string("asset failed to load: ") + e.what());
    }
    const TypeInfo* wanted = TypeRegistry::global().find(type.refType);
    // The type must match exactly, so a derived asset type does not fit. If the registry does not
    // know the wanted type, the asset is accepted as it is.
    const bool fits = !wanted || (asset->type() && asset->type()->cppType == type.refType);
    if (!fits) {
        fail("\"" + v.get<std::string>() + "\" is not a " + type.refTypeName());
    }
    // A template a scene names is copied at run time: it must be whole on its own.
    if (const auto* copied = dynamic_cast<const Template*>(asset.get());
        copied && ctx_.allowSceneRefs) {
        try {
            checkTemplateRequirements(asset->path(), copied->spec());
        } catch (const LoadError& e) {
            fail(std::string("template cannot be copied: ") + e.what());
        }
    }
    assets.push_back(std::move(asset));
}

void ValueChecker::checkCall(const json& v, std::vector<std::shared_ptr<Asset>>& assets) {
    require(ctx_.allowSceneRefs, "assets cannot bind calls");
    // Establishes that the keys exist before the lines below index them; "argument" stays optional
    // until the operation is known.
    require(v.is_object() && v.contains("target") && v.contains("type") && v.contains("operation"),
            "expected {\"target\": path, \"type\": T, \"operation\": name}");
    for (const auto& [key, value] : v.items()) {
        if (key != "target" && key != "type" && key != "operation" && key != "argument") {
            fail("unknown key \"" + key + "\" in a call binding");
        }
    }
    require(v["target"].is_string() && v["type"].is_string() && v["operation"].is_string(),
            "call binding target, type and operation must be texts");
    const TypeInfo* t = TypeRegistry::global().find(v["type"].get<std::string>());
    if (!t) {
        fail("unknown component type \"" + v["type"].get<std::string>() + "\" in a call");
    }
    const OperationInfo* op = t->operation(v["operation"].get<std::string>());
    if (!op) {
        fail(t->name + " has no operation \"" + v["operation"].get<std::string>() + "\"");
    }
    // A binding stores a single argument, so an operation with two parameters cannot be bound.
    if (op->params.size() > 1) {
        fail(t->name + "." + op->name + " takes more than one argument");
    }
    if (op->params.empty()) {
        require(!v.contains("argument"), "this operation takes no argument");
    } else {
        require(v.contains("argument"), "this operation needs an argument");
        // The argument follows the full rules of the parameter's type, and its assets join the
        // same list as the rest of the field.
        check(v["argument"], op->params[0], assets);
    }
}

// Checks and converts in one call, for vectors that do not pass through a FieldType. The size test
// precedes the indexing, and the range test precedes the conversion to float.
Vector3 readVector(const json& v, const std::string& file, const std::string& where) {
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() ||
        !v[2].is_number()) {
        throw LoadError(file, where, "expected [x, y, z]");
    }
    if (!fitsFloat(v[0]) || !fitsFloat(v[1]) || !fitsFloat(v[2])) {
        throw LoadError(file, where, "number out of range");
    }
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

} // namespace canopy::platform
