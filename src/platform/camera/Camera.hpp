#pragma once
// A perspective camera on a scene object: it looks along the object's forward (+z) axis with
// its up (+y) axis up. Screen points are in pixels from the top-left corner of the screen
// (y grows downwards, as the touch layer's pointer does); viewport points are 0..1 across
// the camera's viewport rect, also from its top-left corner. In both, z is the distance in
// front of the camera along its forward axis. The screen size comes from Application.

#include "platform/math/Ray.hpp"
#include "platform/math/Vector2.hpp"
#include "platform/math/Vector3.hpp"
#include "platform/scene/Component.hpp"

namespace canopy {

class Runtime;

class Camera : public Component {
public:
    static void describe(TypeBuilder<Camera>& t);

    /// The enabled camera on the first active object tagged "MainCamera", or null.
    static Camera* main(const Runtime& runtime);

    /// Vertical field of view in degrees, as set: what a screen 16:9 or wider shows.
    float fieldOfView() const { return fieldOfView_; }
    /// The vertical field of view the view is drawn and cast with: fieldOfView, or wider on a
    /// screen narrower than 16:9 (a 4:3 tablet), so that what a 16:9 screen shows from side
    /// to side still shows, as the interface's canvas keeps the reference screen's width.
    float viewFieldOfView() const;
    void setFieldOfView(float degrees) { fieldOfView_ = degrees; }
    float nearClipPlane() const { return near_; }
    float farClipPlane() const { return far_; }
    void setClipPlanes(float nearPlane, float farPlane) {
        near_ = nearPlane;
        far_ = farPlane;
    }
    /// Where the camera draws, as fractions of the screen from its top-left corner.
    Rect rect() const;
    void setRect(Rect normalised);
    /// The same in pixels.
    Rect pixelRect() const;
    /// Width over height of the pixel rect.
    float aspect() const;
    int depth() const { return depth_; }
    Color backgroundColor() const { return backgroundColor_; }

    Vector3 screenToViewportPoint(Vector3 screen) const;
    Vector2 screenToViewportPoint(Vector2 screen) const;
    Vector3 viewportToScreenPoint(Vector3 viewport) const;
    Vector3 worldToViewportPoint(Vector3 world) const;
    Vector3 worldToScreenPoint(Vector3 world) const;
    /// The world point at the viewport or screen point's z in front of the camera.
    Vector3 viewportToWorldPoint(Vector3 viewport) const;
    Vector3 screenToWorldPoint(Vector3 screen) const;

    /// A ray from the camera's position through the point (z is ignored).
    Ray viewportPointToRay(Vector3 viewport) const;
    Ray screenPointToRay(Vector3 screen) const;
    Ray screenPointToRay(Vector2 screen) const {
        return screenPointToRay(Vector3{screen.x, screen.y, 0});
    }

private:
    /// Half the view's height and width at a distance of 1.
    Vector2 halfExtent() const;

    float fieldOfView_ = 60;
    float near_ = 0.3f;
    float far_ = 1000;
    Vector2 viewportPosition_{0, 0};
    Vector2 viewportSize_{1, 1};
    int depth_ = 0;
    Color backgroundColor_{0.19f, 0.30f, 0.47f, 1};
};

} // namespace canopy
