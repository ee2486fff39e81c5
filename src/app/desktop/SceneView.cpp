/*
 * Works out one frame's view: SceneView::of takes the pose and lens from the main camera, or lets
 * overview frame the scene when there is none. Either branch leaves viewProjection and focus to
 * the shared tail of of(), which derives them from the view, projection, eye and forward.
 */
#include "app/desktop/SceneView.hpp"

#include "platform/camera/Camera.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/scene/Runtime.hpp"

#include <algorithm>

namespace canopy {

namespace {

/// How far ahead of the eye the shadows are centred, in metres.
constexpr float kFocusAhead = 24;

SceneView overview(const Runtime& runtime, float aspect) {
    Vector3 low{1e9f, 1e9f, 1e9f}, high{-1e9f, -1e9f, -1e9f};
    bool any = false;
    for (const Renderer* r : runtime.findComponents<Renderer>()) {
        const Vector3 p = r->object().transform().position();
        low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
        any = true;
    }
    // Without renderers the box is still inside out (low 1e9, high -1e9), so fixed values stand
    // in. A single renderer gives a zero diagonal, and the floor of 5 puts the eye 4.5 above and 8
    // behind it, never on the centre itself.
    const Vector3 centre = any ? (low + high) * 0.5f : Vector3::zero();
    const float radius = any ? std::max(distance(low, high) * 0.5f, 5.0f) : 10.0f;
    SceneView v;
    v.eye = centre + Vector3{0, radius * 0.9f, -radius * 1.6f};
    const Quaternion q = Quaternion::lookRotation((centre - v.eye).normalized());
    v.forward = q * Vector3::forward();
    v.view = Matrix4::view(v.eye, q);
    v.projection = Matrix4::perspective(60, aspect, 0.3f, 1000);
    v.background = {0.55f, 0.72f, 0.85f, 1};
    return v;
}

} // namespace

SceneView SceneView::of(const Runtime& runtime, float aspect) {
    SceneView v;
    if (const Camera* camera = Camera::main(runtime)) {
        const Transform& t = camera->object().transform();
        v.eye = t.position();
        v.forward = t.forward();
        v.view = Matrix4::view(v.eye, t.rotation());
        v.projection = Matrix4::perspective(camera->viewFieldOfView(), aspect,
                                            camera->nearClipPlane(), camera->farClipPlane());
        v.background = camera->backgroundColor();
    } else {
        v = overview(runtime, aspect);
    }
    v.viewProjection = v.projection * v.view;
    const Vector3 flat = Vector3{v.forward.x, 0, v.forward.z}.normalized();
    // An eye at (10, 6, 0) looking along +z focuses on (10, 0, 24).
    v.focus = Vector3{v.eye.x, 0, v.eye.z} + flat * kFocusAhead;
    return v;
}

} // namespace canopy
