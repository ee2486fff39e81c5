#include "platform/data/SceneDocument.hpp"

#include "platform/data/AssetLibrary.hpp"
#include "platform/data/LoadError.hpp"
#include "platform/data/Template.hpp"
#include "platform/registry/TypeRegistry.hpp"
#include "platform/scene/Runtime.hpp"
#include "platform/scene/Scene.hpp"
#include "platform/scene/SceneObject.hpp"

#include <map>
#include <set>
#include <unordered_map>

namespace canopy {

using nlohmann::json;

namespace {

/// Joins a document path prefix and a reference written relative to it; "." is the prefix.
std::string joinPath(const std::string& base, const std::string& path) {
    if (path == ".") {
        return base;
    }
    return base.empty() ? path : base + "/" + path;
}

struct ParseContext {
    std::string file; // As reported in errors.
    AssetLibrary& assets;
    bool allowSceneRefs = true;
};

class ValueChecker {
public:
    ValueChecker(ParseContext& ctx, std::string where) : ctx_(ctx), where_(std::move(where)) {}

    /// Checks the shape of `v` against `type`; loads referenced assets into `assets`.
    void check(const json& v, const FieldType& type, std::vector<std::shared_ptr<Asset>>& assets) {
        switch (type.kind) {
        case ValueKind::Bool:
            require(v.is_boolean(), "expected true or false");
            break;
        case ValueKind::Int:
            require(v.is_number_integer(), "expected an integer");
            break;
        case ValueKind::Float:
            require(v.is_number(), "expected a number");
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

    [[noreturn]] void fail(const std::string& problem) const {
        throw LoadError(ctx_.file, where_, problem);
    }

private:
    void require(bool ok, const char* problem) const {
        if (!ok) {
            fail(problem);
        }
    }

    void checkEnum(const json& v, const EnumInfo& e) const {
        if (v.is_number_integer()) {
            return;
        }
        require(v.is_string(), "expected an enumeration value");
        if (!e.valueOf(v.get<std::string>())) {
            fail("\"" + v.get<std::string>() + "\" is not a value of " + e.name);
        }
    }

    void checkNumbers(const json& v, std::size_t min, std::size_t max, const char* problem) const {
        require(v.is_array() && v.size() >= min && v.size() <= max, problem);
        for (const json& e : v) {
            require(e.is_number(), problem);
        }
    }

    void checkAsset(const json& v, const FieldType& type,
                    std::vector<std::shared_ptr<Asset>>& assets) const {
        if (v.is_null()) {
            assets.push_back(nullptr);
            return;
        }
        require(v.is_string(), "expected an asset path or null");
        std::shared_ptr<Asset> asset;
        try {
            asset = ctx_.assets.load(v.get<std::string>());
        } catch (const LoadError& e) {
            fail(std::string("asset failed to load: ") + e.what());
        }
        const TypeInfo* wanted = TypeRegistry::global().find(type.refType);
        const bool fits = !wanted || (asset->type() && asset->type()->cppType == type.refType);
        if (!fits) {
            fail("\"" + v.get<std::string>() + "\" is not a " + type.refTypeName());
        }
        assets.push_back(std::move(asset));
    }

    void checkCall(const json& v, std::vector<std::shared_ptr<Asset>>& assets) {
        require(ctx_.allowSceneRefs, "assets cannot bind calls");
        require(v.is_object() && v.contains("target") && v.contains("type") &&
                    v.contains("operation"),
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
        if (op->params.size() > 1) {
            fail(t->name + "." + op->name + " takes more than one argument");
        }
        if (op->params.empty()) {
            require(!v.contains("argument"), "this operation takes no argument");
        } else {
            require(v.contains("argument"), "this operation needs an argument");
            check(v["argument"], op->params[0], assets);
        }
    }

    ParseContext& ctx_;
    std::string where_;
};

Vector3 readVector(const json& v, const std::string& file, const std::string& where) {
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() ||
        !v[2].is_number()) {
        throw LoadError(file, where, "expected [x, y, z]");
    }
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

class DocumentParser {
public:
    explicit DocumentParser(ParseContext ctx) : ctx_(std::move(ctx)) {}

    /// Parses one object entry (plain or template instance) whose path will be
    /// joinPath(parentPath, name); `base` is the prefix that references written in this
    /// entry are relative to.
    ObjectSpec parseObject(const json& j, const std::string& parentPath, const std::string& base,
                           const std::string* nameOverride = nullptr) {
        const std::string guessName = j.is_object() && j.contains("name") && j["name"].is_string()
                                          ? j["name"].get<std::string>()
                                          : std::string("?");
        const std::string where = joinPath(parentPath, guessName);
        if (!j.is_object()) {
            throw LoadError(ctx_.file, where, "an object entry must be a JSON object");
        }
        return j.contains("template") ? parseInstance(j, parentPath, base)
                                      : parsePlain(j, parentPath, base, nameOverride);
    }

    ParseContext& context() { return ctx_; }

private:
    ObjectSpec parsePlain(const json& j, const std::string& parentPath, const std::string& base,
                          const std::string* nameOverride) {
        if (!j.contains("name") || !j["name"].is_string()) {
            throw LoadError(ctx_.file, joinPath(parentPath, "?"), "name: expected a text");
        }
        ObjectSpec spec;
        spec.name = nameOverride ? *nameOverride : j["name"].get<std::string>();
        const std::string path = joinPath(parentPath, spec.name);
        static const std::set<std::string> known = {"name",   "tag",        "layer",
                                                    "active", "position",   "rotation",
                                                    "scale",  "components", "children"};
        for (const auto& [key, value] : j.items()) {
            if (!known.contains(key)) {
                throw LoadError(ctx_.file, path, "unknown key \"" + key + "\"");
            }
        }
        readPose(j, spec, path);
        if (j.contains("components")) {
            if (!j["components"].is_array()) {
                throw LoadError(ctx_.file, path, "components: expected an array");
            }
            for (const json& c : j["components"]) {
                spec.components.push_back(parseComponent(c, path, base));
            }
        }
        parseChildren(j, spec, path, base);
        return spec;
    }

    void readPose(const json& j, ObjectSpec& spec, const std::string& path) const {
        if (j.contains("tag")) {
            requireText(j["tag"], path, "tag");
            spec.tag = j["tag"].get<std::string>();
        }
        if (j.contains("layer")) {
            if (!j["layer"].is_number_integer()) {
                throw LoadError(ctx_.file, path, "layer: expected an integer");
            }
            spec.layer = j["layer"].get<int>();
        }
        if (j.contains("active")) {
            if (!j["active"].is_boolean()) {
                throw LoadError(ctx_.file, path, "active: expected true or false");
            }
            spec.active = j["active"].get<bool>();
        }
        if (j.contains("position")) {
            spec.position = readVector(j["position"], ctx_.file, path + ": position");
        }
        if (j.contains("rotation")) {
            spec.rotation = readVector(j["rotation"], ctx_.file, path + ": rotation");
        }
        if (j.contains("scale")) {
            spec.scale = readVector(j["scale"], ctx_.file, path + ": scale");
        }
    }

    void requireText(const json& v, const std::string& path, const char* key) const {
        if (!v.is_string()) {
            throw LoadError(ctx_.file, path, std::string(key) + ": expected a text");
        }
    }

    void parseChildren(const json& j, ObjectSpec& spec, const std::string& path,
                       const std::string& base) {
        if (!j.contains("children")) {
            return;
        }
        if (!j["children"].is_array()) {
            throw LoadError(ctx_.file, path, "children: expected an array");
        }
        for (const json& c : j["children"]) {
            spec.children.push_back(parseObject(c, path, base));
        }
    }

    ComponentSpec parseComponent(const json& c, const std::string& path, const std::string& base) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
            throw LoadError(ctx_.file, path, "a component needs a \"type\" text");
        }
        const std::string typeName = c["type"].get<std::string>();
        const TypeInfo* type = TypeRegistry::global().find(typeName);
        if (!type || type->category != TypeCategory::Component || !type->makeComponent) {
            throw LoadError(ctx_.file, path, "unknown component type \"" + typeName + "\"");
        }
        ComponentSpec spec;
        spec.type = type;
        for (const auto& [key, value] : c.items()) {
            if (key != "type" && key != "enabled" && key != "fields") {
                throw LoadError(ctx_.file, path + ":" + typeName, "unknown key \"" + key + "\"");
            }
        }
        if (c.contains("enabled")) {
            if (!c["enabled"].is_boolean()) {
                throw LoadError(ctx_.file, path + ":" + typeName,
                                "enabled: expected true or false");
            }
            spec.enabled = c["enabled"].get<bool>();
        }
        if (c.contains("fields")) {
            if (!c["fields"].is_object()) {
                throw LoadError(ctx_.file, path + ":" + typeName, "fields: expected an object");
            }
            for (const auto& [name, value] : c["fields"].items()) {
                setField(spec, path, name, value, base);
            }
        }
        return spec;
    }

    void setField(ComponentSpec& spec, const std::string& path, const std::string& name,
                  const json& value, const std::string& base) {
        const std::string where = path + ":" + spec.type->name + "." + name;
        const FieldInfo* field = spec.type->field(name);
        if (!field) {
            throw LoadError(ctx_.file, where, spec.type->name + " has no field \"" + name + "\"");
        }
        if (field->classWide) {
            throw LoadError(ctx_.file, where, "class-wide fields are not set from scene files");
        }
        if (field->readOnly) {
            throw LoadError(ctx_.file, where, "the component keeps this field for itself");
        }
        FieldSpec f{field, value, base, {}};
        ValueChecker(ctx_, where).check(value, field->type, f.assets);
        for (FieldSpec& existing : spec.fields) {
            if (existing.field == field) {
                existing = std::move(f);
                return;
            }
        }
        spec.fields.push_back(std::move(f));
    }

    ObjectSpec parseInstance(const json& j, const std::string& parentPath,
                             const std::string& base) {
        if (!j["template"].is_string()) {
            throw LoadError(ctx_.file, joinPath(parentPath, "?"), "template: expected a path");
        }
        const std::string templatePath = j["template"].get<std::string>();
        const json source = readTemplateSource(templatePath, parentPath);
        const std::string name = j.contains("name") && j["name"].is_string()
                                     ? j["name"].get<std::string>()
                                     : source.value("name", std::string());
        const std::string path = joinPath(parentPath, name);

        // The template's own references are relative to the instance's root.
        DocumentParser inner(ParseContext{templatePath, ctx_.assets, true});
        inner.templateStack_ = templateStack_;
        inner.templateStack_.insert(templatePath);
        ObjectSpec spec = inner.parseObject(source, parentPath, path, &name);

        static const std::set<std::string> known = {"template",  "name",     "tag",       "layer",
                                                    "active",    "position", "rotation",  "scale",
                                                    "overrides", "children", "components"};
        for (const auto& [key, value] : j.items()) {
            if (!known.contains(key)) {
                throw LoadError(ctx_.file, path, "unknown key \"" + key + "\"");
            }
        }
        readPose(j, spec, path);
        if (j.contains("components")) {
            if (!j["components"].is_array()) {
                throw LoadError(ctx_.file, path, "components: expected an array");
            }
            for (const json& c : j["components"]) {
                spec.components.push_back(parseComponent(c, path, base));
            }
        }
        parseChildren(j, spec, path, base);
        if (j.contains("overrides")) {
            applyOverrides(spec, j["overrides"], path, base);
        }
        return spec;
    }

    json readTemplateSource(const std::string& templatePath, const std::string& parentPath) {
        if (templateStack_.contains(templatePath)) {
            throw LoadError(ctx_.file, parentPath,
                            "template \"" + templatePath + "\" contains itself");
        }
        json doc;
        try {
            doc = AssetLibrary::readJson(ctx_.assets.resolve(templatePath));
        } catch (const LoadError& e) {
            throw LoadError(ctx_.file, parentPath,
                            std::string("template failed to load: ") + e.what());
        }
        if (!doc.is_object() || !doc.contains("object") || !doc["object"].is_object()) {
            throw LoadError(templatePath, "", "a template file holds {\"object\": {...}}");
        }
        return doc["object"];
    }

    /// Overrides are written "childPath:Type.field" (an empty child path is the instance).
    void applyOverrides(ObjectSpec& spec, const json& overrides, const std::string& path,
                        const std::string& base) {
        if (!overrides.is_object()) {
            throw LoadError(ctx_.file, path, "overrides: expected an object");
        }
        for (const auto& [key, value] : overrides.items()) {
            const auto colon = key.find(':');
            const auto dot = key.find('.', colon == std::string::npos ? 0 : colon);
            if (colon == std::string::npos || dot == std::string::npos) {
                throw LoadError(ctx_.file, path,
                                "override \"" + key + "\" is not written childPath:Type.field");
            }
            const std::string childPath = key.substr(0, colon);
            const std::string typeName = key.substr(colon + 1, dot - colon - 1);
            const std::string fieldName = key.substr(dot + 1);
            ObjectSpec* target = findSpec(spec, childPath);
            if (!target) {
                throw LoadError(ctx_.file, path,
                                "override \"" + key + "\": no child \"" + childPath + "\"");
            }
            ComponentSpec* component = nullptr;
            for (ComponentSpec& c : target->components) {
                if (c.type->name == typeName) {
                    component = &c;
                    break;
                }
            }
            if (!component) {
                throw LoadError(ctx_.file, joinPath(path, childPath),
                                "override \"" + key + "\": no " + typeName + " component");
            }
            setField(*component, joinPath(path, childPath), fieldName, value, base);
        }
    }

    static ObjectSpec* findSpec(ObjectSpec& root, const std::string& relative) {
        ObjectSpec* current = &root;
        std::string_view rest = relative;
        while (!rest.empty() && current) {
            const auto slash = rest.find('/');
            const std::string_view head = rest.substr(0, slash);
            rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
            if (head.empty() || head == ".") {
                continue;
            }
            ObjectSpec* next = nullptr;
            for (ObjectSpec& c : current->children) {
                if (c.name == head) {
                    next = &c;
                    break;
                }
            }
            current = next;
        }
        return current;
    }

    ParseContext ctx_;
    std::set<std::string> templateStack_;
};

/// Second pass: every reference written in the document must lead to an object (and, for
/// component references, to a component of the right type) of the same document.
class ReferenceChecker {
public:
    ReferenceChecker(std::string file) : file_(std::move(file)) {}

