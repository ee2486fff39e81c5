// The touch-control layer: what went down and up across frames, taps, axis smoothing in
// unscaled time, and several sources feeding it at once.

#include "platform/input/KeyNames.hpp"
#include "platform/input/TouchControls.hpp"
#include "support/TestRuntime.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace canopy::test {
namespace {

// Each test gets its own runtime, the control layer added to it as a service, and the scripted
// source which that layer already holds. The three members are initialised in the order written,
// and each needs the one before it, so they can't be reordered. A test changes `script`, runs
// `rt->frame`, and then reads the result through `controls`.
struct TouchControlsFixture : ::testing::Test {
    std::unique_ptr<Runtime> rt = makeRuntime();
    TouchControls& controls = rt->addService(std::make_unique<TouchControls>(*rt));
    ScriptedInput& script = controls.scripted();
};

// ---------------------------------------------------------------------------------------
// Edges of buttons, keys, keyboard keys and pointer buttons.

struct Reading {
    // The first frame of a press has both `down` and `held` set. The frame that reports `up` no
    // longer has `held`.
    bool down, held, up;
    bool operator==(const Reading&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it in failure messages, which would
// otherwise show the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const Reading& r) {
    return os << "{down " << r.down << ", held " << r.held << ", up " << r.up << "}";
}

/// One kind of pressable control, pressed through the scripted source.
struct Pressable {
    const char* name;
    // Takes the source as a parameter, so the entry holds no reference to a fixture and can serve
    // every test.
    std::function<void(ScriptedInput&, InputPress)> press;
    // Reads all three states of the same control in one go, with no frame between them.
    std::function<Reading(const TouchControls&)> read;
};

// The list is built on the first call and then returned by reference. Each entry pairs a setter of
// the scripted source with the three queries that must answer to it.
const std::vector<Pressable>& pressables() {
    static const std::vector<Pressable> all = {
        {"button", [](ScriptedInput& s, InputPress p) { s.setButton("AttackR", p); },
         [](const TouchControls& c) {
             return Reading{c.buttonDown("AttackR"), c.button("AttackR"), c.buttonUp("AttackR")};
         }},
        {"key", [](ScriptedInput& s, InputPress p) { s.setKey("LeftShift", p); },
         [](const TouchControls& c) {
             return Reading{c.keyDown("LeftShift"), c.key("LeftShift"), c.keyUp("LeftShift")};
         }},
        {"keyboard key", [](ScriptedInput& s, InputPress p) { s.setKeyboardKey("F", p); },
         [](const TouchControls& c) {
             return Reading{c.keyboardKeyDown("F"), c.keyboardKey("F"), c.keyboardKeyUp("F")};
         }},
        {"primary pointer button", [](ScriptedInput& s, InputPress p) { s.setPointerButton(0, p); },
         [](const TouchControls& c) {
             return Reading{c.pointerButtonDown(0), c.pointerButton(0), c.pointerButtonUp(0)};
         }},
        {"middle pointer button", [](ScriptedInput& s, InputPress p) { s.setPointerButton(2, p); },
         [](const TouchControls& c) {
             return Reading{c.pointerButtonDown(2), c.pointerButton(2), c.pointerButtonUp(2)};
         }},
    };
    return all;
}

/// Presses made between two frames, then what the frame after them reads.
struct Step {
    // Applied in order before a single frame, so the order within one step matters: down then up
    // ends released, while tap then down ends held. An empty list lets a frame pass without input.
    std::vector<InputPress> presses;
    Reading expected;
};

struct EdgeCase {
    const char* name;
    // Played one after another on the same control. What an earlier step leaves held carries into
    // the next.
    std::vector<Step> steps;
};

// These four are the only readings the cases expect. A press that begins and ends unseen reads as
// idle, not as down and up together.
constexpr Reading kIdle{false, false, false};
constexpr Reading kWentDown{true, true, false};
constexpr Reading kHeld{false, true, false};
constexpr Reading kWentUp{false, false, true};

using P = InputPress;

// A tap holds the control for the next frame and lets go in the one after, which is why it reads
// down and then up. A second tap before that release moves the release back: tap, tap, nothing
// gives down, held, up. The last action before a frame decides what follows, so a tap after a down
// turns an open-ended hold into one of a single frame.
const std::vector<EdgeCase> kEdgeCases = {
    {"press, hold, release",
     {{{P::Down}, kWentDown}, {{}, kHeld}, {{}, kHeld}, {{P::Up}, kWentUp}, {{}, kIdle}}},
    {"a tap is down in one frame and up in the next",
     {{{P::Tap}, kWentDown}, {{}, kWentUp}, {{}, kIdle}}},
    {"taps a frame apart are two presses",
     {{{P::Tap}, kWentDown}, {{}, kWentUp}, {{P::Tap}, kWentDown}, {{}, kWentUp}}},
    {"a tap before the last one let go lengthens the press",
     {{{P::Tap}, kWentDown}, {{P::Tap}, kHeld}, {{}, kWentUp}}},
    {"a tap while held lets go after one more frame",
     {{{P::Down}, kWentDown}, {{P::Tap}, kHeld}, {{}, kWentUp}}},
    {"down and up between the same frames shows nothing", {{{P::Down, P::Up}, kIdle}}},
    {"a tap and then down keeps it held", {{{P::Tap, P::Down}, kWentDown}, {{}, kHeld}}},
    {"down and then a tap lets go after one frame",
     {{{P::Down, P::Tap}, kWentDown}, {{}, kWentUp}}},
    {"releasing what is not held does nothing", {{{P::Up}, kIdle}, {{}, kIdle}}},
};

// Runs every edge case on every kind of control, five kinds by nine cases, all on the one runtime
// of the fixture. The cases are therefore only independent because of the reset at the top of the
// inner loop.
TEST_F(TouchControlsFixture, EdgesAcrossFramesForEveryKindOfControl) {
    for (const Pressable& control : pressables()) {
        for (const EdgeCase& c : kEdgeCases) {
            // A case may end with the control held, as "a tap and then down" does. The first frame
            // after the release then reports the up edge, and only the second is idle. With one
            // frame the next case would start on a leftover edge.
            script.releaseAll();
            rt->frame(kFrame);
            rt->frame(kFrame);
            // Stops the test rather than going on, since a control that isn't idle here would make
            // the later readings meaningless.
            ASSERT_EQ(control.read(controls), kIdle) << control.name;
            for (std::size_t i = 0; i < c.steps.size(); ++i) {
                for (const InputPress p : c.steps[i].presses) {
                    control.press(script, p);
                }
                rt->frame(kFrame);
                EXPECT_EQ(control.read(controls), c.steps[i].expected)
                    << control.name << ", " << c.name << ", frame " << i + 1;
            }
        }
    }
}

// Buttons, keys and keyboard keys are looked up separately even when they share a name. "E" is
// held here both as a key and as a button, so a lookup shared between the two would show up when
// only the button is released.
TEST_F(TouchControlsFixture, ControlsOfOneKindDoNotAnswerForAnother) {
    script.setKeyboardKey("Q", P::Down);
    script.setKey("E", P::Down);
    script.setButton("E", P::Down);
    rt->frame(kFrame);
    EXPECT_TRUE(controls.keyboardKeyDown("Q"));
    EXPECT_FALSE(controls.key("Q")); // The touch layer emulates no keyboard key of its own.
    EXPECT_TRUE(controls.key("E"));
    EXPECT_FALSE(controls.keyboardKey("E"));
    EXPECT_TRUE(controls.button("E"));
    // Only the button goes up. The key of the same name must stay held and report no edge.
    script.setButton("E", P::Up);
    rt->frame(kFrame);
    EXPECT_TRUE(controls.key("E"));
    EXPECT_FALSE(controls.keyUp("E"));
    EXPECT_TRUE(controls.buttonUp("E"));
}

// Names that no source has pressed and pointer buttons outside the range read as not held. The
// script accepts the odd indices without complaint, and the queries must still answer false.
TEST_F(TouchControlsFixture, UnknownNamesAndPointerButtonsReadAsNeverHeld) {
    script.setPointerButton(5, P::Down);
    script.setPointerButton(-1, P::Down);
    rt->frame(kFrame);
    // -1 and 5 were pressed just before, while 3 was not. All three must read the same.
    for (const int b : {-1, 3, 5}) {
        EXPECT_FALSE(controls.pointerButton(b) || controls.pointerButtonDown(b)) << b;
    }
    // A press on an index out of range must not end up on a real button.
    EXPECT_FALSE(controls.pointerButton(0));
    EXPECT_FALSE(controls.button("Jump") || controls.buttonDown("Jump") ||
                 controls.buttonUp("Jump"));
    // An axis that nobody has set rests at zero, both raw and smoothed.
    EXPECT_EQ(controls.axisRaw("Horizontal"), 0.0f);
    EXPECT_EQ(controls.axisSmoothed("Horizontal"), 0.0f);
}

// A single letter is accepted in either case and comes back as a capital, so "q" gives "Q". For
// longer names the case counts: "leftshift" is not taken for "LeftShift".
TEST(KeyNames, LettersAndNamedKeysAreKnownAndNothingElse) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"Q", "Q"},
        {"q", "Q"},
        {"Z", "Z"},
        {"a", "A"},
        {"LeftShift", "LeftShift"},
        {"Up", "Up"},
        {"Down", "Down"},
        {"Left", "Left"},
        {"Right", "Right"},
        {"leftshift", ""},
        {"Shift", ""},
        {"1", ""},
        {"", ""},
        {"QE", ""},
        {"[", ""},
    };
    for (const auto& [name, canonical] : cases) {
        EXPECT_EQ(canonicalKeyName(name), canonical) << "\"" << name << "\"";
    }
}

