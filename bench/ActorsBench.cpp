// The world actors at level scale: a 300 m ground with its navigation mesh, the player's
// character carried round a 20 m circle at 3 m/s, 200 enemies on rings 5 to 60 m out all chasing
// it, 500 trees on a grid beyond them, 50 shooters aiming at it, and a mission. After 120 warm-up
// frames, 600 frames of 1/60 s (targets: the components' own hook time at most 0.5 ms median
// per frame; the whole headless frame at most 8 ms median, reported with its p99 and the
// shares of physics and navigation).
// The runtime is the game's, with clocks around the physics world and the navigation service,
// so the frame can be split without a profiler.

#include "actors/EnemyAiController.hpp"
#include "actors/Shooter.hpp"
#include "missions/CounterManager.hpp"
#include "platform/ads/AdNetworks.hpp"
#include "platform/animation/AnimationSystem.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/camera/Camera.hpp"
#include "platform/data/AssetLibrary.hpp"
#include "platform/data/Template.hpp"
#include "platform/input/TouchControls.hpp"
#include "platform/navigation/NavMeshSurface.hpp"
#include "platform/navigation/Navigation.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/CapsuleCollider.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/scene/RuntimeInternals.hpp"
#include "platform/ui/ImmediateGui.hpp"
#include "platform/ui/Interface.hpp"
#include "platform/ui/Text.hpp"
#include "player/TamarindController.hpp"
#include "session/PlayerInstanceManager.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace canopy {
namespace {

using Clock = std::chrono::steady_clock;

constexpr double kFrame = 1.0 / 60.0;
constexpr int kWarmUp = 120;
constexpr int kFrames = 600;
constexpr int kEnemies = 200;
constexpr int kTrees = 500;
constexpr int kShooters = 50;
constexpr float kWalkRadius = 10;
constexpr float kPlayerHealth = 1e6f;
constexpr float kWalkSpeed = 3;

double seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

/// Services placed just before and just after the one they time: the runtime drives services
/// in the order they were added, so the pair brackets that service's work in each call.
struct ServiceClock {
    Clock::time_point started;
    double spent = 0;
    void start() { started = Clock::now(); }
    void stop() { spent += seconds(Clock::now() - started); }
};

template <bool Start> class PhysicsProbe : public Service {
public:
    explicit PhysicsProbe(ServiceClock& clock) : clock_(clock) {}
    void physicsStep(double) override { Start ? clock_.start() : clock_.stop(); }

private:
    ServiceClock& clock_;
};

template <bool Start> class AnimateProbe : public Service {
public:
    explicit AnimateProbe(ServiceClock& clock) : clock_(clock) {}
    void animate(double) override { Start ? clock_.start() : clock_.stop(); }

private:
    ServiceClock& clock_;
};

struct Arena {
    std::unique_ptr<Runtime> rt;
    ServiceClock physics;
    ServiceClock navigation;
    SceneObject* player = nullptr;

    Arena() {
        RuntimeOptions o;
        o.assetDir = CANOPY_ASSET_DIR_BENCH;
        o.echoLog = false;
        rt = std::make_unique<Runtime>(o);
        // The game's services in the game's order.
        rt->addService(std::make_unique<AnimationSystem>(*rt));
        rt->addService(std::make_unique<TouchControls>(*rt));
        rt->addService(std::make_unique<AdNetworks>(*rt, AdNetworks::Mode::Scenario));
        rt->addService(std::make_unique<Interface>(*rt));
        rt->addService(std::make_unique<ImmediateGui>(*rt));
        rt->addService(std::make_unique<PhysicsProbe<true>>(physics));
        rt->addService(std::make_unique<PhysicsWorld>(*rt));
        rt->addService(std::make_unique<PhysicsProbe<false>>(physics));
        rt->addService(std::make_unique<AnimateProbe<true>>(navigation));
        rt->addService(std::make_unique<Navigation>(*rt));
        rt->addService(std::make_unique<AnimateProbe<false>>(navigation));
        rt->addService(std::make_unique<Audio>(*rt, nullptr));
        build();
    }

    SceneObject& copy(const char* path, Vector3 at, float yaw = 0) {
        return rt->instantiate(*rt->assets().get<Template>(path), at, Quaternion::euler(0, yaw, 0));
    }

