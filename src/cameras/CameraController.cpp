/*
 * Keeps a camera at an offset from its target through a loop of one frame: input turns and scales
 * the offset, the position eases towards target plus offset, scenery may shorten the result, and
 * the camera then looks at the target. The late update records where the camera really ended up,
 * and the next frame eases from there. The offset carries the player's swing and zoom between
 * frames, while the target's last position serves to tell a jump from walking.
 */
#include "cameras/CameraController.hpp"

#include "cameras/SightLine.hpp"
#include "platform/input/TouchControls.hpp"
#include "platform/physics/PhysicsWorld.hpp"
#include "platform/registry/TypeBuilder.hpp"
#include "platform/scene/ReferenceTraits.hpp"
#include "platform/scene/Runtime.hpp"
#include "platform/ui/Interface.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace canopy {

void CameraController::describe(TypeBuilder<CameraController>& t) {
    using C = CameraController;
    t.fields<&C::cameraTarget, &C::rotateSpeed, &C::rotate, &C::offsetDistance, &C::offsetHeight,
             &C::smoothing, &C::offset, &C::following, &C::lastPosition, &C::dragSpeed,
             &C::minDistance, &C::maxDistance, &C::zoomStep, &C::obstacleRadius, &C::pivotHeight,
             &C::lookHeight>()
        .operations<&C::onclickLeft, &C::onclickRight, &C::onReset, &C::standBehind>();
}

// With +90 degrees an offset of {0, 2, -5} becomes {-5, 2, 0}: a camera that looked along +z now
// looks along +x, at the same height and distance.
Vector3 CameraController::turnedOffset(Vector3 v, float degrees) {
    const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return {v.x * c + v.z * s, v.y, v.z * c - v.x * s};
}

Vector3 CameraController::eased(Vector3 from, Vector3 to, float fraction) {
    // Unclamped, a slow frame would overshoot: smoothing 5 over 0.3 s gives 1.5, which is cut to 1
    // and lands exactly on the goal.
    const float f = std::clamp(fraction, 0.0f, 1.0f);
    return {from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f,
            from.z + (to.z - from.z) * f};
}

Vector3 CameraController::behind(Vector3 forward, float distance, float height) {
    const float flat = std::hypot(forward.x, forward.z);
    if (flat < 1e-4f) {
        return {0, height, -distance};
    }
    // Dividing by the flat length keeps the distance whole on a sloping facing. Forward {0.6, 0,
    // 0.8} with distance 10 and height 4 gives {-6, 4, -8}.
    return {-forward.x / flat * distance, height, -forward.z / flat * distance};
}

Vector3 CameraController::zoomed(Vector3 v, float pinch, float nearest, float farthest) {
    const float length = v.magnitude();
    // The negated test also turns away a NaN pinch, and a near-zero offset has no direction to
    // scale along.
    if (length < 1e-4f || !(pinch > 0)) {
        return v;
    }
    // The inner max keeps the bounds in order, since std::clamp is undefined when the lower
    // exceeds the upper. Within 3 to 16, length 10 pinched by 2 becomes 5; pinched by 5 it stops
    // at 3, not 2.
    const float wanted = std::clamp(length / pinch, nearest, std::max(nearest, farthest));
    return v * (wanted / length);
}

void CameraController::onStart() {
    controls_ = runtime().findService<TouchControls>();
    interface_ = runtime().findService<Interface>();
    physics_ = runtime().findService<PhysicsWorld>();
    cameraTarget = Ref<SceneObject>(runtime().findWithTag("Player"));
    if (!cameraTarget) {
        // The camera stays where the scene put it: better a still view than a crash.
        runtime().log().error("CameraController on " + object().path() +
                              ": no object tagged \"Player\"");
        return;
    }
    // Must precede standBehind, which takes its distance and height from the offset.
    offset = {0, offsetHeight, -offsetDistance};
    standBehind();
}

void CameraController::standBehind() {
    SceneObject* target = cameraTarget.get();
    if (!target) {
        return;
    }
    const Transform& aim = target->transform();
    // Only the direction is reset: the flat distance and height come from the current offset, so
    // the player's zoom survives and the swing is dropped.
    offset = behind(aim.forward(), std::hypot(offset.x, offset.z), offset.y);
    lastTarget_ = aim.position();
    lastPosition = inSight(lastTarget_ + offset, *target);
    transform().setPosition(lastPosition);
    transform().lookAt(lookPoint(*target), Vector3::up());
}

