// What a component type asks of its object (required references, components beside it or
// above it, a first child, its own checks) is a load error naming the file, the object path
// and Type.field, never a half-wired object in play.

#include "platform/data/AssetLibrary.hpp"
#include "platform/data/LoadError.hpp"
#include "platform/data/SceneDocument.hpp"
#include "platform/data/Template.hpp"
#include "platform/registry/TypeRegistry.hpp"
#include "platform/scene/RuntimeInternals.hpp"
#include "platform/scene/Scene.hpp"
#include "support/SceneFaults.hpp"
#include "support/TestRuntime.hpp"

#include <gtest/gtest.h>

#include <fstream>

namespace canopy::test {
namespace {

// Declares small component types, each with one kind of demand on its object, and checks that
// unmet demands are caught when a scene loads or a template copy becomes active. Each type lists
// its demands in describe(), and a namespace-scope registration makes it known under the name that
// the scene JSON uses. The first tests question the registry and load scene texts for their error
// messages. The later ones run a Runtime and use a shared hook journal to show that refused
// objects get no callbacks.
class RequiredBase : public Component {
public:
    static void describe(TypeBuilder<RequiredBase>& t) { t.fields<&RequiredBase::size>(); }
    int size = 0;
};
// Constructed during static initialisation, so the name is registered before any test looks it up
// or loads a scene with it.
const TypeRegistration<RequiredBase> baseType("RequiredRefsBase");

/// Registers its base's field through the base's member, which records the base.
class RequiredDerived : public RequiredBase {
public:
    static void describe(TypeBuilder<RequiredDerived>& t) { t.fields<&RequiredBase::size>(); }
};
const TypeRegistration<RequiredDerived> derivedType("RequiredRefsDerived");

/// Registers nothing of its base, so it names it.
class RequiredDeclared : public RequiredBase {
public:
    static void describe(TypeBuilder<RequiredDeclared>& t) { t.derivesFrom<RequiredBase>(); }
};
const TypeRegistration<RequiredDeclared> declaredType("RequiredRefsDeclared");

class Needy : public Component {
public:
    static void describe(TypeBuilder<Needy>& t) {
        // A missing or null target is a fault, and so is a null element of targets, but an empty
        // targets list passes. The third field may stay unset.
        t.requiredFields<&Needy::target, &Needy::targets>().fields<&Needy::optional>();
    }
    Ref<SceneObject> target;
    std::vector<Ref<SceneObject>> targets;
    Ref<SceneObject> optional;
};
const TypeRegistration<Needy> needyType("RequiredRefsNeedy");

class NeedsBeside : public Component {
public:
    // A component of a derived type meets the demand too, which is why the registry must know the
    // base of each type.
    static void describe(TypeBuilder<NeedsBeside>& t) { t.needsComponents<RequiredBase>(); }
};
const TypeRegistration<NeedsBeside> besideType("RequiredRefsNeedsBeside");

class NeedsAbove : public Component {
public:
    // The object itself counts as well as its parents, at any height: a base two levels up is
    // enough, one on an unrelated root is not.
    static void describe(TypeBuilder<NeedsAbove>& t) { t.needsComponentsInParents<RequiredBase>(); }
};
const TypeRegistration<NeedsAbove> aboveType("RequiredRefsNeedsAbove");

class NeedsChild : public Component {
public:
    static void describe(TypeBuilder<NeedsChild>& t) { t.needsFirstChild(); }
};
const TypeRegistration<NeedsChild> childType("RequiredRefsNeedsChild");

class Checked : public Component {
public:
    static void describe(TypeBuilder<Checked>& t) {
        // An empty string means the check passed; other text becomes part of the load error.
        // startindex may equal the number of items: with 2 items, 2 passes and 3 is refused.
        t.fields<&Checked::startindex, &Checked::items>().check([](const Checked& c) {
            return c.startindex <= static_cast<int>(c.items.size())
                       ? std::string()
                       : "startindex " + std::to_string(c.startindex) + " is beyond the " +
                             std::to_string(c.items.size()) + " elements of items";
        });
    }
    int startindex = 0;
    std::vector<Ref<SceneObject>> items;
};
const TypeRegistration<Checked> checkedType("RequiredRefsChecked");

class Spawner : public Component {
public:
    static void describe(TypeBuilder<Spawner>& t) { t.fields<&Spawner::prefab>(); }
    // Naming a template here makes the scene load check that template too, although no copy of it
    // exists yet.
    AssetRef<Template> prefab;
};
const TypeRegistration<Spawner> spawnerType("RequiredRefsSpawner");

// The caller must remove the file.
std::filesystem::path writeScene(const std::string& json) {
    const std::filesystem::path file = temporarySceneFile("canopy-required-");
    std::ofstream(file) << json;
    return file;
}

// Gives the error text, or an empty string when the scene loads.
std::string loadErrorOf(const std::string& json) {
    return sceneTextLoadError(json, "canopy-required-", CANOPY_TEST_DATA_DIR);
}

// Takes one or more objects as JSON text, separated by commas, without the enclosing brackets.
std::string scene(const std::string& objects) {
    return R"({"objects": [)" + objects + "]}";
}

TEST(RequiredReferences, SubtypesAreKnownFromTheRegistryWithoutAnInstance) {
    const TypeRegistry& registry = TypeRegistry::global();
    const auto derives = [&](const char* type, const char* base) {
        // Both results of find are dereferenced, so the names passed in must be registered.
        return registry.derivesFrom(*registry.find(type), *registry.find(base));
    };
    EXPECT_TRUE(derives("BoxCollider", "Collider"));
    EXPECT_TRUE(derives("Text", "Widget"));
    EXPECT_TRUE(derives("RequiredRefsDerived", "RequiredRefsBase"));
    EXPECT_TRUE(derives("RequiredRefsDeclared", "RequiredRefsBase"));
    // The relation runs one way only, from the derived type to its base.
    EXPECT_FALSE(derives("Collider", "BoxCollider"));
    EXPECT_FALSE(derives("Text", "Collider"));
}

TEST(RequiredReferences, EachFaultNamesTheFileTheObjectAndWhatIsMissing) {
    struct Case {
        std::string json;
        std::vector<std::string> mentions; // Empty: the scene loads.
    };
    // The cases go in pairs where possible, a fault beside a near twin that loads. Null counts as
    // unset, just like an absent field, and elements are numbered from 0, so the null in ["A",
    // null] is element 1. Objects are named by their path from the root, as in A/B.
    const Case cases[] = {
        {scene(R"({"name": "A", "components": [{"type": "RequiredRefsNeedy"}]})"),
         {"A:RequiredRefsNeedy.target", "is required but not set"}},
        {scene(R"({"name": "A", "components": [{"type": "RequiredRefsNeedy",
                 "fields": {"target": null, "targets": []}}]})"),
         {"A:RequiredRefsNeedy.target", "is required but not set"}},
        {scene(R"({"name": "A", "components": [{"type": "RequiredRefsNeedy",
                 "fields": {"target": "A", "targets": ["A", null]}}]})"),
         {"A:RequiredRefsNeedy.targets", "element 1 is required but not set"}},
        {scene(R"({"name": "A", "components": [{"type": "RequiredRefsNeedy",
                 "fields": {"target": "A", "targets": []}}]})"),
         {}},
        {scene(R"({"name": "A", "children": [{"name": "B",
                 "components": [{"type": "RequiredRefsNeedsBeside"}]}]})"),
         {"A/B:RequiredRefsNeedsBeside", "needs a RequiredRefsBase on its object"}},
        {scene(R"({"name": "A", "components": [{"type": "RequiredRefsNeedsBeside"},
                 {"type": "RequiredRefsDerived"}]})"),
         {}},
        {scene(R"({"name": "A", "components": [{"type": "RequiredRefsNeedsBeside"},
                 {"type": "RequiredRefsDeclared"}]})"),
         {}},
        {scene(R"({"name": "A", "components": [{"type": "RequiredRefsDerived"}],
                 "children": [{"name": "B", "children": [{"name": "C",
                 "components": [{"type": "RequiredRefsNeedsAbove"}]}]}]})"),
         {}},
        {scene(R"({"name": "A", "children": [{"name": "B",
                 "components": [{"type": "RequiredRefsNeedsAbove"}]}]},
                 {"name": "Z", "components": [{"type": "RequiredRefsBase"}]})"),
         {"A/B:RequiredRefsNeedsAbove", "needs a RequiredRefsBase on its object or a parent"}},
        {scene(R"({"name": "A", "components": [{"type": "RequiredRefsNeedsChild"}]})"),
         {"A:RequiredRefsNeedsChild", "needs a first child"}},
        // Template instances are checked after their overrides.
        {scene(R"({"template": "templates/needy.json", "name": "Inst"})"),
         {"Inst:RequiredRefsNeedy.target", "is required but not set"}},
        {scene(R"({"template": "templates/needy.json", "name": "Inst",
                 "overrides": {":RequiredRefsNeedy.target": "Inst"}})"),
         {}},
        // A template the scene names, to be copied at run time, must be whole on its own.
        {scene(R"({"name": "S", "components": [{"type": "RequiredRefsSpawner",
                 "fields": {"prefab": "templates/needy.json"}}]})"),
         {"S:RequiredRefsSpawner.prefab", "templates/needy.json",
          "Needy:RequiredRefsNeedy.target"}},
    };
    for (const Case& c : cases) {
        const std::string error = loadErrorOf(c.json);
        // A case without mentions must load, so even an error with unexpected wording fails it.
        if (c.mentions.empty()) {
            EXPECT_EQ(error, "") << c.json;
            continue;
        }
        // The prefix of the temporary file's name stands for the whole name, which differs from
        // run to run.
        EXPECT_NE(error.find("canopy-required-"), std::string::npos) << "names the file: " << error;
        for (const std::string& m : c.mentions) {
            EXPECT_NE(error.find(m), std::string::npos) << c.json << "\n  gave: " << error;
        }
    }
}

