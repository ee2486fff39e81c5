// Interface widgets: click bindings, what a click needs to go through, and the ranges that
// sliders, image fills and scroll positions keep.

#include "platform/scene/SceneLoader.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/ScrollView.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/Toggle.hpp"
#include "support/TestRuntime.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <unistd.h>

namespace canopy::test {
namespace {

/// What a button would call: an operation with an int argument and one without.
class Tally : public Component {
public:
    // The two operations differ in the number of arguments, which lets the tests bind one with too
    // few. Bindings and scene files look them up by these names.
    static void describe(TypeBuilder<Tally>& t) {
        t.field("calls", &Tally::calls)
            .operation("Add", &Tally::Add)
            .operation("Mark", &Tally::Mark);
    }
    // Records the argument in the text, so a test can check the order of the calls and their
    // values with one comparison.
    void Add(int amount) { calls.push_back("Add " + std::to_string(amount)); }
    void Mark() { calls.push_back("Mark"); }
    std::vector<std::string> calls;
};
const TypeRegistration<Tally> tallyType("InterfaceWidgetsTestTally");

// Builds a binding without checking it. An unknown operation or an unsuitable argument passes
// through here, and comes to light when the button is clicked.
CallBinding bind(Component& target, std::string operation, std::optional<Value> argument = {}) {
    CallBinding b;
    b.target = Ref<Component>(&target);
    b.operation = std::move(operation);
    // With no argument given, b.argument keeps its default, which is how an operation such as Mark
    // is bound.
    if (argument) {
        b.argument = std::make_shared<Value>(*argument);
    }
    return b;
}

// Members are initialised in the order they are declared, so rt must come first and each parent
// before its child. Moving a line up could use a reference that is not yet bound.
struct Canvas {
    std::unique_ptr<Runtime> rt = makeRuntime();
    SceneObject& root = rt->createObject("Canvas");
    SceneObject& panel = rt->createObject("Panel", &root);
    SceneObject& play = rt->createObject("Play", &panel);
    Button& button = play.addComponent<Button>();
    Tally& tally = rt->createObject("Manager").addComponent<Tally>();
};

TEST(InterfaceWidgets, AClickRunsEveryBindingInOrderWithItsArgument) {
    Canvas c;
    // Add is bound on both sides of Mark with different values, so swapped calls or mixed-up
    // arguments would change the recorded list.
    c.button.addOnClick(bind(c.tally, "Add", Value(3)));
    c.button.addOnClick(bind(c.tally, "Mark"));
    c.button.addOnClick(bind(c.tally, "Add", Value(-1)));

    EXPECT_TRUE(c.button.click());
    EXPECT_EQ(c.tally.calls, (std::vector<std::string>{"Add 3", "Mark", "Add -1"}));
}

TEST(InterfaceWidgets, ABrokenBindingIsLoggedAndTheOthersStillRun) {
    struct Case {
        const char* name;
        // Takes the canvas because each case gets a new one, and the binding must point at a
        // component living in that runtime.
        std::function<CallBinding(Canvas&)> binding;
        const char* logged;
    };
    const Case cases[] = {
        {"unknown operation", [](Canvas& c) { return bind(c.tally, "Subtract", Value(1)); },
         "has no such operation"},
        {"argument missing", [](Canvas& c) { return bind(c.tally, "Add"); }, "takes 1 argument(s)"},
        {"argument of the wrong kind",
         [](Canvas& c) { return bind(c.tally, "Add", Value("three")); }, "wrong kind"},
        {"target destroyed",
         [](Canvas& c) {
             // The binding is made after destroy(), which relies on the component still being in
             // memory at that point. No frame runs before the click, so the click itself has to
             // notice that the target is gone.
             Tally& doomed = c.rt->createObject("Doomed").addComponent<Tally>();
             c.rt->destroy(doomed.object());
             return bind(doomed, "Mark");
         },
         "target is gone"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Canvas c;
        c.button.addOnClick(k.binding(c));
        // A sound binding placed after the broken one; its "Mark" in the tally shows that the
        // failure did not end the run.
        c.button.addOnClick(bind(c.tally, "Mark"));
        // True means that the button took the click, not that each bound call succeeded.
        EXPECT_TRUE(c.button.click());
        EXPECT_EQ(c.tally.calls, (std::vector<std::string>{"Mark"}));
        EXPECT_TRUE(c.rt->log().contains(k.logged));
        EXPECT_TRUE(c.rt->log().contains("bound to Canvas/Panel/Play"))
            << "the line names the button";
    }
}

TEST(InterfaceWidgets, AButtonIgnoresClicksUnlessShownEnabledAndInteractable) {
    struct Case {
        const char* name;
        std::function<void(Canvas&)> arrange;
        bool clicks;
    };
    const Case cases[] = {
        {"shown and interactable", [](Canvas&) {}, true},
        {"not interactable", [](Canvas& c) { c.button.setInteractable(false); }, false},
        {"its object hidden", [](Canvas& c) { c.play.setActive(false); }, false},
        {"its panel hidden", [](Canvas& c) { c.panel.setActive(false); }, false},
        {"component disabled", [](Canvas& c) { c.button.setEnabled(false); }, false},
        {"panel hidden and shown again",
         [](Canvas& c) {
             // Hiding and showing the parent must bring the button back without touching the
             // button itself.
             c.panel.setActive(false);
             c.panel.setActive(true);
         },
         true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Canvas c;
        c.button.addOnClick(bind(c.tally, "Mark"));
        k.arrange(c);
        // clickable() and click() must agree: a button that reports itself not clickable also
        // refuses the click and makes no call.
        EXPECT_EQ(c.button.clickable(), k.clicks);
        EXPECT_EQ(c.button.click(), k.clicks);
        EXPECT_EQ(c.tally.calls.size(), k.clicks ? 1u : 0u);
    }
}

TEST(InterfaceWidgets, ATogglesBindingsRunOnEveryChangeOfStateAndOnlyThen) {
    Canvas c;
    Toggle& toggle = c.panel.addComponent<Toggle>();
    toggle.addOnValueChanged(bind(c.tally, "Mark"));

    // A new toggle is already off, so this sets the value it has.
    toggle.setIsOn(false);
    EXPECT_TRUE(c.tally.calls.empty()) << "no change, no call";
    EXPECT_TRUE(toggle.click());
    EXPECT_TRUE(toggle.isOn());
    // The setter runs the bindings as a click does: one call from click() and one from here make
    // 2.
    toggle.setIsOn(false);
    EXPECT_EQ(c.tally.calls.size(), 2u);

    toggle.setInteractable(false);
    // A refused click changes neither the state nor the number of calls, which stays at 2.
    EXPECT_FALSE(toggle.click());
    EXPECT_FALSE(toggle.isOn());
    EXPECT_EQ(c.tally.calls.size(), 2u);
}

TEST(InterfaceWidgets, ASliderKeepsItsValueInItsRange) {
    struct Case {
        float min, max;
        bool whole;
        float set;
        float expected;
    };
    // Besides plain clamping, the table covers an empty range (1 to 1 gives 1), whole numbers (2.6
    // becomes 3, and 0.6 becomes 1 within 0.5 to 2.5), and bounds the wrong way round (minimum 5,
    // maximum 0, where 9 gives 5).
    const Case cases[] = {
        {0, 5, false, 3.5f, 3.5f}, {0, 5, false, 7, 5},       {0, 5, false, -2, 0},
        {1, 1, false, 4, 1},       {0, 5, true, 2.6f, 3},     {0.5f, 2.5f, true, 0.6f, 1},
        {5, 0, false, 9, 5},       {-1, 1, false, -1.5f, -1},
    };
    Canvas c;
    Slider& slider = c.play.addComponent<Slider>();
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message()
                     << "[" << k.min << ", " << k.max << "] whole " << k.whole << " set " << k.set);
        // One slider serves all the cases, so the bounds may be reversed for a moment: going from
        // 0.5..2.5 to 5..0, the minimum is 5 while the maximum is still 2.5. The value is set
        // last, so that it meets the finished range.
        slider.setMinValue(k.min);
        slider.setMaxValue(k.max);
        slider.setWholeNumbers(k.whole);
        slider.setValue(k.set);
        EXPECT_FLOAT_EQ(slider.value(), k.expected);
    }
}

TEST(InterfaceWidgets, ASliderFollowsAChangeOfItsBoundsAndAFieldWrittenFromOutside) {
    Canvas c;
    Slider& slider = c.play.addComponent<Slider>();
    slider.setMaxValue(5);
    slider.setValue(5);
    // Lowering the maximum below the value brings the value down from 5 to 3, which is then the
    // full end of the bar, so the normalized value is 1.
    slider.setMaxValue(3);
    EXPECT_FLOAT_EQ(slider.value(), 3);
    EXPECT_FLOAT_EQ(slider.normalizedValue(), 1);

    // A tool or a scene file writes the field itself, as the registry has it.
    const FieldInfo* value = slider.type().field("value");
    ASSERT_NE(value, nullptr);
    // This write bypasses setValue(), yet value() must still answer within the range: 9 reads as
    // 3.
    ASSERT_TRUE(value->set(slider.type().instanceOf(slider), Value(9.0f)));
    EXPECT_FLOAT_EQ(slider.value(), 3);
    // Starting from the shown 3 gives 2. Starting from the written 9 would give 8, which clamps to
    // 3, and the bar would seem stuck.
    slider.setValue(slider.value() - 1);
    EXPECT_FLOAT_EQ(slider.value(), 2) << "lowering a bar starts from what it shows";
}

TEST(InterfaceWidgets, AnImageFillStaysBetweenEmptyAndFull) {
    struct Case {
        float start, change, expected;
    };
    // Changes that overshoot stop at the ends: 0.2 - 0.3 would be -0.1 and gives 0, while 0.9 +
    // 0.5 would be 1.4 and gives 1.
    const Case cases[] = {
        {1, -0.3f, 0.7f}, {0.2f, -0.3f, 0}, {0, -0.3f, 0}, {0.9f, 0.5f, 1}, {1, 0, 1},
    };
    Canvas c;
    Image& bar = c.play.addComponent<Image>();
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.start << " + " << k.change);
        bar.setFillAmount(k.start);
        bar.setFillAmount(bar.fillAmount() + k.change);
        // A tolerance is used because sums such as 1 - 0.3 are not exact in float.
        EXPECT_NEAR(bar.fillAmount(), k.expected, 1e-6f);
    }
}

