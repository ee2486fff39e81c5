// The cameras, vehicles and shop: one follow-camera frame and one held drag-pan frame (with
// the heap allocations they make), 1,000 suspension struts, a carousel step on the hub as
// built, a purchase frame with its store commit on a real file, and the vehicle physics step
// beside Bullet's raycast vehicle stepped alone on the same world.
// Targets: camera frames at most 2 us and no allocation; struts at most 200 us a frame;
// carousel step at most 50 us; purchase frame at most 1 ms; vehicles at most 1.25x Bullet.

#include "AllocationCounter.hpp"
#include "PhysicsReferenceWorld.hpp"
#include "app/GameRuntime.hpp"
#include "cameras/CameraController.hpp"
#include "cameras/CameraDragMove.hpp"
#include "platform/camera/Camera.hpp"
#include "platform/data/AssetLibrary.hpp"
#include "platform/data/Template.hpp"
#include "platform/input/TouchControls.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/RaycastVehicle.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/scene/Runtime.hpp"
#include "platform/scene/SceneLoader.hpp"
#include "session/GameManager.hpp"
#include "shop/ObjectLockManager.hpp"
#include "shop/SelectionManager.hpp"
#include "vehicles/SuspensionStrut.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <unistd.h>

namespace {

using namespace canopy;

// The step given to each runtime frame here, in seconds. The two vehicle benchmarks step physics
// directly and use kStep instead.
constexpr double kFrame = 1.0 / 60.0;

// Returns a fresh copy of the settings, so a benchmark can change its own: the purchase benchmark
// adds a data directory and leaves the others unaffected.
RuntimeOptions benchOptions() {
    RuntimeOptions o;
    o.assetDir = CANOPY_ASSET_DIR_BENCH;
    o.echoLog = false;
    return o;
}

/// Opens the component's steps to the benchmark.
struct SteppedCamera : CameraController {
    using CameraController::onLateUpdate;
    using CameraController::onUpdate;
};
// The using-declaration makes the hook public in this struct. The component has to be added as
// this type, so the loop can call the hook directly with no runtime frame around it.
struct SteppedDrag : CameraDragMove {
    using CameraDragMove::onUpdate;
};

/// Allocations per iteration of the loop just run.
void reportAllocations(benchmark::State& state, long before) {
    // The count covers the whole process, so `before` must be read after setup and right before
    // the loop. Division is in double, so rare allocations still show: 5 over 1,000 iterations
    // reports 0.005.
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(bench::allocationCount() - before) /
                           static_cast<double>(state.iterations()));
}

// Times the two camera hooks alone. Scene loading and the settling frames stay before the loop,
// where the library doesn't time them.
void BM_CameraControllerFrame(benchmark::State& state) {
    auto runtime = createGameRuntime(benchOptions(), GameRuntimeKind::Scenario);
    runtime->scenes().load("gameplay"); // A full level around it, as the camera meets it.
    runtime->frame(kFrame);
    runtime->frame(kFrame);
    SceneObject& target = runtime->createObject("Target");
    target.setTag("Player");
    target.transform().setPosition({3, 0, 4});
    SceneObject& holder = runtime->createObject("Follow");
    auto& camera = holder.addComponent<SteppedCamera>();
    camera.rotateSpeed = 2;
    camera.offsetDistance = 8;
    camera.offsetHeight = 4;
    camera.smoothing = 5;
    // The key is set before the last two frames, so the runtime has processed the input by the
    // time the loop starts. Nothing in the loop advances the runtime.
    runtime->service<TouchControls>().scripted().setKey("E", InputPress::Down);
    runtime->frame(kFrame);
    runtime->frame(kFrame);
    const long before = bench::allocationCount();
    for (auto _ : state) {
        // Both hooks run in frame order, update before late update, so one iteration stands for
        // one camera frame.
        camera.onUpdate();
        camera.onLateUpdate();
    }
    reportAllocations(state, before);
    benchmark::DoNotOptimize(holder.transform().position());
}
BENCHMARK(BM_CameraControllerFrame);

