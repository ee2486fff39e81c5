#pragma once
// Unit quaternions for rotations. Euler angles are in degrees and follow the scene files'
// convention: a rotation about z, then about x, then about y (yaw applied last).

#include "platform/math/Vector3.hpp"

namespace canopy {

struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {}; }
    static Quaternion euler(Vector3 degrees);
    static Quaternion euler(float x, float y, float z) { return euler({x, y, z}); }
    static Quaternion angleAxis(float degrees, Vector3 axis);
    /// The rotation whose forward (+z) points along `forward` with `up` as close as possible.
    static Quaternion lookRotation(Vector3 forward, Vector3 up = Vector3::up());
    static Quaternion slerp(Quaternion a, Quaternion b, float t);
    /// Turns `from` toward `to` by at most `maxDegrees`.
    static Quaternion rotateTowards(Quaternion from, Quaternion to, float maxDegrees);

    /// Euler angles in degrees, each in [0, 360).
    Vector3 eulerAngles() const;
    Quaternion inverse() const { return {-x, -y, -z, w}; }
    Quaternion normalized() const;

    Quaternion operator*(Quaternion o) const {
        return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
                w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
    }
    Vector3 operator*(Vector3 v) const;
    constexpr bool operator==(const Quaternion&) const = default;
};

/// The angle in degrees between two rotations.
float angle(Quaternion a, Quaternion b);
float dot(Quaternion a, Quaternion b);

} // namespace canopy
