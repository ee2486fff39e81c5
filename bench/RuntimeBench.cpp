// The runtime's own costs: per-frame dispatch against a genuine virtual call and a tight loop
// over the same components, copying templates, and loading a large scene file.

#include "BenchSpinner.hpp"
#include "platform/data/AssetLibrary.hpp"
#include "platform/data/SceneDocument.hpp"
#include "platform/data/Template.hpp"
#include "platform/scene/Runtime.hpp"
#include "platform/scene/RuntimeInternals.hpp"
#include "platform/scene/SceneLoader.hpp"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace canopy {
namespace {

RuntimeOptions quiet() {
    RuntimeOptions o;
    o.echoLog = false;
    return o;
}

constexpr int kComponents = 10000;

/// One world of spinners shared by the three per-frame benchmarks, so that all of them walk
/// the very same objects at the same addresses and their ratios do not depend on heap layout.
struct SpinnerWorld {
    Runtime rt{quiet()};
    std::vector<BenchSpinner*> spinners;

    SpinnerWorld() {
        spinners.reserve(kComponents);
        for (int i = 0; i < kComponents; ++i) {
            spinners.push_back(&addBenchSpinner(rt.createObject("o")));
        }
        rt.frame(0.0); // starts
    }
};

SpinnerWorld& spinnerWorld() {
    static SpinnerWorld world;
    return world;
}

void perFrameDispatch(benchmark::State& state) {
    Runtime& rt = spinnerWorld().rt;
    for (auto _ : state) {
        rt.frame(0.0); // no physics step: the per-frame steps dominate
    }
    state.SetItemsProcessed(state.iterations() * kComponents);
    // The runtime's own figure of the last frame's time inside hooks, for comparison.
    state.counters["hooks_us"] = RuntimeInternals(rt).lastHookTimes().total() * 1e6;
}
BENCHMARK(perFrameDispatch)->Unit(benchmark::kMicrosecond);

/// The baseline: one genuine indirect call per component over the same objects.
void virtualCallLoop(benchmark::State& state) {
    const std::vector<BenchSpinner*>& spinners = spinnerWorld().spinners;
    for (auto _ : state) {
        for (BenchSpinner* s : spinners) {
            s->spin(0.016f);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(virtualCallLoop)->Unit(benchmark::kMicrosecond);

/// The floor: the step's work written in the loop, with no call at all.
void tightLoop(benchmark::State& state) {
    const std::vector<BenchSpinner*>& spinners = spinnerWorld().spinners;
    for (auto _ : state) {
        for (BenchSpinner* s : spinners) {
            s->angle += s->speed * 0.016f;
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(tightLoop)->Unit(benchmark::kMicrosecond);

std::filesystem::path benchDir() {
    const auto dir =
        std::filesystem::temp_directory_path() / ("canopy-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "templates");
    return dir;
}

void createAndDestroyFromTemplate(benchmark::State& state) {
    const auto dir = benchDir();
    std::ofstream(dir / "templates/rock.json")
        << R"({"object": {"name": "Rock", "components": [{"type": "BenchSpinner", "fields": {"speed": 2}}],
              "children": [{"name": "Shard"}]}})";
    RuntimeOptions o = quiet();
    o.assetDir = dir;
    Runtime rt(o);
    const auto rock = rt.assets().loadTemplate("templates/rock.json");
    std::vector<SceneObject*> made(kComponents);
    for (auto _ : state) {
        for (int i = 0; i < kComponents; ++i) {
            made[static_cast<std::size_t>(i)] =
                &rt.instantiate(*rock, {float(i), 0, 0}, Quaternion::identity());
        }
        for (SceneObject* m : made) {
            rt.destroy(*m);
        }
        rt.frame(0.0);
    }
    state.SetItemsProcessed(state.iterations() * kComponents);
    std::filesystem::remove_all(dir);
}
BENCHMARK(createAndDestroyFromTemplate)->Unit(benchmark::kMillisecond);

void loadLargeSceneFile(benchmark::State& state) {
    const auto dir = benchDir();
    {
        std::ofstream scene(dir / "big.json");
        scene << R"({"objects": [)";
        for (int i = 0; i < 5000; ++i) {
            scene
                << (i ? "," : "") << R"({"name": "Object )" << i << R"(", "position": [)" << i
                << R"(, 0, 1], "components": [{"type": "BenchSpinner", "fields": {"speed": 1.5}}]})";
        }
        scene << "]}";
        std::ofstream(dir / "build.json") << R"({"scenes": [{"name": "big", "file": "big.json"}]})";
    }
    RuntimeOptions o = quiet();
    o.assetDir = dir;
    Runtime rt(o);
    rt.scenes().readBuildList("build.json");
    for (auto _ : state) {
        rt.scenes().load("big");
        rt.frame(0.0); // reads, checks and builds the scene at the end of the frame
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(loadLargeSceneFile)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace canopy
