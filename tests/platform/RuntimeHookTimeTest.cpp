// The per-frame figure of time spent inside component hooks: each phase's time goes to that
// phase, and a frame with nothing to run reports nothing. Lower bounds only: a hook that
// busies itself for a known time shows at least that time in its own phase. The same for the
// phase times a tool asks for: a service's time goes to its own phase, summed over frames.

#include "platform/scene/RuntimeInternals.hpp"
#include "support/TestRuntime.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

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

/// A service that keeps itself busy in one phase of the frame only.
class BusyService : public Service {
public:
    explicit BusyService(ServicePhase phase) : phase_(phase) {}
    void beginFrame() override { busyIn(ServicePhase::BeginFrame); }
    void physicsStep(double) override { busyIn(ServicePhase::PhysicsStep); }
    void animate(double) override { busyIn(ServicePhase::Animate); }
    void beginInterfacePass() override { busyIn(ServicePhase::BeginInterface); }
    void endInterfacePass() override { busyIn(ServicePhase::EndInterface); }
    void endFrame() override { busyIn(ServicePhase::EndFrame); }

private:
    void busyIn(ServicePhase p) const {
        if (phase_ == p) {
            busy();
        }
    }
    ServicePhase phase_;
};

/// Does nothing; stands before the busy one so each call is told apart.
class IdleService : public Service {};

TEST(PhaseTimes, EachServiceCountsInItsOwnPhaseSummedOverFrames) {
    for (const ServicePhase phase :
         {ServicePhase::BeginFrame, ServicePhase::PhysicsStep, ServicePhase::Animate,
          ServicePhase::BeginInterface, ServicePhase::EndInterface, ServicePhase::EndFrame}) {
        SCOPED_TRACE(std::string(servicePhaseName(phase)));
        std::unique_ptr<Runtime> rt = makeRuntime();
        rt->addService(std::make_unique<IdleService>());
        rt->addService(std::make_unique<BusyService>(phase));
        RuntimeInternals(*rt).measurePhases();
        constexpr int kFrames = 2;
        for (int i = 0; i < kFrames; ++i) {
            rt->frame(Time::kFixedStep); // one physics step a frame
        }
        const PhaseTimes& t = *RuntimeInternals(*rt).phaseTimes();
        EXPECT_EQ(t.frames, kFrames);
        ASSERT_EQ(t.services.size(), 2u);
        EXPECT_EQ(t.services[0].name, "IdleService");
        EXPECT_EQ(t.services[1].name, "BusyService");
        const double spent = t.service("BusyService")->seconds[static_cast<std::size_t>(phase)];
        EXPECT_GE(spent, kFrames * kBusySeconds);
        EXPECT_LT(t.service("IdleService")->total(), spent);
        EXPECT_GE(t.frameSeconds, t.service("BusyService")->total());
    }
}

TEST(PhaseTimes, OffUnlessAskedFor) {
    std::unique_ptr<Runtime> rt = makeRuntime();
    rt->addService(std::make_unique<IdleService>());
    rt->frame(kFrame);
    EXPECT_EQ(RuntimeInternals(*rt).phaseTimes(), nullptr);
}

} // namespace
} // namespace canopy::test