    void build() {
        SceneObject& ground = rt->createObject("Ground");
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<BoxCollider>().setSize({300, 1, 300});
        ground.addComponent<NavMeshSurface>();
        buildPlayer();
        buildMission();
        // Trees on an 8 m grid beyond the enemies' rings.
        int trees = 0;
        for (float x = -140; x <= 140 && trees < kTrees; x += 8) {
            for (float z = -140; z <= 140 && trees < kTrees; z += 8) {
                if (std::max(std::fabs(x), std::fabs(z)) > 68) {
                    copy("templates/actors/tree.json", {x, 0, z});
                    ++trees;
                }
            }
        }
        rt->service<Navigation>().bake();
        for (int i = 0; i < kEnemies; ++i) {
            const float ring = 5 + 55 * static_cast<float>(i) / (kEnemies - 1);
            const float angle = static_cast<float>(i) * 2.39996f;
            SceneObject& enemy = copy("templates/actors/enemy.json",
                                      {ring * std::cos(angle), 0, ring * std::sin(angle)});
            enemy.getComponent<EnemyAiController>()->lookRadius = 200;
        }
        for (int i = 0; i < kShooters; ++i) {
            const float angle = static_cast<float>(i) * 2 * 3.14159265f / kShooters;
            SceneObject& shooter = copy("templates/actors/shooter.json",
                                        {64 * std::cos(angle), 0, 64 * std::sin(angle)});
            shooter.getComponent<Shooter>()->target = Ref<SceneObject>(player);
        }
    }

    void buildPlayer() {
        SceneObject& camera = rt->createObject("MainCamera");
        camera.setTag("MainCamera");
        camera.addComponent<Camera>();
        SceneObject& holder = rt->createObject("PlayerHolder");
        holder.setActive(false);
        auto& registry = holder.addComponent<PlayerInstanceManager>();
        player = &rt->instantiate(*rt->assets().get<Template>("templates/player.json"),
                                  {kWalkRadius, 0, 0}, Quaternion::identity(), &holder);
        registry.player = Ref<SceneObject>(player);
        holder.setActive(true);
        // The character walks its circle untouched: no push, and health enough for the run.
        auto* character = player->getComponent<TamarindController>();
        character->health().knockbackMultiplier = 0;
        character->health().currentHealth = kPlayerHealth;
    }

    void buildMission() {
        SceneObject& mission = copy("templates/missions/mission.json", {0, 0, 0});
        auto* counters = mission.getComponent<CounterManager>();
        for (Ref<Text>* label : {&counters->treeCounterText, &counters->stoneCounterText,
                                 &counters->enemyCounterText}) {
            *label = Ref<Text>(&rt->createObject("Label").addComponent<Text>());
        }
        counters->totalTrees = kTrees;
        counters->totalEnemies = kEnemies;
        mission.setActive(true);
    }

    void walk(int frame) {
        const float angle = kWalkSpeed / kWalkRadius * static_cast<float>(frame * kFrame);
        player->transform().setPosition(
            {kWalkRadius * std::cos(angle), 0, kWalkRadius * std::sin(angle)});
    }
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double percentile99(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, v.size() * 99 / 100)];
}

void BM_ActorsArenaFrame(benchmark::State& state) {
    for (auto _ : state) {
        Arena arena;
        for (int f = 0; f < kWarmUp; ++f) {
            arena.walk(f);
            arena.rt->frame(kFrame);
        }
        std::vector<double> frames, hooks, physics, navigation;
        for (int f = kWarmUp; f < kWarmUp + kFrames; ++f) {
            arena.walk(f);
            arena.physics.spent = 0;
            arena.navigation.spent = 0;
            const auto start = Clock::now();
            arena.rt->frame(kFrame);
            frames.push_back(seconds(Clock::now() - start));
            hooks.push_back(RuntimeInternals(*arena.rt).lastHookTimes().total());
            physics.push_back(arena.physics.spent);
            navigation.push_back(arena.navigation.spent);
        }
        double physicsSum = 0, navigationSum = 0, frameSum = 0;
        for (int i = 0; i < kFrames; ++i) {
            physicsSum += physics[i];
            navigationSum += navigation[i];
            frameSum += frames[i];
        }
        int chasing = 0;
        for (EnemyAiController* enemy : arena.rt->findComponents<EnemyAiController>()) {
            chasing += enemy->followtarget || enemy->isattacking ? 1 : 0;
        }
        // What the arena did, so a figure from an arena that stood still is noticed.
        state.counters["enemies_engaged"] = chasing;
        state.counters["player_hits"] =
            (kPlayerHealth -
             arena.player->getComponent<TamarindController>()->health().currentHealth) /
            10;
        state.counters["frame_median_ms"] = median(frames) * 1e3;
        state.counters["frame_p99_ms"] = percentile99(frames) * 1e3;
        state.counters["hooks_median_ms"] = median(hooks) * 1e3;
        state.counters["physics_share"] = physicsSum / frameSum;
        state.counters["navigation_share"] = navigationSum / frameSum;
    }
}
BENCHMARK(BM_ActorsArenaFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace canopy