Vector3 CameraController::lookPoint(const SceneObject& target) const {
    return target.transform().position() + Vector3{0, lookHeight, 0};
}

void CameraController::standBehindTargets(Runtime& runtime) {
    for (CameraController* camera : runtime.findComponents<CameraController>()) {
        camera->standBehind();
    }
}

float CameraController::rotationInput() const {
    if (!controls_) {
        return 0;
    }
    // Q is tested first, so it wins when both keys are held.
    if (controls_->keyboardKey("Q") || controls_->key("Q")) {
        return -1;
    }
    if (controls_->keyboardKey("E") || controls_->key("E")) {
        return 1;
    }
    return 0;
}

// At scale 2 a drag of 200 is 100 reference pixels, which a dragSpeed of 0.3 turns into 30
// degrees.
float CameraController::dragDegrees() const {
    if (!interface_) {
        return 0;
    }
    // The view turns the way the finger goes, as E does for a drag to the right; the length
    // is measured on the reference screen, so a swipe across it turns as far on any phone.
    return interface_->worldGesture().drag.x / interface_->scale() * dragSpeed;
}

float CameraController::zoomFactor() const {
    if (!interface_) {
        return 1;
    }
    const WorldGesture& g = interface_->worldGesture();
    // The clamp keeps the divisor at 0.1 or more. With a zoomStep of 0.1, one notch gives 1 / 0.9,
    // bringing a distance of 10 to 9; two notches compound to 8.1.
    return g.pinch * std::pow(1.0f / (1.0f - std::clamp(zoomStep, 0.0f, 0.9f)), g.wheel);
}

bool CameraController::jumped(Vector3 targetPosition) const {
    // The offset's full length counts, height included: {0, 3, -4} allows a move of 5 in one
    // frame.
    return (targetPosition - lastTarget_).magnitude() > offset.magnitude();
}

Vector3 CameraController::inSight(Vector3 wanted, const SceneObject& target) const {
    if (!physics_ || obstacleRadius <= 0) {
        return wanted;
    }
    const SightLine sight{target.transform().position() + Vector3{0, pivotHeight, 0},
                          obstacleRadius};
    return sight.clear(*physics_, wanted, target);
}

void CameraController::onUpdate() {
    SceneObject* target = cameraTarget.get();
    if (!target || target->isDestroyRequested()) {
        return; // No target, or it is gone: the camera holds still.
    }
    if (controls_ && controls_->keyboardKeyDown("F")) {
        following = !following;
    }
    rotate = rotationInput();
    const Vector3 targetPosition = target->transform().position();
    if (following && jumped(targetPosition)) {
        standBehind(); // Placed elsewhere: no sweep in from where it was.
    }
    if (following) {
        follow(*target);
    } else {
        // Frozen, the camera keeps its place but still turns to watch the target.
        transform().setPosition(lastPosition);
    }
    transform().lookAt(lookPoint(*target), Vector3::up());
    // Updated while frozen too, so that unfreezing after a long walk eases the camera back instead
    // of counting as a jump.
    lastTarget_ = targetPosition;
}

void CameraController::follow(const SceneObject& target) {
    offset = turnedOffset(offset, rotate * rotateSpeed + dragDegrees());
    if (const float zoom = zoomFactor(); zoom != 1) {
        offset = zoomed(offset, zoom, minDistance, maxDistance);
    }
    const float fraction = smoothing * runtime().time().deltaTime();
    const Vector3 wanted = eased(lastPosition, target.transform().position() + offset, fraction);
    transform().setPosition(inSight(wanted, target));
}

void CameraController::onLateUpdate() {
    if (cameraTarget) {
        // Taken after the sight line has had its say, so easing resumes from the shortened
        // position once the view clears.
        lastPosition = transform().position();
    }
}

void CameraController::onclickLeft() {
    runtime().log().info("Left");
    rotate = -1;
}

void CameraController::onclickRight() {
    rotate = 1;
}

void CameraController::onReset() {
    rotate = 0;
}

namespace {
const TypeRegistration<CameraController> registration("CameraController");
} // namespace

} // namespace canopy
