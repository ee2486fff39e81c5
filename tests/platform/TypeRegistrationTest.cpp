// Registration by member pointer: the names read from the pointers, the members of a
// component's parts registered under the component, and the refusal of a name registered
// twice, in a type or in the registry.

#include "platform/registry/TypeBuilder.hpp"
#include "platform/scene/Component.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace canopy::test {
namespace {

// Small sample types are described to a TypeInfo through a TypeBuilder, and the tests then look
// the members up by name and use them on a live object. The builder fills the info it was given,
// so the info is named first: the refusal messages quote that name. The fields and operations
// found there take the object as an argument and pass values as Value, so one description serves
// any instance. Duplicate names within a type are refused by the builder; duplicate type names are
// refused by TypeRegistry, which is tested with infos made by hand.
struct Slot {
    int price = 0;
};

// Holds one member of each kind that registration has to tell apart: instance and static data, an
// array of parts, a shared pointer, and plain, const and static functions. `other` is there to be
// registered under the name `count` when that is already taken.
class Probe : public Component {
public:
    int count = 0;
    Slot slots[2];
    int other = 0;
    std::shared_ptr<int> pending;
    static inline int total = 0;
    void open() {}
    int size() const { return count; }
    static void reset() {}
};

// Gives a member whose pointer is spelled with a template argument, so that the name reader meets
// scopes and angle brackets before the last `::`.
template <class T> struct Holder { T value{}; };

/// One concern of a component, kept in a part of its own.
struct Tally {
    int count = 0;
    int step = 1;
    // Returns the running count, not the amount added, so a second call continues from the first.
    int bump(int times) {
        count += step * times;
        return count;
    }
};

// Holds the part as a member and does not derive from it, so reaching a count takes two pointers:
// one to the part, one into it.
class PartedProbe : public Component {
public:
    Tally tally;
};

TEST(TypeRegistration, MemberNameReadsEveryKindOfMember) {
    // These checks run at compile time; a wrong name stops the build instead of failing the test.
    static_assert(memberName<&Probe::count>() == "count");
    static_assert(memberName<&Probe::total>() == "total");
    static_assert(memberName<&Probe::open>() == "open");
    static_assert(memberName<&Probe::size>() == "size");
    static_assert(memberName<&Probe::reset>() == "reset");
    // Template arguments with their own scopes do not confuse the reader.
    static_assert(memberName<&Holder<std::string>::value>() == "value");
    SUCCEED();
}

TEST(TypeRegistration, NamesOnceFormsRegisterUnderTheMemberNames) {
    TypeInfo info;
    info.name = "Probe";
    TypeBuilder<Probe> t(info);
    t.fields<&Probe::count>()
        .classFields<&Probe::total>()
        .operations<&Probe::open, &Probe::size>()
        .classOperations<&Probe::reset>();

    // Asserted, not merely expected, where a later line reads through the pointer; a missing entry
    // would otherwise be dereferenced.
    ASSERT_NE(info.field("count"), nullptr);
    ASSERT_NE(info.field("total"), nullptr);
    // Nothing at the registration states this. A pointer to a static member is an ordinary int*,
    // while one to an instance member is an int Probe::*, so the kinds differ by type.
    EXPECT_TRUE(info.field("total")->classWide);
    EXPECT_NE(info.operation("open"), nullptr);
    EXPECT_NE(info.operation("size"), nullptr);
    ASSERT_NE(info.operation("reset"), nullptr);
    EXPECT_TRUE(info.operation("reset")->classWide);
}

TEST(TypeRegistration, APartsMembersReadWriteAndRunThroughTheComponent) {
    TypeInfo info;
    info.name = "Parted";
    TypeBuilder<PartedProbe> t(info);
    // The first pointer picks the part, the second the member in it, whose name is used. `step` is
    // given the name `stride` instead, so it is found only under that.
    t.partFields<&PartedProbe::tally, &Tally::count>()
        .field("stride", &PartedProbe::tally, &Tally::step)
        .partOperations<&PartedProbe::tally, &Tally::bump>();
    const FieldInfo* count = info.field("count");
    const FieldInfo* stride = info.field("stride");
    const OperationInfo* bump = info.operation("bump");
    ASSERT_TRUE(count && stride && bump);
    EXPECT_EQ(stride->type.kind, ValueKind::Int);
    EXPECT_FALSE(bump->classWide);
    EXPECT_TRUE(info.bases.empty()) << "a part is not a base of the component";

    PartedProbe probe;
    EXPECT_TRUE(stride->set(&probe, Value(3)));
    EXPECT_EQ(probe.tally.step, 3);
    const Value twice[] = {Value(2)};
    // The step was just set to 3 through `stride`, so bump(2) gives 0 + 3 * 2 = 6. Reading `count`
    // next gives the same 6, which shows that all three entries reach the one tally inside the
    // probe.
    EXPECT_EQ(bump->call(&probe, twice).as<int>(), 6);
    EXPECT_EQ(count->get(&probe).as<int>(), 6);
    // The names of parts share the component's own set: `count` is taken although this call points
    // at another member.
    EXPECT_THROW(t.field("count", &PartedProbe::tally, &Tally::step), RegistryError);
}

TEST(TypeRegistration, ASecondFieldOrOperationOfTheSameNameIsRefusedNamingTheType) {
    struct Case {
        const char* what;
        // Makes both registrations in one call, so the exception has to leave from inside it.
        std::function<void(TypeBuilder<Probe>&)> registerTwice;
        std::string message;
    };
    const Case cases[] = {
        {"field twice by pointer",
         [](TypeBuilder<Probe>& t) { t.fields<&Probe::count, &Probe::count>(); },
         "Probe registers the field count twice"},
        {"named field over a field read from its pointer",
         [](TypeBuilder<Probe>& t) { t.fields<&Probe::count>().field("count", &Probe::other); },
         "Probe registers the field count twice"},
        {"class-wide field over an instance field",
         [](TypeBuilder<Probe>& t) {
             t.fields<&Probe::count>().classField("count", &Probe::total);
         },
         "Probe registers the field count twice"},
        {"operation twice by pointer",
         [](TypeBuilder<Probe>& t) { t.operations<&Probe::open>().operations<&Probe::open>(); },
         "Probe registers the operation open twice"},
        {"class operation over a member operation",
         [](TypeBuilder<Probe>& t) {
             t.operations<&Probe::open>().classOperation("open", &Probe::reset);
         },
         "Probe registers the operation open twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh info for each case; a shared one would still hold `count` from the case before,
        // and the first registration would already be refused.
        TypeInfo info;
        info.name = "Probe";
        TypeBuilder<Probe> t(info);
        try {
            c.registerTwice(t);
            ADD_FAILURE() << "the second registration was accepted";
        } catch (const RegistryError& e) {
            // The message is a std::string, so this compares text and not pointers.
            EXPECT_EQ(e.what(), c.message);
        }
    }
}

TEST(TypeRegistration, ASecondTypeOfTheSameNameIsRefusedNamingBothAndTheFirstStays) {
    TypeRegistry registry;
    // Builds an info without members. Its ownership passes to the registry with the call to add.
    auto typeNamed = [](const char* name, std::type_index cpp) {
        auto info = std::make_unique<TypeInfo>();
        info->name = name;
        info->cppType = cpp;
        return info;
    };
    registry.add(typeNamed("Probe", typeid(Probe)));
    try {
        registry.add(typeNamed("Probe", typeid(PartedProbe)));
        ADD_FAILURE() << "the second registration was accepted";
    } catch (const RegistryError& e) {
        // The text contains the full C++ names, so moving either class to another namespace
        // changes what is expected here.
        EXPECT_EQ(std::string(e.what()),
                  "the type \"Probe\" is registered twice: by canopy::test::(anonymous "
                  "namespace)::Probe and by canopy::test::(anonymous namespace)::PartedProbe; "
                  "the second is refused");
    }
    // The first stays whole under both indexes; the refused one is in neither.
    ASSERT_NE(registry.find("Probe"), nullptr);
    EXPECT_EQ(registry.find("Probe")->cppType, std::type_index(typeid(Probe)));
    // The lookup by C++ type must lead to the same entry as the lookup by name, not to an equal
    // copy.
    EXPECT_EQ(registry.find<Probe>(), registry.find("Probe"));
    EXPECT_EQ(registry.find<PartedProbe>(), nullptr);
    EXPECT_EQ(registry.types().size(), 1u);
}

TEST(TypeRegistration, AReadOnlyFieldReadsThroughItsReaderAndRefusesWrites) {
    TypeInfo info;
    info.name = "Probe";
    TypeBuilder<Probe> t(info);
    // The reader decides the field's type: it returns a string, so the field is of kind String
    // although the member is a shared pointer. It also has to handle the empty pointer, which a
    // new Probe holds.
    t.readOnlyField<&Probe::pending>(
        [](const std::shared_ptr<int>& p) { return p ? std::to_string(*p) : "none"; });
    const FieldInfo* f = info.field("pending");
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->readOnly);
    EXPECT_EQ(f->type.kind, ValueKind::String);

    Probe probe;
    EXPECT_EQ(f->get(&probe).as<std::string>(), "none");
    probe.pending = std::make_shared<int>(7);
    EXPECT_EQ(f->get(&probe).as<std::string>(), "7");
    // A write is refused by returning false, not by throwing, and the pointed-to 7 stays as it
    // was.
    EXPECT_FALSE(f->set(&probe, Value("8")));
    EXPECT_EQ(*probe.pending, 7);
}

TEST(TypeRegistration, AFieldInsideAMemberIsReadAndWrittenInPlaceUnderItsOwnName) {
    TypeInfo info;
    info.name = "Probe";
    TypeBuilder<Probe> t(info);
    // An accessor has no member name to read, so the name is given. It must return a reference:
    // writes go through it into the slot itself, and a returned copy would lose them.
    t.fieldAt("firstPrice", [](Probe& p) -> int& { return p.slots[0].price; })
        .requiredFieldAt(
            "secondPrice", [](Probe & p) -> auto& { return p.slots[1].price; });
    const FieldInfo* first = info.field("firstPrice");
    const FieldInfo* second = info.field("secondPrice");
    ASSERT_TRUE(first && second);
    EXPECT_FALSE(first->required);
    EXPECT_TRUE(second->required);
    EXPECT_EQ(second->type.kind, ValueKind::Int);
    EXPECT_TRUE(info.bases.empty()) << "a value inside a member records no base type";

    Probe probe;
    // Writing 25 to the second slot must leave the first at 0, which shows that each accessor
    // keeps to its own element.
    EXPECT_TRUE(second->set(&probe, Value(25)));
    EXPECT_EQ(probe.slots[1].price, 25);
    EXPECT_EQ(probe.slots[0].price, 0);
    probe.slots[0].price = 5;
    EXPECT_EQ(first->get(&probe).as<int>(), 5);
    // Text does not convert to an int field; the caller learns of it only from the result.
    EXPECT_FALSE(first->set(&probe, Value("five")));
}

TEST(TypeRegistration, AFieldAndAnOperationMayShareAName) {
    // Renderer registers both a field and an operation called mainPicture.
    TypeInfo info;
    info.name = "Probe";
    TypeBuilder<Probe> t(info);
    // Fields and operations are looked up separately, so a name has to be unique only among its
    // own kind. Here `count` is the data member as a field and size() as an operation.
    EXPECT_NO_THROW(t.fields<&Probe::count>().operation("count", &Probe::size));
}

} // namespace
} // namespace canopy::test
