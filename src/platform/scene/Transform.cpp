/*
 * Stores only local values and works out world ones by recursion up the parent chain, so reads
 * cost more the deeper the object sits. World setters first convert their argument into the
 * parent's space. Setters call changed() last, since observers are told at once and may read the
 * new values.
 */
#include "platform/scene/Transform.hpp"

#include "platform/scene/Runtime.hpp"
#include "platform/scene/SceneObject.hpp"

namespace canopy {

Transform* Transform::parent() const {
    SceneObject* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

void Transform::changed() {
    owner_->runtime().notifyTransformChanged(*owner_);
}

void Transform::setLocalPosition(Vector3 p) {
    localPosition_ = p;
    changed();
}

void Transform::setLocalRotation(Quaternion q) {
    localRotation_ = q.normalized();
    changed();
}

void Transform::setLocalScale(Vector3 s) {
    localScale_ = s;
    changed();
}

Vector3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->transformPoint(localPosition_) : localPosition_;
}

Quaternion Transform::rotation() const {
    const Transform* p = parent();
    return p ? (p->rotation() * localRotation_).normalized() : localRotation_;
}

Vector3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? scale(p->lossyScale(), localScale_) : localScale_;
}

void Transform::setPosition(Vector3 world) {
    const Transform* p = parent();
    localPosition_ = p ? p->inverseTransformPoint(world) : world;
    changed();
}

void Transform::setRotation(Quaternion world) {
    const Transform* p = parent();
    // World is parent * local, so local is inverse(parent) * world, in that order.
    localRotation_ = (p ? p->rotation().inverse() * world : world).normalized();
    changed();
}

void Transform::setPositionAndRotation(Vector3 world, Quaternion rotation) {
    const Transform* p = parent();
    localPosition_ = p ? p->inverseTransformPoint(world) : world;
    localRotation_ = (p ? p->rotation().inverse() * rotation : rotation).normalized();
    // One notification covers both parts, so observers are not told of the new position while the
    // old rotation is still stored.
    changed();
}

void Transform::lookAt(Vector3 target, Vector3 worldUp) {
    const Vector3 dir = target - position();
    // Within about 1e-6 units the target gives no usable direction, so the rotation stays as it
    // is.
    if (dir.sqrMagnitude() > 1e-12f) {
        setRotation(Quaternion::lookRotation(dir, worldUp));
    }
}

Vector3 Transform::transformPoint(Vector3 local) const {
    return position() + rotation() * scale(lossyScale(), local);
}

Vector3 Transform::inverseTransformPoint(Vector3 world) const {
    const Vector3 s = lossyScale();
    const Vector3 r = rotation().inverse() * (world - position());
    // Scale is undone last: without rotation, position 10 and scale 2 turn world 16 into 3. An
    // axis of scale 0 gives 0, not infinity or NaN.
    auto safe = [](float v, float by) { return by != 0 ? v / by : 0.0f; };
    return {safe(r.x, s.x), safe(r.y, s.y), safe(r.z, s.z)};
}

} // namespace canopy
