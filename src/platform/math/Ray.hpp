#pragma once
// Rays and planes: what a camera casts through a screen point and what the drag camera
// intersects with the ground plane.

#include "platform/math/Vector3.hpp"

#include <cmath>
#include <optional>

namespace canopy {

struct Ray {
    Vector3 origin;
    Vector3 direction; // Unit length.

    Vector3 pointAt(float distance) const { return origin + direction * distance; }
};

struct Plane {
    Vector3 normal = Vector3::up(); // Unit length.
    float distance = 0;             // Signed distance of the origin from the plane, along -normal.

    /// The plane through `point` facing `normal`.
    static Plane through(Vector3 normal, Vector3 point) {
        const Vector3 n = normal.normalized();
        return {n, -dot(n, point)};
    }
    /// Distance along the ray to the plane, when the ray meets it in front of its origin.
    std::optional<float> raycast(const Ray& ray) const {
        const float denom = dot(normal, ray.direction);
        if (std::fabs(denom) < 1e-6f) {
            return std::nullopt;
        }
        const float t = -(dot(normal, ray.origin) + distance) / denom;
        return t >= 0 ? std::optional<float>(t) : std::nullopt;
    }
};

} // namespace canopy
