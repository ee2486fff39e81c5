/*
 * Turns JSON into trees of ObjectSpec for scenes and templates, and fills the fields of data
 * assets. A document first has its nesting measured, then is parsed recursively: templates are
 * expanded in place, and each field value is checked against its registered type and kept as JSON.
 * References are then looked up in an index of object paths, and for scenes the requirements of
 * components are checked. readFieldValue later converts a kept value, relying on those checks and
 * on the order in which its assets were collected. A problem found on the way is raised as
 * LoadError and ends the parse.
 */
#include "platform/data/SceneDocument.hpp"

#include "platform/data/AssetLibrary.hpp"
#include "platform/data/LoadError.hpp"
#include "platform/data/Template.hpp"
#include "platform/registry/TypeRegistry.hpp"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <set>

namespace canopy {

using nlohmann::json;

// Object paths are names joined with "/", and "." stands for the base itself. With base
// "Ship/Gun", "Muzzle" gives "Ship/Gun/Muzzle" and "." gives "Ship/Gun"; with an empty base, as at
// the top of a scene, the path is used as written. The parser, the reference check and ValueReader
// all join through here, so their lookups agree on the spelling.
std::string joinDocumentPath(const std::string& base, const std::string& path) {
    if (path == ".") {
        return base;
    }
    return base.empty() ? path : base + "/" + path;
}

namespace {

std::string joinPath(const std::string& base, const std::string& path) {
    return joinDocumentPath(base, path);
}

/// Where a container sits in a scene, template or asset file, for the nesting limits.
enum class Role { Document, ObjectList, ObjectEntry, ComponentList, Component, Fields, Value };

// A child's role follows from its parent's role and its key, so "children" is a list of objects
// only directly inside an object entry, and whatever lies inside a Value stays a Value. A known
// key that holds the wrong JSON type also becomes a Value: it is still held to a limit, and
// reporting it is left to the parser.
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
        // "overrides" holds one field value under each key, just as "fields" does, so values in
        // both start counting from the same level.
        return key == "overrides" ? Role::Fields : Role::Value;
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
    // A container still to be visited, with the counts reached on the way down: `objects` is the
    // number of object entries around it, itself included, and `values` the number of Value
    // containers nested in one another up to it.
    struct Item {
        const json* node;
        Role role;
        int objects;
        int values;
    };
    // The pending list takes the place of recursion, so measuring a deep file does not use up the
    // call stack either. The last item added is visited first, but the order does not affect the
    // result because each item carries its own counts.
    std::vector<Item> pending{{&doc, role, role == Role::ObjectEntry ? 1 : 0, 0}};
    while (!pending.empty()) {
        const Item item = pending.back();
        pending.pop_back();
        auto visit = [&](const std::string& key, const json& child) {
            // Numbers, texts, booleans and null add no depth: [1, 2, 3] is one level, [[1]] is
            // two.
            if (!child.is_structured()) {
                return;
            }
            Item next{&child, roleOf(item.role, key, child), item.objects, 0};
            // Only an object entry raises the count; the lists between entries pass it on
            // unchanged. A root in "objects" is level 1 and an entry in its "children" is level 2.
            if (next.role == Role::ObjectEntry && ++next.objects > kMaxObjectDepth) {
                throw LoadError(file, "",
                                "objects are nested deeper than " +
                                    std::to_string(kMaxObjectDepth) + " levels");
            }
            if (next.role == Role::Value) {
                // The count starts again at 1 for a value that is not inside another value, so the
                // limit applies to each field by itself. For a field written [[0]], the outer
                // array counts 1 and the inner one 2, however deep the owning object is.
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

/// Whole numbers beyond an int would wrap, numbers beyond a float read as infinite.
bool fitsInt(const json& v) {
    // The JSON parser stores a non-negative whole number as unsigned. Read as a signed 64-bit
    // number, 18446744073709551615 would turn into -1 and pass the test below, so this case is
    // compared unsigned. Callers make sure first that `v` is an integer.
    if (v.is_number_unsigned()) {
        return v.get<std::uint64_t>() <= std::uint64_t{std::numeric_limits<int>::max()};
    }
    const std::int64_t i = v.get<std::int64_t>();
    return i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max();
}

// Only numbers written as floating point need the test: the largest 64-bit integer is about
// 1.8e19, far below the largest float of about 3.4e38. So 1e38 passes and 1e39 is refused.
bool fitsFloat(const json& v) {
    return !v.is_number_float() ||
           std::abs(v.get<double>()) <= double{std::numeric_limits<float>::max()};
}

// Holds the library by reference, so the library must outlive the parsers and checkers that use
// this context.
struct ParseContext {
    std::string file; // As reported in errors.
    AssetLibrary& assets;
    // False while the fields of a data asset are read: object references, component references and
    // call bindings are then refused, even when they are null.
    bool allowSceneRefs = true;
};

// Checks one written value against the declared type of its field without converting it.
// ValueReader converts the same JSON later and does not test it again, so a form accepted here
// needs a matching case there.
class ValueChecker {
public:
    ValueChecker(ParseContext& ctx, std::string where) : ctx_(ctx), where_(std::move(where)) {}

    /// Checks the shape of `v` against `type`; loads referenced assets into `assets`.
    void check(const json& v, const FieldType& type, std::vector<std::shared_ptr<Asset>>& assets) {
        // Assets are appended in the order in which this walk meets them, including those in array
        // elements and call arguments. ValueReader walks the value in the same order and takes
        // them by position, so a changed order here needs the same change there.
        switch (type.kind) {
        case ValueKind::Bool:
            require(v.is_boolean(), "expected true or false");
            break;
        case ValueKind::Int:
            // This comes before the range test because fitsInt reads `v` as an integer. A number
            // written 3.0 is floating point to the parser and is refused.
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
            // Only the shape is tested at this point. The path may name an object that is parsed
            // later, so following it is left to ReferenceChecker, which runs on the finished tree.
            require(ctx_.allowSceneRefs, "assets cannot refer to scene objects");
            require(v.is_null() || v.is_string(), "expected an object path or null");
            break;
        case ValueKind::Asset:
            checkAsset(v, type, assets);
            break;
        case ValueKind::Array:
            require(v.is_array(), "expected an array");
            // An empty array passes. An error in an element is reported under the name of the
            // field, without the element's index.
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
        // An integer is accepted without being matched to a named value; only a text has to be one
        // of the names.
        if (v.is_number_integer()) {
            require(fitsInt(v), "integer out of range");
            return;
        }
        require(v.is_string(), "expected an enumeration value");
        if (!e.valueOf(v.get<std::string>())) {
            fail("\"" + v.get<std::string>() + "\" is not a value of " + e.name);
        }
    }

    void checkNumbers(const json& v, std::size_t min, std::size_t max, const char* problem) const {
        // Both bounds are inclusive. A color passes 3 and 4 here, and ValueReader fills in the
        // fourth number when it is left out.
        require(v.is_array() && v.size() >= min && v.size() <= max, problem);
        for (const json& e : v) {
            require(e.is_number(), problem);
            require(fitsFloat(e), "number out of range");
        }
    }

    void checkAsset(const json& v, const FieldType& type,
                    std::vector<std::shared_ptr<Asset>>& assets) const {
        if (v.is_null()) {
            // Null takes a slot too. Without it, the assets after it in an array would move up one
            // place and be read into the wrong elements.
            assets.push_back(nullptr);
            return;
        }
        require(v.is_string(), "expected an asset path or null");
        std::shared_ptr<Asset> asset;
        try {
            asset = ctx_.assets.load(v.get<std::string>());
        } catch (const LoadError& e) {
            // The error is raised again under this field, with the asset's own message inside, so
            // the reader sees both who asked for the asset and what is wrong in it.
            fail(std::string("asset failed to load: ") + e.what());
        }
        const TypeInfo* wanted = TypeRegistry::global().find(type.refType);
        // The types must be equal: an asset of a type derived from the wanted one is refused. If
        // the wanted type is not registered, the comparison is skipped.
        const bool fits = !wanted || (asset->type() && asset->type()->cppType == type.refType);
        if (!fits) {
            fail("\"" + v.get<std::string>() + "\" is not a " + type.refTypeName());
        }
        // A template a scene names is copied at run time: it must be whole on its own.
        if (const auto* copied = dynamic_cast<const Template*>(asset.get());
            copied && ctx_.allowSceneRefs) {
            // Reached for fields in scene and template files, not for the fields of a data asset.
            // What the template needs from a parent is left open, because its place in the scene
            // is not known yet.
            try {
                checkTemplateRequirements(asset->path(), copied->spec());
            } catch (const LoadError& e) {
                fail(std::string("template cannot be copied: ") + e.what());
            }
        }
        assets.push_back(std::move(asset));
    }

    void checkCall(const json& v, std::vector<std::shared_ptr<Asset>>& assets) {
        require(ctx_.allowSceneRefs, "assets cannot bind calls");
        // The keys are tested for presence first because indexing a const JSON object with a
        // missing key is undefined behavior in this library. The reads of "target", "type" and
        // "operation" below rely on it, and so do ReferenceChecker and ValueReader later.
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
        // A binding can carry a single argument, so an operation with two or more parameters
        // cannot be bound from a file.
        if (op->params.size() > 1) {
            fail(t->name + "." + op->name + " takes more than one argument");
        }
        // The argument must be present exactly when the operation has a parameter; ValueReader
        // decides by the parameter list alone whether to read "argument".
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
    // The size is tested before the elements are read, since indexing a const JSON array does not
    // check bounds.
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() ||
        !v[2].is_number()) {
        throw LoadError(file, where, "expected [x, y, z]");
    }
    if (!fitsFloat(v[0]) || !fitsFloat(v[1]) || !fitsFloat(v[2])) {
        throw LoadError(file, where, "number out of range");
    }
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

// Builds the spec tree of one file by recursive descent. A template placed in the file gets a
// parser of its own, so that errors inside it name the template's file. One parser can read
// several roots in turn, because the depth returns to its old value after each of them.
class DocumentParser {
public:
    explicit DocumentParser(ParseContext ctx) : ctx_(std::move(ctx)) {}

    /// Parses one object entry (plain or template instance) whose path will be
    /// joinPath(parentPath, name); `base` is the prefix that references written in this
    /// entry are relative to.
    ObjectSpec parseObject(const json& j, const std::string& parentPath, const std::string& base,
                           const std::string* nameOverride = nullptr) {
        if (!j.is_object()) {
            throw LoadError(ctx_.file, joinPath(parentPath, "?"),
                            "an object entry must be a JSON object");
        }
        // Each file was held to the limit alone; this holds instances of templates placing
        // further templates to it as well.
        if (++depth_ > kMaxObjectDepth) {
            throw LoadError(ctx_.file, parentPath,
                            "objects are nested deeper than " + std::to_string(kMaxObjectDepth) +
                                " levels");
        }
        // Takes the object off the count again on leaving, whether by return or by exception, so
        // that siblings start from the same depth.
        struct Leave {
            int& depth;
            ~Leave() { --depth; }
        } leave{depth_};
        return j.contains("template") ? parseInstance(j, parentPath, base)
                                      : parsePlain(j, parentPath, base, nameOverride);
    }

private:
    // `nameOverride`, when given, replaces the name written in the entry, so a template's root can
    // take the name of its instance. The entry must hold a name of its own all the same.
    ObjectSpec parsePlain(const json& j, const std::string& parentPath, const std::string& base,
                          const std::string* nameOverride) {
        if (!j.contains("name") || !j["name"].is_string()) {
            throw LoadError(ctx_.file, joinPath(parentPath, "?"), "name: expected a text");
        }
        ObjectSpec spec;
        spec.name = nameOverride ? *nameOverride : j["name"].get<std::string>();
        // A key outside this list raises an error, so a misspelled one is noticed instead of
        // ignored. "overrides" is absent because it is accepted only beside "template".
        static const std::set<std::string, std::less<>> known = {
            "name",     "tag",   "layer",      "active",  "position",
            "rotation", "scale", "components", "children"};
        readBody(j, known, spec, joinPath(parentPath, spec.name), base);
        return spec;
    }

    // Expands the template first and then lays the instance's entries over the result: pose keys
    // written here replace the template's, components and children are added after the template's,
    // and overrides change single fields last.
    ObjectSpec parseInstance(const json& j, const std::string& parentPath,
                             const std::string& base) {
        if (!j["template"].is_string()) {
            throw LoadError(ctx_.file, joinPath(parentPath, "?"), "template: expected a path");
        }
        const std::string templatePath = j["template"].get<std::string>();
        const json document = readTemplateDocument(templatePath, parentPath);
        // Points into `document`, which must therefore live until the template is parsed. Nothing
        // refers to it afterwards, because setField stores copies of the values.
        const json& source = document["object"];
        const std::string name = j.contains("name") && j["name"].is_string()
                                     ? j["name"].get<std::string>()
                                     : source.value("name", std::string());
        // Needed before the template is parsed, as it becomes the base of the references inside.
        // With parent "Ship" and name "Gun", the template's "Muzzle" means "Ship/Gun/Muzzle".
        const std::string path = joinPath(parentPath, name);

        // The template's own references are relative to the instance's root.
        DocumentParser inner(ParseContext{templatePath, ctx_.assets, true});
        // The set is copied, not shared, so it lists only the templates around this one. Two
        // siblings may place the same template, while A placing B placing A is refused.
        inner.templateStack_ = templateStack_;
        inner.templateStack_.insert(templatePath);
        // The instance and the root of its template are one object, but parseObject counts it
        // again. For an instance at level 5 the inner parser starts at 4, so the template's root
        // is level 5 and its children level 6.
        inner.depth_ = depth_ - 1;
        ObjectSpec spec = inner.parseObject(source, parentPath, path, &name);

        static const std::set<std::string, std::less<>> known = {
            "template", "name",  "tag",       "layer",    "active",    "position",
            "rotation", "scale", "overrides", "children", "components"};
        readBody(j, known, spec, path, base);
        // Runs after readBody, so an override can also reach a child or component that this same
        // entry has just added.
        if (j.contains("overrides")) {
            applyOverrides(spec, j["overrides"], path, base);
        }
        return spec;
    }

    /// What plain objects and template instances share: the known keys, the pose, extra
    /// components and children.
    void readBody(const json& j, const std::set<std::string, std::less<>>& known, ObjectSpec& spec,
                  const std::string& path, const std::string& base) {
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
            // For an instance, `spec` already holds what the template gave it. Entries are
            // appended, not merged by type or name, so naming a type again adds a second
            // component; changing an existing one takes an override.
            for (const json& c : j["components"]) {
                spec.components.push_back(parseComponent(c, path, base));
            }
        }
        if (j.contains("children")) {
            if (!j["children"].is_array()) {
                throw LoadError(ctx_.file, path, "children: expected an array");
            }
            for (const json& c : j["children"]) {
                spec.children.push_back(parseObject(c, path, base));
            }
        }
    }

    // Writes only the keys that are present and leaves the others as they are. A plain object thus
    // keeps the defaults of ObjectSpec, and an instance keeps the values of its template.
    void readPose(const json& j, ObjectSpec& spec, const std::string& path) const {
        if (j.contains("tag")) {
            if (!j["tag"].is_string()) {
                throw LoadError(ctx_.file, path, "tag: expected a text");
            }
            spec.tag = j["tag"].get<std::string>();
        }
        if (j.contains("layer")) {
            if (!j["layer"].is_number_integer() || !fitsInt(j["layer"])) {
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

    ComponentSpec parseComponent(const json& c, const std::string& path, const std::string& base) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
            throw LoadError(ctx_.file, path, "a component needs a \"type\" text");
        }
        const std::string typeName = c["type"].get<std::string>();
        const TypeInfo* type = TypeRegistry::global().find(typeName);
        // Being registered is not enough: the type must be a component and have a way to make one.
        // The three cases share one message.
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

    // Serves both the "fields" of a component and the overrides of an instance, so the two follow
    // the same rules.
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
        // Checking fills `f.assets` before the value is stored, so the finished FieldSpec holds
        // the JSON, the base of its references and its loaded assets together. The JSON is copied
        // because the document it comes from is gone once parsing ends.
        FieldSpec f{field, nullptr, base, {}};
        ValueChecker(ctx_, where).check(value, field->type, f.assets);
        f.value = std::make_shared<const json>(value);
        // A field has at most one entry. A later write replaces value, base and assets as a whole,
        // so an override of an array replaces the entire array and not single elements.
        for (FieldSpec& existing : spec.fields) {
            if (existing.field == field) {
                existing = std::move(f);
                return;
            }
        }
        spec.fields.push_back(std::move(f));
    }

    json readTemplateDocument(const std::string& templatePath, const std::string& parentPath) {
        // Tested before the file is read, which ends a cycle of templates as soon as a path comes
        // round again.
        if (templateStack_.contains(templatePath)) {
            throw LoadError(ctx_.file, parentPath,
                            "template \"" + templatePath + "\" contains itself");
        }
        json doc;
        try {
            doc = AssetLibrary::readJson(ctx_.assets.resolve(templatePath));
        } catch (const LoadError& e) {
            // Reported under the file and object that place the template; the inner message still
            // names the template itself.
            throw LoadError(ctx_.file, parentPath,
                            std::string("template failed to load: ") + e.what());
        }
        if (!doc.is_object() || !doc.contains("object") || !doc["object"].is_object()) {
            throw LoadError(templatePath, "", "a template file holds {\"object\": {...}}");
        }
        // Has to run before the caller parses the document, since that parse recurses into
        // children and arrays.
        checkNesting(doc, Role::Document, templatePath);
        return doc;
    }

    /// Overrides are written "childPath:Type.field" (an empty child path is the instance).
    void applyOverrides(ObjectSpec& spec, const json& overrides, const std::string& path,
                        const std::string& base) {
        if (!overrides.is_object()) {
            throw LoadError(ctx_.file, path, "overrides: expected an object");
        }
        for (const auto& [key, value] : overrides.items()) {
            const auto colon = key.find(':');
            // The search for the dot starts at the colon, so names in the child path may contain
            // dots. "Turret/Barrel:Gun.rate" has its colon at 13 and its dot at 17, which gives
            // the child "Turret/Barrel", the 3 characters "Gun" and the field "rate".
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
                // The name must match exactly, unlike in references, where a derived type also
                // counts. When an object has several components of the type, the first one is
                // changed.
                if (c.type->name == typeName) {
                    component = &c;
                    break;
                }
            }
            if (!component) {
                throw LoadError(ctx_.file, joinPath(path, childPath),
                                "override \"" + key + "\": no " + typeName + " component");
            }
            // `base` is that of the entry holding the override, not that of the template. In a
            // scene root, an overriding reference is thus written from the top of the scene, while
            // the value it replaces was relative to the instance.
            setField(*component, joinPath(path, childPath), fieldName, value, base);
        }
    }

    // Walks down one name at a time and returns null as soon as a name is not found. The result
    // points into the tree, so it is valid only while the `children` vectors on the way are
    // unchanged.
    static ObjectSpec* findSpec(ObjectSpec& root, const std::string& relative) {
        ObjectSpec* current = &root;
        std::string_view rest = relative;
        while (!rest.empty() && current) {
            const auto slash = rest.find('/');
            const std::string_view head = rest.substr(0, slash);
            rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
            // Empty parts and "." stay on the current object, so both "" and "." give the root
            // itself.
            if (head.empty() || head == ".") {
                continue;
            }
            ObjectSpec* next = nullptr;
            for (ObjectSpec& c : current->children) {
                // The first child of that name wins. The template's children come before those
                // added by the instance, so they are found first.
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
    // The templates being expanded around the current object, by their paths as written in the
    // files.
    std::set<std::string> templateStack_;
    int depth_ = 0; // Objects entered above the one being read.
};

// Returns the first component whose type derives from `wanted`, so a reference to a base type is
// met by a component of a derived type. Null means there is none.
const ComponentSpec* findComponentOf(const ObjectSpec& spec, const TypeInfo& wanted) {
    for (const ComponentSpec& c : spec.components) {
        if (TypeRegistry::global().derivesFrom(*c.type, wanted)) {
            return &c;
        }
    }
    return nullptr;
}

/// Second pass: every reference written in the document must lead to an object (and, for
/// component references, to a component of the right type) of the same document.
class ReferenceChecker {
public:
    explicit ReferenceChecker(std::string file) : file_(std::move(file)) {}

    // Stores pointers into the spec tree, so the roots must stay in place and unchanged until
    // checking is done.
    void index(const ObjectSpec& spec, const std::string& path) {
        objects_.emplace(path, &spec);
        for (const ObjectSpec& c : spec.children) {
            index(c, joinPath(path, c.name));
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
            check(c, joinPath(path, c.name));
        }
    }

private:
    // Relies on ValueChecker having accepted the value: shapes are not tested again. Null
    // references are skipped, as they lead nowhere on purpose.
    void checkValue(const json& v, const FieldType& type, const std::string& base,
                    const std::string& where) {
        switch (type.kind) {
        case ValueKind::Object:
            if (v.is_string()) {
                // The base stored with the field makes the reference a full path. Fields from a
                // template and fields from the scene around it can therefore be looked up in the
                // same index.
                checkTarget(joinPath(base, v.get<std::string>()), nullptr, where);
            }
            break;
        case ValueKind::Component:
            if (v.is_string()) {
                checkTarget(joinPath(base, v.get<std::string>()), &type.refType, where);
            }
            break;
        case ValueKind::Array:
            for (const json& e : v) {
                checkValue(e, *type.element, base, where);
            }
            break;
        case ValueKind::Call: {
            // Not null here: ValueChecker has already refused a call with an unknown type name.
            const TypeInfo* t = TypeRegistry::global().find(v["type"].get<std::string>());
            checkTarget(joinPath(base, v["target"].get<std::string>()), &t->cppType, where);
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
        // An unregistered type cannot be compared, so for it the existence of the object is
        // enough.
        if (!wanted || findComponentOf(*it->second, *wanted)) {
            return;
        }
        throw LoadError(file_, where,
                        "object \"" + path + "\" has no " +
                            TypeRegistry::global().nameOf(*refType));
    }

    std::string file_;
    // Siblings may share a name and then have the same path. That is no error here: both are kept,
    // and a lookup takes one of them.
    std::multimap<std::string, const ObjectSpec*> objects_;
};

// All roots are indexed before the first check, because a reference may lead to an object in a
// later root.
void checkReferences(const std::string& file, const std::vector<ObjectSpec>& roots) {
    ReferenceChecker checker(file);
    for (const ObjectSpec& r : roots) {
        checker.index(r, r.name);
    }
    for (const ObjectSpec& r : roots) {
        checker.check(r, r.name);
    }
}

/// Third pass: what each component's type requires of its object (see TypeInfo): required
/// references set, needed components beside it or above it, a first child. The checks that
/// read a built component run when the objects are built (scene/SceneBuilder).
class RequirementChecker {
public:
    /// `openAbove`: the top objects' parents are not known yet (a template on its own).
    RequirementChecker(std::string file, bool openAbove)
        : file_(std::move(file)), openAbove_(openAbove) {}

    void check(const ObjectSpec& spec, const std::string& path) {
        // The object joins the list before its own components are checked, so the list holds it as
        // well as its parents. It is removed after its children, which keeps the list equal to the
        // path from the root.
        ancestors_.push_back(&spec);
        for (const ComponentSpec& c : spec.components) {
            if (c.type->hasRequirements()) {
                checkComponent(spec, c, path);
            }
        }
        for (const ObjectSpec& child : spec.children) {
            check(child, joinPath(path, child.name));
        }
        ancestors_.pop_back();
    }

private:
    void checkComponent(const ObjectSpec& spec, const ComponentSpec& c, const std::string& path) {
        const std::string where = path + ":" + c.type->name;
        for (const FieldInfo& f : c.type->fields) {
            if (f.required) {
                checkRequiredField(c, f, where + "." + f.name);
            }
        }
        for (const std::type_index needed : c.type->requiredComponents) {
            const TypeInfo* wanted = TypeRegistry::global().find(needed);
            if (wanted && !findComponentOf(spec, *wanted)) {
                throw LoadError(file_, where, "needs a " + wanted->name + " on its object");
            }
        }
        for (const std::type_index needed : c.type->requiredParentComponents) {
            const TypeInfo* wanted = TypeRegistry::global().find(needed);
            // With `openAbove_` set, this is skipped for each object of the template, not only its
            // root, since the component may be found above the place where the template is put.
            if (wanted && !openAbove_ && !inObjectOrParents(*wanted)) {
                throw LoadError(file_, where,
                                "needs a " + wanted->name + " on its object or a parent");
            }
        }
        if (c.type->requiresFirstChild && spec.children.empty()) {
            throw LoadError(file_, where, "needs a first child");
        }
    }

    void checkRequiredField(const ComponentSpec& c, const FieldInfo& f,
                            const std::string& where) const {
        const FieldSpec* written = nullptr;
        for (const FieldSpec& s : c.fields) {
            // Compared by address, so a FieldSpec must point to the very FieldInfo in the type's
            // list. setField keeps one entry per field, so at most one matches.
            if (s.field == &f) {
                written = &s;
            }
        }
        if (!written) {
            if (f.type.kind != ValueKind::Array) { // A list left out is empty: nothing unset.
                throw LoadError(file_, where, "is required but not set");
            }
            return;
        }
        if (written->value->is_null()) {
            throw LoadError(file_, where, "is required but not set");
        }
        if (!written->value->is_array()) {
            return;
        }
        // An empty list passes, but a null inside it does not: [] is accepted, while ["Door",
        // null] fails at element 1.
        for (std::size_t i = 0; i < written->value->size(); ++i) {
            if ((*written->value)[i].is_null()) {
                throw LoadError(file_, where,
                                "element " + std::to_string(i) + " is required but not set");
            }
        }
    }

    bool inObjectOrParents(const TypeInfo& wanted) const {
        return std::any_of(ancestors_.begin(), ancestors_.end(), [&](const ObjectSpec* o) {
            return findComponentOf(*o, wanted) != nullptr;
        });
    }

    std::string file_;
    bool openAbove_;
    std::vector<const ObjectSpec*> ancestors_;
};

} // namespace

// The passes depend on one another: nesting is limited before anything recurses, references need
// the tree with its templates expanded, and requirements are checked last. Nothing is returned
// unless they all succeed.
SceneDocument parseSceneFile(const std::filesystem::path& file, AssetLibrary& assets) {
    const std::string name = file.lexically_relative(assets.root()).generic_string();
    // Errors show the path relative to the asset folder, such as "levels/one.json". A file outside
    // the folder gives a path starting with "..", and one with no relative form gives an empty
    // path; both are shown as passed in.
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
    checkNesting(doc, Role::Document, shown);
    DocumentParser parser(ParseContext{shown, assets, true});
    SceneDocument scene;
    scene.file = file;
    for (const json& o : doc["objects"]) {
        // Parent path and base are both empty: a root's path is its name, and references in a
        // scene are written from the top, beginning with the name of a root.
        scene.roots.push_back(parser.parseObject(o, "", ""));
        scene.roots.back().file = shown;
    }
    checkReferences(shown, scene.roots);
    RequirementChecker requirements(shown, false);
    for (const ObjectSpec& r : scene.roots) {
        requirements.check(r, r.name);
    }
    return scene;
}

// Parses a template on its own and checks that its references stay within it. Requirements are not
// checked here, because an instance may still supply what is missing through overrides or extra
// components; checkTemplateRequirements does it for templates that are to be copied as they are.
ObjectSpec parseTemplateFile(const std::filesystem::path& file, AssetLibrary& assets) {
    const std::string shown = file.lexically_relative(assets.root()).generic_string();
    const json doc = AssetLibrary::readJson(file);
    if (!doc.is_object() || !doc.contains("object") || !doc["object"].is_object()) {
        throw LoadError(shown, "", "a template file holds {\"object\": {...}}");
    }
    checkNesting(doc, Role::Document, shown);
    DocumentParser parser(ParseContext{shown, assets, true});
    // References inside a template are relative to its root, which "." names.
    const json& root = doc["object"];
    // Read ahead of the parse because it serves as the base: in a template with root "Gun", the
    // reference "Muzzle" becomes "Gun/Muzzle", the path under which the child is indexed.
    const std::string rootName =
        root.contains("name") && root["name"].is_string() ? root["name"].get<std::string>() : "";
    ObjectSpec spec = parser.parseObject(root, "", rootName);
    spec.file = shown;
    std::vector<ObjectSpec> roots{spec};
    checkReferences(shown, roots);
    return spec;
}

// Raises LoadError if the template lacks something it needs within itself. The tree above its root
// counts as unknown, so needs that a parent could meet are not reported.
void checkTemplateRequirements(const std::string& file, const ObjectSpec& root) {
    RequirementChecker(file, true).check(root, root.name);
}

namespace {

// Converts a checked value to a Value. It does no checking of its own and reads elements, keys and
// names directly, so it must be given only values that ValueChecker accepted for the same type.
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
            // An integer is taken as it stands. A text is looked up again, and the result is used
            // without a test because ValueChecker has refused unknown names.
            return Value(v.is_number_integer() ? v.get<int>()
                                               : *type.enumInfo->valueOf(v.get<std::string>()));
        case ValueKind::Vector2:
            return Value(Vector2{v[0].get<float>(), v[1].get<float>()});
        case ValueKind::Vector3:
            return Value(Vector3{v[0].get<float>(), v[1].get<float>(), v[2].get<float>()});
        case ValueKind::Color:
            // A color written with three numbers gets an alpha of 1, so [1, 0, 0] becomes (1, 0,
            // 0, 1).
            return Value(Color{v[0].get<float>(), v[1].get<float>(), v[2].get<float>(),
                               v.size() > 3 ? v[3].get<float>() : 1.0f});
        case ValueKind::Object:
            // Without a resolver the reference comes out empty, just as for null, so a value can
            // be read where no scene objects exist.
            return v.is_null() || !references_ ? Value(Ref<SceneObject>())
                                               : Value(references_->object(path(v)));
        case ValueKind::Component:
            return v.is_null() || !references_
                       ? Value(Ref<Component>())
                       : Value(references_->component(path(v), type.refType));
        case ValueKind::Asset:
            // Takes the next asset in the order ValueChecker stored them; null values have their
            // own slot. If the two walks ever disagreed and ran past the end, at() would throw
            // instead of reading beyond the list.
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
        // Without a resolver only the target stays empty; the operation and its argument are still
        // filled in.
        if (references_) {
            call.target = references_->component(path(v["target"]), t->cppType);
        }
        call.operation = v["operation"].get<std::string>();
        const OperationInfo* op = t->operation(call.operation);
        if (!op->params.empty()) {
            // Read by this same reader, so an asset used as an argument also advances the position
            // in the asset list.
            call.argument = std::make_shared<Value>(read(v["argument"], op->params[0]));
        }
        return call;
    }

    // Kept by reference: the reader must not outlive the FieldSpec.
    const FieldSpec& spec_;
    const ReferenceResolver* references_;
    std::size_t nextAsset_ = 0;
};

} // namespace

// Makes a new reader for each call, so the asset position starts at 0 and the same FieldSpec can
// be read any number of times. `references` may be null, which leaves references to objects and
// components empty.
Value readFieldValue(const FieldSpec& spec, const ReferenceResolver* references) {
    return ValueReader(spec, references).read(*spec.value, spec.field->type);
}

// Checks, converts and sets one field at a time, directly on `asset`. If a field raises LoadError,
// those handled before it have already been set.
void readAssetFields(Asset& asset, const TypeInfo& type, const json& fields,
                     const std::string& file, AssetLibrary& assets) {
    if (!fields.is_object()) {
        throw LoadError(file, type.name, "fields: expected an object");
    }
    // Starts in the Fields role because `fields` is the inner object, not a whole document. Values
    // thus count from 1, as they do in a scene file.
    checkNesting(fields, Role::Fields, file);
    // With scene references off, ValueChecker refuses objects, components and calls, which is why
    // a null resolver and an empty base are enough below.
    ParseContext ctx{file, assets, false};
    for (const auto& [name, value] : fields.items()) {
        const std::string where = type.name + "." + name;
        const FieldInfo* field = type.field(name);
        // A class-wide field is reported as if it did not exist, so a data file cannot change a
        // value shared by the whole class.
        if (!field || field->classWide) {
            throw LoadError(file, where, type.name + " has no field \"" + name + "\"");
        }
        FieldSpec f{field, nullptr, "", {}};
        ValueChecker(ctx, where).check(value, field->type, f.assets);
        f.value = std::make_shared<const json>(value);
        // The last test is the field's own: set() can still turn down a converted value, for
        // example an asset whose type does not fit, as the traits of AssetRef do.
        if (!field->set(type.instanceOfAsset(asset), readFieldValue(f, nullptr))) {
            throw LoadError(file, where, "value does not fit " + field->type.describe());
        }
    }
}

} // namespace canopy
