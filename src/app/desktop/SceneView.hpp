#pragma once
// Where the scene is seen from: the main camera's view and projection, or, where a scene has
// no main camera, a default view from behind and above its renderers. Needs no GL.

#include "app/desktop/Matrix4.hpp"
#include "platform/math/Vector2.hpp"

namespace canopy {

class Runtime;

struct SceneView {
    Matrix4 view, projection, viewProjection;
    Vector3 eye, forward;
    Color background;
    /// Where the eye looks on the ground, a little ahead of it: the shadow maps centre here.
    Vector3 focus;

    static SceneView of(const Runtime& runtime, float aspect);
};

} // namespace canopy
