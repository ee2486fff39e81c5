#include "cameras/CameraDragMove.hpp"

#include "platform/camera/Camera.hpp"
#include "platform/input/TouchControls.hpp"
#include "platform/registry/TypeBuilder.hpp"
#include "platform/scene/Runtime.hpp"

namespace canopy {

namespace {
constexpr float kOuterBand = 0.2f; // Of the screen width, on either side.
} // namespace

void CameraDragMove::describe(TypeBuilder<CameraDragMove>& t) {
    using D = CameraDragMove;
    t.fields<&D::dragSpeed, &D::dragOrigin, &D::cameraDragging, &D::outerLeft, &D::outerRight>();
}

bool CameraDragMove::stepAllowed(float x, float stepX, float left, float right) {
    // The test is made before the move, so the last step may overshoot a bound.
    return stepX > 0 ? x < right : x > left;
}

void CameraDragMove::onStart() {
    controls_ = runtime().findService<TouchControls>();
}

void CameraDragMove::onUpdate() {
    if (!controls_) {
        return;
    }
    const Vector2 pointer = controls_->pointerPosition();
    const auto width = static_cast<float>(runtime().app().screenWidth());
    if (pointer.x < kOuterBand * width || pointer.x > width - kOuterBand * width) {
        cameraDragging = true;
    } else if (!cameraDragging) {
        return;
    }
    const Vector3 here{pointer.x, pointer.y, 0};
    if (controls_->pointerButtonDown(0)) {
        dragOrigin = here;
        return;
    }
    if (!controls_->pointerButton(0)) {
        return;
    }
    const Camera* camera = Camera::main(runtime());
    if (!camera) {
        return; // Nothing to convert the drag with: nothing moves this frame.
    }
    const Vector3 drag = camera->screenToViewportPoint(here - dragOrigin);
    const float stepX = drag.x * dragSpeed;
    Transform& self = transform();
    if (stepAllowed(self.position().x, stepX, outerLeft, outerRight)) {
        self.translate({stepX, 0, 0});
    }
}

namespace {
const TypeRegistration<CameraDragMove> registration("CameraDragMove");
} // namespace

} // namespace canopy