    void index(const ObjectSpec& spec, const std::string& path) {
        objects_.emplace(path, &spec);
        for (const ObjectSpec& c : spec.children) {
            index(c, joinPath(path, c.name));
        }
    }

    void check(const ObjectSpec& spec, const std::string& path) {
        for (const ComponentSpec& c : spec.components) {
            for (const FieldSpec& f : c.fields) {
                checkValue(f.value, f.field->type, f.base,
                           path + ":" + c.type->name + "." + f.field->name);
            }
        }
        for (const ObjectSpec& c : spec.children) {
            check(c, joinPath(path, c.name));
        }
    }

private:
    void checkValue(const json& v, const FieldType& type, const std::string& base,
                    const std::string& where) {
        switch (type.kind) {
        case ValueKind::Object:
        case ValueKind::Component:
            if (v.is_string()) {
                checkTarget(joinPath(base, v.get<std::string>()), type.refType, where);
            }
            break;
        case ValueKind::Array:
            for (const json& e : v) {
                checkValue(e, *type.element, base, where);
            }
            break;
        case ValueKind::Call: {
            const TypeInfo* t = TypeRegistry::global().find(v["type"].get<std::string>());
            checkTarget(joinPath(base, v["target"].get<std::string>()), t->cppType, where);
            break;
        }
        default:
            break;
        }
    }