// ---------------------------------------------------------------------------------------
// Axis smoothing.

struct SmoothingFrame {
    // Frame time in seconds, handed to the runtime as it is. The smoothing step is three times
    // this, so 0.05 s moves the axis by 0.15.
    double dt;
    float raw;      // Set before the frame.
    float expected; // Smoothed value read after it.
};

struct SmoothingCase {
    const char* name;
    // Set once before the first frame. The expected values take no account of it, because
    // smoothing runs on unscaled time.
    double timeScale;
    std::vector<SmoothingFrame> frames;
};

// kAxisRate is 3 units per second: 0.3 per frame of 0.1 s.
const std::vector<SmoothingCase> kSmoothingCases = {
    {"from rest to full deflection in a third of a second",
     1.0,
     {{0.1, 1, 0.3f}, {0.1, 1, 0.6f}, {0.1, 1, 0.9f}, {0.1, 1, 1.0f}, {0.1, 1, 1.0f}}},
    {"back to rest at the same rate", 1.0, {{0.2, 1, 0.6f}, {0.1, 0, 0.3f}, {0.1, 0, 0.0f}}},
    {"each frame moves by its own frame time",
     1.0,
     {{0.05, -1, -0.15f}, {0.2, -1, -0.75f}, {0.01, -1, -0.78f}}},
    {"a reversal snaps through zero", 1.0, {{0.2, 1, 0.6f}, {0.1, -1, -0.3f}}},
    {"a partial deflection is reached and held", 1.0, {{0.1, 0.5f, 0.3f}, {0.1, 0.5f, 0.5f}}},
    {"a smaller deflection the same way eases down", 1.0, {{0.3, 1, 0.9f}, {0.1, 0.2f, 0.6f}}},
    {"time scale 0 does not stop it", 0.0, {{0.1, 1, 0.3f}, {0.1, 1, 0.6f}}},
    {"a slow time scale does not slow it", 0.001, {{0.1, -1, -0.3f}, {0.1, 0, 0.0f}}},
    {"frames longer than a third of a second count as a third",
     1.0,
     {{1.0, 0.5f, 0.5f}, {1.0, -1, -1.0f}}},
};

