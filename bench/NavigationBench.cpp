// Navigation costs on a level-sized field: 200 m x 200 m of ground with 300 rocks.
//   Bake, from geometry and from the cache file (target: the cached bake under 20 ms, so
//   loading a level a second time costs no visible pause).
//   200 agents chasing one target: one update through our layer (destination calls, the
//   crowd, arrival, writing transforms) against dtCrowd::update alone on the same agents
//   (target: our update at most 1.25 times the crowd's own).
// The crowd pair runs the same 600 frames from the same start, so their times compare.

#include "platform/navigation/NavMeshAgent.hpp"
#include "platform/navigation/NavMeshObstacle.hpp"
#include "platform/navigation/NavMeshSurface.hpp"
#include "platform/navigation/Navigation.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/scene/Runtime.hpp"

// The baseline calls the library directly: that is the point of measuring it.
#include <recastnavigation/DetourCrowd.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace canopy;
namespace fs = std::filesystem;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kAgents = 200;
constexpr int kRocks = 300;
constexpr int kCrowdFrames = 600;

/// An axis-aligned box: the benchmark needs the surface, not the physics world.
class BenchBox : public Collider {
public:
    Vector3 size = Vector3::one();

    ColliderShape shape() const override {
        ColliderShape s;
        s.size = size;
        return s;
    }
    void appendWorldTriangles(std::vector<Vector3>& vertices,
                              std::vector<int>& indices) const override {
        const int base = static_cast<int>(vertices.size());
        for (int i = 0; i < 8; ++i) {
            const Vector3 corner((i & 1 ? 0.5f : -0.5f) * size.x, (i & 2 ? 0.5f : -0.5f) * size.y,
                                 (i & 4 ? 0.5f : -0.5f) * size.z);
            vertices.push_back(transform().transformPoint(center_ + corner));
        }
        const int faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                                 {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
        for (const auto& f : faces) {
            indices.insert(indices.end(), {base + f[0], base + f[1], base + f[2], base + f[0],
                                           base + f[2], base + f[3]});
        }
    }
};

fs::path makeTempDir() {
    std::string pattern = (fs::temp_directory_path() / "canopy-navbench-XXXXXX").string();
    return mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
}

struct Field {
    explicit Field(fs::path dataDir) : dir(std::move(dataDir)) {
        RuntimeOptions o;
        o.dataDir = dir;
        o.echoLog = false;
        rt = std::make_unique<Runtime>(o);
        nav = &rt->addService(std::make_unique<Navigation>(*rt));
        SceneObject& ground = rt->createObject("Ground");
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<BenchBox>().size = {200, 1, 200};
        ground.addComponent<NavMeshSurface>();
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> where(-95, 95), extent(1, 4), tall(1, 3);
        for (int i = 0; i < kRocks; ++i) {
            Vector3 at(where(rng), 0, where(rng));
            if (at.magnitude() < 8) {
                at = at.normalized() * 8 + at; // Keep the chase target in the open.
            }
            const Vector3 size(extent(rng), tall(rng), extent(rng));
            SceneObject& rock = rt->createObject("Rock");
            rock.transform().setPosition(at + Vector3(0, size.y / 2, 0));
            rock.addComponent<BenchBox>().size = size;
            rock.addComponent<NavMeshObstacle>();
        }
    }
    ~Field() {
        rt.reset();
        if (!dir.empty()) {
            std::error_code ec;
            fs::remove_all(dir, ec);
        }
    }

    /// Agents spread over the field, all sent after `target`, settled for half a second.
    bool addChasers(Vector3 target) {
        std::mt19937 rng(11);
        std::uniform_real_distribution<float> where(-90, 90);
        while (static_cast<int>(agents.size()) < kAgents) {
            const auto spot = nav->samplePosition({where(rng), 0, where(rng)}, 1.0f);
            if (!spot) {
                continue;
            }
            SceneObject& o = rt->createObject("Chaser");
            o.transform().setPosition(*spot);
            agents.push_back(&o.addComponent<NavMeshAgent>());
        }
        for (NavMeshAgent* a : agents) {
            a->setDestination(target);
        }
        for (int i = 0; i < 30; ++i) {
            nav->animate(kFrame);
        }
        return nav->detourCrowd() != nullptr;
    }

    fs::path dir;
    std::unique_ptr<Runtime> rt;
    Navigation* nav = nullptr;
    std::vector<NavMeshAgent*> agents;
};

void BM_Navigation_BakeFromGeometry(benchmark::State& state) {
    Field field({});
    for (auto _ : state) {
        if (!field.nav->bake()) {
            state.SkipWithError("bake failed");
            break;
        }
    }
    state.counters["tiles"] = field.nav->stats().tileCount;
}

void BM_Navigation_BakeFromCache(benchmark::State& state) {
    Field field(makeTempDir());
    if (field.dir.empty() || !field.nav->bake()) {
        state.SkipWithError("cannot bake into a temporary folder");
        return;
    }
    for (auto _ : state) {
        field.nav->bake();
    }
    if (field.nav->stats().builds != 1) {
        state.SkipWithError("the cache was not used");
    }
    state.counters["fileKiB"] =
        static_cast<double>(fs::file_size(field.nav->stats().lastCacheFile)) / 1024.0;
}

void BM_Navigation_200AgentsThroughOurLayer(benchmark::State& state) {
    Field field({});
    const Vector3 target(0, 0, 0);
    if (!field.nav->bake() || !field.addChasers(target)) {
        state.SkipWithError("set-up failed");
        return;
    }
    for (auto _ : state) {
        for (NavMeshAgent* a : field.agents) {
            a->setDestination(target); // What each chaser's per-frame step does.
        }
        field.nav->animate(kFrame);
    }
}

void BM_Navigation_200AgentsCrowdUpdateAlone(benchmark::State& state) {
    Field field({});
    if (!field.nav->bake() || !field.addChasers({0, 0, 0})) {
        state.SkipWithError("set-up failed");
        return;
    }
    dtCrowd* crowd = field.nav->detourCrowd();
    for (auto _ : state) {
        crowd->update(kFrame, nullptr);
    }
}

/// For reference: the target runs in a circle, so every agent re-aims every frame.
void BM_Navigation_200AgentsChasingAMovingTarget(benchmark::State& state) {
    Field field({});
    if (!field.nav->bake() || !field.addChasers({20, 0, 0})) {
        state.SkipWithError("set-up failed");
        return;
    }
    float angle = 0;
    for (auto _ : state) {
        angle += 0.1f * kFrame; // 2 m/s on a 20 m circle.
        const Vector3 target(20 * std::cos(angle), 0, 20 * std::sin(angle));
        for (NavMeshAgent* a : field.agents) {
            a->setDestination(target);
        }
        field.nav->animate(kFrame);
    }
}

BENCHMARK(BM_Navigation_BakeFromGeometry)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);
BENCHMARK(BM_Navigation_BakeFromCache)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_Navigation_200AgentsThroughOurLayer)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Iterations(kCrowdFrames)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_Navigation_200AgentsCrowdUpdateAlone)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Iterations(kCrowdFrames)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_Navigation_200AgentsChasingAMovingTarget)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Iterations(kCrowdFrames)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace
