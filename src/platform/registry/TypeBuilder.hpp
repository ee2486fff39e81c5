#pragma once
// Registration of a component or data-asset type, written next to its class:
//
//     void GameManager::describe(TypeBuilder<GameManager>& t) {
//         using G = GameManager;
//         t.fields<&G::mAudioSource, &G::cashEarn>()
//             .classFields<&G::PLAYER_CASH>()
//             .operations<&G::levelComplete, &G::levelFailed>();
//     }
//     namespace { const TypeRegistration<GameManager> registration("GameManager"); }
//
// Each name is read from the member pointer at compile time, so it is written once. The
// two-argument forms (`field("name", &C::member)`, `requiredField`, `operation`) serve the
// registrations whose name differs from the member on purpose (a design name misspelt or
// unclear, kept for the scenes beside a clear C++ name), and overloaded functions. A second
// field or operation of the same name is refused with a RegistryError naming the type.
// `describe` is a static member, so private fields can be registered for tools to read.
//
// A field or operation registered through a base class's member (`&Collider::isTrigger`)
// records that base, so the loader knows a BoxCollider is a Collider without making one; a
// subclass that registers nothing of its base says so with `derivesFrom<Base>()`. A value
// kept inside a member (a slot of a row, a part shared with other types) is registered
// through a function that finds it, which records no base:
// `fieldAt("buyBTN1", [](Shop& s) -> auto& { return s.slots[0].buyButton; })`. Fields
// holding references need the traits of the layer that owns the referenced types
// (platform/scene/ReferenceTraits.hpp, platform/data/AssetTraits.hpp).
//
// A component too large for one class keeps its concerns in parts, member objects of its
// own, and registers their members under its type, so scenes see one component:
//
//     t.partFields<&C::movement_, &Movement::walkSpeed, &Movement::runSpeed>()
//         .field("inputJump", &C::input_, &Input::jump)
//         .partOperations<&C::movement_, &Movement::CheckForGrounded>();

#include "platform/registry/MemberName.hpp"
#include "platform/registry/TypeRegistry.hpp"
#include "platform/registry/ValueTraits.hpp"

#include <algorithm>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

namespace canopy {

class Component;
class Asset;

template <class T> class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    /// Fields named after their members: `fields<&C::a, &C::b>()`.
    template <auto... Members> TypeBuilder& fields() {
        (field(std::string(memberName<Members>()), Members), ...);
        return *this;
    }

    /// Fields named after their members that must be set when the scene loads (for a list,
    /// every element): a scene that leaves one empty is refused, naming Type.field.
    template <auto... Members> TypeBuilder& requiredFields() {
        (field(std::string(memberName<Members>()), Members), ...);
        (markRequired(memberName<Members>()), ...);
        return *this;
    }

    /// Component types that must sit on the same object: `needsComponents<Animator>()`.
    template <class... Cs> TypeBuilder& needsComponents() {
        (info_.requiredComponents.emplace_back(typeid(Cs)), ...);
        return *this;
    }

    /// Component types that must sit on the object or one of its parents.
    template <class... Cs> TypeBuilder& needsComponentsInParents() {
        (info_.requiredParentComponents.emplace_back(typeid(Cs)), ...);
        return *this;
    }

    /// The behaviour reads its object's first child.
    TypeBuilder& needsFirstChild() {
        info_.requiresFirstChild = true;
        return *this;
    }

    /// A further load-time check of a built component: returns what is wrong, or "".
    template <class Check> TypeBuilder& check(Check check) {
        info_.checks.emplace_back(
            [check](const Component& c) -> std::string { return check(static_cast<const T&>(c)); });
        return *this;
    }

    /// A field named after its member that tools can read but no scene or tool can set:
    /// what `read` makes of the member, for state the component keeps for itself in a type
    /// the registry has no kind for (`readOnlyField<&C::load>(describeLoad)`).
    template <auto Member, class Read> TypeBuilder& readOnlyField(Read read) {
        using Result =
            std::decay_t<std::invoke_result_t<Read&, decltype(std::declval<const T&>().*Member)>>;
        FieldInfo f;
        f.name = std::string(memberName<Member>());
        f.type = ValueTraits<Result>::type();
        f.readOnly = true;
        f.get = [read](const void* self) {
            return ValueTraits<Result>::to(read(static_cast<const T*>(self)->*Member));
        };
        f.set = [](void*, const Value&) { return false; };
        addField(std::move(f));
        return *this;
    }

    /// A data asset read from files of its own format, named by their ending (".glb"):
    /// the asset library makes one for such a path and hands it the file (Asset::readFile).
    TypeBuilder& readsFilesEnding(std::string ending) {
        static_assert(std::is_base_of_v<Asset, T>, "only data assets are read from files");
        info_.fileEnding = std::move(ending);
        return *this;
    }