    void checkTarget(const std::string& path, std::type_index refType, const std::string& where) {
        const auto it = objects_.find(path);
        if (it == objects_.end()) {
            throw LoadError(file_, where, "reference \"" + path + "\" leads to no object");
        }
        if (refType == std::type_index(typeid(SceneObject))) {
            return;
        }
        const TypeInfo* wanted = TypeRegistry::global().find(refType);
        for (const ComponentSpec& c : it->second->components) {
            if (!wanted || c.type == wanted || isSubtype(*c.type, *wanted)) {
                return;
            }
        }
        throw LoadError(file_, where,
                        "object \"" + path + "\" has no " + TypeRegistry::global().nameOf(refType));
    }

    static bool isSubtype(const TypeInfo& type, const TypeInfo& wanted) {
        const std::unique_ptr<Component> probe = type.makeComponent();
        return wanted.matches(*probe);
    }

    std::string file_;
    std::multimap<std::string, const ObjectSpec*> objects_;
};

void checkReferences(const std::string& file, const std::vector<ObjectSpec>& roots) {
    ReferenceChecker checker(file);
    for (const ObjectSpec& r : roots) {
        checker.index(r, r.name);
    }
    for (const ObjectSpec& r : roots) {
        checker.check(r, r.name);
    }
}

} // namespace

SceneDocument parseSceneFile(const std::filesystem::path& file, AssetLibrary& assets) {
    const std::string name = file.lexically_relative(assets.root()).generic_string();
    const std::string shown = name.empty() || name.starts_with("..") ? file.string() : name;
    const json doc = AssetLibrary::readJson(file);
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
        throw LoadError(shown, "", "a scene file holds {\"objects\": [...]}");
    }
    for (const auto& [key, value] : doc.items()) {
        if (key != "objects") {
            throw LoadError(shown, "", "unknown key \"" + key + "\"");
        }
    }
    DocumentParser parser(ParseContext{shown, assets, true});
    SceneDocument scene;
    scene.file = file;
    for (const json& o : doc["objects"]) {
        scene.roots.push_back(parser.parseObject(o, "", ""));
    }
    checkReferences(shown, scene.roots);
    return scene;
}

ObjectSpec parseTemplateFile(const std::filesystem::path& file, AssetLibrary& assets) {
    const std::string shown = file.lexically_relative(assets.root()).generic_string();
    const json doc = AssetLibrary::readJson(file);
    if (!doc.is_object() || !doc.contains("object") || !doc["object"].is_object()) {
        throw LoadError(shown, "", "a template file holds {\"object\": {...}}");
    }
    DocumentParser parser(ParseContext{shown, assets, true});
    // References inside a template are relative to its root, which "." names.
    const json& root = doc["object"];
    const std::string rootName =
        root.contains("name") && root["name"].is_string() ? root["name"].get<std::string>() : "";
    ObjectSpec spec = parser.parseObject(root, "", rootName);
    std::vector<ObjectSpec> roots{spec};
    checkReferences(shown, roots);
    return spec;
}

/// Turns checked specs into objects. A friend of the scene model, so that a load can
/// assemble objects without running hooks and then hand them to the runtime whole.
class SceneBuilder {
public:
    using PathIndex = std::unordered_map<std::string, SceneObject*>;

