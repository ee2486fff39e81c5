#pragma once
// Triangle meshes of the renderer's primitive shapes, built once on the CPU: a box, sphere,
// capsule, cylinder and cone of unit extent (diameter 1) centred on the origin, and a unit
// plane in x and z. Positions, outward normals and texture coordinates; no GL here.

#include "platform/render/Renderer.hpp"

#include <cstdint>
#include <vector>

namespace canopy {

struct MeshVertex {
    float position[3];
    float normal[3];
    float uv[2];
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices; // Triangles, counter-clockwise seen from outside.
};

class MeshBuilder {
public:
    enum class Detail { Fine, Coarse };

    /// The unit mesh of a shape; Mesh files are not read yet and come out as a box.
    static MeshData build(RenderShape shape, Detail detail = Detail::Fine);
    static MeshData box();
    static MeshData sphere(int rings = 8, int segments = 14);
    static MeshData capsule(int segments = 14, int capRings = 4);
    static MeshData cylinder(int segments = 14);
    static MeshData cone(int segments = 14);
    /// A unit plane cut into `cells` x `cells` quads.
    static MeshData plane(int cells = 32);
    /// A flat disc of radius 0.5 in x and z, facing up (blob shadows, zone floors).
    static MeshData disc(int segments = 24);
};

} // namespace canopy
