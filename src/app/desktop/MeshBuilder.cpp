#include "app/desktop/MeshBuilder.hpp"

#include <cmath>
#include <numbers>

namespace canopy {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

std::uint32_t addVertex(MeshData& mesh, Vector3 p, Vector3 n, float u, float v) {
    mesh.vertices.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}, {u, v}});
    return static_cast<std::uint32_t>(mesh.vertices.size() - 1);
}

// Corners go around the edge in order; both triangles share the diagonal a-c and keep that
// winding.
void addQuad(MeshData& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    mesh.indices.insert(mesh.indices.end(), {a, b, c, a, c, d});
}

/// A surface of revolution about y: a profile of (radius, height, normal radius, normal
/// height) points from bottom to top, swept around in `segments` steps.
struct ProfilePoint {
    float radius, height, normalRadius, normalHeight, v;
};

void revolve(MeshData& mesh, const std::vector<ProfilePoint>& profile, int segments) {
    const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
    // Each ring has one vertex more than segments: the last repeats the first position with u = 1
    // instead of 0, so a texture does not run backwards across the seam.
    const auto ring = static_cast<std::uint32_t>(segments + 1);
    for (const ProfilePoint& p : profile) {
        for (int s = 0; s <= segments; ++s) {
            const float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
            const float c = std::cos(a), sn = std::sin(a);
            // Profile normals need not have length 1, only the right direction, because they are
            // normalized here.
            addVertex(mesh, {p.radius * c, p.height, p.radius * sn},
                      Vector3{p.normalRadius * c, p.normalHeight, p.normalRadius * sn}.normalized(),
                      static_cast<float>(s) / static_cast<float>(segments), p.v);
        }
    }
    // Writing r + 1 < size, not r < size - 1, keeps an empty profile from wrapping around.
    for (std::uint32_t r = 0; r + 1 < profile.size(); ++r) {
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
            // With 8 segments a ring has 9 vertices, so r = 1, s = 2 gives a = 11, b = 12, c = 20
            // and d = 21, counted from `first`.
            const std::uint32_t a = first + r * ring + s, b = a + 1;
            const std::uint32_t c = a + ring, d = b + ring;
            // Counter-clockwise from outside: angle grows from +x towards +z.
            addQuad(mesh, a, c, d, b);
        }
    }
}

// Closes a shape with a fan of radius 0.5. It has vertices of its own even where a side already
// has a rim, because the flat normal differs and sharing them would smooth the edge.
void cap(MeshData& mesh, float height, bool up, int segments) {
    const Vector3 n = up ? Vector3::up() : Vector3::down();
    const std::uint32_t centre = addVertex(mesh, {0, height, 0}, n, 0.5f, 0.5f);
    const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
    for (int s = 0; s <= segments; ++s) {
        const float a = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
        addVertex(mesh, {0.5f * std::cos(a), height, 0.5f * std::sin(a)}, n,
                  0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a));
    }
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
        // The angle runs from +x to +z, and z cross x is +y, so an upward cap has to take the
        // later rim vertex first.
        if (up) {
            mesh.indices.insert(mesh.indices.end(), {centre, first + s + 1, first + s});
        } else {
            mesh.indices.insert(mesh.indices.end(), {centre, first + s, first + s + 1});
        }
    }
}

} // namespace

MeshData MeshBuilder::build(RenderShape shape, Detail detail) {
    const bool coarse = detail == Detail::Coarse;
    switch (shape) {
    case RenderShape::Sphere:
        return coarse ? sphere(6, 8) : sphere();
    case RenderShape::Capsule:
        return coarse ? capsule(8, 2) : capsule();
    case RenderShape::Cylinder:
        return coarse ? cylinder(8) : cylinder();
    case RenderShape::Cone:
        return coarse ? cone(8) : cone();
    case RenderShape::Plane:
        return coarse ? plane(8) : plane();
    case RenderShape::Box:
    case RenderShape::Mesh:
        break;
    }
    return box();
}

MeshData MeshBuilder::box() {
    MeshData mesh;
    const Vector3 normals[6] = {Vector3::right(), Vector3::left(),    Vector3::up(),
                                Vector3::down(),  Vector3::forward(), Vector3::back()};
    for (const Vector3 n : normals) {
        // Two axes spanning the face, chosen so that u x v points along n.
        const Vector3 u = std::abs(n.y) > 0.5f ? Vector3{1, 0, 0} : cross(Vector3::up(), n);
        // For the +x face u is -z and v is +y. Up and down faces need the fixed u above, since the
        // cross product of up with a parallel normal is zero.
        const Vector3 v = cross(n, u);
        const Vector3 c = n * 0.5f;
        const std::uint32_t a = addVertex(mesh, c - u * 0.5f - v * 0.5f, n, 0, 0);
        const std::uint32_t b = addVertex(mesh, c + u * 0.5f - v * 0.5f, n, 1, 0);
        const std::uint32_t d = addVertex(mesh, c + u * 0.5f + v * 0.5f, n, 1, 1);
        const std::uint32_t e = addVertex(mesh, c - u * 0.5f + v * 0.5f, n, 0, 1);
        addQuad(mesh, a, b, d, e);
    }
    return mesh;
}

