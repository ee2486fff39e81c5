// The world actors in a small arena built from the game's templates: a ground with its
// navigation mesh, the player's character and the actors copied next to it.

#include "actors/CharacterStats.hpp"
#include "actors/EnemyAiController.hpp"
#include "app/GameRuntime.hpp"
#include "missions/CounterManager.hpp"
#include "platform/camera/Camera.hpp"
#include "platform/data/AssetLibrary.hpp"
#include "platform/data/Template.hpp"
#include "platform/navigation/NavMeshSurface.hpp"
#include "platform/navigation/Navigation.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/CapsuleCollider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "player/TamarindController.hpp"
#include "session/PlayerInstanceManager.hpp"
#include "support/TestRuntime.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace canopy::test {
namespace {

// Builds a small world from the game's own templates and steps it by hand, so actors can be
// watched without loading a level. Before each test the fixture makes a ground, a camera and the
// player, then bakes navigation; a test spawns actors beside the player, advances frames and reads
// the outcome from components and the player's health. Nothing moves on between calls to frames.
class Arena : public ::testing::Test {
protected:
    void SetUp() override {
        runtime = createGameRuntime(quietOptions(), GameRuntimeKind::Scenario);
        SceneObject& ground = runtime->createObject("Ground");
        // The box is 1 thick and centred at -0.5, so its top lies at y = 0, the height at which
        // the tests place the player and the enemy.
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<BoxCollider>().setSize({80, 1, 80});
        ground.addComponent<NavMeshSurface>();
        SceneObject& camera = runtime->createObject("MainCamera");
        camera.setTag("MainCamera");
        camera.addComponent<Camera>();
        SceneObject& holder = runtime->createObject("PlayerHolder");
        // The holder stays inactive until registry.player is set, so the manager already has its
        // player when the holder is switched on.
        holder.setActive(false);
        auto& registry = holder.addComponent<PlayerInstanceManager>();
        player = &runtime->instantiate(*runtime->assets().get<Template>("templates/player.json"),
                                       {0, 0, 0}, Quaternion::identity(), &holder);
        registry.player = Ref<SceneObject>(player);
        holder.setActive(true);
        character = player->getComponent<TamarindController>();
        // Baking comes after the ground and its surface exist; actors that a test spawns later are
        // not part of the scene at this point.
        runtime->service<Navigation>().bake();
    }

    void TearDown() override {
        // These statics outlive a single test, so they are cleared here, while the runtime still
        // exists, and the next test starts without them.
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
    // Both pointers refer to objects in the runtime and own nothing.
    SceneObject* player = nullptr;
    TamarindController* character = nullptr;

    /// Hits of 10 taken so far.
    int hits() const {
        // Counts from a full health of 100 and drops fractions: 70 left gives 3, 75 left gives 2.
        return static_cast<int>((100.0f - character->health().currentHealth) / 10.0f);
    }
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
        // Adds 1 or 0 by the immediate parent folder, so a file in a deeper subfolder is loaded
        // but not counted.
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
    character->health().knockbackMultiplier = 0; // Held within reach through every swing.
    // Swings during the approach may already have landed, so only the difference from here counts.
    const int before = hits();
    frames(180); // Three swings of one second.
    EXPECT_EQ(hits() - before, 3);
}

} // namespace
} // namespace canopy::test
