#pragma once
// Triangle meshes on the GPU in the one vertex layout every scene shader reads: position,
// normal, texture coordinates, a colour and a wind weight (attribute locations 0 to 4), and
// the skin's joints and weights of a character's vertices (14 and 15). Primitive shapes come
// in white and still; models bring their own colours, sway and skin.

#include "app/desktop/GlHeaders.hpp"
#include "app/desktop/MeshBuilder.hpp"

#include <cstdint>
#include <span>
#include <vector>

namespace canopy {

struct GpuVertex {
    float position[3];
    float normal[3];
    float uv[2];
    std::uint8_t color[4];
    float sway;
    std::uint8_t joints[4];
    std::uint8_t weights[4]; // Out of 255.
};

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei count = 0; // Indices.

    int triangles() const { return count / 3; }
};

/// Uploads the vertices and triangles into a new vertex array.
GpuMesh uploadMesh(std::span<const GpuVertex> vertices, std::span<const std::uint32_t> indices);
/// A primitive shape's mesh in the shared layout.
GpuMesh uploadMesh(const MeshData& shape);
void releaseMesh(GpuMesh& mesh);

} // namespace canopy
