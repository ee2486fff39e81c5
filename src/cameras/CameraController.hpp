#pragma once
// The third-person camera: trails the object tagged "Player" at an offset in world axes,
// eases towards it, swings the offset around it with Q and E, freezes with F, and always
// looks at it. The offset turn is per frame; the ease fraction follows the frame time.

#include "platform/core/Ref.hpp"
#include "platform/math/Vector3.hpp"
#include "platform/scene/Component.hpp"

namespace canopy {

template <class T> class TypeBuilder;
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

    void onclickLeft();
    void onclickRight();
    void onReset();

    /// `offset` turned about the world's vertical axis; positive degrees turn +z towards +x.
    static Vector3 turnedOffset(Vector3 offset, float degrees);
    /// Each component moved from `from` towards `to` by `fraction`, clamped to 0..1.
    static Vector3 eased(Vector3 from, Vector3 to, float fraction);

protected:
    void onStart() override;
    void onUpdate() override;
    void onLateUpdate() override;

private:
    float rotationInput() const;

    TouchControls* controls_ = nullptr;
};

} // namespace canopy
