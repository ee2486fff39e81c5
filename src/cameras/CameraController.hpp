#pragma once
// The third-person camera: trails the object tagged "Player" at an offset, eases towards it
// and always looks at it. It stands behind the character at its facing, already at its
// follow distance, when it starts, when the level's placement asks (standBehindTargets) and
// whenever the character is moved further than that distance in one frame while it follows.
// Otherwise it turns only when the player turns it: Q and E swing it per frame, a drag on
// the world swings it by the drag's length, and a pinch or the wheel changes its distance
// within bounds. F freezes it. Where walls, the lookout, a ladder or a hut would hide the
// character, it stands in front of them (SightLine). Reads the touch layer, the interface's
// world gestures and the physics world.

#include "platform/core/Ref.hpp"
#include "platform/math/Vector3.hpp"
#include "platform/scene/Component.hpp"

namespace canopy {

template <class T> class TypeBuilder;
class Interface;
class PhysicsWorld;
class Runtime;
class TouchControls;

class CameraController : public Component {
public:
    static void describe(TypeBuilder<CameraController>& t);

    Ref<SceneObject> cameraTarget;
    float rotateSpeed = 0;
    float rotate = 0;
    float offsetDistance = 0;
    float offsetHeight = 0;
    float smoothing = 0;
    Vector3 offset;
    bool following = true;
    Vector3 lastPosition;
    /// Degrees the camera swings per reference pixel a finger drags across the world.
    float dragSpeed = 0.3f;
    /// The follow distance (the offset's length) a pinch or the wheel keeps within, metres.
    float minDistance = 3;
    float maxDistance = 16;
    /// How much nearer one notch of the wheel brings the camera, as a fraction.
    float zoomStep = 0.1f;
    /// Kept clear of the scenery around the camera, metres; 0 looks through walls.
    float obstacleRadius = 0.3f;
    /// Where the sight line to the character starts, above its origin, metres.
    float pivotHeight = 1.5f;
    /// How far above the target's origin the camera looks, metres: at a character's chest
    /// the ground ahead fills the screen rather than the sky.
    float lookHeight = 0;

    void onclickLeft();
    void onclickRight();
    void onReset();

    /// Behind the target at its facing, at the follow distance, in one step.
    void standBehind();
    /// Every follow camera of the runtime stands behind its target (the player was placed).
    static void standBehindTargets(Runtime& runtime);

    /// `offset` turned about the world's vertical axis; positive degrees turn +z towards +x.
    static Vector3 turnedOffset(Vector3 offset, float degrees);
    /// Each component moved from `from` towards `to` by `fraction`, clamped to 0..1.
    static Vector3 eased(Vector3 from, Vector3 to, float fraction);
    /// The offset that puts the camera `distance` behind a target facing `forward` (flattened
    /// onto the ground) and `height` above it; straight behind along -z when it looks
    /// straight up or down.
    static Vector3 behind(Vector3 forward, float distance, float height);
    /// `offset` brought `pinch` times nearer (below 1: further), its length kept within
    /// `nearest` and `farthest`, its direction kept.
    static Vector3 zoomed(Vector3 offset, float pinch, float nearest, float farthest);

protected:
    void onStart() override;
    void onUpdate() override;
    void onLateUpdate() override;

private:
    float rotationInput() const;
    /// This frame's drag on the world as degrees of swing, and its pinch and wheel as zoom.
    float dragDegrees() const;
    float zoomFactor() const;
    /// Whether the target moved further than the follow distance since the last frame.
    bool jumped(Vector3 targetPosition) const;
    /// `wanted`, or where the scenery between it and the target leaves the camera.
    Vector3 inSight(Vector3 wanted, const SceneObject& target) const;
    void follow(const SceneObject& target);
    Vector3 lookPoint(const SceneObject& target) const;

    TouchControls* controls_ = nullptr;
    Interface* interface_ = nullptr;
    PhysicsWorld* physics_ = nullptr;
    Vector3 lastTarget_;
};

} // namespace canopy
