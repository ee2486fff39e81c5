/*
 * Creates and deletes the vertex array and the two buffers behind a GpuMesh. The MeshData overload
 * converts its vertices to GpuVertex and hands them to the span overload, which does the GL work.
 * The caller owns the returned names and gives them back through releaseMesh() with a GL context
 * current.
 */
#include "app/desktop/GpuMesh.hpp"

#include <cstddef>

namespace canopy {

namespace {

// Captures the buffer now bound to GL_ARRAY_BUFFER into the bound vertex array, so both must be
// bound first.
void attribute(GLuint location, GLint size, GLenum type, GLboolean normalized, std::size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, size, type, normalized, sizeof(GpuVertex),
                          reinterpret_cast<const void*>(offset));
}

} // namespace

GpuMesh uploadMesh(std::span<const GpuVertex> vertices, std::span<const std::uint32_t> indices) {
    GpuMesh m;
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size_bytes()), vertices.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &m.ebo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size_bytes()),
                 indices.data(), GL_STATIC_DRAW);
    attribute(0, 3, GL_FLOAT, GL_FALSE, offsetof(GpuVertex, position));
    attribute(1, 3, GL_FLOAT, GL_FALSE, offsetof(GpuVertex, normal));
    attribute(2, 2, GL_FLOAT, GL_FALSE, offsetof(GpuVertex, uv));
    // Normalized bytes reach the shader as 0 to 1 (255 becomes 1.0); the joints below stay
    // unscaled, so joint 7 arrives as 7.0.
    attribute(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(GpuVertex, color));
    attribute(4, 1, GL_FLOAT, GL_FALSE, offsetof(GpuVertex, sway));
    attribute(14, 4, GL_UNSIGNED_BYTE, GL_FALSE, offsetof(GpuVertex, joints));
    attribute(15, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(GpuVertex, weights));
    // The vertex array is unbound while the index buffer is still bound, so it keeps that binding
    // for later draws.
    glBindVertexArray(0);
    m.count = static_cast<GLsizei>(indices.size());
    return m;
}

GpuMesh uploadMesh(const MeshData& shape) {
    std::vector<GpuVertex> vertices;
    vertices.reserve(shape.vertices.size());
    for (const MeshVertex& v : shape.vertices) {
        vertices.push_back({.position = {v.position[0], v.position[1], v.position[2]},
                            .normal = {v.normal[0], v.normal[1], v.normal[2]},
                            .uv = {v.uv[0], v.uv[1]},
                            .color = {255, 255, 255, 255},
                            .sway = 0,
                            .joints = {},
                            .weights = {255, 0, 0, 0}});
    }
    return uploadMesh(vertices, shape.indices);
}

void releaseMesh(GpuMesh& mesh) {
    glDeleteVertexArrays(1, &mesh.vao);
    glDeleteBuffers(1, &mesh.vbo);
    glDeleteBuffers(1, &mesh.ebo);
    // Zeroed names make a second release harmless, since GL ignores deletes of name 0.
    mesh = {};
}

} // namespace canopy