    static std::vector<SceneObject*> build(Runtime& runtime, const std::vector<ObjectSpec>& specs,
                                           Scene& scene, SceneObject* parent) {
        std::vector<std::pair<SceneObject*, const ObjectSpec*>> built;
        PathIndex index;
        std::vector<SceneObject*> top;
        for (const ObjectSpec& spec : specs) {
            top.push_back(&make(runtime, spec, scene, parent, spec.name, index, built));
        }
        for (const auto& [object, spec] : built) {
            for (std::size_t i = 0; i < spec->components.size(); ++i) {
                setFields(*object->components_[i], spec->components[i], index);
            }
        }
        for (SceneObject* o : top) {
            o->refreshActiveInHierarchy();
        }
        for (const auto& [object, spec] : built) {
            object->built_ = true;
        }
        return top;
    }

    static Value convert(const json& v, const FieldType& type, const FieldSpec& spec,
                         std::size_t& nextAsset, const PathIndex* index) {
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
            return Value(v.is_number_integer() ? v.get<int>()
                                               : *type.enumInfo->valueOf(v.get<std::string>()));
        case ValueKind::Vector2:
            return Value(Vector2{v[0].get<float>(), v[1].get<float>()});
        case ValueKind::Vector3:
            return Value(Vector3{v[0].get<float>(), v[1].get<float>(), v[2].get<float>()});
        case ValueKind::Color:
            return Value(Color{v[0].get<float>(), v[1].get<float>(), v[2].get<float>(),
                               v.size() > 3 ? v[3].get<float>() : 1.0f});
        case ValueKind::Object:
            return v.is_null() ? Value(Ref<SceneObject>())
                               : Value(Ref<SceneObject>(
                                     lookup(*index, joinPath(spec.base, v.get<std::string>()))));
        case ValueKind::Component:
            return v.is_null()
                       ? Value(Ref<Component>())
                       : Value(Ref<Component>(findComponent(
                             *index, joinPath(spec.base, v.get<std::string>()), type.refType)));
        case ValueKind::Asset:
            return Value(spec.assets.at(nextAsset++));
        case ValueKind::Array: {
            Value::Array items;
            for (const json& e : v) {
                items.push_back(convert(e, *type.element, spec, nextAsset, index));
            }
            return Value(std::move(items));
        }
        case ValueKind::Call: {
            const TypeInfo* t = TypeRegistry::global().find(v["type"].get<std::string>());
            CallBinding call;
            call.target = Ref<Component>(findComponent(
                *index, joinPath(spec.base, v["target"].get<std::string>()), t->cppType));
            call.operation = v["operation"].get<std::string>();
            const OperationInfo* op = t->operation(call.operation);
            if (!op->params.empty()) {
                call.argument = std::make_shared<Value>(
                    convert(v["argument"], op->params[0], spec, nextAsset, index));
            }
            return Value(std::move(call));
        }
        case ValueKind::None:
            break;
        }
        return Value();
    }

private:
    static SceneObject& make(Runtime& runtime, const ObjectSpec& spec, Scene& scene,
                             SceneObject* parent, const std::string& path, PathIndex& index,
                             std::vector<std::pair<SceneObject*, const ObjectSpec*>>& built) {
        auto owned = std::make_unique<SceneObject>(runtime, spec.name);
        SceneObject& o = *owned;
        o.tag_ = spec.tag;
        o.layer_ = spec.layer;
        o.activeSelf_ = spec.active;
        o.transform_.localPosition_ = spec.position;
        o.transform_.localRotation_ = Quaternion::euler(spec.rotation);
        o.transform_.localScale_ = spec.scale;
        if (parent) {
            o.parent_ = parent;
            parent->children_.push_back(std::move(owned));
        } else {
            o.scene_ = &scene;
            scene.roots_.push_back(std::move(owned));
        }
        index.emplace(path, &o);
        built.emplace_back(&o, &spec);
        for (const ComponentSpec& c : spec.components) {
            std::unique_ptr<Component> component = c.type->makeComponent();
            component->enabled_ = c.enabled;
            o.attach(std::move(component));
        }
        for (const ObjectSpec& child : spec.children) {
            make(runtime, child, scene, &o, joinPath(path, child.name), index, built);
        }
        return o;
    }