    /// Registered base types of T, for a subclass that registers no member of its bases.
    template <class... Bases> TypeBuilder& derivesFrom() {
        static_assert((std::is_base_of_v<Bases, T> && ...), "derivesFrom names base classes");
        (recordBase<Bases>(), ...);
        return *this;
    }

    /// Class-wide variables named after themselves: `classFields<&C::COUNT>()`.
    template <auto... Variables> TypeBuilder& classFields() {
        (classField(std::string(memberName<Variables>()), Variables), ...);
        return *this;
    }

    /// Member functions named after themselves: `operations<&C::open, &C::close>()`.
    template <auto... Methods> TypeBuilder& operations() {
        (operation(std::string(memberName<Methods>()), Methods), ...);
        return *this;
    }

    /// Static functions named after themselves.
    template <auto... Functions> TypeBuilder& classOperations() {
        (classOperation(std::string(memberName<Functions>()), Functions), ...);
        return *this;
    }

    /// A field of T or of one of its bases.
    template <class C, class M>
    requires std::is_base_of_v<C, T> TypeBuilder& field(std::string name, M C::*member) {
        recordBase<C>();
        FieldInfo f;
        f.name = std::move(name);
        f.type = ValueTraits<M>::type();
        f.get = [member](const void* self) {
            return ValueTraits<M>::to(static_cast<const T*>(self)->*member);
        };
        f.set = [member](void* self, const Value& v) {
            return ValueTraits<M>::from(v, static_cast<T*>(self)->*member);
        };
        addField(std::move(f));
        return *this;
    }

    /// Fields kept in a part of T, named after their members.
    template <auto Part, auto... Members> TypeBuilder& partFields() {
        (field(std::string(memberName<Members>()), Part, Members), ...);
        return *this;
    }

    /// Fields of a part that must be set when the scene loads, as requiredFields.
    template <auto Part, auto... Members> TypeBuilder& requiredPartFields() {
        partFields<Part, Members...>();
        (markRequired(memberName<Members>()), ...);
        return *this;
    }

    /// A field of a part of T under a name of its own.
    template <class P, class M> TypeBuilder& field(std::string name, P T::*part, M P::*member) {
        return fieldAt(std::move(name),
                       [part, member](T& self) -> M& { return (self.*part).*member; });
    }

    /// A field kept somewhere inside T rather than as a member of its own: `at(T&)` returns
    /// a reference to it. Nothing is recorded of the class that declares the value.
    template <class At>
    requires(!std::is_member_pointer_v<At> &&
             std::is_invocable_v<At&, T&>) TypeBuilder& fieldAt(std::string name, At at) {
        using M = std::remove_reference_t<std::invoke_result_t<At&, T&>>;
        static_assert(std::is_lvalue_reference_v<std::invoke_result_t<At&, T&>>,
                      "fieldAt needs the place of the value: return a reference");
        FieldInfo f;
        f.name = std::move(name);
        f.type = ValueTraits<M>::type();
        // Reading needs no const form of `at`: the value is only copied out.
        f.get = [at](const void* self) {
            return ValueTraits<M>::to(at(*static_cast<T*>(const_cast<void*>(self))));
        };
        f.set = [at](void* self, const Value& v) {
            return ValueTraits<M>::from(v, at(*static_cast<T*>(self)));
        };
        addField(std::move(f));
        return *this;
    }

    /// fieldAt for a value the scene must set (for a list, every element).
    template <class At> TypeBuilder& requiredFieldAt(std::string name, At at) {
        fieldAt(name, std::move(at));
        markRequired(name);
        return *this;
    }

    /// field() for a member the scene must set (for a list, every element).
    template <class C, class M>
    requires std::is_base_of_v<C, T> TypeBuilder& requiredField(std::string name, M C::*member) {
        field(name, member);
        markRequired(name);
        return *this;
    }

    template <class M> TypeBuilder& classField(std::string name, M* variable) {
        FieldInfo f;
        f.name = std::move(name);
        f.type = ValueTraits<M>::type();
        f.classWide = true;
        f.get = [variable](const void*) { return ValueTraits<M>::to(*variable); };
        f.set = [variable](void*, const Value& v) { return ValueTraits<M>::from(v, *variable); };
        addField(std::move(f));
        return *this;
    }

    template <class C, class R, class... Args>
    requires std::is_base_of_v<C, T> TypeBuilder& operation(std::string name,
                                                            R (C::*method)(Args...)) {
        recordBase<C>();
        addOperation(makeOperation<R, Args...>(
            std::move(name), false, [method](void* self, std::decay_t<Args>&... args) -> R {
                return (static_cast<T*>(self)->*method)(args...);
            }));
        return *this;
    }

    template <class C, class R, class... Args>
    requires std::is_base_of_v<C, T> TypeBuilder& operation(std::string name,
                                                            R (C::*method)(Args...) const) {
        recordBase<C>();
        addOperation(makeOperation<R, Args...>(
            std::move(name), false, [method](void* self, std::decay_t<Args>&... args) -> R {
                return (static_cast<const T*>(self)->*method)(args...);
            }));
        return *this;
    }

