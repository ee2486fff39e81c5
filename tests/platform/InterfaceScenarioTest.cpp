// The interface's scenario commands and expectations, run through the scenario runner on a
// small menu built in code.

#include "app/scenario/ScenarioRunner.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/ImmediateGui.hpp"
#include "platform/ui/Interface.hpp"
#include "platform/ui/ScrollView.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/Toggle.hpp"
#include "support/ScenarioText.hpp"
#include "support/TestRuntime.hpp"

#include <gtest/gtest.h>

namespace canopy::test {
namespace {

// Stands in for a game's menu. `level` is written by button clicks through a named operation, and
// `jumps` by a control drawn in the immediate interface, so scenarios can see the effect of both
// kinds of press.
class Menu : public Component {
public:
    // These names are what the scenarios use: `Manager:InterfaceScenarioTestMenu.level` reaches
    // the field, and the buttons call `startLevel` by name.
    static void describe(TypeBuilder<Menu>& t) {
        t.field("level", &Menu::level)
            .field("jumps", &Menu::jumps)
            .operation("startLevel", &Menu::startLevel);
    }
    void startLevel(int index) { level = index; }
    // Stays at -1 until a button is clicked, as the buttons here pass 1.
    int level = -1;
    int jumps = 0;

protected:
    void onGui() override {
        // The control is drawn and asked about in the same call. A press requested by a scenario
        // is therefore seen only when the next pass gets here.
        if (runtime().service<ImmediateGui>().button({25, 15, 100, 30}, "Jump")) {
            ++jumps;
        }
    }
};
const TypeRegistration<Menu> menuType("InterfaceScenarioTestMenu");

/// Canvas/Levels (scroll row) with Level2 (button, label child) and Locked (hidden button),
/// Canvas/Bar (slider and image) and Canvas/Sound (toggle); Manager holds the menu.
class InterfaceScenario : public testing::Test {
protected:
    InterfaceScenario() {
        rt->addService(std::make_unique<Interface>(*rt));
        rt->addService(std::make_unique<ImmediateGui>(*rt));
        Menu& menu = rt->createObject("Manager").addComponent<Menu>();
        SceneObject& canvas = rt->createObject("Canvas");
        SceneObject& levels = rt->createObject("Levels", &canvas);
        levels.addComponent<ScrollView>().setHorizontalNormalizedPosition(0.23f);
        Button& level2 = rt->createObject("Level2", &levels).addComponent<Button>();
        CallBinding call;
        call.target = Ref<Component>(&menu);
        call.operation = "startLevel";
        call.argument = std::make_shared<Value>(1);
        level2.addOnClick(call);
        rt->createObject("Label", &level2.object()).addComponent<Text>().setText("Level 2");
        Button& locked = rt->createObject("Locked", &levels).addComponent<Button>();
        // The locked and the hidden button carry the same call as Level2. A press that wrongly got
        // through to them would set `level` to 1 and be noticed.
        locked.addOnClick(call);
        locked.setInteractable(false);
        Button& hidden = rt->createObject("Hidden", &levels).addComponent<Button>();
        hidden.addOnClick(call);
        hidden.object().setActive(false);
        SceneObject& bar = rt->createObject("Bar", &canvas);
        // The bar has two components with a value. The plain path reads the slider's 4, and
        // `Canvas/Bar:Image` picks the fill amount of 0.4.
        Slider& slider = bar.addComponent<Slider>();
        slider.setMaxValue(5);
        slider.setValue(4);
        bar.addComponent<Image>().setFillAmount(0.4f);
        rt->createObject("Sound", &canvas).addComponent<Toggle>().setIsOn(true);
    }

    // Returns the runner's status: 0 when every line passes, 1 when a command or expectation
    // fails, and 2 for a line whose argument makes no sense, such as "maybe" for a truth value.
    // `report` receives the text.
    int run(const std::string& text) { return runScenarioText(*rt, "menu.scn", text, report); }

