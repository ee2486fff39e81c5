// The player's character at crowd scale and its action panel.
//
// BM_PlayerCharacters: 100 copies of the player template (panels off) 3 m apart on flat
// ground, all driven by one scripted touch layer that runs, stops, attacks and cycles
// weapons, 600 frames of 1/60 s after a warm-up. The same world is run a second time with
// the characters' game components and animators off; the difference of the mean frame
// times over 100 is the cost of one character per frame. The physics-step hooks are timed
// by the runtime itself, per physics step.
//
// BM_ActionPanel: one interface pass of one character's panel, standing and relaxed (the
// most rows drawn), timed by the runtime's interface-hook clock.

#include "app/GameRuntime.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/animation/HeadLook.hpp"
#include "platform/camera/Camera.hpp"
#include "platform/data/AssetLibrary.hpp"
#include "platform/data/Template.hpp"
#include "platform/input/TouchControls.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/scene/RuntimeInternals.hpp"
#include "platform/ui/ImmediateGui.hpp"
#include "player/GUIControls.hpp"
#include "player/IKHands.hpp"
#include "player/TamarindController.hpp"
#include "player/WeaponManager.hpp"
#include "player/WeaponSwing.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace canopy {
namespace {

using Clock = std::chrono::steady_clock;

constexpr double kFrame = 1.0 / 60.0;
constexpr int kWarmUp = 90;
constexpr int kFrames = 600;
constexpr int kSide = 10; // 10 × 10 characters.
constexpr float kSpacing = 3;

/// Counts the physics steps, so the step hooks' time can be given per step.
class StepCounter : public Service {
public:
    explicit StepCounter(int& steps) : steps_(steps) {}
    void physicsStep(double) override { ++steps_; }

private:
    int& steps_;
};

std::unique_ptr<Runtime> makeWorld(int& steps) {
    RuntimeOptions o;
    o.assetDir = CANOPY_ASSET_DIR_BENCH;
    o.echoLog = false;
    auto rt = createGameRuntime(o, GameRuntimeKind::Scenario);
    rt->addService(std::make_unique<StepCounter>(steps));
    SceneObject& ground = rt->createObject("Ground");
    ground.transform().setPosition({0, -0.5f, 0});
    ground.addComponent<BoxCollider>().setSize({400, 1, 400});
    SceneObject& camera = rt->createObject("MainCamera");
    camera.setTag("MainCamera");
    camera.transform().setPosition({0, 8, -20});
    camera.transform().setRotation(Quaternion::euler(25, 0, 0));
    camera.addComponent<Camera>();
    return rt;
}

SceneObject& copyCharacter(Runtime& rt, Vector3 at) {
    return rt.instantiate(*rt.assets().get<Template>("templates/player.json"), at,
                          Quaternion::identity());
}

/// Everything of the character's own that runs each frame, for the baseline world.
void switchOffGameParts(SceneObject& o) {
    o.getComponent<TamarindController>()->setEnabled(false);
    o.getComponent<WeaponManager>()->setEnabled(false);
    o.getComponent<IKHands>()->setEnabled(false);
    o.getComponent<WeaponSwing>()->setEnabled(false);
    o.getComponent<HeadLook>()->setEnabled(false);
    o.getComponent<Animator>()->setEnabled(false);
}

/// Runs, stops, attacks and cycles the weapons, over and over, for every character at once.
void script(ScriptedInput& input, int frame) {
    switch (frame % 240) {
    case 0:
        input.setAxis("Vertical", 1);
        break;
    case 70:
        input.setAxis("Vertical", 0);
        break;
    case 100:
        input.setButton("AttackR", InputPress::Tap);
        break;
    case 150:
        input.setAxis("SwitchLeftRight", 1);
        break;
    case 152:
        input.setAxis("SwitchLeftRight", 0);
        break;
    case 200:
        input.setAxis("Vertical", -1);
        break;
    case 230:
        input.setAxis("Vertical", 0);
        break;
    default:
        break;
    }
}

struct CrowdRun {
    double meanFrame = 0;         // Seconds.
    double fixedHooksPerStep = 0; // Seconds of physics-step hooks per physics step.
    int moving = 0;
};

CrowdRun runCrowd(bool gameParts) {
    int steps = 0;
    auto rt = makeWorld(steps);
    for (int i = 0; i < kSide * kSide; ++i) {
        SceneObject& c = copyCharacter(*rt, {kSpacing * static_cast<float>(i % kSide), 0,
                                             kSpacing * static_cast<float>(i / kSide)});
        c.getComponent<GUIControls>()->setEnabled(false);
        if (!gameParts) {
            switchOffGameParts(c);
        }
    }
    ScriptedInput& input = rt->service<TouchControls>().scripted();
    for (int f = 0; f < kWarmUp; ++f) {
        rt->frame(kFrame);
    }
    CrowdRun run;
    steps = 0;
    double total = 0;
    double fixedHooks = 0;
    for (int f = 0; f < kFrames; ++f) {
        script(input, f);
        const auto start = Clock::now();
        rt->frame(kFrame);
        total += std::chrono::duration<double>(Clock::now() - start).count();
        fixedHooks += RuntimeInternals(*rt).lastHookTimes().fixedSteps;
        if (f == 60) {
            for (TamarindController* t : rt->findComponents<TamarindController>()) {
                run.moving += t->movement().isMoving ? 1 : 0;
            }
        }
    }
    run.meanFrame = total / kFrames;
    run.fixedHooksPerStep = steps > 0 ? fixedHooks / steps : 0;
    return run;
}

void BM_PlayerCharacters(benchmark::State& state) {
    CrowdRun on;
    CrowdRun off;
    for (auto _ : state) {
        on = runCrowd(true);
        off = runCrowd(false);
    }
    const double characters = kSide * kSide;
    state.counters["frame_with_ms"] = on.meanFrame * 1e3;
    state.counters["frame_without_ms"] = off.meanFrame * 1e3;
    state.counters["per_character_frame_us"] = (on.meanFrame - off.meanFrame) / characters * 1e6;
    state.counters["per_character_step_us"] = on.fixedHooksPerStep / characters * 1e6;
    state.counters["moving_at_frame_60"] = on.moving;
}
BENCHMARK(BM_PlayerCharacters)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ActionPanel(benchmark::State& state) {
    int steps = 0;
    auto rt = makeWorld(steps);
    copyCharacter(*rt, {0, 0, 0});
    for (int f = 0; f < kWarmUp; ++f) { // Past the start's sheath lock: every row is drawn.
        rt->frame(kFrame);
    }
    std::vector<double> passes;
    for (auto _ : state) {
        rt->frame(kFrame);
        const double pass = RuntimeInternals(*rt).lastHookTimes().interfaceSteps;
        passes.push_back(pass);
        state.SetIterationTime(pass);
    }
    std::sort(passes.begin(), passes.end());
    state.counters["median_pass_us"] = passes.empty() ? 0 : passes[passes.size() / 2] * 1e6;
    // What a pass drew, so a figure from a panel that drew nothing is noticed.
    state.counters["controls_drawn"] =
        static_cast<double>(rt->service<ImmediateGui>().lastPass().size());
}
BENCHMARK(BM_ActionPanel)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2000);

} // namespace
} // namespace canopy
