#include "cameras/CameraController.hpp"

#include "platform/input/TouchControls.hpp"
#include "platform/registry/TypeBuilder.hpp"
#include "platform/scene/ReferenceTraits.hpp"
#include "platform/scene/Runtime.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace canopy {

void CameraController::describe(TypeBuilder<CameraController>& t) {
    using C = CameraController;
    t.fields<&C::cameraTarget, &C::rotateSpeed, &C::rotate, &C::offsetDistance, &C::offsetHeight,
             &C::smoothing, &C::offset, &C::following, &C::lastPosition>()
        .operations<&C::onclickLeft, &C::onclickRight, &C::onReset>();
}

Vector3 CameraController::turnedOffset(Vector3 v, float degrees) {
    const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return {v.x * c + v.z * s, v.y, v.z * c - v.x * s};
}

Vector3 CameraController::eased(Vector3 from, Vector3 to, float fraction) {
    const float f = std::clamp(fraction, 0.0f, 1.0f);
    return {from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f,
            from.z + (to.z - from.z) * f};
}

void CameraController::onStart() {
    controls_ = runtime().findService<TouchControls>();
    cameraTarget = Ref<SceneObject>(runtime().findWithTag("Player"));
    if (!cameraTarget) {
        // The camera stays where the scene put it: better a still view than a crash.
        runtime().log().error("CameraController on " + object().path() +
                              ": no object tagged \"Player\"");
        return;
    }
    const Vector3 target = cameraTarget->transform().position();
    lastPosition = {target.x, target.y + offsetHeight, target.z - offsetDistance};
    offset = {0, offsetHeight, -offsetDistance};
}

float CameraController::rotationInput() const {
    if (!controls_) {
        return 0;
    }
    if (controls_->keyboardKey("Q") || controls_->key("Q")) {
        return -1;
    }
    if (controls_->keyboardKey("E") || controls_->key("E")) {
        return 1;
    }
    return 0;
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
    Transform& self = transform();
    const Vector3 targetPosition = target->transform().position();
    if (following) {
        offset = turnedOffset(offset, rotate * rotateSpeed);
        const float fraction = smoothing * runtime().time().deltaTime();
        self.setPosition(eased(lastPosition, targetPosition + offset, fraction));
    } else {
        self.setPosition(lastPosition);
    }
    self.lookAt(targetPosition, Vector3::up());
}

void CameraController::onLateUpdate() {
    if (cameraTarget) {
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
