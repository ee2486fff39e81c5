// The touch-control commands of scenario files, seen by a component that reads the layer
// in its per-frame step the way the player's controller does.

#include "app/scenario/ScenarioRunner.hpp"
#include "platform/input/TouchControls.hpp"
#include "support/ScenarioText.hpp"
#include "support/TestRuntime.hpp"

#include <gtest/gtest.h>

namespace canopy::test {
namespace {

// Copies the touch layer's state into plain fields once per frame, where "expect value" can read
// them. A scenario therefore sees what the last frame saw, not what commands have set since.
class InputProbe : public Component {
public:
    // The strings are the names used in the scenario texts. Renaming a member alone is harmless,
    // but changing a string breaks the scripts only when they run.
    static void describe(TypeBuilder<InputProbe>& t) {
        t.field("jumpDown", &InputProbe::jumpDown)
            .field("jumpHeld", &InputProbe::jumpHeld)
            .field("jumpUp", &InputProbe::jumpUp)
            .field("dashRaw", &InputProbe::dashRaw)
            .field("dashSmoothed", &InputProbe::dashSmoothed)
            .field("strafe", &InputProbe::strafe)
            .field("qDown", &InputProbe::qDown)
            .field("fKeyDown", &InputProbe::fKeyDown)
            .field("fKeyboardDown", &InputProbe::fKeyboardDown)
            .field("pointer", &InputProbe::pointer)
            .field("primaryDown", &InputProbe::primaryDown)
            .field("primaryHeld", &InputProbe::primaryHeld)
            .field("primaryUp", &InputProbe::primaryUp)
            .field("middleDown", &InputProbe::middleDown)
            .field("controllers", &InputProbe::controllers);
    }

    bool jumpDown = false, jumpHeld = false, jumpUp = false;
    float dashRaw = 0, dashSmoothed = 0;
    bool strafe = false, qDown = false, fKeyDown = false, fKeyboardDown = false;
    Vector2 pointer;
    bool primaryDown = false, primaryHeld = false, primaryUp = false, middleDown = false;
    int controllers = 0;

protected:
    void onUpdate() override {
        // The service is looked up in each update, so it must have been added to the runtime
        // before the first frame is run.
        const TouchControls& input = runtime().service<TouchControls>();
        // Every field is overwritten in each frame, so a press or release that lasts one frame is
        // gone after the next and has to be expected right away.
        jumpDown = input.buttonDown("Jump");
        jumpHeld = input.button("Jump");
        jumpUp = input.buttonUp("Jump");
        dashRaw = input.axisRaw("DashVertical");
        dashSmoothed = input.axisSmoothed("DashVertical");
        strafe = input.key("LeftShift");
        qDown = input.keyDown("Q");
        // The same key is asked for twice: keyDown answers for emulated keys and keyboardKeyDown
        // for the device keyboard, and neither may show up in the other.
        fKeyDown = input.keyDown("F");
        fKeyboardDown = input.keyboardKeyDown("F");
        pointer = input.pointerPosition();
        primaryDown = input.pointerButtonDown(0);
        primaryHeld = input.pointerButton(0);
        primaryUp = input.pointerButtonUp(0);
        middleDown = input.pointerButtonDown(2);
        controllers = static_cast<int>(input.connectedControllers().size());
    }
};
// Registration happens while static objects are set up, before the tests run, so the type is known
// when a scenario names it.
const TypeRegistration<InputProbe> probeType("InputProbe");

struct InputScenario : ::testing::Test {
    std::unique_ptr<Runtime> rt = makeRuntime();

    // The runtime is built by its member initialiser before this body runs, and the controls are
    // added before the probe that looks them up.
    InputScenario() {
        rt->addService(std::make_unique<TouchControls>(*rt));
        rt->createObject("probe").addComponent<InputProbe>();
    }