// The profile climbs from the south to the north pole in equal angles. At the poles the radius is
// 0, so a whole ring falls on one point and half the triangles of that band have no area.
MeshData MeshBuilder::sphere(int rings, int segments) {
    std::vector<ProfilePoint> profile;
    for (int r = 0; r <= rings; ++r) {
        const float a = -kPi / 2 + kPi * static_cast<float>(r) / static_cast<float>(rings);
        profile.push_back({0.5f * std::cos(a), 0.5f * std::sin(a), std::cos(a), std::sin(a),
                           static_cast<float>(r) / static_cast<float>(rings)});
    }
    MeshData mesh;
    revolve(mesh, profile, segments);
    return mesh;
}

MeshData MeshBuilder::capsule(int segments, int capRings) {
    // Extent 1 on every axis, with caps a quarter of the height: a capsule twice as tall as
    // it is wide, which the renderer's size then stretches (a standing character).
    constexpr float kRadius = 0.5f, kHalf = 0.5f;
    // This is 0.5 - 0.25 = 0.25, so the straight part runs from -0.25 to 0.25 and each cap adds
    // another 0.25.
    const float body = kHalf - kRadius * 0.5f;
    std::vector<ProfilePoint> profile;
    for (int r = 0; r <= capRings; ++r) {
        const float a = -kPi / 2 + (kPi / 2) * static_cast<float>(r) / capRings;
        // The cap's height is halved but its normals stay those of a round cap.
        profile.push_back({kRadius * std::cos(a), -body + kRadius * 0.5f * std::sin(a), std::cos(a),
                           std::sin(a), 0.25f * static_cast<float>(r) / capRings});
    }
    // This loop starts again at angle 0 with the full radius. The band between the last lower ring
    // and this first upper one is the straight body, from v = 0.25 to 0.75.
    for (int r = 0; r <= capRings; ++r) {
        const float a = (kPi / 2) * static_cast<float>(r) / capRings;
        profile.push_back({kRadius * std::cos(a), body + kRadius * 0.5f * std::sin(a), std::cos(a),
                           std::sin(a), 0.75f + 0.25f * static_cast<float>(r) / capRings});
    }
    MeshData mesh;
    revolve(mesh, profile, segments);
    return mesh;
}

MeshData MeshBuilder::cylinder(int segments) {
    MeshData mesh;
    // Two rings with level normals make the side, which revolve leaves open at both ends.
    revolve(mesh, {{0.5f, -0.5f, 1, 0, 0}, {0.5f, 0.5f, 1, 0, 1}}, segments);
    cap(mesh, 0.5f, true, segments);
    cap(mesh, -0.5f, false, segments);
    return mesh;
}

MeshData MeshBuilder::cone(int segments) {
    MeshData mesh;
    // The side's normal leans up by the slope of a cone of height 1 and radius 0.5.
    revolve(mesh, {{0.5f, -0.5f, 1, 0.5f, 0}, {0.0f, 0.5f, 1, 0.5f, 1}}, segments);
    // The side already closes at the tip, where its radius is 0, so only the base needs a cap.
    cap(mesh, -0.5f, false, segments);
    return mesh;
}

MeshData MeshBuilder::plane(int cells) {
    // Cut into cells: the scene's fog and light are worked out per vertex, and one quad over
    // a whole ground would spread the fog of its far corners over it.
    MeshData mesh;
    const Vector3 n = Vector3::up();
    const float step = 1.0f / static_cast<float>(cells);
    for (int j = 0; j <= cells; ++j) {
        for (int i = 0; i <= cells; ++i) {
            const float u = static_cast<float>(i) * step, v = static_cast<float>(j) * step;
            addVertex(mesh, {u - 0.5f, 0, v - 0.5f}, n, u, v);
        }
    }
    const auto at = [cells](int i, int j) {
        return static_cast<std::uint32_t>(j * (cells + 1) + i);
    };
    for (int j = 0; j < cells; ++j) {
        for (int i = 0; i < cells; ++i) {
            // (x0, z0), (x0, z1), (x1, z1), (x1, z0): counter-clockwise seen from above.
            addQuad(mesh, at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i + 1, j));
        }
    }
    return mesh;
}

MeshData MeshBuilder::disc(int segments) {
    MeshData mesh;
    cap(mesh, 0, true, segments);
    return mesh;
}

} // namespace canopy
