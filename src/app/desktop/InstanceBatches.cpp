/*
 * Collects the instances of a pass on the CPU, sends them to one GL buffer and draws them run by
 * run. add() turns an item into an Instance and a RunKey, and append() either extends the last
 * batch or opens a new one. upload() must follow the adds, because draw() reads the buffer through
 * offsets computed from the batches. The keys hold plain pointers to meshes and joint matrices,
 * which must stay valid until the draw is done.
 */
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

void InstanceBatches::append(const RunKey& key, const Instance& instance) {
    // Just the last batch is compared, so draw order is kept: meshes A, A, B, A give three batches
    // with counts 2, 1 and 1.
    if (batches_.empty() || !(batches_.back().key == key)) {
        batches_.push_back({.key = key, .first = instances_.size(), .count = 0});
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
    // The shader receives the glow flag as a number beside the tiling and the sway phase.
    in.params[2] = item.glow ? 1.0f : 0.0f;
    in.params[3] = item.swayPhase;
    append({.mesh = item.mesh,
            .texture = item.texture,
            .twoSided = item.twoSided,
            .pictured = item.pictured,
            .shadowMaps = item.shadowMaps,
            .joints = item.joints,
            .jointCount = item.jointCount},
           in);
}

void InstanceBatches::add(const ShadowCaster& caster) {
    // Normal matrix, colour and params stay zero for a caster, and the fixed key fields below let
    // casters split into runs by mesh and joints alone.
    Instance in{};
    std::copy(caster.model.m.begin(), caster.model.m.end(), in.model);
    append({.mesh = caster.mesh,
            .texture = 0,
            .twoSided = false,
            .pictured = false,
            .shadowMaps = 0,
            .joints = caster.joints,
            .jointCount = caster.jointCount},
           in);
}

void InstanceBatches::upload() {
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)),
                 instances_.data(), GL_STREAM_DRAW);
}

// Points the instance attributes at the run's first instance by byte offset, as the draw call
// itself takes no starting instance. The pointers are stored in the bound vertex array, so the
// mesh's array must be bound before this call.
void InstanceBatches::bindInstances(std::size_t first) const {
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const auto stride = static_cast<GLsizei>(sizeof(Instance));
    const std::size_t base = first * sizeof(Instance);
    const auto attribute = [&](GLuint location, GLint size, std::size_t offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + offset));
        // Divisor 1 advances the attribute once per instance instead of once per vertex.
        glVertexAttribDivisor(location, 1);
    };
    for (GLuint c = 0; c < 4; ++c) {
        // A matrix takes one location per column: the model's four columns fill 5 to 8, the normal
        // matrix's three fill 9 to 11.
        attribute(5 + c, 4, offsetof(Instance, model) + c * 4 * sizeof(float));
    }
    for (GLuint c = 0; c < 3; ++c) {
        attribute(9 + c, 3, offsetof(Instance, normal) + c * 3 * sizeof(float));
    }
    attribute(12, 4, offsetof(Instance, color));
    attribute(13, 4, offsetof(Instance, params));
}

void InstanceBatches::useRun(const GlProgram& program, const RunKey& key,
                             const RunKey* last) const {
    // Uniform across a run, so the rasteriser skips the look-ups a run does not need.
    if (!last || last->pictured != key.pictured) {
        glUniform1i(program.uniform("uPictured"), key.pictured ? 1 : 0);
    }
    if (!last || last->shadowMaps != key.shadowMaps) {
        glUniform1i(program.uniform("uShadowMaps"), key.shadowMaps);
    }
    // Joints are compared by pointer, so the matrices are sent again just when the pointer
    // changes.
    if (!last || last->joints != key.joints) {
        glUniform1i(program.uniform("uSkinned"), key.joints ? 1 : 0);
        if (key.joints) {
            glUniformMatrix4fv(program.uniform("uJoints"), key.jointCount, GL_FALSE, key.joints);
        }
    }
    if (key.pictured && (!last || last->texture != key.texture)) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, key.texture);
    }
}

void InstanceBatches::draw(const GlProgram* program, bool cull) const {
    bool culling = cull;
    if (cull) {
        glEnable(GL_CULL_FACE);
    }
    const RunKey* last = nullptr;
    for (const Batch& b : batches_) {
        // Equality means the state is wrong for this run: culling on (true) meets a two-sided run
        // (true), or culling off meets a one-sided one. GL is touched on such changes alone.
        if (cull && culling == b.key.twoSided) {
            culling = !b.key.twoSided;
            culling ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
        }
        if (program) {
            useRun(*program, b.key, last);
        }
        last = &b.key;
        glBindVertexArray(b.key.mesh->vao);
        bindInstances(b.first);
        glDrawElementsInstanced(GL_TRIANGLES, b.key.mesh->count, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(b.count));
    }
    glBindVertexArray(0);
}

long long InstanceBatches::triangles() const {
    long long n = 0;
    for (const Batch& b : batches_) {
        // Both factors are widened before multiplying, so a large mesh with many instances does
        // not overflow an int.
        n += static_cast<long long>(b.key.mesh->triangles()) * static_cast<long long>(b.count);
    }
    return n;
}

} // namespace canopy
