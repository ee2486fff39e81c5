#include "app/desktop/InstanceBatches.hpp"

#include <algorithm>
#include <cstddef>

namespace canopy {

InstanceBatches::InstanceBatches() {
    glGenBuffers(1, &buffer_);
}

InstanceBatches::~InstanceBatches() {
    glDeleteBuffers(1, &buffer_);
}

void InstanceBatches::clear() {
    instances_.clear();
    batches_.clear();
}

void InstanceBatches::append(const GpuMesh* mesh, GLuint texture, bool twoSided,
                             const Instance& instance) {
    if (batches_.empty() || batches_.back().mesh != mesh || batches_.back().texture != texture ||
        batches_.back().twoSided != twoSided) {
        batches_.push_back({.mesh = mesh,
                            .texture = texture,
                            .twoSided = twoSided,
                            .first = instances_.size(),
                            .count = 0});
    }
    instances_.push_back(instance);
    ++batches_.back().count;
}

void InstanceBatches::add(const DrawItem& item) {
    Instance in{};
    std::copy(item.model.m.begin(), item.model.m.end(), in.model);
    const std::array<float, 9> n = normalMatrix(item.model);
    std::copy(n.begin(), n.end(), in.normal);
    in.color[0] = item.color.r;
    in.color[1] = item.color.g;
    in.color[2] = item.color.b;
    in.color[3] = item.color.a;
    in.params[0] = item.tiling.x;
    in.params[1] = item.tiling.y;
    in.params[2] = item.glow ? 1.0f : 0.0f;
    in.params[3] = item.swayPhase;
    append(item.mesh, item.texture, item.twoSided, in);
}

void InstanceBatches::add(const ShadowCaster& caster) {
    Instance in{};
    std::copy(caster.model.m.begin(), caster.model.m.end(), in.model);
    append(caster.mesh, 0, false, in);
}

void InstanceBatches::upload() {
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)),
                 instances_.data(), GL_STREAM_DRAW);
}

void InstanceBatches::bindInstances(std::size_t first) const {
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const auto stride = static_cast<GLsizei>(sizeof(Instance));
    const std::size_t base = first * sizeof(Instance);
    const auto attribute = [&](GLuint location, GLint size, std::size_t offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + offset));
        glVertexAttribDivisor(location, 1);
    };
    for (GLuint c = 0; c < 4; ++c) {
        attribute(5 + c, 4, offsetof(Instance, model) + c * 4 * sizeof(float));
    }
    for (GLuint c = 0; c < 3; ++c) {
        attribute(9 + c, 3, offsetof(Instance, normal) + c * 3 * sizeof(float));
    }
    attribute(12, 4, offsetof(Instance, color));
    attribute(13, 4, offsetof(Instance, params));
}

void InstanceBatches::draw(bool pictures, bool cull) const {
    bool culling = cull;
    if (cull) {
        glEnable(GL_CULL_FACE);
    }
    for (const Batch& b : batches_) {
        if (cull && culling == b.twoSided) {
            culling = !b.twoSided;
            culling ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
        }
        glBindVertexArray(b.mesh->vao);
        bindInstances(b.first);
        if (pictures) {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, b.texture);
        }
        glDrawElementsInstanced(GL_TRIANGLES, b.mesh->count, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(b.count));
    }
    glBindVertexArray(0);
}

long long InstanceBatches::triangles() const {
    long long n = 0;
    for (const Batch& b : batches_) {
        n += static_cast<long long>(b.mesh->triangles()) * static_cast<long long>(b.count);
    }
    return n;
}

} // namespace canopy
