/*
 * Turns object specs into live scene objects and reports broken content as a LoadError naming the
 * file and the place in it. A build goes through one pass object in a fixed order: make the whole
 * tree, fill in fields, optionally run the types' own checks, then settle the active state and
 * mark the objects built. Fields wait until the tree is complete because a reference may lead to
 * an object that comes later in the document. The requirement check is a separate walk over
 * finished objects, which looks at their components, parents and children rather than at specs.
 */
#include "platform/scene/SceneBuilder.hpp"

#include "platform/data/LoadError.hpp"
#include "platform/registry/TypeRegistry.hpp"
#include "platform/scene/Runtime.hpp"
#include "platform/scene/Scene.hpp"
#include "platform/scene/SceneObject.hpp"

#include <algorithm>
#include <unordered_map>

namespace canopy {

namespace {

/// The objects of one build by document path: what references written in it lead to.
class PathIndex : public ReferenceResolver {
public:
    // `emplace` keeps the first entry, so when two objects share a path, references lead to the
    // one made first.
    void add(const std::string& path, SceneObject& o) { objects_.emplace(path, &o); }

    Ref<SceneObject> object(const std::string& path) const override { return find(path); }

    // An unknown path, an unregistered type and an object without a match all give an empty
    // reference. With several matches, the first in component order wins.
    Ref<Component> component(const std::string& path, std::type_index type) const override {
        SceneObject* o = find(path);
        const TypeInfo* wanted = TypeRegistry::global().find(type);
        if (!o || !wanted) {
            return {};
        }
        for (const auto& c : o->components()) {
            if (wanted->matches(*c)) {
                return c.get();
            }
        }
        return {};
    }

private:
    SceneObject* find(const std::string& path) const {
        const auto it = objects_.find(path);
        return it == objects_.end() ? nullptr : it->second;
    }

    std::unordered_map<std::string, SceneObject*> objects_;
};

// The two reference kinds and the asset pointer can hold their type and still be empty, so each is
// tested for that before falling back to `isNone`.
bool isUnset(const Value& v) {
    if (v.is<Ref<SceneObject>>()) {
        return !v.as<Ref<SceneObject>>();
    }
    if (v.is<Ref<Component>>()) {
        return !v.as<Ref<Component>>();
    }
    if (v.is<std::shared_ptr<Asset>>()) {
        return !v.as<std::shared_ptr<Asset>>();
    }
    return v.isNone();
}

std::string where(const SceneObject& o, const TypeInfo& type) {
    return o.path() + ":" + type.name;
}

/// `note` says which template the object was copied from, if any.
void runChecks(const Component& c, const std::string& file, const std::string& note = {}) {
    // An empty string means the check passed. The first problem throws, so later checks do not
    // run.
    for (const auto& check : c.type().checks) {
        if (std::string problem = check(c); !problem.empty()) {
            throw LoadError(file, where(c.object(), c.type()), problem + note);
        }
    }
}

void checkRequiredFields(const Component& c, const std::string& file) {
    const TypeInfo& type = c.type();
    // `instanceOf` takes a mutable component; the pointer is only read through here.
    const void* instance = type.instanceOf(const_cast<Component&>(c));
    for (const FieldInfo& f : type.fields) {
        if (!f.required) {
            continue;
        }
        const Value v = f.get(instance);
        const std::string at = where(c.object(), type) + "." + f.name;
        if (!v.is<Value::Array>()) {
            if (isUnset(v)) {
                throw LoadError(file, at, "is required but not set");
            }
            continue;
        }
        // An array is judged by its elements, so an empty one passes. With three elements and only
        // the last unset, the error names element 2.
        const Value::Array& items = v.as<Value::Array>();
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (isUnset(items[i])) {
                throw LoadError(file, at,
                                "element " + std::to_string(i) + " is required but not set");
            }
        }
    }
}

bool carries(const SceneObject& o, const TypeInfo& wanted) {
    return std::any_of(o.components().begin(), o.components().end(),
                       [&](const auto& c) { return wanted.matches(*c); });
}

// Required fields come first, so the type's own checks at the end run only once those fields are
// known to be set. A required type that is not registered is skipped.
void checkComponent(const Component& c, const std::string& file) {
    const TypeInfo& type = c.type();
    const SceneObject& o = c.object();
    checkRequiredFields(c, file);
    for (const std::type_index needed : type.requiredComponents) {
        const TypeInfo* wanted = TypeRegistry::global().find(needed);
        if (wanted && !carries(o, *wanted)) {
            throw LoadError(file, where(o, type), "needs a " + wanted->name + " on its object");
        }
    }
    for (const std::type_index needed : type.requiredParentComponents) {
        const TypeInfo* wanted = TypeRegistry::global().find(needed);
        bool found = false;
        // Starts at the object itself, so a component beside this one satisfies the requirement
        // too.
        for (const SceneObject* p = &o; p && !found && wanted; p = p->parent()) {
            found = carries(*p, *wanted);
        }
        if (wanted && !found) {
            throw LoadError(file, where(o, type),
                            "needs a " + wanted->name + " on its object or a parent");
        }
    }
    if (type.requiresFirstChild && o.childCount() == 0) {
        throw LoadError(file, where(o, type), "needs a first child");
    }
    runChecks(c, file);
}

} // namespace

