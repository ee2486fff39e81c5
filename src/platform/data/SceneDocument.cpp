/*
 * Turns scene, template and asset JSON into checked specs, and checked specs into values. A
 * document passes through a fixed chain: shape of the top level, nesting limits, DocumentParser,
 * then checkReferences, and for scenes RequirementChecker last. Each step relies on the ones
 * before it and throws LoadError on a fault. ValueReader then converts JSON without checking it
 * again, so it may only be given values that ValueChecker has accepted. Asset fields take a
 * shorter route, in which each field is checked, read and set in turn.
 */
#include "platform/data/SceneDocument.hpp"

#include "platform/data/AssetLibrary.hpp"
#include "platform/data/DocumentParser.hpp"
#include "platform/data/LoadError.hpp"
#include "platform/data/NestingLimits.hpp"
#include "platform/data/ReferenceChecker.hpp"
#include "platform/data/RequirementChecker.hpp"
#include "platform/data/ValueChecker.hpp"
#include "platform/registry/TypeRegistry.hpp"

#include <nlohmann/json.hpp>

namespace canopy {

using nlohmann::json;
using platform::checkDocumentNesting;
using platform::checkReferences;
using platform::DocumentParser;
using platform::ParseContext;
using platform::RequirementChecker;
using platform::ValueChecker;

// With base "Yard/Gate", "Hinge" gives "Yard/Gate/Hinge" and "." gives "Yard/Gate". An empty base
// leaves the path as it is, without a leading slash.
std::string joinDocumentPath(const std::string& base, const std::string& path) {
    if (path == ".") {
        return base;
    }
    return base.empty() ? path : base + "/" + path;
}

// Starts with a space so that callers can append it straight to a message. An empty source counts
// as written in the file itself.
std::string templateNote(const ObjectSpec& spec, const std::string& file) {
    return spec.source.empty() || spec.source == file ? std::string()
                                                      : " (in a copy of " + spec.source + ")";
}

SceneDocument parseSceneFile(const std::filesystem::path& file, AssetLibrary& assets) {
    const std::string name = file.lexically_relative(assets.root()).generic_string();
    // Errors show the path relative to the asset root. A file outside it would start with ".." or
    // have no relative form at all, so its path is shown as given.
    const std::string shown = name.empty() || name.starts_with("..") ? file.string() : name;
    const json doc = AssetLibrary::readJson(file);
    // The order of the tests matters: the key may only be read once doc is known to be an object
    // that contains it.
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
        throw LoadError(shown, "", "a scene file holds {\"objects\": [...]}");
    }
    for (const auto& [key, value] : doc.items()) {
        if (key != "objects") {
            throw LoadError(shown, "", "unknown key \"" + key + "\"");
        }
    }
    // Must come before the parser, which recurses into children and values.
    checkDocumentNesting(doc, shown);
    DocumentParser parser(ParseContext{shown, assets, true});
    SceneDocument scene;
    scene.file = file;
    for (const json& o : doc["objects"]) {
        scene.roots.push_back(parser.parseObject(o, "", ""));
        scene.roots.back().file = shown;
    }
    // Runs after the loop because references may cross from one root to another, and because the
    // checker keeps pointers into the vector, which push_back could move.
    checkReferences(shown, scene.roots);
    // Scene roots have no parents, so a requirement on a parent can be settled here; hence false
    // for openAbove.
    RequirementChecker requirements(shown, false);
    for (const ObjectSpec& r : scene.roots) {
        requirements.check(r, r.name);
    }
    return scene;
}

ObjectSpec parseTemplateFile(const std::filesystem::path& file, AssetLibrary& assets) {
    const std::string shown = file.lexically_relative(assets.root()).generic_string();
    const json doc = AssetLibrary::readJson(file);
    if (!doc.is_object() || !doc.contains("object") || !doc["object"].is_object()) {
        throw LoadError(shown, "", "a template file holds {\"object\": {...}}");
    }
    checkDocumentNesting(doc, shown);
    DocumentParser parser(ParseContext{shown, assets, true});
    // References inside a template are relative to its root, which "." names.
    const json& root = doc["object"];
    // A missing name, or one that is not a text, becomes an empty string here instead of raising a
    // JSON type error.
    const std::string rootName =
        root.contains("name") && root["name"].is_string() ? root["name"].get<std::string>() : "";
    ObjectSpec spec = parser.parseObject(root, "", rootName);
    spec.file = shown;
    // The copy only wraps the spec in the vector that checkReferences expects; the field values
    // are shared, not duplicated. Requirements are not checked here but in
    // checkTemplateRequirements.
    std::vector<ObjectSpec> roots{spec};
    checkReferences(shown, roots);
    return spec;
}

void checkTemplateRequirements(const std::string& file, const ObjectSpec& root) {
    RequirementChecker(file, true).check(root, root.name);
}