    /// The scenario's exit status; the report goes to the test's output on failure.
    int run(const std::string& text) {
        std::string report;
        const int status = runScenarioText(*rt, "input.scn", text, report);
        // A test that expects a failing status prints the report too, so output here does not by
        // itself mean that the test failed.
        if (status != 0) {
            std::cout << report << "\n";
        }
        return status;
    }
};

struct Flow {
    const char* name;
    const char* script;
};

// The scripts run one after another on the same runtime, so each should let go of what it holds.
// They start with a blank line, which the parser has to accept. In the second one Jump still reads
// as held straight after "up", because the probe has not updated yet.
const std::vector<Flow> kFlows = {
    {"a tapped button goes down in the next frame and up in the one after", R"(
button Jump tap
frames 1
expect value InputProbe.jumpDown true
expect value InputProbe.jumpHeld true
expect value InputProbe.jumpUp false
frames 1
expect value InputProbe.jumpDown false
expect value InputProbe.jumpHeld false
expect value InputProbe.jumpUp true
frames 1
expect value InputProbe.jumpUp false
)"},
    {"a button held down and let go", R"(
button Jump down
frames 3
expect value InputProbe.jumpDown false
expect value InputProbe.jumpHeld true
button Jump up
expect value InputProbe.jumpHeld true
frames 1
expect value InputProbe.jumpUp true
)"},
    {"emulated keys and the device keyboard apart", R"(
key LeftShift down
key q tap
keyboard F tap
frames 1
expect value InputProbe.strafe true
expect value InputProbe.qDown true
expect value InputProbe.fKeyboardDown true
expect value InputProbe.fKeyDown false
key F tap
key LeftShift up
frames 1
expect value InputProbe.strafe false
expect value InputProbe.fKeyDown true
expect value InputProbe.fKeyboardDown false
)"},
    {"pointer moves, presses and drags", R"(
pointer 250 100 down
frames 1
expect value InputProbe.pointer 250,100
expect value InputProbe.primaryDown true
pointer 300 120.5
frames 1
expect value InputProbe.pointer 300,120.5
expect value InputProbe.primaryDown false
expect value InputProbe.primaryHeld true
pointer 300 120.5 up 0
frames 1
expect value InputProbe.primaryUp true
pointer 10 10 tap 2
frames 1
expect value InputProbe.middleDown true
expect value InputProbe.primaryDown false
)"},
    {"game controllers connect and disconnect", R"(
controller "Pad" connect
frames 1
expect value InputProbe.controllers 1
controller "Pad" disconnect
frames 1
expect value InputProbe.controllers 0
)"},
};

TEST_F(InputScenario, CommandsActBetweenFramesAndShowInTheNextOne) {
    for (const Flow& f : kFlows) {
        // The check is not fatal, so the remaining flows still run after one fails, and the name
        // tells which it was.
        EXPECT_EQ(run(f.script), 0) << f.name;
    }
}

TEST_F(InputScenario, AxisCommandSetsRawAtOnceAndSmoothedFollowsInUnscaledTime) {
    // The smoothed value moves 3 per second, 0.3 in each step of 0.1, and reaches 0.6 after two
    // frames. Going to -0.25, a plain step would only come down to 0.3, so a change of sign must
    // not ease back through the old value. The last step of 0.3 covers the remaining 0.25 and
    // stops at 0 without overshooting.
    EXPECT_EQ(run(R"(
dt 0.1
axis DashVertical 1
frames 2
expect value InputProbe.dashRaw 1
expect value InputProbe.dashSmoothed 0.6 ~0.00001
axis DashVertical -0.25
frames 1
expect value InputProbe.dashRaw -0.25
expect value InputProbe.dashSmoothed -0.25
axis DashVertical 0
frames 1
expect value InputProbe.dashSmoothed 0
)"),
              0);
}

TEST_F(InputScenario, MalformedInputCommandsAreRejected) {
    // Axis values end at 1 and pointer buttons run from 0 to 2. Actions must be bare words, so the
    // quoted "down" is refused. A single letter may be written small, as "key q" above, but longer
    // key names need their exact case. Words left over at the end are an error too.
    const std::vector<const char*> lines = {
        "axis Horizontal 1.5",
        "axis Horizontal fast",
        "axis Horizontal",
        "button Jump press",
        "button Jump",
        "button Jump \"down\"",
        "key Shift down",
        "key leftshift down",
        "keyboard 1 tap",
        "pointer 10 20 down 3",
        "pointer 10 20 down -1",
        "pointer 10 20 press",
        "pointer ten 20",
        "pointer 10",
        "pointer 1 2 down 1 more",
        "controller \"Pad\" plug",
    };
    for (const char* line : lines) {
        // Status 2 is the one for a malformed script; a 1 would mean that the line was accepted
        // and failed only when run.
        EXPECT_EQ(run(line), 2) << line;
    }
}

// Uses no fixture, since InputScenario would add the very controls that have to be absent here.
TEST(InputScenarioWithoutControls, CommandsFailOnARuntimeWithoutTheLayer) {
    auto rt = makeRuntime();
    std::string error, report;
    // Parsing is kept apart from running to show that the command itself is well formed. Only
    // carrying it out fails, so the status is 1 and the reason is in the report, not in the parse
    // error.
    const auto script = parseScenarioText("input.scn", "button Jump tap\n", error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(runScenario(*rt, *script, kFrame, report), 1);
    EXPECT_NE(report.find("no touch controls"), std::string::npos) << report;
}

} // namespace
} // namespace canopy::test
