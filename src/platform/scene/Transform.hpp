#pragma once
// Position, rotation and scale of a scene object, relative to its parent. World values are
// derived on request from the chain of parents, so moving a parent moves its children.
// Every change is reported to the runtime, which tells the physics world at once.

#include "platform/math/Quaternion.hpp"
#include "platform/math/Vector3.hpp"

namespace canopy {

class SceneObject;

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(&owner) {}

    SceneObject& object() const { return *owner_; }
    Transform* parent() const;

    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalPosition(Vector3 p);
    void setLocalRotation(Quaternion q);
    void setLocalScale(Vector3 s);
    void setLocalEulerAngles(Vector3 degrees) { setLocalRotation(Quaternion::euler(degrees)); }

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    /// The world scale, ignoring any shear that rotated parents may add.
    Vector3 lossyScale() const;
    void setPosition(Vector3 world);
    void setRotation(Quaternion world);
    void setEulerAngles(Vector3 degrees) { setRotation(Quaternion::euler(degrees)); }
    void setPositionAndRotation(Vector3 world, Quaternion rotation);

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }

    /// Turns forward toward a world point, keeping `worldUp` as the up hint.
    void lookAt(Vector3 target, Vector3 worldUp = Vector3::up());
    /// Moves by a world-space offset.
    void translate(Vector3 worldDelta) { setPosition(position() + worldDelta); }
    /// Rotates by Euler angles about the object's own axes.
    void rotate(Vector3 localDegrees) {
        setLocalRotation(localRotation_ * Quaternion::euler(localDegrees));
    }

    Vector3 transformPoint(Vector3 local) const;
    Vector3 inverseTransformPoint(Vector3 world) const;
    Vector3 transformDirection(Vector3 local) const { return rotation() * local; }
    Vector3 inverseTransformDirection(Vector3 world) const { return rotation().inverse() * world; }

private:
    friend class SceneBuilder;
    void changed();

    SceneObject* owner_;
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::one();
};

} // namespace canopy