void BM_CameraDragMoveHeldFrame(benchmark::State& state) {
    auto runtime = createGameRuntime(benchOptions(), GameRuntimeKind::Scenario);
    runtime->scenes().load("shop"); // The garage as built: its camera is the main camera.
    runtime->frame(kFrame);
    runtime->frame(kFrame);
    SceneObject& holder = runtime->createObject("Dolly");
    auto& drag = holder.addComponent<SteppedDrag>();
    // Very wide limits leave room for the pan to go on through a large number of iterations
    // instead of stopping at an edge, which would change the work measured.
    drag.outerLeft = -1e9f;
    drag.outerRight = 1e9f;
    ScriptedInput& input = runtime->service<TouchControls>().scripted();
    input.movePointer({640, 360});
    // The press gets a frame of its own at x = 640 before the pointer moves to 700. The 60-pixel
    // move then arrives with the button already held, as a drag.
    input.setPointerButton(0, InputPress::Down);
    runtime->frame(kFrame);
    input.movePointer({700, 360});
    runtime->frame(kFrame);
    const long before = bench::allocationCount();
    for (auto _ : state) {
        drag.onUpdate();
    }
    reportAllocations(state, before);
    benchmark::DoNotOptimize(holder.transform().position());
}
BENCHMARK(BM_CameraDragMoveHeldFrame);

void BM_SuspensionStruts1000(benchmark::State& state) {
    Runtime runtime(benchOptions());
    const auto jeep = runtime.assets().get<Template>("templates/vehicles/jeep.json");
    // Rows of 25, 5 apart in x and 8 in z; i / 25 is integer division. Jeep 26 stands at (5, 0, 8)
    // and the last, 249, at (120, 0, 72).
    for (int i = 0; i < 250; ++i) {
        runtime.instantiate(*jeep,
                            {static_cast<float>(i % 25) * 5, 0, static_cast<float>(i / 25) * 8},
                            Quaternion::identity());
    }
    runtime.frame(kFrame);
    const auto struts = runtime.findComponents<SuspensionStrut>();
    for (auto _ : state) {
        // A whole runtime frame is timed, so the figure includes the frame's own overhead as well
        // as the struts.
        runtime.frame(kFrame);
    }
    // Counts only struts that have started, so the counter shows how many really took part. 1,000
    // means four for each of the 250 jeeps.
    state.counters["struts"] = static_cast<double>(std::count_if(
        struts.begin(), struts.end(), [](const Component* c) { return c->hasStarted(); }));
}
BENCHMARK(BM_SuspensionStruts1000)->Unit(benchmark::kMicrosecond);

void BM_CarouselStep(benchmark::State& state) {
    auto runtime = createGameRuntime(benchOptions(), GameRuntimeKind::Scenario);
    runtime->scenes().load("AllScenes");
    runtime->frame(kFrame);
    runtime->frame(kFrame);
    // The shop is switched on and given a frame before the loop, which keeps that cost out of the
    // carousel's time.
    runtime->find("Hub")->findPath("Shop")->setActive(true);
    runtime->frame(kFrame);
    auto* carousel = runtime->findComponent<SelectionManager>();
    const long before = bench::allocationCount();
    for (auto _ : state) {
        // No frame follows the step, so only the work done inside the call is measured.
        carousel->moveRight();
    }
    reportAllocations(state, before);
    state.counters["renderers"] = static_cast<double>(runtime->findComponents<Renderer>().size());
}
BENCHMARK(BM_CarouselStep)->Unit(benchmark::kMicrosecond);

