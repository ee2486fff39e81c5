// The physics service's share of a frame: one 0.02 s step of a world of 500 dynamic balls
// resting on the ground among 200 trigger zones, through PhysicsWorld (forces, Bullet,
// write-back to the transforms, trigger events) and, for comparison, the same world built
// directly in Bullet and stepped alone. Target: our step at most 1.25x Bullet's own.

#include "PhysicsReferenceWorld.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/physics/SphereCollider.hpp"
#include "platform/scene/Runtime.hpp"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using canopy::Vector3;

constexpr int kBodies = 500;
constexpr int kTriggers = 200;
constexpr float kStep = 0.02f;
constexpr int kSettleSteps = 20;

Vector3 ballAt(int i) {
    return {static_cast<float>(i % 25) * 1.2f - 15.0f, 0.5f,
            static_cast<float>(i / 25) * 1.2f - 12.0f};
}
Vector3 zoneAt(int i) {
    return {static_cast<float>(i % 20) * 1.5f - 15.0f, 0.5f,
            static_cast<float>(i / 20) * 2.4f - 12.0f};
}
const Vector3 kZoneSize{1.5f, 1.5f, 1.5f};
const Vector3 kGroundAt{0, -0.5f, 0};
const Vector3 kGroundSize{100, 1, 100};

void BM_PhysicsStep_OurLayer(benchmark::State& state) {
    canopy::RuntimeOptions o;
    o.assetDir = CANOPY_ASSET_DIR;
    o.echoLog = false;
    canopy::Runtime rt(o);
    // Stepped as the runtime steps it, through its service face.
    canopy::Service& physics = rt.addService(std::make_unique<canopy::PhysicsWorld>(rt));

    canopy::SceneObject& ground = rt.createObject("Ground");
    ground.transform().setPosition(kGroundAt);
    ground.addComponent<canopy::BoxCollider>().setSize(kGroundSize);
    for (int i = 0; i < kTriggers; ++i) {
        canopy::SceneObject& zone = rt.createObject("Zone");
        zone.transform().setPosition(zoneAt(i));
        auto& box = zone.addComponent<canopy::BoxCollider>();
        box.setSize(kZoneSize);
        box.setTrigger(true);
    }
    for (int i = 0; i < kBodies; ++i) {
        canopy::SceneObject& ball = rt.createObject("Ball");
        ball.transform().setPosition(ballAt(i));
        ball.addComponent<canopy::Rigidbody>();
        ball.addComponent<canopy::SphereCollider>();
    }
    for (int i = 0; i < kSettleSteps; ++i) {
        physics.physicsStep(kStep);
    }
    for (auto _ : state) {
        physics.physicsStep(kStep);
    }
}
BENCHMARK(BM_PhysicsStep_OurLayer)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStep_BulletDirect(benchmark::State& state) {
    canopy::PhysicsReferenceWorld world;
    world.addStaticBox(kGroundAt, kGroundSize);
    for (int i = 0; i < kTriggers; ++i) {
        world.addTriggerBox(zoneAt(i), kZoneSize);
    }
    for (int i = 0; i < kBodies; ++i) {
        world.addDynamicSphere(ballAt(i), 0.5f, 1.0f);
    }
    for (int i = 0; i < kSettleSteps; ++i) {
        world.step(kStep);
    }
    for (auto _ : state) {
        world.step(kStep);
    }
    benchmark::DoNotOptimize(world.bodyPosition(0));
}
BENCHMARK(BM_PhysicsStep_BulletDirect)->Unit(benchmark::kMicrosecond);

} // namespace
