#pragma once
// Gathers what a frame draws from the scene's shown Renderer components: each as its model's
// parts (the far level once it covers little of the screen) or as its primitive shape, sorted
// into the opaque, blended and water passes with its material's colour and picture, and as a
// shadow caster, still or moving. It remembers each renderer's pose between frames: one that
// carries no body, agent or animator and has not moved for a few frames counts as still.
// A character's model is drawn in the pose its Renderer holds, and a renderer on a bone
// where the bone is (its drawn pose), its shadow with it.
// Trigger volumes show as translucent columns only when asked (the debug switch). The
// scene's environment is found on the same walk.

#include "app/desktop/ModelMeshes.hpp"
#include "app/desktop/PictureTextures.hpp"
#include "app/desktop/SceneItems.hpp"
#include "app/desktop/SceneView.hpp"
#include "platform/render/Renderer.hpp"

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace canopy {

class Environment;
class TerrainSurface;
class Vegetation;
class Runtime;
class SceneObject;

/// The unit meshes of the primitive shapes, in full and coarse detail, and the zone column.
struct PrimitiveMeshes {
    std::array<GpuMesh, 7> fine{}, coarse{};
    GpuMesh column;
};

/// What else the walk found that the renderer draws in its own way.
struct SceneFound {
    const Environment* environment = nullptr;
    std::vector<const TerrainSurface*> terrains;
    std::vector<const Vegetation*> vegetation;
};

class SceneCollector {
public:
    SceneCollector(ModelMeshes& models, PictureTextures& pictures, const PrimitiveMeshes& shapes)
        : models_(models), pictures_(pictures), shapes_(shapes) {}

    SceneFound collect(const Runtime& runtime, const SceneView& view, bool triggerColumns,
                       SceneItems& out);

private:
    struct Motion {
        Matrix4 pose;
        std::uint64_t frame = 0;
        int stillFrames = 0;
        bool movable = false;
    };
    /// What a renderer's material gives every part it draws, and a character's pose.
    struct Surface {
        Color color;
        GLuint texture;
        Vector2 tiling;
        float swayPhase;
        const float* joints = nullptr;
        int jointCount = 0;
    };

    static DrawItem itemOf(const GpuMesh* mesh, const Matrix4& pose, const Surface& surface,
                           float depth, Vector3 centre, float radius);
    void addRenderer(const Renderer& renderer, const SceneView& view, SceneItems& out);
    void addModel(const GpuModel& model, const Matrix4& pose, const Surface& surface,
                  const SceneView& view, bool still, SceneItems& out);
    void addShape(const Renderer& renderer, const Matrix4& pose, Vector3 extent,
                  const Surface& surface, const SceneView& view, bool still, SceneItems& out);
    void addCaster(const ShadowCaster& caster, bool still, SceneItems& out);
    void addColumns(const SceneObject& object, const SceneView& view, SceneItems& out);
    bool isStill(const Renderer& renderer, const Matrix4& pose);
    void forgetUnseen();

    ModelMeshes& models_;
    PictureTextures& pictures_;
    const PrimitiveMeshes& shapes_;
    std::unordered_map<const Renderer*, Motion> motion_;
    std::uint64_t frame_ = 0;
};

} // namespace canopy