void BM_PurchaseFrame(benchmark::State& state) {
    // The process id in the name keeps benchmark processes running at the same time out of each
    // other's store.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("canopy-bench-shop-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    {
        // This inner scope destroys the runtime before the directory is removed below, so its
        // files are still in place during teardown.
        RuntimeOptions options = benchOptions();
        options.dataDir = dir;
        auto runtime = createGameRuntime(options, GameRuntimeKind::Scenario);
        runtime->scenes().load("AllScenes");
        runtime->frame(kFrame);
        runtime->frame(kFrame);
        auto* shop = runtime->findComponent<ObjectLockManager>();
        for (auto _ : state) {
            state.PauseTiming();
            // Refilled before each purchase so repeated buying can't run the cash down. The clock
            // is paused, so the refill isn't counted.
            GameManager::PLAYER_CASH = 1'000'000;
            state.ResumeTiming();
            shop->buyItem<1>();
            runtime->frame(kFrame);
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PurchaseFrame)->Unit(benchmark::kMicrosecond);

// Twenty jeeps circling on the drive scene's ground.
constexpr int kVehicles = 20;
constexpr float kStep = 0.02f;
constexpr float kEngineForce = 4800;
constexpr float kSteering = 12;
// Measured from the jeep's root at ground level. With a height of 0.7, the chassis box spans y
// from 0.7 to 1.4. Both vehicle benchmarks share these figures, so they have to change together
// for the comparison to hold.
const Vector3 kChassisOffset{0, 1.05f, 0};
const Vector3 kChassisSize{1.8f, 0.7f, 3.6f};
const Vector3 kWheels[] = {
    {-0.9f, 0.4f, 1.3f}, {0.9f, 0.4f, 1.3f}, {-0.9f, 0.4f, -1.3f}, {0.9f, 0.4f, -1.3f}};

// Four rows of five, 30 apart, centred on the origin: vehicle 0 is at (-60, 0, -45), 7 at (0, 0,
// -15) and 19 at (60, 0, 45), all within the ground's 100 to each side.
Vector3 parkingSpot(int i) {
    return {static_cast<float>(i % 5) * 30 - 60, 0, static_cast<float>(i / 5) * 30 - 45};
}

void BM_VehicleStep_OurLayer(benchmark::State& state) {
    Runtime runtime(benchOptions());
    // Stepped as the runtime steps it, through its service face.
    Service& physics = runtime.addService(std::make_unique<PhysicsWorld>(runtime));
    SceneObject& ground = runtime.createObject("Ground");
    // Half the box's height of 1 below zero, which puts its top face at y = 0.
    ground.transform().setPosition({0, -0.5f, 0});
    ground.addComponent<BoxCollider>().setSize({200, 1, 200});
    std::vector<RaycastVehicle*> vehicles;
    for (int i = 0; i < kVehicles; ++i) {
        SceneObject& root = runtime.createObject("Jeep");
        // Kept inactive while the body, wheels and settings are added, so the vehicle is complete
        // when it is activated.
        root.setActive(false);
        root.transform().setPosition(parkingSpot(i));
        SceneObject& body = runtime.createObject("Body", &root);
        body.transform().setLocalPosition(kChassisOffset);
        body.addComponent<BoxCollider>().setSize(kChassisSize);
        std::vector<Ref<SceneObject>> wheels;
        for (const Vector3& w : kWheels) {
            SceneObject& wheel = runtime.createObject("Wheel", &root);
            wheel.transform().setLocalPosition(w);
            wheels.emplace_back(wheel);
        }
        root.addComponent<Rigidbody>().setMass(1000);
        auto& vehicle = root.addComponent<RaycastVehicle>();
        vehicle.setWheelObjects(wheels);
        vehicle.setEngineForce(kEngineForce);
        vehicle.setSteering(kSteering);
        root.setActive(true);
        vehicles.push_back(&vehicle);
    }
    // One simulated second (50 steps of 0.02 s), untimed, so the drop onto the wheels and the
    // first start aren't measured.
    for (int i = 0; i < 50; ++i) {
        physics.physicsStep(kStep);
    }
    for (auto _ : state) {
        physics.physicsStep(kStep);
    }
    benchmark::DoNotOptimize(vehicles.front()->forwardSpeed());
}
BENCHMARK(BM_VehicleStep_OurLayer)->Unit(benchmark::kMicrosecond);

void BM_VehicleStep_BulletDirect(benchmark::State& state) {
    PhysicsReferenceWorld world;
    world.addStaticBox({0, -0.5f, 0}, {200, 1, 200});
    for (int i = 0; i < kVehicles; ++i) {
        ReferenceVehicle v;
        v.chassisCenter = parkingSpot(i) + kChassisOffset;
        v.chassisSize = kChassisSize;
        for (const Vector3& w : kWheels) {
            // The reference vehicle takes wheel positions relative to the chassis centre, not the
            // root: (-0.9, 0.4, 1.3) becomes (-0.9, -0.65, 1.3).
            v.wheelCenters.push_back(w - kChassisOffset);
        }
        world.addVehicle(v);
    }
    world.driveVehicles(kEngineForce, kSteering);
    // The same untimed second as in the other vehicle benchmark, so both loops begin at the same
    // simulated time.
    for (int i = 0; i < 50; ++i) {
        world.step(kStep);
    }
    for (auto _ : state) {
        world.step(kStep);
    }
    benchmark::DoNotOptimize(world.bodyPosition(0));
}
BENCHMARK(BM_VehicleStep_BulletDirect)->Unit(benchmark::kMicrosecond);

} // namespace