// State shared by the steps of one build. It keeps references to the scene and file name and
// pointers to the specs, so all of them must outlive it.
class SceneBuilder::Pass {
public:
    Pass(Runtime& runtime, Scene& scene, const std::string& file)
        : runtime_(runtime), scene_(scene), file_(file) {}

    SceneObject& make(const ObjectSpec& spec, SceneObject* parent, const std::string& path) {
        auto owned = std::make_unique<SceneObject>(runtime_, spec.name);
        // Stays valid after `owned` is moved into its parent or scene, since only the pointer
        // moves and not the object.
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
            // Only a root gets its scene set here; a child gets just its parent.
            o.scene_ = &scene_;
            scene_.roots_.push_back(std::move(owned));
        }
        index_.add(path, o);
        // Recorded before its children, so the later steps visit parents first.
        built_.emplace_back(&o, &spec);
        for (const ComponentSpec& c : spec.components) {
            std::unique_ptr<Component> component = c.type->makeComponent();
            // Set before attaching, so the component already has its enabled state when `attach`
            // sees it.
            component->enabled_ = c.enabled;
            o.attach(std::move(component));
        }
        for (const ObjectSpec& child : spec.children) {
            make(child, &o, joinDocumentPath(path, child.name));
        }
        return o;
    }

    void setFields() const {
        for (const auto& [object, spec] : built_) {
            for (std::size_t i = 0; i < spec->components.size(); ++i) {
                // Pairs components with specs by index, which relies on `make` attaching them in
                // spec order.
                setFields(*object->components_[i], spec->components[i], *spec);
            }
        }
    }

    // Runs after all fields are set, so a check can rely on the values of other objects in the
    // same build.
    void runChecks() const {
        for (const auto& [object, spec] : built_) {
            for (const auto& c : object->components_) {
                canopy::runChecks(*c, file_, templateNote(*spec, file_));
            }
        }
    }

    void finish(const std::vector<SceneObject*>& top) const {
        // Refreshing starts from the top objects only, and comes before any object is marked
        // built.
        for (SceneObject* o : top) {
            o->refreshActiveInHierarchy();
        }
        for (const auto& [object, spec] : built_) {
            object->built_ = true;
        }
    }

private:
    void setFields(Component& component, const ComponentSpec& spec,
                   const ObjectSpec& object) const {
        void* instance = spec.type->instanceOf(component);
        for (const FieldSpec& f : spec.fields) {
            // References are resolved through this build's index, so a path can only lead to an
            // object made by the same pass.
            if (!f.field->set(instance, readFieldValue(f, &index_))) {
                throw LoadError(file_, where(component.object(), *spec.type) + "." + f.field->name,
                                "value does not fit " + f.field->type.describe() +
                                    templateNote(object, file_));
            }
        }
    }

    Runtime& runtime_;
    Scene& scene_;
    const std::string& file_;
    PathIndex index_;
    std::vector<std::pair<SceneObject*, const ObjectSpec*>> built_;
};

void SceneBuilder::build(Runtime& runtime, const std::vector<ObjectSpec>& specs, Scene& scene,
                         SceneObject* parent, const std::string& file, bool runChecks,
                         std::vector<SceneObject*>& top) {
    Pass pass(runtime, scene, file);
    for (const ObjectSpec& spec : specs) {
        // The path starts at the spec's own name even under an existing `parent`, so document
        // paths are relative to the build. `top` is filled before any field is set, so a caller
        // still has the top objects if a later step throws.
        top.push_back(&pass.make(spec, parent, spec.name));
    }
    pass.setFields();
    if (runChecks) {
        pass.runChecks();
    }
    pass.finish(top);
}

// Goes depth first and stops at the first failure, since `checkComponent` throws.
void SceneBuilder::checkRequirements(const SceneObject& root, const std::string& file) {
    for (const auto& c : root.components()) {
        if (c->type().hasRequirements()) {
            checkComponent(*c, file);
        }
    }
    for (std::size_t i = 0; i < root.childCount(); ++i) {
        checkRequirements(root.child(i), file);
    }
}

} // namespace canopy