// Each frame moves the smoothed value toward the raw one by at most 3 x dt, without passing it.
// From 0.9 with raw 0.2, a 0.1 s frame gives 0.6. When the sign flips, the value starts again from
// zero: 0.6 with raw -1 gives -0.3, not 0.3. A frame of 1.0 s counts as a third of a second, a
// step of 1, which is still enough to reach any raw value from rest.
TEST_F(TouchControlsFixture, SmoothedAxesMoveTowardRawAtTheirRateInUnscaledTime) {
    for (const SmoothingCase& c : kSmoothingCases) {
        // A new runtime for each case, so that neither the smoothed value nor the time scale of
        // the previous case carries over.
        auto fresh = makeRuntime();
        auto& input = fresh->addService(std::make_unique<TouchControls>(*fresh));
        fresh->time().setTimeScale(c.timeScale);
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            const SmoothingFrame& f = c.frames[i];
            input.scripted().setAxis("DashVertical", f.raw);
            fresh->frame(f.dt);
            // The raw value follows at once. Only the smoothed one lags, and it gets an absolute
            // tolerance because it is the sum of several rounded steps.
            EXPECT_FLOAT_EQ(input.axisRaw("DashVertical"), f.raw) << c.name << ", frame " << i + 1;
            EXPECT_NEAR(input.axisSmoothed("DashVertical"), f.expected, 1e-5)
                << c.name << ", frame " << i + 1;
        }
    }
}

