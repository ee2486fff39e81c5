// Scene and template files: what they build, and how a bad file is reported.

#include "platform/data/AssetLibrary.hpp"
#include "platform/data/LoadError.hpp"
#include "platform/data/SceneDocument.hpp"
#include "platform/data/Template.hpp"
#include "platform/scene/SceneLoader.hpp"
#include "support/TestRuntime.hpp"

#include <gtest/gtest.h>

#include <fstream>

namespace canopy {
namespace test {
// Loads scenes and templates from JSON and checks the objects that result, or the error text when
// a file is bad. Numbers and Holder describe their fields to the type system and are registered by
// name, so that the files can fill them; Holder gathers many kinds of field in one component. Good
// files come from the test data folder through a Runtime, while most bad ones are written to a
// temporary file by loadErrorOf, which returns the message for comparison with an expected
// fragment.
enum class Mood { Calm, Angry };
} // namespace test

// A specialization has to stand in a namespace that encloses the template, so the test namespace
// is closed before it and reopened after it. It must also come before the first use for Mood, in
// Holder::describe.
template <> const EnumInfo& enumInfo<test::Mood>() {
    // The numbers must match the enumerators' values. The table is built on the first call, so it
    // does not depend on the order in which globals are initialized.
    static const EnumInfo info{"Mood", {{"Calm", 0}, {"Angry", 1}}};
    return info;
}

namespace test {
namespace {

class Numbers : public Asset {
public:
    static void describe(TypeBuilder<Numbers>& t) {
        t.field("values", &Numbers::values).field("title", &Numbers::title);
    }
    std::vector<int> values;
    std::string title;
};
const TypeRegistration<Numbers> numbersType("SceneFileTestNumbers");

class Holder : public Component {
public:
    static void describe(TypeBuilder<Holder>& t) {
        t.field("target", &Holder::target)
            .field("recorder", &Holder::recorder)
            .field("trees", &Holder::trees)
            .field("config", &Holder::config)
            .field("speed", &Holder::speed)
            .field("mood", &Holder::mood)
            .field("spot", &Holder::spot)
            .field("onPing", &Holder::onPing);
    }
    Ref<SceneObject> target;
    Ref<HookRecorder> recorder;
    std::vector<Ref<SceneObject>> trees;
    AssetRef<Numbers> config;
    float speed = 0;
    // Starts as the value the scene does not set, so that reading Calm later proves the field was
    // loaded.
    Mood mood = Mood::Angry;
    Vector3 spot;
    CallBinding onPing;
};
// The JSON in the tests below uses this name as the component's "type" and expects it in error
// messages.
const TypeRegistration<Holder> holderType("SceneFileTestHolder");

RuntimeOptions dataOptions() {
    RuntimeOptions o = quietOptions();
    o.assetDir = CANOPY_TEST_DATA_DIR;
    return o;
}

// Returns the message of the LoadError, or an empty text when the file parses. Any other exception
// passes through and fails the calling test. The process id in the file name keeps parallel runs
// apart.
std::string loadErrorOf(const std::string& json) {
    const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                       ("canopy-scene-" + std::to_string(::getpid()) + ".json");
    // The unnamed stream closes here, so the parser sees the complete text.
    std::ofstream(file) << json;
    AssetLibrary assets(CANOPY_TEST_DATA_DIR);
    try {
        parseSceneFile(file, assets);
    } catch (const LoadError& e) {
        std::filesystem::remove(file);
        return e.what();
    }
    std::filesystem::remove(file);
    return "";
}

TEST(SceneFile, BuildsObjectsFieldsReferencesAndTemplateInstances) {
    Runtime rt(dataOptions());
    rt.scenes().readBuildList();
    ASSERT_TRUE(rt.scenes().load("grove"));
    // The load is carried out within this frame; the scene's objects can be found only afterwards.
    rt.frame(kFrame);

    SceneObject* keeper = rt.find("Keeper");
    ASSERT_NE(keeper, nullptr);
    auto* holder = keeper->getComponent<Holder>();
    ASSERT_NE(holder, nullptr);
    ASSERT_TRUE(holder->target);
    EXPECT_EQ(holder->target->path(), "Grove/Tree A/Crown");
    ASSERT_TRUE(holder->recorder);
    EXPECT_EQ(holder->recorder->label, "A") << "the instance's override wins over the template";
    // The null entry keeps its place in the list, so Tree B stays at index 2.
    ASSERT_EQ(holder->trees.size(), 3u);
    EXPECT_FALSE(holder->trees[1]) << "null is an empty reference on purpose";
    EXPECT_EQ(holder->trees[2]->name(), "Tree B");
    ASSERT_TRUE(holder->config);
    EXPECT_EQ(holder->config->values, (std::vector<int>{3, 1, 4}));
    EXPECT_FLOAT_EQ(holder->speed, 2.5f);
    EXPECT_EQ(holder->mood, Mood::Calm);
    EXPECT_EQ(holder->spot, (Vector3{1, 2, 3}));
    ASSERT_TRUE(holder->onPing.target);
    EXPECT_EQ(holder->onPing.target->object().name(), "Tree B");

    // References inside a template lead to the instance's own objects.
    SceneObject* treeB = holder->trees[2].get();
    auto* inner = treeB->getComponent<Holder>();
    // Compared by address with this tree's own Crown, so a reference into the template or into
    // Tree A would fail.
    EXPECT_EQ(inner->target.get(), treeB->findChild("Crown"));
    EXPECT_EQ(inner->recorder->label, "tree");
    EXPECT_NEAR(treeB->findChild("Crown")->transform().position().y, 3.0f, 1e-5f);
    EXPECT_NEAR(treeB->transform().eulerAngles().y, 90.0f, 1e-3f);
}

TEST(SceneFile, InstantiateCopiesATemplateAtAPose) {
    Runtime rt(dataOptions());
    auto tree = rt.assets().loadTemplate("templates/tree.json");
    SceneObject& a = rt.instantiate(*tree, {1, 0, 2}, Quaternion::euler(0, 180, 0));
    SceneObject& b = rt.instantiate(*tree, {5, 0, 5}, Quaternion::identity());
    EXPECT_NE(&a, &b);
    EXPECT_EQ(a.getComponent<Holder>()->target.get(), a.findChild("Crown"));
    // Half a turn about y negates a local x offset, so a world x equal to the tree's own shows
    // that the Crown has no sideways offset.
    EXPECT_NEAR(a.findChild("Crown")->transform().position().x, 1.0f, 1e-5f);
    // No frame has run in this test, so the hook must have run inside instantiate.
    EXPECT_TRUE(a.getComponent<HookRecorder>()->wasCreated()) << "creation hooks ran at once";
}

// Each row holds one fault and a fragment its message must contain. Places are written as object
// path, colon, component type, dot, field, as in "A/B:HookRecorder.lable".
TEST(SceneFile, BadFilesNameTheFileTheObjectAndTheField) {
    struct Case {
        const char* json;
        const char* mentions;
    };
    // The number rows guard against silent narrowing. 1e300 and -1e39 fit a double but not a
    // float, whose limit is about 3.4e38. 4294967296 is 2 to the power 32 and would become 0, the
    // valid value Calm, if cut to 32 bits.
    const Case cases[] = {
        {R"({"objects": [{"name": "A", "components": [{"type": "NoSuchType"}]}]})",
         "unknown component type \"NoSuchType\""},
        {R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "HookRecorder", "fields": {"lable": 1}}]}]}]})",
         "A/B:HookRecorder.lable"},
        {R"({"objects": [{"name": "A", "components": [{"type": "HookRecorder", "fields": {"label": 3}}]}]})",
         "expected a text"},
        {R"({"objects": [{"name": "A", "components": [{"type": "SceneFileTestHolder", "fields": {"target": "A/Nowhere"}}]}]})",
         "reference \"A/Nowhere\" leads to no object"},
        {R"({"objects": [{"name": "A"}, {"name": "B", "components": [{"type": "SceneFileTestHolder", "fields": {"recorder": "A"}}]}]})",
         "object \"A\" has no HookRecorder"},
        {R"({"objects": [{"name": "A", "components": [{"type": "SceneFileTestHolder", "fields": {"mood": "Sleepy"}}]}]})",
         "\"Sleepy\" is not a value of Mood"},
        {R"({"objects": [{"name": "A", "components": [{"type": "SceneFileTestHolder", "fields": {"config": "config/missing.json"}}]}]})",
         "SceneFileTestHolder.config"},
        {R"({"objects": [{"name": "A", "colour": 1}]})", "unknown key \"colour\""},
        {R"({"objects": [{"template": "templates/tree.json", "name": "T", "overrides": {"Crown:HookRecorder.label": "x"}}]})",
         "no HookRecorder component"},
        {R"({"objects": [{"name": "A", "components": [{"type": "SceneFileTestHolder", "fields": {"onPing": {"target": "A", "type": "HookRecorder", "operation": "Ping"}}}]}]})",
         "object \"A\" has no HookRecorder"},
        {R"({"objects": [ {"name": "A",} ]})", "is not valid JSON"},
        {R"({"objects": [{"name": "A", "components": [{"type": "SceneFileTestHolder", "fields": {"speed": 1e300}}]}]})",
         "A:SceneFileTestHolder.speed: number out of range"},
        {R"({"objects": [{"name": "A", "components": [{"type": "SceneFileTestHolder", "fields": {"mood": 4294967296}}]}]})",
         "A:SceneFileTestHolder.mood: integer out of range"},
        {R"({"objects": [{"name": "A", "components": [{"type": "SceneFileTestHolder", "fields": {"spot": [0, -1e39, 0]}}]}]})",
         "A:SceneFileTestHolder.spot: number out of range"},
    };
    for (const Case& c : cases) {
        const std::string error = loadErrorOf(c.json);
        EXPECT_NE(error.find(c.mentions), std::string::npos) << c.json << "\n  gave: " << error;
        // This is the start of the temporary file's name in loadErrorOf; the two must stay the
        // same.
        EXPECT_NE(error.find("canopy-scene-"), std::string::npos) << "names the file: " << error;
    }
}

