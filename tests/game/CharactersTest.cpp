// The people of the island are skinned characters: every template of a character names a
// model with a skeleton, every state its animation controller plays names a clip the model
// holds, and the drawn weapons name a joint of the player's hand. Drawing runtimes pose the
// characters from those clips (the limbs move as the states play); a headless run samples
// nothing and hands no pose to any renderer.

#include "app/GameRuntime.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/animation/CharacterPose.hpp"
#include "platform/data/AssetLibrary.hpp"
#include "platform/data/Template.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/scene/Runtime.hpp"
#include "platform/scene/SceneObject.hpp"
#include "support/TestRuntime.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

namespace canopy {
namespace {

using json = nlohmann::json;

// Each character template is read as plain JSON to learn which animation controller and model it
// names, and those two files are then loaded through the asset library and checked against each
// other. The first two tests need no runtime: they compare states with clips, and skeletons with
// the joints that poses and hands rely on. The last one instantiates the player template in a
// headless and in a drawing runtime and compares what the animator hands to the renderers. Paths
// are relative to the asset directory, and a new character is covered once its template is listed
// here.
constexpr const char* kCharacters[] = {"templates/player.json",
                                       "templates/actors/enemy.json",
                                       "templates/actors/runner.json",
                                       "templates/actors/follower.json",
                                       "templates/actors/shooter.json",
                                       "templates/actors/talker.json",
                                       "templates/actors/talkerDestroyable.json"};

// A missing file leaves the stream empty, so parsing throws and the test fails there instead of
// carrying on with an empty document.
json readJson(const std::string& path) {
    std::ifstream in(std::string(CANOPY_ASSET_DIR) + "/" + path);
    return json::parse(in);
}

// The result points into the given object, so that object must outlive it; filesOf keeps the
// document in a local for this reason. The first component of the type wins.
const json* componentOf(const json& object, const std::string& type) {
    // Indexing a const json object with an absent key is undefined in nlohmann::json, so the key
    // has to be checked first.
    if (!object.contains("components")) {
        return nullptr;
    }
    for (const json& c : object["components"]) {
        if (c["type"] == type) {
            return &c;
        }
    }
    return nullptr;
}

/// The character's controller and the model its "Model" child draws.
struct CharacterFiles {
    // Either name stays empty when the template lacks the matching component, and the clip test
    // asserts on that before loading anything.
    std::string controller, model;
};

CharacterFiles filesOf(const std::string& templatePath) {
    // Copied, not bound by reference: the parsed document is a temporary and is gone at the end of
    // this statement.
    const json root = readJson(templatePath)["object"];
    CharacterFiles files;
    if (const json* animator = componentOf(root, "Animator")) {
        files.controller = animator->at("fields").at("controller");
    }
    // The animator sits on the root but the drawn model on a direct child, and other children may
    // have renderers too, so the child's name decides.
    for (const json& child : root["children"]) {
        const json* renderer = componentOf(child, "Renderer");
        if (child["name"] == "Model" && renderer) {
            // An absent model field gives an empty string here, whereas an absent controller above
            // throws.
            files.model = renderer->at("fields").value("model", "");
        }
    }
    return files;
}

TEST(Characters, EveryStateOfEveryCharacterNamesAClipItsModelHolds) {
    AssetLibrary assets(CANOPY_ASSET_DIR, AssetLibrary::Reading::ForDrawing);
    // Mismatches are gathered over all characters and compared once at the end, so a single run
    // prints the whole list, each entry as "template: state -> clip".
    std::vector<std::string> withoutClip;
    for (const std::string path : kCharacters) {
        SCOPED_TRACE(path);
        const CharacterFiles files = filesOf(path);
        ASSERT_FALSE(files.controller.empty()) << "an animator";
        ASSERT_FALSE(files.model.empty()) << "a model";
        const ModelData* model = assets.get<Model>(files.model)->data();
        // The null test comes first because the skin count reads through the pointer. Exactly one
        // skin is demanded, as the joint test looks only at the first.
        ASSERT_TRUE(model && model->skins.size() == 1) << files.model << " is skinned";
        for (const AnimatorStateSpec& state :
             assets.get<AnimatorController>(files.controller)->states()) {
            if (!model->findClip(state.clip)) {
                withoutClip.push_back(path + ": " + state.name + " -> " + state.clip);
            }
        }
    }
    EXPECT_EQ(withoutClip, std::vector<std::string>{});
}

TEST(Characters, EverySkeletonHasTheJointsThePosesAndTheHandsUse) {
    AssetLibrary assets(CANOPY_ASSET_DIR, AssetLibrary::Reading::ForDrawing);
    for (const std::string path : kCharacters) {
        SCOPED_TRACE(path);
        const ModelData& model = *assets.get<Model>(filesOf(path).model)->data();
        for (const char* joint :
             {"Hips", "Spine", "Chest", "Head", "UpperArm.L", "LowerArm.L", "Hand.L", "Grip.L",
              "UpperArm.R", "LowerArm.R", "Hand.R", "Grip.R", "UpperLeg.L", "LowerLeg.L",
              "UpperLeg.R", "LowerLeg.R"}) {
            // findJoint gives an index, so 0 is a valid joint and only a negative result means
            // missing.
            EXPECT_GE(model.skins[0].findJoint(joint, model.nodes), 0) << joint;
        }
        for (const ModelMesh& mesh : model.meshes) {
            for (const ModelPrimitive& p : mesh.primitives) {
                for (const ModelVertex& v : p.vertices) {
                    // Skinning sums the joint transforms by these weights, so a total of 0.9 would
                    // pull the vertex a tenth of the way towards the origin. Fatal, so that a
                    // badly weighted mesh reports one vertex instead of thousands.
                    ASSERT_NEAR(v.weights[0] + v.weights[1] + v.weights[2] + v.weights[3], 1, 1e-4);
                }
            }
        }
    }
}

/// The gameplay character in a runtime of its own, run for `frames`.
std::unique_ptr<Runtime> playerRun(bool headless, SceneObject*& player) {
    RuntimeOptions options = test::quietOptions();
    options.headless = headless;
    auto runtime = createGameRuntime(options, GameRuntimeKind::Scenario);
    auto source = runtime->assets().get<Template>("templates/player.json");
    player = &runtime->instantiate(*source, {0, 0, 0}, Quaternion::identity());
    // The object belongs to the runtime, so `player` is good only while the caller keeps the
    // returned pointer. No frame has run yet; the caller steps it.
    return runtime;
}

TEST(Characters, OnlyARuntimeThatDrawsPosesThemAndWeaponsFollowTheHand) {
    for (const bool headless : {true, false}) {
        SCOPED_TRACE(headless ? "headless" : "drawing");
        SceneObject* player = nullptr;
        const auto runtime = playerRun(headless, player);
        for (int i = 0; i < 10; ++i) {
            runtime->frame(1.0 / 60);
        }
        const Renderer* body = player->findChild("Model")->getComponent<Renderer>();
        const Animator* animator = player->getComponent<Animator>();
        if (headless) {
            EXPECT_TRUE(body->jointMatrices().empty());
            EXPECT_EQ(animator->characterPose(), nullptr);
            continue;
        }
        ASSERT_NE(animator->characterPose(), nullptr);
        // Sixteen floats for each joint's 4 x 4 matrix, so a skeleton of 20 joints would give 320.
        // A different size means the renderer and the pose disagree about the skeleton.
        EXPECT_EQ(body->jointMatrices().size(),
                  16u *
                      static_cast<std::size_t>(animator->characterPose()->skeleton().jointCount()));
        for (const char* weapon : {"Knife", "Sword", "Spear"}) {
            const Renderer* r =
                player->findPath(std::string("Weapons/") + weapon)->getComponent<Renderer>();
            ASSERT_TRUE(r->drawnPose()) << weapon;
            const SkeletonPose& pose = animator->characterPose()->skeleton();
            const Vector3 grip = pose.global(pose.findJoint("Grip.R")).translation;
            // The grip is in the skeleton's own space and is simply added to the player's
            // position. That holds because the player was placed with the identity rotation; a
            // turned player would need the grip rotated first.
            EXPECT_LT(distance(r->drawnPose()->position, player->transform().position() + grip),
                      1e-3f);
        }
    }
}

} // namespace
} // namespace canopy