namespace {

// Reads one field value. It holds a reference to the spec, which must outlive it, and counts
// through the spec's assets, so each field value needs a fresh reader.
class ValueReader {
public:
    ValueReader(const FieldSpec& spec, const ReferenceResolver* references)
        : spec_(spec), references_(references) {}

    Value read(const json& v, const FieldType& type) {
        switch (type.kind) {
        case ValueKind::Bool:
            return Value(v.get<bool>());
        case ValueKind::Int:
            return Value(v.get<int>());
        case ValueKind::Float:
            return Value(v.get<float>());
        case ValueKind::String:
            return Value(v.get<std::string>());
        case ValueKind::Enum:
            // ValueChecker::checkEnum has already refused unknown names, which is why the lookup
            // result is dereferenced untested.
            return Value(v.is_number_integer() ? v.get<int>()
                                               : *type.enumInfo->valueOf(v.get<std::string>()));
        case ValueKind::Vector2:
            return Value(Vector2{v[0].get<float>(), v[1].get<float>()});
        case ValueKind::Vector3:
            return Value(Vector3{v[0].get<float>(), v[1].get<float>(), v[2].get<float>()});
        case ValueKind::Color:
            // A colour written with three numbers is opaque: [1, 0, 0] reads as alpha 1.
            return Value(Color{v[0].get<float>(), v[1].get<float>(), v[2].get<float>(),
                               v.size() > 3 ? v[3].get<float>() : 1.0f});
        case ValueKind::Object:
            return v.is_null() || !references_ ? Value(Ref<SceneObject>())
                                               : Value(references_->object(path(v)));
        case ValueKind::Component:
            return v.is_null() || !references_
                       ? Value(Ref<Component>())
                       : Value(references_->component(path(v), type.refType));
        case ValueKind::Asset:
            // Assets are taken by position, not by path. This works because reading visits values
            // in the same order as ValueChecker::check, which stores an entry for null too: for
            // ["a", null, "b"] the indices are 0, 1 and 2. Changing the order in one place
            // requires the same change in the other.
            return Value(spec_.assets.at(nextAsset_++));
        case ValueKind::Array: {
            Value::Array items;
            items.reserve(v.size());
            for (const json& e : v) {
                items.push_back(read(e, *type.element));
            }
            return Value(std::move(items));
        }
        case ValueKind::Call:
            return Value(readCall(v));
        case ValueKind::None:
            break;
        }
        return Value();
    }

private:
    std::string path(const json& v) const {
        return joinDocumentPath(spec_.base, v.get<std::string>());
    }

    CallBinding readCall(const json& v) {
        const TypeInfo* t = TypeRegistry::global().find(v["type"].get<std::string>());
        CallBinding call;
        if (references_) {
            call.target = references_->component(path(v["target"]), t->cppType);
        }
        call.operation = v["operation"].get<std::string>();
        // Neither t nor op is tested for null, since checkCall has already looked both up. The
        // argument is read through the same reader so that an asset in it takes its turn in the
        // count.
        const OperationInfo* op = t->operation(call.operation);
        if (!op->params.empty()) {
            call.argument = std::make_shared<Value>(read(v["argument"], op->params[0]));
        }
        return call;
    }

    const FieldSpec& spec_;
    const ReferenceResolver* references_;
    std::size_t nextAsset_ = 0;
};

} // namespace

Value readFieldValue(const FieldSpec& spec, const ReferenceResolver* references) {
    return ValueReader(spec, references).read(*spec.value, spec.field->type);
}

void readAssetFields(Asset& asset, const TypeInfo& type, const json& fields,
                     const std::string& file, AssetLibrary& assets) {
    if (!fields.is_object()) {
        throw LoadError(file, type.name, "fields: expected an object");
    }
    // Protects the recursion in ValueChecker and ValueReader, and also the copy of the value made
    // below.
    platform::checkFieldsNesting(fields, file);
    ParseContext ctx{file, assets, false};
    for (const auto& [name, value] : fields.items()) {
        const std::string where = type.name + "." + name;
        const FieldInfo* field = type.field(name);
        // A class-wide field cannot be set from an asset and gives the same error as an unknown
        // one.
        if (!field || field->classWide) {
            throw LoadError(file, where, type.name + " has no field \"" + name + "\"");
        }
        FieldSpec f{field, nullptr, "", {}};
        // Fills f.assets, which readFieldValue needs below, so the check cannot be moved after the
        // read.
        ValueChecker(ctx, where).check(value, field->type, f.assets);
        f.value = std::make_shared<const json>(value);
        // Fields are set one by one, so when a later field throws, the earlier ones are already in
        // the asset. The null resolver is enough because the context above forbids scene
        // references.
        if (!field->set(type.instanceOfAsset(asset), readFieldValue(f, nullptr))) {
            throw LoadError(file, where, "value does not fit " + field->type.describe());
        }
    }
}

} // namespace canopy