    std::unique_ptr<Runtime> rt = makeRuntime();
    std::string report;
};

// No frames are run between the lines, so each press must take effect at once. Setting `level`
// back to 0 in between shows that the second press, which names the component, did its own work.
// The toggle starts on, so one press turns it off.
TEST_F(InterfaceScenario, PressClicksAButtonAtOnce) {
    EXPECT_EQ(run("press Canvas/Levels/Level2\n"
                  "expect value Manager:InterfaceScenarioTestMenu.level 1\n"
                  "set Manager:InterfaceScenarioTestMenu.level 0\n"
                  "press Canvas/Levels/Level2:Button\n"
                  "expect value Manager:InterfaceScenarioTestMenu.level 1\n"
                  "press Canvas/Sound\n"
                  "expect value Canvas/Sound false\n"),
              0)
        << report;
}

// Each refusal must give its own reason, so the report is searched as well as the status.
TEST_F(InterfaceScenario, PressFailsOnAButtonThatCannotBeClicked) {
    struct Case {
        const char* line;
        const char* reason;
    };
    const Case cases[] = {
        {"press Canvas/Levels/Hidden", "is hidden"},
        {"press Canvas/Levels/Locked", "is not interactable"},
        {"press Canvas/Levels/Gone", "did not resolve"},
        {"press Canvas/Bar", "is not a button or a toggle"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.line);
        EXPECT_EQ(run(std::string(k.line) + "\n"), 1);
        EXPECT_NE(report.find(k.reason), std::string::npos) << report;
    }
    // None of the failed presses may have run its call.
    EXPECT_EQ(rt->find("Manager")->getComponent<Menu>()->level, -1);
}

// The text of Level2 is that of its label child, as the button has none itself. Values are read by
// widget kind: scroll position, slider value, fill amount or toggle state.
TEST_F(InterfaceScenario, WidgetsReadThroughExpectations) {
    EXPECT_EQ(run("expect text Canvas/Levels/Level2 \"Level 2\"\n"
                  "expect text Canvas/Levels/Level2/Label:Text \"Level 2\"\n"
                  "expect interactive Canvas/Levels/Level2 true\n"
                  "expect interactive Canvas/Levels/Locked false\n"
                  "expect value Canvas/Levels 0.23\n"
                  "expect value Canvas/Bar 4\n"
                  "expect value Canvas/Bar:Image 0.4\n"
                  "expect value Canvas/Sound true\n"),
              0)
        << report;

    struct Case {
        const char* line;
        int status;
    };
    // Wrong expectations must fail, or the passing run above would prove little. Asking for the
    // text of a bar without any also counts as a failure.
    const Case cases[] = {
        {"expect text Canvas/Levels/Level2 \"Level 3\"", 1},
        {"expect interactive Canvas/Levels/Locked true", 1},
        {"expect value Canvas/Bar 3", 1},
        {"expect text Canvas/Bar \"x\"", 1},
        {"expect interactive Canvas/Levels/Level2 maybe", 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.line);
        EXPECT_EQ(run(std::string(k.line) + "\n"), k.status) << report;
    }
}

// The first frame draws "Jump", and `gui` then only requests the press, so `jumps` is still 0. The
// second frame's pass delivers it and gives 1. The third leaves it at 1, because a request is used
// up by one pass.
TEST_F(InterfaceScenario, GuiPressesADrawnControlInTheNextPass) {
    EXPECT_EQ(run("gui \"Jump\"\n"), 1) << "nothing drawn before the first pass";
    EXPECT_EQ(run("frames 1\n"
                  "expect gui \"Jump\"\n"
                  "expect nogui \"Fly\"\n"
                  "gui \"Jump\"\n"
                  "expect value Manager:InterfaceScenarioTestMenu.jumps 0\n"
                  "frames 1\n"
                  "expect value Manager:InterfaceScenarioTestMenu.jumps 1\n"
                  "frames 1\n"
                  "expect value Manager:InterfaceScenarioTestMenu.jumps 1\n"),
              0)
        << report;
    // A control that was not drawn can't be pressed, and the report says so.
    EXPECT_EQ(run("gui \"Fly\"\n"), 1);
    EXPECT_NE(report.find("was drawn in the last interface pass"), std::string::npos) << report;
}

} // namespace
} // namespace canopy::test
