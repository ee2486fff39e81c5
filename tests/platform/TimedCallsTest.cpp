// Delayed calls and timed routines on game time.

#include "support/TestRuntime.hpp"

#include <gtest/gtest.h>

namespace canopy::test {
namespace {

// Runs timed calls and coroutine routines against a runtime whose game time advances only when a
// test asks for frames. The tests start work through the component, step frames, and compare the
// log it kept with the expected order. The log holds names in the order they ran, and a second
// list holds the game time of those that went through the recording helper. The fixture builds a
// fresh runtime and component for each test, so neither log nor pending work carries over.
class Caller : public Component {
public:
    static void describe(TypeBuilder<Caller>& t) {
        t.operation("First", &Caller::First).operation("Second", &Caller::Second);
    }
    std::vector<std::string> calls;
    // Filled by record() only. The ":begin" entries of waitThen go straight into calls, so the two
    // lists share indexes only in tests without waitThen.
    std::vector<double> at;
    void First() { record("First"); }
    void Second() { record("Second"); }

    // The name is taken by value so that the coroutine frame keeps its own copy; a reference to
    // the argument could dangle once the routine suspends.
    Routine waitThen(double seconds, std::string name) {
        calls.push_back(name + ":begin");
        co_await waitSeconds(seconds);
        record(name);
    }
    // The flag changes before the first wait and the log after it, so a test can tell which half
    // has run.
    Routine clearFlagFirst() {
        flag = false;
        co_await nextFrame();
        record("after");
    }
    Routine twoSteps(std::string name) {
        co_await nextFrame();
        record(name + "1");
        co_await waitSeconds(0);
        record(name + "2");
    }
    bool flag = true;

private:
    void record(const std::string& what) {
        calls.push_back(what);
        at.push_back(runtime().time().time());
    }
};
const TypeRegistration<Caller> callerType("TimedCallsTestCaller");

struct TimedCalls : ::testing::Test {
    std::unique_ptr<Runtime> rt = makeRuntime();
    // Must stay below rt, because members initialise in declaration order. The reference dangles
    // once a test destroys the object.
    Caller& caller = rt->createObject("caller").addComponent<Caller>();
    void frames(int n, double dt = kFrame) {
        for (int i = 0; i < n; ++i) {
            rt->frame(dt);
        }
    }
};

TEST_F(TimedCalls, DelayedCallsRunAtTheirTimeWithTiesInRequestOrder) {
    // Second is requested before First for the same moment, so the final order can only come from
    // the order of the requests.
    caller.invoke("Second", 0.5);
    caller.invoke("First", 0.5);
    caller.invoke("First", 0.25);
    frames(14); // 0.233 s
    EXPECT_TRUE(caller.calls.empty());
    frames(1); // 0.25 s
    EXPECT_EQ(caller.calls, (std::vector<std::string>{"First"}));
    frames(15); // 0.5 s
    EXPECT_EQ(caller.calls, (std::vector<std::string>{"First", "Second", "First"}));
}

TEST_F(TimedCalls, DelayedCallsFollowTheTimeScale) {
    rt->time().setTimeScale(0.001);
    caller.invoke("First", 0.2);
    frames(11999); // 199.98 s of real time is 0.19998 s of game time
    EXPECT_TRUE(caller.calls.empty());
    // Frame 12000 completes 200 s of real time, which at a scale of 0.001 is the 0.2 s of game
    // time asked for.
    frames(1);
    ASSERT_EQ(caller.calls.size(), 1u);
    EXPECT_NEAR(caller.at[0], 0.2, 1e-9);
}

TEST_F(TimedCalls, DelayedCallsRunWhileInactiveAndAreDroppedWithTheirComponent) {
    caller.invoke("First", 0.1);
    caller.object().setActive(false);
    frames(6);
    EXPECT_EQ(caller.calls.size(), 1u) << "a call runs even while its object is inactive";
    caller.object().setActive(true);
    caller.invoke("Second", 0.1);
    // From here caller is dangling, so the test reads nothing from it and only has to get through
    // the frames in which Second would have come due.
    rt->destroy(caller.object());
    frames(10); // must not touch the freed component
    SUCCEED();
}

TEST_F(TimedCalls, RoutineRunsAtOnceUpToItsFirstWait) {
    caller.startRoutine(caller.clearFlagFirst());
    EXPECT_FALSE(caller.flag) << "the body ran inside the caller";
    EXPECT_TRUE(caller.calls.empty());
    frames(1);
    EXPECT_EQ(caller.calls, (std::vector<std::string>{"after"}));
}

TEST_F(TimedCalls, ZeroSecondWaitsResumeInALaterFrame) {
    frames(1);
    caller.startRoutine(caller.twoSteps("r"));
    // The zero wait begins inside this frame and is due at once, yet r2 must not appear until the
    // next one.
    frames(1);
    EXPECT_EQ(caller.calls, (std::vector<std::string>{"r1"}));
    frames(1);
    EXPECT_EQ(caller.calls, (std::vector<std::string>{"r1", "r2"}));
}

TEST_F(TimedCalls, RoutinesResumeEarliestDueFirstThenInWaitOrder) {
    caller.startRoutine(caller.waitThen(0.1, "late"));
    caller.startRoutine(caller.waitThen(0.05, "early"));
    caller.startRoutine(caller.waitThen(0.1, "late2"));
    frames(3, 0.2); // all due in the first frame
    EXPECT_EQ(caller.calls, (std::vector<std::string>{"late:begin", "early:begin", "late2:begin",
                                                      "early", "late", "late2"}));
}

TEST_F(TimedCalls, StopByNameEndsOnlyNamedRoutines) {
    caller.startRoutine("Named", caller.waitThen(0.1, "named"));
    caller.startRoutine(caller.waitThen(0.1, "direct"));
    caller.stopRoutine("Named");
    frames(10);
    EXPECT_EQ(caller.calls, (std::vector<std::string>{"named:begin", "direct:begin", "direct"}));
}

TEST_F(TimedCalls, DeactivationStopsRoutinesAndDestructionEndsThem) {
    // Switching off and on again happens before any frame, so the missing "a" shows that
    // reactivation does not revive a stopped routine.
    caller.startRoutine(caller.waitThen(0.1, "a"));
    caller.object().setActive(false);
    caller.object().setActive(true);
    frames(10);
    EXPECT_EQ(caller.calls, (std::vector<std::string>{"a:begin"}));
    caller.startRoutine(caller.waitThen(0.1, "b"));
    rt->destroy(caller.object());
    frames(10);
    SUCCEED() << "the routine's frame was destroyed with its component";
}

} // namespace
} // namespace canopy::test
