// The characters as a player sees them in the window: the character drawn at two moments of
// its run differs where its legs are, far more than at its head; a drawn weapon lies within
// the drawn hand; a warrior's thrust shows its spear ahead of it at the thrust event. Level
// one's open ground, seen from a camera that stands still, the character held in place. With
// CANOPY_CHARACTER_PICTURES=DIR the pictures are kept there.

#include "app/desktop/DesktopSession.hpp"
#include "app/desktop/OnScreenControls.hpp"
#include "app/desktop/PngFile.hpp"
#include "app/desktop/SceneView.hpp"
#include "desktop/ScenarioWindow.hpp"
#include "platform/animation/Animator.hpp"
#include "platform/animation/CharacterPose.hpp"
#include "platform/camera/Camera.hpp"
#include "platform/data/AssetLibrary.hpp"
#include "platform/data/Template.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/scene/Runtime.hpp"
#include "platform/scene/SceneObject.hpp"
#include "platform/ui/Button.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace canopy {
namespace {

// The character is put back here each frame, five metres in front of the camera at z = -105, so
// what changes between two pictures is its limbs and not its place.
constexpr Vector3 kStand{0, 0, -100};

// Edges are in pixels with y growing downwards. A new box is inside out, so the first point added
// sets all four edges. Left empty, it covers no pixel and changedPixels answers 0.
struct Box {
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;

    void add(Vector2 p) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    // Gives a single point an area to look at: a box from a point to itself, grown by 4, spans
    // about 8 by 8 pixels.
    Box grown(float by) const { return {left - by, top - by, right + by, bottom + by}; }
};

/// How many pixels of the box differ between the pictures by more than a faint shimmer.
int changedPixels(const RgbaImage& a, const RgbaImage& b, const Box& box) {
    int changed = 0;
    // The box is clipped to picture a, so a box partly off screen is harmless, but b is read at
    // the same offsets and must have the same size. Right and bottom edges are left out.
    for (int y = std::max(0, int(box.top)); y < std::min(int(a.height), int(box.bottom)); ++y) {
        for (int x = std::max(0, int(box.left)); x < std::min(int(a.width), int(box.right)); ++x) {
            // Four bytes a pixel, rows without padding. Only the first three are compared; the
            // fourth is skipped.
            const std::size_t i = (std::size_t(y) * a.width + std::size_t(x)) * 4;
            const int d = std::abs(a.pixels[i] - b.pixels[i]) +
                          std::abs(a.pixels[i + 1] - b.pixels[i + 1]) +
                          std::abs(a.pixels[i + 2] - b.pixels[i + 2]);
            // The sum over three channels must pass 45: a change of 15 in each makes 45 and does
            // not count, 16 in each makes 48 and does.
            changed += d > 45;
        }
    }
    return changed;
}

class CharacterPictures : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(session.startScene("gameplay"));
        // The fixture's own frame() cannot be used yet: it moves player, which is only found
        // further down.
        window.frame();
        ASSERT_TRUE(runtime()
                        .find("GameManager")
                        ->findPath("Objective/Start")
                        ->getComponent<Button>()
                        ->click());
        for (int i = 0; i < 20; ++i) {
            window.frame();
        }
        // The new camera takes over the tag of the one switched off. Nothing here moves it
        // afterwards, so a world point keeps its place on screen between two pictures, which every
        // pixel comparison relies on.
        runtime().find("MainCamera")->setActive(false);
        SceneObject& camera = runtime().createObject("LookCamera");
        camera.setTag("MainCamera");
        camera.addComponent<Camera>().setFieldOfView(40);
        camera.transform().setPosition({0, 1.3f, -105});
        camera.transform().setRotation(Quaternion::euler(6, 0, 0));
        player = runtime().find("PlayerHolder")->findChild("Player");
        ASSERT_NE(player, nullptr);
        player->transform().setPosition(kStand);
        // Turned to face +x, side-on to a camera that looks along +z, so the stride opens across
        // the picture instead of towards the viewer.
        player->transform().setRotation(Quaternion::euler(0, 90, 0));
    }
    Runtime& runtime() { return session.runtime(); }
    /// One frame, the character held where it stands.
    void frame() {
        session.beginFrame();
        runtime().frame(session.frameTime());
        // Put back after the step, which may have moved it, and before present, so the character
        // is drawn where it is held.
        player->transform().setPosition(kStand);
        session.present();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            frame();
        }
    }
    // The picture is returned in any case; the name matters only when the environment variable
    // asks for a file.
    RgbaImage picture(const std::string& name) {
        RgbaImage image = session.picture();
        if (const char* keep = std::getenv("CANOPY_CHARACTER_PICTURES")) {
            writePng(std::filesystem::path(keep) / (name + ".png"), image);
        }
        return image;
    }
    /// A joint of a character's drawn skeleton, in the world.
    static Vector3 joint(const SceneObject& character, const char* name) {
        const SkeletonPose& pose = character.getComponent<Animator>()->characterPose()->skeleton();
        const Transform& t = character.findChild("Model")->transform();
        // The skeleton's translation is relative to the Model object, so it is turned and then
        // shifted by that object's transform. No scale is applied.
        return t.position() + t.rotation() * pose.global(pose.findJoint(name)).translation;
    }
    Vector2 onScreen(Vector3 world) {
        const Vector3 ndc =
            SceneView::of(runtime(), 1280.0f / 720.0f).viewProjection.transformPoint(world);
        // Maps -1..1 to pixels and flips y: (0, 0) lands at (640, 360), and (0.5, 0.5) at (960,
        // 180). The 1280 by 720 must match the size of the picture, or boxes would miss what they
        // are meant to frame.
        return {(ndc.x * 0.5f + 0.5f) * 1280.0f, (0.5f - ndc.y * 0.5f) * 720.0f};
    }
    // Bounds the joints' points only, not the flesh around them, so the caller grows the box
    // before counting pixels.
    Box around(const SceneObject& character, std::initializer_list<const char*> joints) {
        Box box;
        for (const char* j : joints) {
            box.add(onScreen(joint(character, j)));
        }
        return box;
    }

    ScenarioWindow window;
    // Refers into window, so window must stay declared above it: members are initialised in order
    // of declaration.
    DesktopSession& session = window.session;
    SceneObject* player = nullptr;
};

