#pragma once
// Instanced draws of one pass: items added in the order they should draw are grouped into
// runs of the same mesh, picture and face culling, each run one instanced draw call over a
// buffer of per-instance data (pose, normal matrix, colour, tiling, glow and sway phase,
// at attribute locations 5 to 13). Counts the pass's draw calls and triangles.

#include "app/desktop/GlProgram.hpp"
#include "app/desktop/SceneItems.hpp"

namespace canopy {

class InstanceBatches {
public:
    InstanceBatches();
    ~InstanceBatches();
    InstanceBatches(const InstanceBatches&) = delete;
    InstanceBatches& operator=(const InstanceBatches&) = delete;

    void clear();
    void add(const DrawItem& item);
    void add(const ShadowCaster& caster);
    /// Hands the instances to the GPU; call once after the adds, before draw().
    void upload();
    /// `program`: the program in use, told per run whether to look the picture and the
    /// shadow maps up, and the skinning matrices of a character's run; `cull`: cull back faces
    /// where the run is not two-sided (and leave culling off where it is).
    void draw(const GlProgram* program, bool cull) const;

    int drawCalls() const { return static_cast<int>(batches_.size()); }
    long long triangles() const;
    bool empty() const { return batches_.empty(); }

private:
    struct Instance {
        float model[16];
        float normal[9];
        float color[4];
        float params[4];
    };
    /// What a run of instances shares.
    struct RunKey {
        const GpuMesh* mesh;
        GLuint texture;
        bool twoSided;
        bool pictured;
        int shadowMaps;
        const float* joints; // A character's own pose: a run of one.
        int jointCount;
        bool operator==(const RunKey&) const = default;
    };
    struct Batch {
        RunKey key;
        std::size_t first, count;
    };

    void append(const RunKey& key, const Instance& instance);
    void useRun(const GlProgram& program, const RunKey& key, const RunKey* last) const;
    void bindInstances(std::size_t first) const;

    std::vector<Instance> instances_;
    std::vector<Batch> batches_;
    GLuint buffer_ = 0;
};

} // namespace canopy