// Gives the run-time tests a journal that HookRecorder components write to through a static
// pointer. TearDown clears the pointer so that no later test writes into a destroyed vector.
struct RequiredAtRunTime : ::testing::Test {
    void SetUp() override { HookRecorder::journal = &journal; }
    void TearDown() override { HookRecorder::journal = nullptr; }

    RuntimeOptions options() const {
        RuntimeOptions o = quietOptions();
        o.assetDir = CANOPY_TEST_DATA_DIR;
        return o;
    }
    /// Loads `json` as the active scene the way a scene switch does.
    void switchTo(Runtime& rt, const std::string& json) {
        const std::filesystem::path file = writeScene(json);
        SceneDocument doc;
        // The file is removed on both ways out. A parse error is passed on after that, and the
        // switch below is not reached.
        try {
            doc = parseSceneFile(file, rt.assets());
        } catch (...) {
            std::filesystem::remove(file);
            throw;
        }
        std::filesystem::remove(file);
        RuntimeInternals(rt).switchScene(std::make_unique<Scene>("test", -1), doc.roots);
    }

    std::vector<std::string> journal;
};

TEST_F(RequiredAtRunTime, AFailedCheckOfABuiltSceneLoadsNothingAndKeepsTheCurrentOne) {
    Runtime rt(options());
    switchTo(rt, scene(R"({"name": "Keep"})"));
    try {
        // The recorder sits on the same object as the failing check, so any hook run before the
        // refusal would leave a line in the journal. Item is listed twice, which makes 2 elements
        // against a startindex of 3.
        switchTo(rt, scene(R"({"name": "Item"}, {"name": "C", "components": [
            {"type": "HookRecorder", "fields": {"label": "c"}},
            {"type": "RequiredRefsChecked", "fields": {"startindex": 3, "items": ["Item", "Item"]}}]})"));
        // Reached only if nothing was thrown; without it a scene that loads would skip the checks
        // in the handler.
        ADD_FAILURE() << "the check should have failed the load";
    } catch (const LoadError& e) {
        const std::string error = e.what();
        EXPECT_NE(error.find("canopy-required-"), std::string::npos) << error;
        EXPECT_NE(error.find("C:RequiredRefsChecked"), std::string::npos) << error;
        EXPECT_NE(error.find("startindex 3 is beyond the 2 elements of items"), std::string::npos)
            << error;
    }
    // A frame after the refusal shows that the runtime still works and still holds the earlier
    // scene.
    rt.frame(kFrame);
    EXPECT_NE(rt.find("Keep"), nullptr);
    EXPECT_EQ(rt.find("C"), nullptr);
    EXPECT_TRUE(journal.empty()) << "no hook of the refused scene ran: " << journal.front();
}

