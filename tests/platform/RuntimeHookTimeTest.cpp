// The per-frame figure of time spent inside component hooks: each phase's time goes to that
// phase, and a frame with nothing to run reports nothing. Lower bounds only: a hook that
// busies itself for a known time shows at least that time in its own phase.

#include "platform/scene/RuntimeInternals.hpp"
#include "support/TestRuntime.hpp"

#include <gtest/gtest.h>

#include <chrono>

namespace canopy::test {
namespace {

constexpr auto kBusy = std::chrono::milliseconds(3);
constexpr double kBusySeconds = 0.003;

void busy() {
    const auto until = std::chrono::steady_clock::now() + kBusy;
    while (std::chrono::steady_clock::now() < until) {
    }
}

enum class Phase { Fixed, Frame, Routine, DelayedCall, AfterFrame, Interface, EndOfFrame };

/// Keeps itself busy in one phase only.
class BusyInOnePhase : public Component {
public:
    static void describe(TypeBuilder<BusyInOnePhase>& t) { t.operations<&BusyInOnePhase::Busy>(); }
    Phase phase = Phase::Frame;
    void Busy() { busy(); }

protected:
    void onStart() override {
        if (phase == Phase::Routine) {
            startRoutine(busyAfter(nextFrame()));
        } else if (phase == Phase::EndOfFrame) {
            startRoutine(busyAfter(endOfFrame()));
        } else if (phase == Phase::DelayedCall) {
            invoke("Busy", Time::kFixedStep); // due in the next frame
        }
    }
    void onFixedUpdate() override { busyIn(Phase::Fixed); }
    void onUpdate() override { busyIn(Phase::Frame); }
    void onLateUpdate() override { busyIn(Phase::AfterFrame); }
    void onGui() override { busyIn(Phase::Interface); }

private:
    void busyIn(Phase p) const {
        if (phase == p) {
            busy();
        }
    }
    static Routine busyAfter(detail::WaitAwaiter wait) {
        co_await wait;
        busy();
    }
};
const TypeRegistration<BusyInOnePhase> busyType("HookTimeTestBusy");

double timeOf(const HookTimes& t, Phase p) {
    switch (p) {
    case Phase::Fixed:
        return t.fixedSteps;
    case Phase::Frame:
        return t.frameSteps;
    case Phase::Routine:
    case Phase::DelayedCall:
        return t.routinesAndCalls;
    case Phase::AfterFrame:
        return t.afterFrameSteps;
    case Phase::Interface:
        return t.interfaceSteps;
    case Phase::EndOfFrame:
        return t.endOfFrameRoutines;
    }
    return 0;
}

TEST(HookTime, EachPhaseCountsItsOwnHooks) {
    for (const Phase phase : {Phase::Fixed, Phase::Frame, Phase::Routine, Phase::DelayedCall,
                              Phase::AfterFrame, Phase::Interface, Phase::EndOfFrame}) {
        SCOPED_TRACE(static_cast<int>(phase));
        std::unique_ptr<Runtime> rt = makeRuntime();
        rt->createObject("o").addComponent<BusyInOnePhase>().phase = phase;
        rt->frame(Time::kFixedStep); // starts; the routines and the call wait for the next one
        if (phase == Phase::Routine || phase == Phase::DelayedCall) {
            rt->frame(Time::kFixedStep);
        }
        const HookTimes& t = RuntimeInternals(*rt).lastHookTimes();
        EXPECT_GE(timeOf(t, phase), kBusySeconds);
        EXPECT_GE(t.total(), timeOf(t, phase));
    }
}

TEST(HookTime, AFrameWithNothingToRunReportsNothing) {
    std::unique_ptr<Runtime> rt = makeRuntime();
    rt->createObject("o").addComponent<BusyInOnePhase>().phase = Phase::Frame;
    rt->frame(kFrame);
    EXPECT_GE(RuntimeInternals(*rt).lastHookTimes().frameSteps, kBusySeconds);

    rt->destroy(*rt->find("o"));
    rt->frame(kFrame); // the busy frame step still ran before the destruction
    rt->frame(kFrame);
    EXPECT_EQ(RuntimeInternals(*rt).lastHookTimes().total(), 0.0)
        << "the figure is the last frame's own, not a running sum";
}

} // namespace
} // namespace canopy::test
