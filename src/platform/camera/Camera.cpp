/*
 * Finds the active main camera and converts points between screen pixels, viewport fractions and
 * world space. The conversions meet in viewport space: the screen versions only add or remove the
 * pixel rect, while the world versions apply the object's transform and the half extents of the
 * view. Those extents follow from the aspect ratio, which is worked out from the current screen
 * size on each call, so nothing here is cached.
 */
#include "platform/camera/Camera.hpp"

#include "platform/registry/TypeBuilder.hpp"
#include "platform/scene/Runtime.hpp"

#include <cmath>
#include <numbers>

namespace canopy {

void Camera::describe(TypeBuilder<Camera>& t) {
    using C = Camera;
    using V3 = Vector3 (C::*)(Vector3) const;
    // The cast picks the Vector3 overload of screenToViewportPoint; the name alone would be
    // ambiguous.
    t.field("fieldOfView", &C::fieldOfView_)
        .field("nearClipPlane", &C::near_)
        .field("farClipPlane", &C::far_)
        .field("viewportPosition", &C::viewportPosition_)
        .field("viewportSize", &C::viewportSize_)
        .field("depth", &C::depth_)
        .field("backgroundColor", &C::backgroundColor_)
        .operation("screenToViewportPoint", static_cast<V3>(&C::screenToViewportPoint))
        .operations<&C::viewportToScreenPoint, &C::worldToViewportPoint, &C::worldToScreenPoint,
                    &C::viewportToWorldPoint, &C::screenToWorldPoint>();
}
namespace {
const TypeRegistration<Camera> registration("Camera");

/// Points on the camera's own plane would divide by zero; keep them just in front.
float safeDepth(float z) {
    constexpr float kMin = 1e-6f;
    // The sign survives, so a point just behind stays behind; exactly 0 becomes +1e-6.
    return std::fabs(z) < kMin ? (z < 0 ? -kMin : kMin) : z;
}

} // namespace

Camera* Camera::main(const Runtime& runtime) {
    // Walked in place rather than through findAllWithTag: components ask every frame, and a
    // list per question would be an allocation per frame.
    Camera* found = nullptr;
    runtime.visitObjects(false, [&](SceneObject& o) {
        if (o.compareTag("MainCamera") && !o.isDestroyRequested()) {
            if (Camera* c = o.getComponent<Camera>(); c && c->enabled()) {
                found = c;
            }
        }
        // Asks for more objects only while nothing is found, since a later match would overwrite
        // the first.
        return found == nullptr;
    });
    return found;
}

Rect Camera::rect() const {
    return {viewportPosition_.x, viewportPosition_.y, viewportSize_.x, viewportSize_.y};
}

void Camera::setRect(Rect r) {
    viewportPosition_ = {r.x, r.y};
    viewportSize_ = {r.width, r.height};
}

Rect Camera::pixelRect() const {
    const auto w = static_cast<float>(runtime().app().screenWidth());
    const auto h = static_cast<float>(runtime().app().screenHeight());
    const Rect r = rect();
    return {r.x * w, r.y * h, r.width * w, r.height * h};
}

float Camera::aspect() const {
    const Rect p = pixelRect();
    return p.height > 0 ? p.width / p.height : 1.0f;
}

float Camera::viewFieldOfView() const {
    constexpr float kWidest = 16.0f / 9.0f;
    constexpr float kDegrees = 180.0f / std::numbers::pi_v<float>;
    const float a = aspect();
    if (a >= kWidest || a <= 0) {
        return fieldOfView_;
    }
    const float halfHeight = std::tan(fieldOfView_ * 0.5f / kDegrees) * kWidest / a;
    return 2 * std::atan(halfHeight) * kDegrees;
}

Vector2 Camera::halfExtent() const {
    const float halfHeight =
        std::tan(viewFieldOfView() * 0.5f * std::numbers::pi_v<float> / 180.0f);
    return {halfHeight * aspect(), halfHeight};
}

Vector3 Camera::screenToViewportPoint(Vector3 s) const {
    const Rect p = pixelRect();
    // A viewport without width or height yields 0 on that axis instead of dividing by zero.
    return {p.width != 0 ? (s.x - p.x) / p.width : 0, p.height != 0 ? (s.y - p.y) / p.height : 0,
            s.z};
}

Vector2 Camera::screenToViewportPoint(Vector2 s) const {
    const Vector3 v = screenToViewportPoint(Vector3{s.x, s.y, 0});
    return {v.x, v.y};
}

Vector3 Camera::viewportToScreenPoint(Vector3 v) const {
    const Rect p = pixelRect();
    return {p.x + v.x * p.width, p.y + v.y * p.height, v.z};
}

Vector3 Camera::worldToViewportPoint(Vector3 world) const {
    const Vector3 local = transform().rotation().inverse() * (world - transform().position());
    const float z = safeDepth(local.z);
    const Vector2 half = halfExtent();
    // Y is subtracted because viewport y grows downwards while the camera's y grows upwards. The
    // returned z is the unclamped depth: negative means behind the camera, where x and y come out
    // mirrored.
    return {0.5f + 0.5f * local.x / (z * half.x), 0.5f - 0.5f * local.y / (z * half.y), local.z};
}

Vector3 Camera::worldToScreenPoint(Vector3 world) const {
    return viewportToScreenPoint(worldToViewportPoint(world));
}

Vector3 Camera::viewportToWorldPoint(Vector3 v) const {
    const Vector2 half = halfExtent();
    // Inverts worldToViewportPoint: the offset from the centre scales with depth, so a z of 0
    // gives the camera's own position whatever x and y are.
    const Vector3 local{(2 * v.x - 1) * half.x * v.z, (1 - 2 * v.y) * half.y * v.z, v.z};
    return transform().position() + transform().rotation() * local;
}

Vector3 Camera::screenToWorldPoint(Vector3 s) const {
    return viewportToWorldPoint(screenToViewportPoint(s));
}

Ray Camera::viewportPointToRay(Vector3 v) const {
    const Vector2 half = halfExtent();
    // Depth is fixed at 1 so that a point with z 0, as the Vector2 overload passes, still has a
    // direction.
    const Vector3 local{(2 * v.x - 1) * half.x, (1 - 2 * v.y) * half.y, 1};
    return {transform().position(), (transform().rotation() * local).normalized()};
}

Ray Camera::screenPointToRay(Vector3 s) const {
    return viewportPointToRay(screenToViewportPoint(s));
}

} // namespace canopy