TEST_F(RequiredAtRunTime, ACopyThatFailsAtItsFirstActivationIsRefusedAndNeverRuns) {
    Runtime rt(options());
    const auto needy = rt.assets().loadTemplate("templates/needy.json");
    // A bad copy does not throw here, unlike a bad scene. The caller gets a valid reference to an
    // object that is marked refused and due for destruction, and the reason goes to the log.
    SceneObject& copy = rt.instantiate(*needy, {}, Quaternion::identity());
    EXPECT_TRUE(copy.refused());
    EXPECT_TRUE(copy.isDestroyRequested());
    EXPECT_TRUE(rt.log().contains(
        "templates/needy.json: Needy:RequiredRefsNeedy.target: is required but not set"));

    // Saved inactive: checked when first activated, after the caller had its chance to wire it.
    const auto later = rt.assets().loadTemplate("templates/needyInactive.json");
    SceneObject& refused = rt.instantiate(*later, {}, Quaternion::identity());
    SceneObject& wired = rt.instantiate(*later, {}, Quaternion::identity());
    // Still inactive, so its missing target has not been checked yet.
    EXPECT_FALSE(refused.refused());
    // Must come before setActive, since the first activation runs the check.
    wired.getComponent<Needy>()->target = &wired;
    refused.setActive(true);
    wired.setActive(true);
    EXPECT_TRUE(refused.refused());
    EXPECT_FALSE(wired.refused());
    rt.frame(kFrame);
    // Each hook appears once. The refused copy comes from the same template, so its hooks would
    // have added the same lines again.
    EXPECT_EQ(journal, (std::vector<std::string>{"needy:create", "needy:enable", "needy:start",
                                                 "needy:update", "needy:late", "needy:gui"}))
        << "only the wired copy runs";
}

} // namespace
} // namespace canopy::test