// Builds a chain of objects, each the only child of the one before, with loops rather than
// recursion so that depth costs no stack. A depth of 2 gives {"objects": [{"name": "n",
// "children": [{"name": "n"}]}]}.
std::string nestedObjects(int depth) {
    std::string json = R"({"objects": [)";
    for (int i = 0; i < depth; ++i) {
        json += std::string(i ? R"(, "children": [)" : "") + R"({"name": "n")";
    }
    for (int i = 0; i < depth; ++i) {
        // Closes from the innermost object outwards. All but the outermost also close the
        // "children" list they stand in; the outermost stands in "objects", which the return line
        // closes.
        json += i + 1 < depth ? "}]" : "}";
    }
    return json + "]}";
}

TEST(SceneFile, NestingIsLimitedBeforeAnyReaderRecurses) {
    // Deep enough to overflow the stack of a recursive reader or of a copy of the value.
    const std::string deepObjects = nestedObjects(10'000);
    // Here the objects are shallow and one field's value is 10,000 arrays deep, which falls under
    // the separate limit for values.
    const std::string deepValue =
        R"({"objects": [{"name": "A", "components": [{"type": "SceneFileTestHolder", )"
        R"("fields": {"trees": )" +
        std::string(10'000, '[') + std::string(10'000, ']') + "}}]}]}";
    struct Case {
        std::string json;
        const char* mentions;
    };
    const Case cases[] = {
        {deepObjects, "objects are nested deeper than 256 levels"},
        {nestedObjects(257), "objects are nested deeper than 256 levels"},
        {deepValue, "a value is nested deeper than 64 levels"},
    };
    for (const Case& c : cases) {
        const std::string error = loadErrorOf(c.json);
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        EXPECT_NE(error.find("canopy-scene-"), std::string::npos) << "names the file: " << error;
    }
    // Together with the 257 case this fixes the limit exactly; an empty text means the file
    // parsed.
    EXPECT_EQ(loadErrorOf(nestedObjects(256)), "") << "256 levels are allowed";
}

TEST(SceneFile, ABadSceneLoadsNothingAndKeepsTheCurrentScene) {
    Runtime rt(dataOptions());
    rt.scenes().readBuildList();
    rt.scenes().load("startMenu");
    rt.frame(kFrame);
    rt.scenes().load("broken");
    // The error comes out of the frame that carries out the load, not out of load() itself.
    EXPECT_THROW(rt.frame(kFrame), LoadError);
    // The old scene's object and name are both still there, so the failed load replaced nothing.
    EXPECT_NE(rt.find("Title"), nullptr);
    EXPECT_EQ(rt.scenes().activeSceneName(), "startMenu");
}

} // namespace
} // namespace test
} // namespace canopy