TEST_F(CharacterPictures, TheRunDrawnAtTwoMomentsDiffersWhereTheLegsAre) {
    const OnScreenControl* move = session.controls().find("Move");
    ASSERT_NE(move, nullptr);
    // Pressed two pixels inside the right edge at mid height, which pushes the stick right, the
    // way the character faces. It stays pushed until release is called with the same 8.
    ASSERT_TRUE(session.controls().press(
        8, {move->rect.x + move->rect.width - 2, move->rect.y + move->rect.height / 2}));
    frames(45);
    ASSERT_EQ(player->getComponent<Animator>()->currentStateName(), "Move");
    const std::initializer_list<const char*> legs = {"LowerLeg.L", "Foot.L", "LowerLeg.R",
                                                     "Foot.R"};
    Box legBox = around(*player, legs);
    // Measured from the hips, so a rise or shift of the whole body does not pass for a step.
    const Vector3 footBefore = joint(*player, "Foot.L") - joint(*player, "Hips");
    const RgbaImage before = picture("run1");
    frames(24); // Half of the 0.8 s stride: the other foot forward.
    const RgbaImage after = picture("run2");
    // Adds the second pose, so the box covers the legs in both pictures.
    for (const char* j : legs) {
        legBox.add(onScreen(joint(*player, j)));
    }
    const Vector3 footAfter = joint(*player, "Foot.L") - joint(*player, "Hips");
    EXPECT_GT(distance(footBefore, footAfter), 0.12f);
    const Vector2 head = onScreen(joint(*player, "Head"));
    const Box headBox = Box{head.x, head.y, head.x, head.y}.grown(20);
    const int atLegs = changedPixels(before, after, legBox.grown(8));
    const int atHead = changedPixels(before, after, headBox);
    EXPECT_GT(atLegs, 400);
    // Ties the change to the legs: with 200 pixels changed at the head, more than 600 must change
    // here. A picture that changed all over would not do.
    EXPECT_GT(atLegs, 3 * atHead) << "head " << atHead;
    session.controls().release(8);
}

TEST_F(CharacterPictures, ADrawnWeaponLiesWithinTheDrawnHand) {
    SceneObject* sword = player->findPath("Weapons/Sword");
    ASSERT_NE(sword, nullptr);
    sword->setActive(true);
    frames(20);
    const Renderer* body = player->findChild("Model")->getComponent<Renderer>();
    const ModelData& model = *body->model()->data();
    const SkeletonPose& pose = player->getComponent<Animator>()->characterPose()->skeleton();
    const int hand = pose.findJoint("Hand.R");
    // The hand as drawn: its vertices carried by the skinning matrices, into the world.
    const std::span<const float> palette = body->jointMatrices();
    const Transform& t = player->findChild("Model")->transform();
    // Starts inside out, so if no vertex belonged to the hand the bounds checks below would fail,
    // not pass.
    Vector3 low{1e9f, 1e9f, 1e9f}, high{-1e9f, -1e9f, -1e9f};
    for (const ModelPrimitive& p : model.meshes[0].primitives) {
        for (const ModelVertex& v : p.vertices) {
            // Only vertices carried almost wholly by the hand count, so one matrix places them and
            // no blending of joints is needed.
            if (v.joints[0] != hand || v.weights[0] < 0.99f) {
                continue;
            }
            // Sixteen floats a joint, stored column by column: the translation sits at 12, 13 and
            // 14.
            const float* m = &palette[std::size_t(hand) * 16];
            const Vector3 posed{
                m[0] * v.position.x + m[4] * v.position.y + m[8] * v.position.z + m[12],
                m[1] * v.position.x + m[5] * v.position.y + m[9] * v.position.z + m[13],
                m[2] * v.position.x + m[6] * v.position.y + m[10] * v.position.z + m[14]};
            const Vector3 w = t.position() + t.rotation() * posed;
            low = {std::min(low.x, w.x), std::min(low.y, w.y), std::min(low.z, w.z)};
            high = {std::max(high.x, w.x), std::max(high.y, w.y), std::max(high.z, w.z)};
        }
    }
    const Renderer* drawn = sword->getComponent<Renderer>();
    ASSERT_TRUE(drawn->drawnPose());
    const Vector3 grip = drawn->drawnPose()->position;
    for (int axis = 0; axis < 3; ++axis) {
        const float g = axis == 0 ? grip.x : axis == 1 ? grip.y : grip.z;
        EXPECT_GE(g, (axis == 0 ? low.x : axis == 1 ? low.y : low.z) - 0.01f) << axis;
        EXPECT_LE(g, (axis == 0 ? high.x : axis == 1 ? high.y : high.z) + 0.01f) << axis;
    }
    // And it is drawn there: its blade shows beside the hand, where the sword object is not.
    const Vector3 blade = grip + drawn->drawnPose()->rotation * Vector3{0, 0, 0.35f};
    // Shows that the two places are far enough apart for the pixel check below to tell a sword
    // drawn in the hand from one drawn at its object.
    EXPECT_GT(distance(blade, sword->transform().position()), 0.3f);
    const RgbaImage shown = picture("sword");
    sword->setActive(false);
    frame();
    const Vector2 at = onScreen(blade);
    EXPECT_GT(changedPixels(shown, session.picture(), Box{at.x, at.y, at.x, at.y}.grown(4)), 10);
}

TEST_F(CharacterPictures, AWarriorsThrustShowsTheSpearForwardAtTheThrustEvent) {
    const auto source = runtime().assets().get<Template>("templates/actors/enemy.json");
    // Set 2.6 m along +x and turned to 270 degrees, the warrior faces back at the player, also
    // side-on to the camera.
    SceneObject& warrior =
        runtime().instantiate(*source, kStand + Vector3{2.6f, 0, 0}, Quaternion::euler(0, 270, 0));
    const Animator* animator = warrior.getComponent<Animator>();
    const double thrust = 0.35; // The controller's Thrust event.
    bool atThrust = false;
    for (int i = 0; i < 300 && !atThrust; ++i) {
        const double before = animator->stateTime();
        frame();
        // A frame seldom lands on 0.35 exactly, so the crossing is looked for: a step from 0.34 to
        // 0.357 counts. The loop stops on that frame, so the picture and the pose read below show
        // the same moment.
        atThrust = animator->currentStateName() == "Attack" && before < thrust &&
                   animator->stateTime() >= thrust;
    }
    ASSERT_TRUE(atThrust) << "the warrior thrusts";
    const RgbaImage shown = picture("thrust");
    const SkeletonPose& pose = animator->characterPose()->skeleton();
    const Quaternion grip =
        warrior.transform().rotation() * pose.global(pose.findJoint("Grip.R")).rotation;
    const Vector3 facing = warrior.transform().rotation() * Vector3::forward();
    const Vector3 along = grip * Vector3::forward();
    // A dot product of unit directions above 0.8 allows about 37 degrees between spear and facing.
    EXPECT_GT(dot(along, facing), 0.8f) << "the spear points where the warrior faces";
    const Vector3 tip = joint(warrior, "Grip.R") + along * 0.7f;
    // Measured along the facing only, so height or sideways reach adds nothing.
    EXPECT_GT(dot(tip - joint(warrior, "Chest"), facing), 0.7f)
        << "its head well ahead of the chest";
    // With the model hidden, the pixels round the tip must change, which proves something of the
    // warrior was drawn there. The tip was worked out before this frame, so it matches the kept
    // picture.
    warrior.findChild("Model")->setActive(false);
    frame();
    const Vector2 at = onScreen(tip);
    EXPECT_GT(changedPixels(shown, session.picture(), Box{at.x, at.y, at.x, at.y}.grown(4)), 10)
        << "the spear's head is drawn at " << at.x << ", " << at.y;
}

} // namespace
} // namespace canopy
