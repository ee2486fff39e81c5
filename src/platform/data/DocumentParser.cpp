/*
 * Builds a tree of ObjectSpec values from parsed JSON, without creating any scene object.
 * parseObject sends each entry to parsePlain or parseInstance, and both use readBody, which calls
 * back into parseObject for children. An instance is read by a second parser that works in the
 * template's file, after which the placing entry's own pose, components, children and overrides
 * are laid over the result. Two strings travel along: the object path, used in messages, and the
 * base, stored with each field so that its references resolve from where they were written.
 */
#include "platform/data/DocumentParser.hpp"

#include "platform/data/AssetLibrary.hpp"
#include "platform/data/LoadError.hpp"
#include "platform/data/NestingLimits.hpp"
#include "platform/registry/TypeRegistry.hpp"

#include <nlohmann/json.hpp>

namespace canopy::platform {

using nlohmann::json;

ObjectSpec DocumentParser::parseObject(const json& j, const std::string& parentPath,
                                       const std::string& base, const std::string* nameOverride) {
    if (!j.is_object()) {
        throw LoadError(ctx_.file, joinDocumentPath(parentPath, "?"),
                        "an object entry must be a JSON object");
    }
    // Each file was held to the limit alone; this holds instances of templates placing
    // further templates to it as well.
    if (++depth_ > kMaxObjectDepth) {
        throw LoadError(ctx_.file, parentPath,
                        "objects are nested deeper than " + std::to_string(kMaxObjectDepth) +
                            " levels");
    }
    // Lowers the count on return and on a throw alike, so that siblings all start from the same
    // depth.
    struct Leave {
        int& depth;
        ~Leave() { --depth; }
    } leave{depth_};
    return j.contains("template") ? parseInstance(j, parentPath, base)
                                  : parsePlain(j, parentPath, base, nameOverride);
}

// The entry must carry a name of its own even when nameOverride replaces it. The name finally
// chosen goes into the path, so messages about a template's content show the instance's name.
ObjectSpec DocumentParser::parsePlain(const json& j, const std::string& parentPath,
                                      const std::string& base, const std::string* nameOverride) {
    if (!j.contains("name") || !j["name"].is_string()) {
        throw LoadError(ctx_.file, joinDocumentPath(parentPath, "?"), "name: expected a text");
    }
    ObjectSpec spec;
    spec.name = nameOverride ? *nameOverride : j["name"].get<std::string>();
    spec.source = ctx_.file;
    static const std::set<std::string, std::less<>> known = {"name",   "tag",        "layer",
                                                             "active", "position",   "rotation",
                                                             "scale",  "components", "children"};
    readBody(j, known, spec, joinDocumentPath(parentPath, spec.name), base);
    return spec;
}

// Layers an instance in a fixed order: the template's object, then this entry's body, then
// childrenUnder, then overrides. Overrides come last so that they can also reach the components
// and children added by the earlier steps.
ObjectSpec DocumentParser::parseInstance(const json& j, const std::string& parentPath,
                                         const std::string& base) {
    if (!j["template"].is_string()) {
        throw LoadError(ctx_.file, joinDocumentPath(parentPath, "?"), "template: expected a path");
    }
    const std::string templatePath = j["template"].get<std::string>();
    // Kept as a local for the whole method, because source refers into it.
    const json document = readTemplateDocument(templatePath, parentPath);
    const json& source = document["object"];
    // The instance's own name wins, and the template's name is the fallback.
    const std::string name = j.contains("name") && j["name"].is_string()
                                 ? j["name"].get<std::string>()
                                 : source.value("name", std::string());
    const std::string path = joinDocumentPath(parentPath, name);

    // The template's own references are relative to the instance's root.
    DocumentParser inner(ParseContext{templatePath, ctx_.assets, true});
    // The inner parser gets its own copy of the stack, so only nesting counts. A scene may place
    // the same template twice side by side, but if A places B and B places A, the stack holds both
    // by then and the second A is refused.
    inner.templateStack_ = templateStack_;
    inner.templateStack_.insert(templatePath);
    // The instance and the template's root are one object and count once. With depth_ at 3 here,
    // the inner parser starts at 2 and its parseObject raises it to 3 again.
    inner.depth_ = depth_ - 1;
    ObjectSpec spec = inner.parseObject(source, parentPath, path, &name);

    static const std::set<std::string, std::less<>> known = {
        "template", "name",  "tag",       "layer",         "active",   "position",
        "rotation", "scale", "overrides", "childrenUnder", "children", "components"};
    // The body and everything below it use the outer base, since these values are written in the
    // placing file and not in the template.
    readBody(j, known, spec, path, base);
    if (j.contains("childrenUnder")) {
        addChildrenUnder(spec, j["childrenUnder"], path, base);
    }
    if (j.contains("overrides")) {
        applyOverrides(spec, j["overrides"], path, base);
    }
    return spec;
}

// Each key is a path from the instance's root, looked up afresh because earlier keys may have
// added children. New entries go after those the target already has, and they keep the placing
// file's base.
void DocumentParser::addChildrenUnder(ObjectSpec& spec, const json& under, const std::string& path,
                                      const std::string& base) {
    if (!under.is_object()) {
        throw LoadError(ctx_.file, path, "childrenUnder: expected an object");
    }
    for (const auto& [childPath, entries] : under.items()) {
        ObjectSpec* target = findSpec(spec, childPath);
        if (!target) {
            throw LoadError(ctx_.file, path,
                            "childrenUnder \"" + childPath + "\": no such child" +
                                templateNote(spec, ctx_.file));
        }
        if (!entries.is_array()) {
            throw LoadError(ctx_.file, joinDocumentPath(path, childPath),
                            "childrenUnder: expected an array");
        }
        for (const json& c : entries) {
            target->children.push_back(parseObject(c, joinDocumentPath(path, childPath), base));
        }
    }
}

// For an instance, spec arrives already filled from the template, so components and children are
// appended to the template's rather than replacing them. Keys are checked before anything is read,
// so a misspelt key is reported instead of being ignored.
void DocumentParser::readBody(const json& j, const std::set<std::string, std::less<>>& known,
                              ObjectSpec& spec, const std::string& path, const std::string& base) {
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
    if (j.contains("children")) {
        if (!j["children"].is_array()) {
            throw LoadError(ctx_.file, path, "children: expected an array");
        }
        for (const json& c : j["children"]) {
            spec.children.push_back(parseObject(c, path, base));
        }
    }
}

// A key that is absent leaves spec as it was: the default for a plain object, the template's value
// for an instance. That is why each value is assigned only when its key is present.
void DocumentParser::readPose(const json& j, ObjectSpec& spec, const std::string& path) const {
    if (j.contains("tag")) {
        if (!j["tag"].is_string()) {
            throw LoadError(ctx_.file, path, "tag: expected a text");
        }
        spec.tag = j["tag"].get<std::string>();
    }
    if (j.contains("layer")) {
        // The range test comes before get<int>, which would narrow a larger number without an
        // error.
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

// Resolves the type first, since each field is checked against it. A type of another category, or
// one without makeComponent, is reported just like an unregistered name. When "enabled" is absent,
// the spec's default stands.
ComponentSpec DocumentParser::parseComponent(const json& c, const std::string& path,
                                             const std::string& base) {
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
            throw LoadError(ctx_.file, path + ":" + typeName, "enabled: expected true or false");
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

// Shared by components' own fields and by overrides, so both pass the same checks. For path
// "Door", type "Hinge" and field "angle", messages name "Door:Hinge.angle".
void DocumentParser::setField(ComponentSpec& spec, const std::string& path, const std::string& name,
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
    // The base is stored per field because one component can mix sources: values from the template
    // resolve from the instance, while an override of it resolves from the placing file's base.
    // The value stays null until the check has passed.
    FieldSpec f{field, nullptr, base, {}};
    ValueChecker(ctx_, where).check(value, field->type, f.assets);
    f.value = std::make_shared<const json>(value);
    // Keeps at most one entry per field, with the latest write winning. The whole entry is
    // replaced, base and assets included, so nothing of the old value stays behind.
    for (FieldSpec& existing : spec.fields) {
        if (existing.field == field) {
            existing = std::move(f);
            return;
        }
    }
    spec.fields.push_back(std::move(f));
}

// Reads the file anew for each instance instead of taking a cached asset, because the template is
// parsed again under each instance's own path and base. The overrides of one instance therefore
// cannot reach another.
json DocumentParser::readTemplateDocument(const std::string& templatePath,
                                          const std::string& parentPath) {
    // Tested before the file is read; otherwise a template that places itself would be followed
    // again and again until the depth limit.
    if (templateStack_.contains(templatePath)) {
        throw LoadError(ctx_.file, parentPath, "template \"" + templatePath + "\" contains itself");
    }
    json doc;
    try {
        doc = AssetLibrary::readJson(ctx_.assets.resolve(templatePath));
    } catch (const LoadError& e) {
        // Wraps the message so that it names both the placing file and, inside, the template that
        // failed.
        throw LoadError(ctx_.file, parentPath, std::string("template failed to load: ") + e.what());
    }
    if (!doc.is_object() || !doc.contains("object") || !doc["object"].is_object()) {
        throw LoadError(templatePath, "", "a template file holds {\"object\": {...}}");
    }
    // Runs before the document is handed to the recursive parser.
    checkDocumentNesting(doc, templatePath);
    return doc;
}

// Splits each key at its first colon, and then at the first dot after it. In
// "Lid/Hinge:Door.angle" the colon is at 9 and the dot at 14, so the child path is "Lid/Hinge",
// the type is the 4 characters "Door" and the field is "angle". Targets have to exist already: an
// override changes a component but does not add one.
void DocumentParser::applyOverrides(ObjectSpec& spec, const json& overrides,
                                    const std::string& path, const std::string& base) {
    if (!overrides.is_object()) {
        throw LoadError(ctx_.file, path, "overrides: expected an object");
    }
    for (const auto& [key, value] : overrides.items()) {
        const auto colon = key.find(':');
        // Handled before the dot is looked for, since "Lid:active" has none. The key ":active" has
        // an empty child path and sets the flag of the instance itself.
        if (colon != std::string::npos && key.substr(colon + 1) == "active") {
            ObjectSpec* target = findSpec(spec, key.substr(0, colon));
            if (!target) {
                throw LoadError(ctx_.file, path,
                                "override \"" + key + "\": no child \"" + key.substr(0, colon) +
                                    "\"" + templateNote(spec, ctx_.file));
            }
            if (!value.is_boolean()) {
                throw LoadError(ctx_.file, path,
                                "override \"" + key + "\": expected true or false");
            }
            target->active = value.get<bool>();
            continue;
        }
        // The search starts at the colon, so dots in object names such as "Lid.01" are not taken
        // for the end of the type.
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
                            "override \"" + key + "\": no child \"" + childPath + "\"" +
                                templateNote(spec, ctx_.file));
        }
        // The first component of that type is the one changed when an object has several.
        ComponentSpec* component = nullptr;
        for (ComponentSpec& c : target->components) {
            if (c.type->name == typeName) {
                component = &c;
                break;
            }
        }
        const std::string childAt = childPath.empty() ? path : joinDocumentPath(path, childPath);
        if (!component) {
            throw LoadError(ctx_.file, childAt,
                            "override \"" + key + "\": no " + typeName + " component" +
                                templateNote(*target, ctx_.file));
        }
        setField(*component, childAt, fieldName, value, base);
    }
}

// Walks down one name at a time. For "Lid/Hinge", head is "Lid" and rest "Hinge", then head is
// "Hinge" and rest is empty, which ends the loop. An empty path gives the root itself, and a
// missing name gives null. The pointer leads into the caller's tree, so it should be used before
// the lists holding the target change.
ObjectSpec* DocumentParser::findSpec(ObjectSpec& root, const std::string& relative) {
    ObjectSpec* current = &root;
    std::string_view rest = relative;
    while (!rest.empty() && current) {
        const auto slash = rest.find('/');
        const std::string_view head = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        // Skips empty and "." steps, so "Lid//Hinge" and "./Lid/Hinge" find the same child as
        // "Lid/Hinge".
        if (head.empty() || head == ".") {
            continue;
        }
        ObjectSpec* next = nullptr;
        // Among siblings with the same name, the first one is taken, and the search does not come
        // back to try the others.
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

} // namespace canopy::platform
