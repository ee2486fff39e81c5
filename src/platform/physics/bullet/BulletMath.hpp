#pragma once
// Our vectors and rotations to Bullet's and back, for the physics world's parts. Bullet's
// headers stay in src/platform/physics/.

#include "platform/math/Quaternion.hpp"
#include "platform/math/Vector3.hpp"

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btVector3.h>

namespace canopy::platform {

inline btVector3 toBt(Vector3 v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion toBt(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
inline Vector3 fromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quaternion fromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

} // namespace canopy::platform
