/*
 * Provides the vector arithmetic that the rotation, ray and navigation code is built on. Vectors
 * are plain values: operators return new ones, and the compound forms assign the result of the
 * simple ones. Lengths come from magnitude, which normalized, distance and moveTowards share.
 */
#pragma once
// Three-component float vectors for positions, directions and scales; world up is +y,
// forward is +z, as the scene files and the game code assume.

#include <cmath>

namespace canopy {

struct Vector3 {
    float x = 0, y = 0, z = 0;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    constexpr Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    constexpr Vector3& operator*=(float s) { return *this = *this * s; }
    // Exact comparison of the components, with no tolerance.
    constexpr bool operator==(const Vector3&) const = default;

    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    // Vectors no longer than 1e-6 become zero instead of being divided by almost nothing, so
    // callers can test the result for zero to detect a missing direction.
    Vector3 normalized() const {
        const float m = magnitude();
        return m > 1e-6f ? *this / m : zero();
    }
};

constexpr Vector3 operator*(float s, Vector3 v) {
    return v * s;
}
constexpr float dot(Vector3 a, Vector3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
// Order matters: cross(up, forward) is right, and swapping the arguments negates it.
constexpr Vector3 cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
constexpr Vector3 scale(Vector3 a, Vector3 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}
inline float distance(Vector3 a, Vector3 b) {
    return (a - b).magnitude();
}
// t is clamped to 0..1, so the result never runs past either end.
constexpr Vector3 lerp(Vector3 a, Vector3 b, float t) {
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return a + (b - a) * t;
}
// With maxDelta 3, moving from 0 toward 10 gives 3, while from 9 it lands exactly on 10. The 1e-9
// test avoids dividing by a zero length.
inline Vector3 moveTowards(Vector3 current, Vector3 target, float maxDelta) {
    const Vector3 d = target - current;
    const float m = d.magnitude();
    return (m <= maxDelta || m < 1e-9f) ? target : current + d / m * maxDelta;
}
/// Removes the component along `normal` (unit length).
constexpr Vector3 projectOnPlane(Vector3 v, Vector3 normal) {
    return v - normal * dot(v, normal);
}

} // namespace canopy
