#pragma once
// Column-major 4 x 4 float matrices for the desktop renderer: model poses, the camera's view
// and projection, the light's view. Depends on the platform's vectors and quaternions only.

#include "platform/math/Quaternion.hpp"
#include "platform/math/Vector3.hpp"

#include <array>
#include <cmath>
#include <utility>

namespace canopy {

struct Matrix4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& at(int row, int column) { return m[static_cast<std::size_t>(column * 4 + row)]; }
    float at(int row, int column) const { return m[static_cast<std::size_t>(column * 4 + row)]; }
    const float* data() const { return m.data(); }

    Matrix4 operator*(const Matrix4& o) const {
        Matrix4 r;
        for (int row = 0; row < 4; ++row) {
            for (int col = 0; col < 4; ++col) {
                float s = 0;
                for (int k = 0; k < 4; ++k) {
                    s += at(row, k) * o.at(k, col);
                }
                r.at(row, col) = s;
            }
        }
        return r;
    }
    Vector3 transformPoint(Vector3 p) const {
        const float w = at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3);
        const Vector3 v{at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
                        at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
                        at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
        return w != 0 ? v / w : v;
    }

    /// Translation, then rotation, then scale: the pose of a scene object.
    static Matrix4 pose(Vector3 position, Quaternion q, Vector3 scale) {
        const Vector3 ax = q * Vector3::right(), ay = q * Vector3::up(),
                      az = q * Vector3::forward();
        Matrix4 r;
        const Vector3 axes[3] = {ax * scale.x, ay * scale.y, az * scale.z};
        for (int c = 0; c < 3; ++c) {
            r.at(0, c) = axes[c].x;
            r.at(1, c) = axes[c].y;
            r.at(2, c) = axes[c].z;
        }
        r.at(0, 3) = position.x;
        r.at(1, 3) = position.y;
        r.at(2, 3) = position.z;
        return r;
    }
    /// A view that looks along +z of the pose (the scene's forward). GL's eye space looks down
    /// -z, so z is mirrored: triangles wound counter-clockwise in the scene arrive clockwise.
    static Matrix4 view(Vector3 eye, Quaternion q) {
        const Vector3 right = q * Vector3::right(), up = q * Vector3::up(),
                      fwd = q * Vector3::forward();
        Matrix4 r;
        const Vector3 rows[3] = {right, up, -fwd};
        for (int row = 0; row < 3; ++row) {
            r.at(row, 0) = rows[row].x;
            r.at(row, 1) = rows[row].y;
            r.at(row, 2) = rows[row].z;
            r.at(row, 3) = -dot(rows[row], eye);
        }
        return r;
    }
    static Matrix4 perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane) {
        const float f = 1.0f / std::tan(fovYDegrees * 0.5f * 3.14159265f / 180.0f);
        Matrix4 r;
        r.m.fill(0);
        r.at(0, 0) = f / aspect;
        r.at(1, 1) = f;
        r.at(2, 2) = (farPlane + nearPlane) / (nearPlane - farPlane);
        r.at(2, 3) = 2 * farPlane * nearPlane / (nearPlane - farPlane);
        r.at(3, 2) = -1;
        return r;
    }
    static Matrix4 orthographic(float halfWidth, float halfHeight, float nearPlane,
                                float farPlane) {
        Matrix4 r;
        r.at(0, 0) = 1 / halfWidth;
        r.at(1, 1) = 1 / halfHeight;
        r.at(2, 2) = -2 / (farPlane - nearPlane);
        r.at(2, 3) = -(farPlane + nearPlane) / (farPlane - nearPlane);
        return r;
    }
};

/// The inverse of an invertible matrix, by Gauss-Jordan elimination with partial pivoting;
/// the identity where the matrix has none.
inline Matrix4 inverted(const Matrix4& in) {
    float a[4][8];
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            a[r][c] = in.at(r, c);
            a[r][c + 4] = r == c ? 1.0f : 0.0f;
        }
    }
    for (int col = 0; col < 4; ++col) {
        int pivot = col;
        for (int r = col + 1; r < 4; ++r) {
            if (std::abs(a[r][col]) > std::abs(a[pivot][col])) {
                pivot = r;
            }
        }
        if (std::abs(a[pivot][col]) < 1e-12f) {
            return Matrix4{};
        }
        for (int c = 0; c < 8; ++c) {
            std::swap(a[col][c], a[pivot][c]);
        }
        const float scale = 1.0f / a[col][col];
        for (int c = 0; c < 8; ++c) {
            a[col][c] *= scale;
        }
        for (int r = 0; r < 4; ++r) {
            if (r != col && a[r][col] != 0) {
                const float f = a[r][col];
                for (int c = 0; c < 8; ++c) {
                    a[r][c] -= f * a[col][c];
                }
            }
        }
    }
    Matrix4 out;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            out.at(r, c) = a[r][c + 4];
        }
    }
    return out;
}

/// The inverse transpose of the matrix's upper 3 x 3 in column-major order, which carries
/// normals under non-uniform scale.
inline std::array<float, 9> normalMatrix(const Matrix4& m) {
    const float a = m.at(0, 0), b = m.at(0, 1), c = m.at(0, 2);
    const float d = m.at(1, 0), e = m.at(1, 1), f = m.at(1, 2);
    const float g = m.at(2, 0), h = m.at(2, 1), i = m.at(2, 2);
    const float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    const float k = std::abs(det) > 1e-12f ? 1 / det : 0;
    // Cofactors divided by the determinant, in column-major order for GL.
    return {(e * i - f * h) * k, (c * h - b * i) * k, (b * f - c * e) * k,
            (f * g - d * i) * k, (a * i - c * g) * k, (c * d - a * f) * k,
            (d * h - e * g) * k, (b * g - a * h) * k, (a * e - b * d) * k};
}

} // namespace canopy