/// Reads the smoothed axis in its per-frame step, as the roll check does.
class SmoothedReader : public Component {
public:
    static void describe(TypeBuilder<SmoothedReader>&) {}
    // One entry per update, in frame order.
    std::vector<float> seen;

protected:
    // Looks the service up on each update instead of keeping a reference, and reads while the
    // frame is running rather than after it.
    void onUpdate() override {
        seen.push_back(runtime().service<TouchControls>().axisSmoothed("DashHorizontal"));
    }
};
const TypeRegistration<SmoothedReader> smoothedReaderType("InputTestSmoothedReader");

// Two runtimes get the same input and the same frame times. One is read during every frame, the
// other only once at the end. Smoothing that advanced on each read, or only when read, would make
// them differ.
TEST_F(TouchControlsFixture, SmoothingIsTheSameWhetherOrNotAnyoneReadsEachFrame) {
    auto& reader = rt->createObject("reader").addComponent<SmoothedReader>();
    auto unread = makeRuntime();
    auto& unreadControls = unread->addService(std::make_unique<TouchControls>(*unread));
    // Uneven on purpose of the check: the times add up to 0.32 s, which gives 0.96. Staying below
    // 1 matters, as the limit at full deflection would hide a difference.
    const std::vector<double> dts = {0.05, 0.1, 0.02, 0.1, 0.05};
    for (const double dt : dts) {
        script.setAxis("DashHorizontal", 1);
        unreadControls.scripted().setAxis("DashHorizontal", 1);
        rt->frame(dt);
        unread->frame(dt);
    }
    // Running sums of 3 x dt: 0.15, then 0.30 more, 0.06, 0.30 and 0.15.
    const std::vector<float> expected = {0.15f, 0.45f, 0.51f, 0.81f, 0.96f};
    // Also shows that the reader was updated exactly once per frame, the first frame included. The
    // loop below relies on the sizes being equal.
    ASSERT_EQ(reader.seen.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(reader.seen[i], expected[i], 1e-5) << "frame " << i + 1;
    }
    EXPECT_NEAR(unreadControls.axisSmoothed("DashHorizontal"), expected.back(), 1e-5);
    EXPECT_NEAR(controls.axisSmoothed("DashHorizontal"), expected.back(), 1e-5);
}

