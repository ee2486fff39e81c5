#pragma once
// The forward renderer of the scene, seen from the main camera (or a default view over the
// scene): every shown Renderer as its model or primitive shape with its material, under the
// scene's Environment (sun and two shadow maps, sky light, fog, wind), the sky with the sun's
// disc, then water and blended surfaces. Trigger volumes show as translucent columns only
// behind the debug switch. Needs a current OpenGL 3.3 (or ES 3) context.

#include "app/desktop/GlProgram.hpp"
#include "app/desktop/InstanceBatches.hpp"
#include "app/desktop/ModelMeshes.hpp"
#include "app/desktop/PictureTextures.hpp"
#include "app/desktop/SceneAir.hpp"
#include "app/desktop/SceneCollector.hpp"
#include "app/desktop/ShadowMaps.hpp"
#include "app/desktop/TerrainDrawer.hpp"
#include "app/desktop/VegetationDrawer.hpp"

#include <filesystem>

namespace canopy {

class Runtime;

/// What the last frame drew.
struct RenderFigures {
    int renderers = 0;
    int plants = 0;
    int drawCalls = 0;
    long long triangles = 0;
    /// How many times each shadow map has been drawn since the renderer was made.
    long long stillShadowDraws = 0, nearShadowDraws = 0;
};

class SceneRenderer {
public:
    explicit SceneRenderer(std::filesystem::path assetDir);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    /// Draws the runtime's scene into the bound framebuffer of `width` x `height` pixels.
    void render(const Runtime& runtime, int width, int height);

    /// The debug switch: trigger volumes as translucent columns.
    bool triggerColumns() const { return triggerColumns_; }
    void setTriggerColumns(bool shown) { triggerColumns_ = shown; }
    const RenderFigures& figures() const { return figures_; }
    /// The textures of the scene's pictures, which the interface draws too.
    PictureTextures& pictures() { return pictures_; }

private:
    void drawShadows(const SceneFound& found, const SceneView& view, const SceneAir& air);
    void addStandingCasters(const SceneFound& found, Vector3 centre, float halfExtent,
                            std::vector<ShadowCaster>& casters);
    void drawCasters(const std::vector<ShadowCaster>& casters, const Matrix4& light);
    void drawOpaque(const SceneView& view, const SceneAir& air);
    void drawTerrains(const SceneFound& found, const SceneView& view, const SceneAir& air);
    void drawSky(const SceneView& view, const SceneAir& air);
    void drawBlended(const SceneView& view, const SceneAir& air);
    void useLit(const GlProgram& program, const SceneView& view, const SceneAir& air);
    void drawPass(InstanceBatches& batches, const GlProgram* program, bool cull);
    /// Which look-ups each item needs: its picture, and the shadow maps that reach it.
    void classify(std::vector<DrawItem>& items) const;

    PictureTextures pictures_;
    ModelMeshes models_;
    PrimitiveMeshes shapes_;
    SceneCollector collector_;
    ShadowMaps shadows_;
    GlProgram lit_, water_, sky_, depth_;
    TerrainDrawer terrain_;
    VegetationDrawer vegetation_;
    GLuint emptyVao_ = 0;
    SceneItems items_;
    InstanceBatches casterBatches_, opaqueBatches_, waterBatches_, blendedBatches_;
    bool triggerColumns_ = false;
    RenderFigures figures_;
};

} // namespace canopy