    static void setFields(Component& component, const ComponentSpec& spec, const PathIndex& index) {
        void* instance = spec.type->instanceOf(component);
        for (const FieldSpec& f : spec.fields) {
            std::size_t nextAsset = 0;
            const Value v = convert(f.value, f.field->type, f, nextAsset, &index);
            if (!f.field->set(instance, v)) {
                throw LoadError(component.object().path(), f.field->name,
                                "value does not fit " + f.field->type.describe());
            }
        }
    }

    static SceneObject* lookup(const PathIndex& index, const std::string& path) {
        const auto it = index.find(path);
        return it == index.end() ? nullptr : it->second;
    }

    static Component* findComponent(const PathIndex& index, const std::string& path,
                                    std::type_index type) {
        SceneObject* o = lookup(index, path);
        const TypeInfo* wanted = TypeRegistry::global().find(type);
        if (!o || !wanted) {
            return nullptr;
        }
        for (const auto& c : o->components_) {
            if (wanted->matches(*c)) {
                return c.get();
            }
        }
        return nullptr;
    }
};

std::vector<SceneObject*> buildObjects(Runtime& runtime, const std::vector<ObjectSpec>& specs,
                                       Scene& scene, SceneObject* parent) {
    return SceneBuilder::build(runtime, specs, scene, parent);
}

void readAssetFields(Asset& asset, const TypeInfo& type, const json& fields,
                     const std::string& file, AssetLibrary& assets) {
    if (!fields.is_object()) {
        throw LoadError(file, type.name, "fields: expected an object");
    }
    ParseContext ctx{file, assets, false};
    for (const auto& [name, value] : fields.items()) {
        const std::string where = type.name + "." + name;
        const FieldInfo* field = type.field(name);
        if (!field || field->classWide) {
            throw LoadError(file, where, type.name + " has no field \"" + name + "\"");
        }
        FieldSpec f{field, value, "", {}};
        ValueChecker(ctx, where).check(value, field->type, f.assets);
        std::size_t nextAsset = 0;
        Value converted = SceneBuilder::convert(f.value, field->type, f, nextAsset, nullptr);
        if (!field->set(type.instanceOfAsset(asset), converted)) {
            throw LoadError(file, where, "value does not fit " + field->type.describe());
        }
    }
}

} // namespace canopy