// Setting something on the script only prepares the next sample. Until a frame has run, the
// queries keep answering from the last one.
TEST_F(TouchControlsFixture, ScriptedChangesShowOnlyFromTheNextFrame) {
    script.setAxis("Horizontal", 1);
    script.setButton("Jump", P::Down);
    EXPECT_EQ(controls.axisRaw("Horizontal"), 0.0f);
    EXPECT_FALSE(controls.button("Jump"));
    rt->frame(0.1);
    // Set after the frame, so the reads below must still see the 1 that the frame sampled.
    script.setAxis("Horizontal", 0);
    EXPECT_EQ(controls.axisRaw("Horizontal"), 1.0f);
    EXPECT_NEAR(controls.axisSmoothed("Horizontal"), 0.3f, 1e-6);
}

// ---------------------------------------------------------------------------------------
// Several sources at once.

/// A second source that reports whatever the test puts in `now`.
class FixedSource : public InputSource {
public:
    // Kept between frames: a button put in here stays held until the test takes it out again.
    InputSample now;
    // Replaces the whole sample with a copy, so whatever `now` leaves out is reported as absent.
    void sample(InputSample& out) override { out = now; }
};

struct CombinedSources : TouchControlsFixture {
    // The control layer takes ownership of the source and hands back a reference to the base type.
    // The cast is valid because that reference is to the very object just passed in. The scripted
    // source stays in place and comes first.
    FixedSource& other =
        static_cast<FixedSource&>(controls.addSource(std::make_unique<FixedSource>()));
};

