// The runtime's own costs: per-frame dispatch against a plain loop of virtual calls, copying
// templates, and loading a large scene file.

#include "platform/data/AssetLibrary.hpp"
#include "platform/data/SceneDocument.hpp"
#include "platform/data/Template.hpp"
#include "platform/registry/TypeBuilder.hpp"
#include "platform/scene/Runtime.hpp"
#include "platform/scene/SceneLoader.hpp"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace canopy {
namespace {

class Spinner : public Component {
public:
    static void describe(TypeBuilder<Spinner>& t) { t.field("speed", &Spinner::speed); }
    float speed = 1;
    float angle = 0;
    /// The same work as the per-frame step, for the plain loop to call: one virtual call
    /// per component on either side.
    virtual void spin(float dt) { angle += speed * dt; }

protected:
    void onUpdate() override { angle += speed * 0.016f; }
};
const TypeRegistration<Spinner> spinnerType("BenchSpinner");

RuntimeOptions quiet() {
    RuntimeOptions o;
    o.echoLog = false;
    return o;
}

constexpr int kComponents = 10000;

void perFrameDispatch(benchmark::State& state) {
    Runtime rt(quiet());
    for (int i = 0; i < kComponents; ++i) {
        rt.createObject("o").addComponent<Spinner>();
    }
    rt.frame(0.0); // starts
    for (auto _ : state) {
        rt.frame(0.0); // no physics step: the per-frame steps dominate
    }
    state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(perFrameDispatch)->Unit(benchmark::kMicrosecond);

void plainVirtualLoop(benchmark::State& state) {
    Runtime rt(quiet());
    std::vector<Spinner*> spinners;
    for (int i = 0; i < kComponents; ++i) {
        spinners.push_back(&rt.createObject("o").addComponent<Spinner>());
    }
    for (auto _ : state) {
        for (Spinner* s : spinners) {
            s->spin(0.016f);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(plainVirtualLoop)->Unit(benchmark::kMicrosecond);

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
