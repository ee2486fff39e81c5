// The world actors in a small arena built from the game's templates: a ground with its
// navigation mesh, the stand-in player and the actors copied next to it.

#include "actors/CharacterStats.hpp"
#include "actors/EnemyAiController.hpp"
#include "app/GameRuntime.hpp"
#include "camera/PlayerInstanceManager.hpp"
#include "missions/CounterManager.hpp"
#include "platform/data/AssetLibrary.hpp"
#include "platform/data/Template.hpp"
#include "platform/navigation/NavMeshSurface.hpp"
#include "platform/navigation/Navigation.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/CapsuleCollider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "player/StandInPlayer.hpp"
#include "support/TestRuntime.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace canopy::test {
namespace {

class Arena : public ::testing::Test {
protected:
    void SetUp() override {
        runtime = createGameRuntime(quietOptions(), GameRuntimeKind::Scenario);
        SceneObject& ground = runtime->createObject("Ground");
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<BoxCollider>().setSize({80, 1, 80});
        ground.addComponent<NavMeshSurface>();
        SceneObject& holder = runtime->createObject("PlayerHolder");
        holder.setActive(false);
        auto& registry = holder.addComponent<PlayerInstanceManager>();
        player = &runtime->createObject("Player", &holder);
        player->setTag("Player");
        player->addComponent<Rigidbody>().setKinematic(true);
        auto& capsule = player->addComponent<CapsuleCollider>();
        capsule.setRadius(0.4f);
        capsule.setHeight(1.8f);
        capsule.setCenter({0, 0.9f, 0});
        standIn = &player->addComponent<StandInPlayer>();
        registry.palyer = Ref<SceneObject>(player);
        holder.setActive(true);
        runtime->service<Navigation>().bake();
    }

    void TearDown() override {
        EnemyAiController::instance.reset();
        PlayerInstanceManager::instance.reset();
        CounterManager::instance.reset();
    }

    SceneObject& spawn(const char* path, Vector3 at, float yaw = 0) {
        auto source = runtime->assets().get<Template>(path);
        return runtime->instantiate(*source, at, Quaternion::euler(0, yaw, 0));
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            runtime->frame(kFrame);
        }
    }

    void placePlayer(Vector3 at) { player->transform().setPosition(at); }

    std::unique_ptr<Runtime> runtime;
    SceneObject* player = nullptr;
    StandInPlayer* standIn = nullptr;
};

TEST_F(Arena, EveryTemplateLoads) {
    const std::filesystem::path root = runtime->assets().root() / "templates";
    int actorTemplates = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        const std::string path =
            std::filesystem::relative(entry.path(), runtime->assets().root()).string();
        EXPECT_NO_THROW(runtime->assets().get<Template>(path)) << path;
        const std::string folder = entry.path().parent_path().filename().string();
        actorTemplates += folder == "actors" || folder == "zones" || folder == "missions";
    }
    // The missions and actors templates the levels place; other folders add their own.
    EXPECT_EQ(actorTemplates, 22);
}

TEST_F(Arena, EnemyChasesOverTheMeshAndItsSpearHurtsOncePerSwing) {
    placePlayer({0, 0, 0});
    SceneObject& enemy = spawn("templates/actors/enemy.json", {8, 0, 0});
    auto* ai = enemy.getComponent<EnemyAiController>();
    frames(3);
    EXPECT_TRUE(ai->followtarget);
    frames(180);
    EXPECT_TRUE(ai->isattacking);
    EXPECT_LT(distance(enemy.transform().position(), player->transform().position()), 2.5f);
    const int before = standIn->hits;
    frames(180); // Three swings of one second.
    EXPECT_EQ(standIn->hits - before, 3);
    EXPECT_FLOAT_EQ(standIn->currentHealth, 100.0f - 10.0f * static_cast<float>(standIn->hits));
}

} // namespace
} // namespace canopy::test
