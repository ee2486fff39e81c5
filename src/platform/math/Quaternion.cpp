/*
 * Builds rotations from angles, axes or directions, blends them and reads them back as Euler
 * angles. The builders here finish in unit quaternions for non-zero axes, which rotating a vector
 * and measuring an angle rely on. Turning by a limited step chains three functions: angle measures
 * the gap, rotateTowards makes it a fraction, and slerp applies it.
 */
#include "platform/math/Quaternion.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace canopy {
namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

// The last test catches rounding: a tiny negative such as -1e-9 plus 360 rounds to exactly 360,
// which must become 0. Ordinary input -30 gives 330.
float wrapDegrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d < 0) {
        d += 360.0f;
    }
    return d >= 360.0f ? 0.0f : d;
}

} // namespace

Quaternion Quaternion::euler(Vector3 degrees) {
    const Quaternion qx = angleAxis(degrees.x, Vector3::right());
    const Quaternion qy = angleAxis(degrees.y, Vector3::up());
    const Quaternion qz = angleAxis(degrees.z, Vector3::forward());
    return (qy * qx * qz).normalized();
}

Quaternion Quaternion::angleAxis(float degrees, Vector3 axis) {
    const Vector3 a = axis.normalized();
    const float half = degrees * kDegToRad * 0.5f;
    const float s = std::sin(half);
    return {a.x * s, a.y * s, a.z * s, std::cos(half)};
}

Quaternion Quaternion::lookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.normalized();
    if (f.sqrMagnitude() < 1e-12f) {
        return identity();
    }
    Vector3 r = cross(up, f).normalized();
    if (r.sqrMagnitude() < 1e-12f) {
        // Looking straight along `up`: any right axis will do; pick one perpendicular to f.
        r = cross(std::fabs(f.x) < 0.9f ? Vector3::right() : Vector3::forward(), f).normalized();
        // The second cross product keeps r perpendicular to f. For f = (0, 1, 0) the first gives
        // (0, 0, 1) and this one (1, 0, 0).
        r = cross(r, f).normalized() * -1.0f;
    }
    const Vector3 u = cross(f, r);
    // Rotation matrix with columns r, u, f.
    const float m00 = r.x, m01 = u.x, m02 = f.x;
    const float m10 = r.y, m11 = u.y, m12 = f.y;
    const float m20 = r.z, m21 = u.z, m22 = f.z;
    const float trace = m00 + m11 + m22;
    Quaternion q;
    // Each branch divides by four times a component that is large in its case, so no division is
    // by nearly zero. The identity matrix has trace 3, so s is 4 and w is 1.
    if (trace > 0) {
        const float s = std::sqrt(trace + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

Quaternion Quaternion::slerp(Quaternion a, Quaternion b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    float d = dot(a, b);
    // q and -q are the same rotation; flipping b takes the shorter arc.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // Nearly equal rotations are blended linearly, because sin(theta) below would be close to
    // zero.
    if (d > 0.9995f) {
        return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                          a.w + (b.w - a.w) * t}
            .normalized();
    }
    const float theta = std::acos(d);
    const float sa = std::sin((1 - t) * theta) / std::sin(theta);
    const float sb = std::sin(t * theta) / std::sin(theta);
    return Quaternion{a.x * sa + b.x * sb, a.y * sa + b.y * sb, a.z * sa + b.z * sb,
                      a.w * sa + b.w * sb}
        .normalized();
}

Quaternion Quaternion::rotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    const float total = angle(from, to);
    // Avoids dividing by zero. Otherwise a 90 degree gap with a 30 degree limit gives t = 1/3.
    if (total < 1e-4f) {
        return to;
    }
    return slerp(from, to, std::min(1.0f, maxDegrees / total));
}

Vector3 Quaternion::eulerAngles() const {
    // Inverse of q = qy * qx * qz: read the rotation matrix entries that isolate each angle.
    const float sinX = 2.0f * (w * x - y * z);
    float ex, ey, ez;
    if (std::fabs(sinX) >= 0.9999f) {
        // Gimbal lock at ±90° pitch: fold the roll into the yaw.
        ex = std::copysign(90.0f, sinX);
        // At +90 pitch this yields yaw minus roll, at -90 yaw plus roll.
        ey = std::atan2(2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z)) * kRadToDeg * -1.0f;
        ez = 0;
    } else {
        ex = std::asin(sinX) * kRadToDeg;
        ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y)) * kRadToDeg;
        ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z)) * kRadToDeg;
    }
    return {wrapDegrees(ex), wrapDegrees(ey), wrapDegrees(ez)};
}

Quaternion Quaternion::normalized() const {
    const float m = std::sqrt(x * x + y * y + z * z + w * w);
    return m > 1e-9f ? Quaternion{x / m, y / m, z / m, w / m} : identity();
}

// Holds for unit quaternions only. A 90 degree turn about up takes (0, 0, 1) to (1, 0, 0).
Vector3 Quaternion::operator*(Vector3 v) const {
    const Vector3 u{x, y, z};
    const Vector3 t = cross(u, v) * 2.0f;
    return v + t * w + cross(u, t);
}

float dot(Quaternion a, Quaternion b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

float angle(Quaternion a, Quaternion b) {
    const float d = std::min(std::fabs(dot(a, b)), 1.0f);
    // Gaps under roughly 0.16 degrees count as zero, which makes rotateTowards land exactly on its
    // target.
    return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * kRadToDeg;
}

} // namespace canopy
