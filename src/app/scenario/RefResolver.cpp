/*
 * Turns the text of a reference into a RefTarget and writes values back to the field it names.
 * resolveRef has resolveHead pick the starting point and leave the unread text in `rest`;
 * followSteps then walks that text one `.`, `[` or `/` at a time, each step updating what the
 * target holds. A failure replaces the target with one that carries only `problem`, and `resolved`
 * becomes true only once the whole text has been followed. The FieldLocation that results is what
 * writeField needs to store a value.
 */
#include "app/scenario/RefResolver.hpp"

#include "app/scenario/ScenarioNumbers.hpp"

#include "platform/registry/TypeRegistry.hpp"
#include "platform/scene/Runtime.hpp"

#include <algorithm>
#include <limits>

namespace canopy {

namespace {

bool isNameChar(char c) {
    return c != '.' && c != '[' && c != ']' && c != '/' && c != ':';
}

// Cuts the leading name off `rest`, which then begins at the separator or is empty. From
// `items[2]` it returns `items` and leaves `[2]`; text that begins with a separator gives an empty
// name.
std::string_view takeName(std::string_view& rest) {
    std::size_t n = 0;
    while (n < rest.size() && isNameChar(rest[n])) {
        ++n;
    }
    const std::string_view name = rest.substr(0, n);
    rest.remove_prefix(n);
    return name;
}

// Refused below zero and capped at the largest int, so the cast to size_t cannot wrap; `-1` and
// `2x` both give nullopt.
std::optional<std::size_t> parseIndex(std::string_view text) {
    const auto v = readWholeNumber(text, 0, std::numeric_limits<int>::max());
    return v ? std::optional<std::size_t>(static_cast<std::size_t>(*v)) : std::nullopt;
}

RefTarget failure(std::string problem) {
    RefTarget t;
    t.problem = std::move(problem);
    return t;
}

// Several roots may share a name, so one that lacks the rest of the path does not end the search:
// the next match is tried, the active scene before the survivors. Only the root is checked here
// for a requested destruction; followSteps checks the object finally reached.
SceneObject* findObjectPath(Runtime& runtime, std::string_view path) {
    const auto slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (Scene* s : {runtime.activeScene(), &runtime.survivors()}) {
        if (!s) {
            continue;
        }
        for (SceneObject* root : s->roots()) {
            if (root->name() == rootName && !root->isDestroyRequested()) {
                if (slash == std::string_view::npos) {
                    return root;
                }
                if (SceneObject* o = root->findPath(path.substr(slash + 1))) {
                    return o;
                }
            }
        }
    }
    return nullptr;
}

/// Sets the target from a value that a field (or element) holds.
void takeValue(RefTarget& t, Value v) {
    t.value = std::move(v);
    // A held object or component becomes the place the next step starts from. An empty Ref leaves
    // both pointers null, and so does a plain value, so a further `.field` or `/Name` is refused
    // by its step.
    if (t.value.is<Ref<SceneObject>>()) {
        t.object = t.value.as<Ref<SceneObject>>().get();
        t.component = nullptr;
    } else if (t.value.is<Ref<Component>>()) {
        t.component = t.value.as<Ref<Component>>().get();
        t.object = t.component ? &t.component->object() : nullptr;
    } else {
        t.object = nullptr;
        t.component = nullptr;
    }
}

} // namespace

std::vector<Component*> liveComponentsOf(Runtime& runtime, const TypeInfo& type) {
    std::vector<Component*> found;
    for (Component* c : runtime.liveComponents()) {
        if (!c->isDestroyRequested() && type.matches && type.matches(*c)) {
            found.push_back(c);
        }
    }
    // Created ones in creation order first, then those still waiting, in file order.
    std::stable_sort(found.begin(), found.end(), [](const Component* a, const Component* b) {
        const bool ca = a->wasCreated(), cb = b->wasCreated();
        if (ca != cb) {
            return ca;
        }
        // Two components still waiting compare as equal, false either way round, and stable_sort
        // then keeps the order liveComponents() gave them.
        return ca && a->creationOrder() < b->creationOrder();
    });
    return found;
}

namespace {

/// `Class::field`: a class-wide field, by its class.
RefTarget resolveClassField(std::string_view ref, std::size_t colons, std::string_view& rest) {
    const TypeInfo* type = TypeRegistry::global().find(ref.substr(0, colons));
    rest = ref.substr(colons + 2);
    const std::string_view fieldName = takeName(rest);
    const FieldInfo* field = type ? type->field(fieldName) : nullptr;
    if (!field || !field->classWide) {
        return failure("no class-wide field " + std::string(ref.substr(0, colons + 2)) +
                       std::string(fieldName));
    }
    RefTarget t;
    t.field = FieldLocation{type, nullptr, field, std::nullopt};
    takeValue(t, field->get(nullptr));
    return t;
}

/// `path/to/object:Type`: the first live component of that type on an object (inactive
/// objects included).
RefTarget resolveObjectComponent(Runtime& runtime, std::string_view ref, std::size_t colon,
                                 std::string_view& rest) {
    SceneObject* o = findObjectPath(runtime, ref.substr(0, colon));
    if (!o) {
        return failure("no object " + std::string(ref.substr(0, colon)));
    }
    rest = ref.substr(colon + 1);
    const std::string_view typeName = takeName(rest);
    const TypeInfo* type = TypeRegistry::global().find(typeName);
    if (!type) {
        return failure("no component type " + std::string(typeName));
    }
    RefTarget t;
    for (const auto& c : o->components()) {
        if (!c->isDestroyRequested() && type->matches(*c)) {
            t.component = c.get();
            break;
        }
    }
    if (!t.component) {
        return failure(o->path() + " has no " + std::string(typeName));
    }
    t.object = o;
    return t;
}

/// `Type`, `Type[N]`, or `Type.field` of a class-wide field (no live instance needed).
RefTarget resolveLiveComponent(Runtime& runtime, std::string_view ref, std::string_view first,
                               const TypeInfo& type, std::string_view& rest) {
    std::optional<std::size_t> nth;
    if (rest.starts_with('[')) {
        const auto close = rest.find(']');
        nth =
            close == std::string_view::npos ? std::nullopt : parseIndex(rest.substr(1, close - 1));
        // An unclosed bracket, an empty one and a bad number all end here, so `close` is a real
        // position when it is used below.
        if (!nth) {
            return failure("bad index in " + std::string(ref));
        }
        rest.remove_prefix(close + 1);
    }
    RefTarget t;
    if (!nth && rest.starts_with('.')) {
        // Works on a copy of `rest`, because only a class-wide field may consume the text here.
        // For an instance field the `.` stays in place, the one live component is found below, and
        // stepField reads the field from it.
        std::string_view peek = rest.substr(1);
        const FieldInfo* f = type.field(takeName(peek));
        if (f && f->classWide) {
            rest = peek;
            t.field = FieldLocation{&type, nullptr, f, std::nullopt};
            takeValue(t, f->get(nullptr));
            return t;
        }
    }
    const std::vector<Component*> live = liveComponentsOf(runtime, type);
    if (nth) {
        if (*nth >= live.size()) {
            return failure("there are only " + std::to_string(live.size()) + " live " +
                           std::string(first));
        }
        t.component = live[*nth];
    } else if (live.size() != 1) {
        return failure("there are " + std::to_string(live.size()) + " live " + std::string(first) +
                       ", not one");
    } else {
        t.component = live.front();
    }
    t.object = &t.component->object();
    return t;
}

/// What a REF starts from: a class-wide field, a component on an object, a live component
/// by type, or an object by path. Leaves in `rest` the steps that follow.
RefTarget resolveHead(Runtime& runtime, std::string_view ref, std::string_view& rest) {
    // Must be tested before the single colon, which would also match and read `Class::field` as an
    // object named `Class`.
    if (const auto colons = ref.find("::"); colons != std::string_view::npos) {
        return resolveClassField(ref, colons, rest);
    }
    if (const auto colon = ref.find(':'); colon != std::string_view::npos) {
        return resolveObjectComponent(runtime, ref, colon, rest);
    }
    rest = ref;
    const std::string_view first = takeName(rest);
    const TypeInfo* type = TypeRegistry::global().find(first);
    if (type && type->category == TypeCategory::Component) {
        return resolveLiveComponent(runtime, ref, first, *type, rest);
    }
    RefTarget t;
    // `first` stops at the first separator, so this finds a root only; a `/Child` after it is left
    // to stepChild.
    t.object = findObjectPath(runtime, first);
    if (!t.object) {
        return failure("no object or component type named " + std::string(first));
    }
    return t;
}

/// `.field`: a field of the component reached so far; an object or component it holds is
/// followed.
bool stepField(RefTarget& t, std::string_view ref, std::string_view& rest) {
    const std::string_view name = takeName(rest);
    if (!t.component) {
        t = failure(std::string(ref) + ": ." + std::string(name) + " needs a component");
        return false;
    }
    const TypeInfo& type = t.component->type();
    const FieldInfo* field = type.field(name);
    if (!field) {
        t = failure(type.name + " has no field " + std::string(name));
        return false;
    }
    // A class-wide field reached through an instance is still read, and later written, with a null
    // instance, the same form resolveClassField records.
    void* instance = field->classWide ? nullptr : type.instanceOf(*t.component);
    t.field = FieldLocation{&type, instance, field, std::nullopt};
    takeValue(t, field->get(instance));
    return true;
}

/// `[I]`: an element of the array reached so far.
bool stepElement(RefTarget& t, std::string_view ref, std::string_view& rest) {
    const auto close = rest.find(']');
    const auto index =
        close == std::string_view::npos ? std::nullopt : parseIndex(rest.substr(0, close));
    if (!index || !t.value.is<Value::Array>()) {
        t = failure(std::string(ref) + ": [" + " needs an array field and an index");
        return false;
    }
    rest.remove_prefix(close + 1);
    const auto& items = t.value.as<Value::Array>();
    if (*index >= items.size()) {
        t = failure(std::string(ref) + ": index " + std::to_string(*index) + " is past the end (" +
                    std::to_string(items.size()) + ")");
        return false;
    }
    if (t.field) {
        // The location stays that of the whole field and only gains the element number, since
        // writeField stores an element by rewriting the array.
        t.field->index = index;
    }
    // `items` belongs to t.value, which takeValue overwrites, so the element is copied out first.
    takeValue(t, Value(items[*index]));
    return true;
}

/// `/N` or `/Name`: a child of the object reached so far.
bool stepChild(RefTarget& t, std::string_view ref, std::string_view& rest) {
    const std::string_view name = takeName(rest);
    if (!t.object) {
        t = failure(std::string(ref) + ": /" + std::string(name) + " needs an object");
        return false;
    }
    SceneObject* child = nullptr;
    // A name that reads as a whole number is taken as a position, so a child whose name is `2` is
    // not found by that name.
    if (const auto n = parseIndex(name)) {
        child = *n < t.object->childCount() ? &t.object->child(*n) : nullptr;
    } else {
        child = t.object->findChild(name);
    }
    if (!child) {
        t = failure(t.object->path() + " has no child " + std::string(name));
        return false;
    }
    // Clears the component, field and value of earlier steps, so that a reference ending here
    // names the object and not the field it was reached through.
    t = RefTarget{};
    t.object = child;
    return true;
}

/// Follows the steps after the head; `t` holds the failure when one does not resolve.
void followSteps(RefTarget& t, std::string_view ref, std::string_view rest) {
    while (!rest.empty()) {
        const char c = rest.front();
        rest.remove_prefix(1);
        const bool ok = c == '.'   ? stepField(t, ref, rest)
                        : c == '[' ? stepElement(t, ref, rest)
                        : c == '/' ? stepChild(t, ref, rest)
                                   : (t = failure("cannot read " + std::string(ref)), false);
        if (!ok) {
            return;
        }
    }
    // An object held by the last field counts too, so a field whose object is being destroyed does
    // not resolve. A field that holds nothing does: its pointers are null but `field` is set,
    // which lets it be compared with `none`.
    if (t.object && t.object->isDestroyRequested()) {
        t = failure(std::string(ref) + " is being destroyed");
    } else if (!t.object && !t.field) {
        t = failure(std::string(ref) + " leads to nothing");
    } else {
        t.resolved = true;
    }
}

} // namespace

RefTarget resolveRef(Runtime& runtime, std::string_view ref) {
    std::string_view rest;
    RefTarget t = resolveHead(runtime, ref, rest);
    // Stops here so that the head's own message survives; followSteps would fail on the empty
    // target and replace it.
    if (!t.problem.empty()) {
        return t;
    }
    followSteps(t, ref, rest);
    return t;
}

bool writeField(const FieldLocation& location, const Value& value) {
    if (!location.index) {
        return location.field->set(location.instance, value);
    }
    // An element is not set by itself: the array is read afresh, copied, changed in one place and
    // set as a whole. Writing 9 at index 1 of {4,5,6} hands the setter {4,9,6}.
    Value whole = location.field->get(location.instance);
    if (!whole.is<Value::Array>()) {
        return false;
    }
    auto items = whole.as<Value::Array>();
    // The array may have shrunk since the reference was resolved, so the index is checked against
    // its present size.
    if (*location.index >= items.size()) {
        return false;
    }
    items[*location.index] = value;
    return location.field->set(location.instance, Value(std::move(items)));
}

} // namespace canopy