    /// Operations of a part of T, named after its functions.
    template <auto Part, auto... Methods> TypeBuilder& partOperations() {
        (operation(std::string(memberName<Methods>()), Part, Methods), ...);
        return *this;
    }

    template <class P, class R, class... Args>
    TypeBuilder& operation(std::string name, P T::*part, R (P::*method)(Args...)) {
        addOperation(makeOperation<R, Args...>(
            std::move(name), false, [part, method](void* self, std::decay_t<Args>&... args) -> R {
                return ((static_cast<T*>(self)->*part).*method)(args...);
            }));
        return *this;
    }

    template <class R, class... Args>
    TypeBuilder& classOperation(std::string name, R (*function)(Args...)) {
        addOperation(makeOperation<R, Args...>(
            std::move(name), true,
            [function](void*, std::decay_t<Args>&... args) -> R { return function(args...); }));
        return *this;
    }

private:
    /// Remembers that C, a class T derives from, may itself be a registered type.
    template <class C> void recordBase() {
        if constexpr (!std::is_same_v<C, T> && !std::is_same_v<C, Component> &&
                      !std::is_same_v<C, Asset>) {
            const std::type_index base(typeid(C));
            if (std::find(info_.bases.begin(), info_.bases.end(), base) == info_.bases.end()) {
                info_.bases.push_back(base);
            }
        }
    }

    void markRequired(std::string_view name) {
        for (FieldInfo& f : info_.fields) {
            if (f.name == name) {
                f.required = true;
            }
        }
    }

    void addField(FieldInfo f) {
        if (info_.field(f.name) != nullptr) {
            throw RegistryError(info_.name + " registers the field " + f.name + " twice");
        }
        info_.fields.push_back(std::move(f));
    }

    void addOperation(OperationInfo op) {
        if (info_.operation(op.name) != nullptr) {
            throw RegistryError(info_.name + " registers the operation " + op.name + " twice");
        }
        info_.operations.push_back(std::move(op));
    }

    template <class R, class... Args, class Invoke>
    static OperationInfo makeOperation(std::string name, bool classWide, Invoke invoke) {
        OperationInfo op;
        op.name = std::move(name);
        op.classWide = classWide;
        op.params = {ValueTraits<std::decay_t<Args>>::type()...};
        if constexpr (!std::is_void_v<R>) {
            op.result = ValueTraits<std::decay_t<R>>::type();
        }
        op.call = [invoke, opName = op.name](void* self, std::span<const Value> args) -> Value {
            if (args.size() != sizeof...(Args)) {
                throw RegistryError("operation " + opName + " takes " +
                                    std::to_string(sizeof...(Args)) + " argument(s), got " +
                                    std::to_string(args.size()));
            }
            std::tuple<std::decay_t<Args>...> converted;
            convertArgs(opName, args, converted, std::index_sequence_for<Args...>{});
            return std::apply(
                [&](auto&... a) -> Value {
                    if constexpr (std::is_void_v<R>) {
                        invoke(self, a...);
                        return Value();
                    } else {
                        return ValueTraits<std::decay_t<R>>::to(invoke(self, a...));
                    }
                },
                converted);
        };
        return op;
    }

    template <class Tuple, std::size_t... I>
    static void convertArgs(const std::string& opName, [[maybe_unused]] std::span<const Value> args,
                            [[maybe_unused]] Tuple& out, std::index_sequence<I...>) {
        const bool ok =
            (ValueTraits<std::tuple_element_t<I, Tuple>>::from(args[I], std::get<I>(out)) && ...);
        if (!ok) {
            throw RegistryError("operation " + opName + " received an argument of the wrong kind");
        }
    }

    TypeInfo& info_;
};

/// Adds T to the global registry at static-initialisation time.
template <class T> class TypeRegistration {
public:
    explicit TypeRegistration(const char* name) {
        auto info = std::make_unique<TypeInfo>();
        info->name = name;
        info->cppType = typeid(T);
        if constexpr (std::is_base_of_v<Component, T>) {
            info->category = TypeCategory::Component;
            if constexpr (!std::is_abstract_v<T>) {
                info->makeComponent = [] { return std::unique_ptr<Component>(new T()); };
            }
            info->matches = [](const Component& c) {
                return dynamic_cast<const T*>(&c) != nullptr;
            };
            info->instanceOf = [](Component& c) -> void* { return dynamic_cast<T*>(&c); };
        } else {
            static_assert(std::is_base_of_v<Asset, T>, "registered types are components or assets");
            info->category = TypeCategory::Asset;
            info->makeAsset = [] { return std::shared_ptr<Asset>(std::make_shared<T>()); };
            info->instanceOfAsset = [](Asset& a) -> void* { return dynamic_cast<T*>(&a); };
        }
        TypeBuilder<T> builder(*info);
        T::describe(builder);
        TypeRegistry::global().add(std::move(info));
    }
};

} // namespace canopy
