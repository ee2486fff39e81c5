/*
 * Extracts clip planes from a view-projection matrix with of(), and sees() tests a sphere's centre
 * and radius against them. Scaling the normals to length one makes a plane's value a distance that
 * can be compared with the radius.
 */
#pragma once
// The six planes of a view-projection's clip volume, for culling bounding spheres.

#include "app/desktop/Matrix4.hpp"

#include <array>
#include <cmath>

namespace canopy {

struct Frustum {
    /// Each plane as (normal, offset), the inside positive.
    std::array<std::array<float, 4>, 6> planes{};

    static Frustum of(const Matrix4& viewProjection) {
        Frustum f;
        // Planes come in pairs: p = 0 adds row 0 to row 3 (x >= -w), p = 1 subtracts it (x <= w).
        for (int p = 0; p < 6; ++p) {
            const int axis = p / 2;
            const float sign = (p % 2) ? -1.0f : 1.0f;
            auto& plane = f.planes[static_cast<std::size_t>(p)];
            for (int c = 0; c < 4; ++c) {
                plane[static_cast<std::size_t>(c)] =
                    viewProjection.at(3, c) + sign * viewProjection.at(axis, c);
            }
            const float len =
                std::sqrt(plane[0] * plane[0] + plane[1] * plane[1] + plane[2] * plane[2]);
            if (len > 0) {
                for (float& v : plane) {
                    v /= len;
                }
            }
        }
        return f;
    }

    // A sphere touching a plane still passes, as may one just outside a corner of the volume.
    bool sees(Vector3 centre, float radius) const {
        for (const auto& p : planes) {
            if (p[0] * centre.x + p[1] * centre.y + p[2] * centre.z + p[3] < -radius) {
                return false;
            }
        }
        return true;
    }
};

} // namespace canopy