// The value furthest from zero wins with its sign kept, and is then limited to -1 to 1: -7 against
// 0.4 gives -1. On a tie the scripted source, being first, wins, so 0.5 against -0.5 gives 0.5. A
// NaN is passed over and leaves the other source's 0.4.
TEST_F(CombinedSources, AxesTakeTheLargestMagnitudeClampedToOne) {
    struct Case {
        float scripted, other, expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<Case> cases = {
        {0.3f, 0.0f, 0.3f},   {0.0f, -0.8f, -0.8f}, {0.3f, -0.8f, -0.8f},
        {0.9f, -0.2f, 0.9f},  {0.5f, -0.5f, 0.5f},  {2.5f, 0.0f, 1.0f},
        {-7.0f, 0.4f, -1.0f}, {nan, 0.4f, 0.4f},    {0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        script.setAxis("Vertical", c.scripted);
        other.now.axes["Vertical"] = c.other;
        rt->frame(kFrame);
        EXPECT_EQ(controls.axisRaw("Vertical"), c.expected)
            << "scripted " << c.scripted << ", other " << c.other;
    }
}

// Sources are merged control by control, so one source can own a button while another drives an
// axis.
TEST_F(CombinedSources, OneHoldsAButtonWhileTheOtherMovesAnAxis) {
    other.now.buttons = {"AttackL"};
    rt->frame(kFrame);
    EXPECT_TRUE(controls.buttonDown("AttackL"));
    script.setAxis("Horizontal", -1);
    rt->frame(kFrame);
    EXPECT_TRUE(controls.button("AttackL"));
    EXPECT_EQ(controls.axisRaw("Horizontal"), -1.0f);

    // The scripted source pressing and letting go of the same button does not release it.
    script.setButton("AttackL", P::Tap);
    // Two frames, because the tap is held in the first and let go in the second. Both transitions
    // have passed by the time of the checks.
    rt->frame(kFrame);
    rt->frame(kFrame);
    EXPECT_TRUE(controls.button("AttackL"));
    // Edges come from the merged state, which was held throughout, so neither one appears.
    EXPECT_FALSE(controls.buttonUp("AttackL") || controls.buttonDown("AttackL"));

    // With the last holder gone, the merged state changes and the up edge shows. The scripted axis
    // is untouched by this.
    other.now.buttons.clear();
    rt->frame(kFrame);
    EXPECT_TRUE(controls.buttonUp("AttackL"));
    EXPECT_EQ(controls.axisRaw("Horizontal"), -1.0f);
}

// Both sources hold the same three controls at first. Letting go of the scripted ones changes
// nothing, and the up edges come only when the second source lets go as well.
TEST_F(CombinedSources, KeysAndPointerButtonsAreHeldWhileAnySourceHoldsThem) {
    other.now.keys = {"Q"};
    other.now.keyboardKeys = {"F"};
    other.now.pointerButtons[0] = true;
    script.setKey("Q", P::Down);
    script.setKeyboardKey("F", P::Down);
    script.setPointerButton(0, P::Down);
    rt->frame(kFrame);
    script.releaseAll();
    rt->frame(kFrame);
    EXPECT_TRUE(controls.key("Q") && controls.keyboardKey("F") && controls.pointerButton(0));
    // An empty sample drops all three holds at once, so their up edges fall in the same frame.
    other.now = {};
    rt->frame(kFrame);
    EXPECT_TRUE(controls.keyUp("Q") && controls.keyboardKeyUp("F") && controls.pointerButtonUp(0));
}

// Each source keeps its own pointer position, and the layer follows the one that was active last.
// Reporting the same position again is not a move, but pressing a pointer button counts as
// activity.
TEST_F(CombinedSources, ThePointerIsWhereTheSourceThatLastMovedItPutIt) {
    EXPECT_EQ(controls.pointerPosition(), Vector2(0, 0));
    script.movePointer({10, 20});
    rt->frame(kFrame);
    EXPECT_EQ(controls.pointerPosition(), Vector2(10, 20));

    other.now.pointer = Vector2{500, 300};
    rt->frame(kFrame);
    EXPECT_EQ(controls.pointerPosition(), Vector2(500, 300)) << "the other source moved";
    // Both sources still have a position here. Neither has changed, so the last one to move keeps
    // the pointer.
    rt->frame(kFrame);
    EXPECT_EQ(controls.pointerPosition(), Vector2(500, 300)) << "nobody moved";

    script.movePointer({30, 40});
    rt->frame(kFrame);
    EXPECT_EQ(controls.pointerPosition(), Vector2(30, 40));

    // The second source's position is still {500, 300} from before. The press alone brings the
    // pointer back there from {30, 40}.
    other.now.pointerButtons[0] = true;
    rt->frame(kFrame);
    EXPECT_EQ(controls.pointerPosition(), Vector2(500, 300)) << "a press without a move";
    EXPECT_TRUE(controls.pointerButtonDown(0));

    // From here on the second source has no position to offer, though its button is still down.
    // The scripted move decides.
    other.now.pointer.reset();
    script.movePointer({60, 70});
    rt->frame(kFrame);
    EXPECT_EQ(controls.pointerPosition(), Vector2(60, 70));
}

// The lists are joined with the scripted source first, and a name reported by two sources appears
// twice.
TEST_F(CombinedSources, ControllersOfEverySourceAreListedInSourceOrder) {
    script.connectController("Pad A");
    other.now.controllers = {"Pad B", "Pad A"};
    rt->frame(kFrame);
    EXPECT_EQ(controls.connectedControllers(),
              (std::vector<std::string>{"Pad A", "Pad B", "Pad A"}));
    script.disconnectController("Pad A");
    // "Pad C" was never connected. Removing it must leave the list as it is.
    script.disconnectController("Pad C");
    other.now.controllers.clear();
    rt->frame(kFrame);
    EXPECT_TRUE(controls.connectedControllers().empty());
}

} // namespace
} // namespace canopy::test