TEST(InterfaceWidgets, AScrollPositionStaysBetweenTheEnds) {
    struct Case {
        float set, expected;
    };
    const Case cases[] = {{0.33f, 0.33f}, {0.93f, 0.93f}, {1.4f, 1}, {-0.2f, 0}, {1, 1}};
    Canvas c;
    ScrollView& row = c.panel.addComponent<ScrollView>();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.set);
        row.setHorizontalNormalizedPosition(k.set);
        EXPECT_FLOAT_EQ(row.horizontalNormalizedPosition(), k.expected);
    }
}

/// A throwaway asset folder holding one scene, written by the test.
class SceneFolder {
public:
    // The process id and a counter make the folder name, so that test programs running side by
    // side, and several folders within one, do not share files.
    explicit SceneFolder(const std::string& sceneJson) {
        root_ = std::filesystem::temp_directory_path() /
                ("canopy-ui-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
        // Must come before the writes, because an ofstream does not create missing folders.
        std::filesystem::create_directories(root_ / "scenes");
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // before a runtime reads it.
        std::ofstream(root_ / "scenes/build.json")
            << R"({"scenes": [{"name": "ui", "file": "scenes/ui.json"}]})";
        std::ofstream(root_ / "scenes/ui.json") << sceneJson;
    }
    ~SceneFolder() {
        // The overload taking an error code keeps a failed removal from throwing out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    const std::filesystem::path& root() const { return root_; }

private:
    static inline int counter_ = 0;
    std::filesystem::path root_;
};

TEST(InterfaceWidgets, SceneFilesPlaceWidgetsAndBindTheirClicks) {
    // Declared before the runtime so that it is destroyed after it, and the files stay in place
    // while the runtime is alive. The slider's value 8 stands before its maxValue 5 on purpose,
    // and fillAmount 1.5 is out of range.
    const SceneFolder folder(R"({ "objects": [
      { "name": "Manager", "components": [ { "type": "InterfaceWidgetsTestTally" } ] },
      { "name": "Canvas", "children": [
        { "name": "Play", "components": [
          { "type": "Button", "fields": { "rect": [10, 20, 100, 30], "onClick": [
            { "target": "Manager", "type": "InterfaceWidgetsTestTally", "operation": "Add", "argument": 2 },
            { "target": "Manager", "type": "InterfaceWidgetsTestTally", "operation": "Mark" } ] } } ],
          "children": [ { "name": "Label", "components": [
            { "type": "Text", "fields": { "text": "Play", "alignment": "MiddleCenter", "fontSize": 20 } } ] } ] },
        { "name": "Bar", "components": [
          { "type": "Slider", "fields": { "value": 8, "maxValue": 5 } },
          { "type": "Image", "fields": { "fillAmount": 1.5, "color": [1, 0, 0] } } ] } ] } ] })");
    RuntimeOptions o = quietOptions();
    o.assetDir = folder.root();
    Runtime rt(o);
    // The build list ties the name "ui" to its file, so it is read before the scene is loaded by
    // that name.
    rt.scenes().readBuildList();
    ASSERT_TRUE(rt.scenes().load("ui"));
    rt.frame(kFrame);

    auto* button = rt.find("Canvas/Play")->getComponent<Button>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->rect(), (Rect{10, 20, 100, 30}));
    auto* label = rt.find("Canvas/Play/Label")->getComponent<Text>();
    EXPECT_EQ(label->text(), "Play");
    EXPECT_EQ(label->alignment(), TextAlignment::MiddleCenter);
    EXPECT_FLOAT_EQ(rt.find("Canvas/Bar")->getComponent<Slider>()->value(), 5)
        << "the value is brought into the range the file gives, whatever the field order";
    EXPECT_FLOAT_EQ(rt.find("Canvas/Bar")->getComponent<Image>()->fillAmount(), 1);

    // Clicking checks that the scene's bindings were resolved to the Tally on Manager, with the
    // JSON number 2 passed as the int of Add and Mark bound without an argument.
    ASSERT_TRUE(button->click());
    EXPECT_EQ(rt.find("Manager")->getComponent<Tally>()->calls,
              (std::vector<std::string>{"Add 2", "Mark"}));
}

} // namespace
} // namespace canopy::test
