/*
 * Draws one frame of the scene with OpenGL into whichever framebuffer is bound when render is
 * called. The collector fills the item lists, vegetation adds its visible plants, and the shadow
 * maps are brought up to date before any surface that samples them. Then come the opaque surfaces,
 * the terrains, the sky and finally water and blended surfaces, an order that the depth buffer and
 * the blending depend on. Passes of collected items go through instance batches, which also supply
 * the draw call and triangle counts.
 */
#include "app/desktop/SceneRenderer.hpp"

#include "app/desktop/Frustum.hpp"
#include "app/desktop/MeshBuilder.hpp"
#include "app/desktop/ShaderSources.hpp"
#include "platform/scene/Runtime.hpp"

#include <algorithm>

namespace canopy {

namespace {

/// Opaque surfaces grouped by mesh and picture, each group front to back, so that the
/// software rasteriser's early depth test skips what lies behind.
void sortOpaque(std::vector<const DrawItem*>& items) {
    // Mesh and picture addresses have no meaningful order, but comparing them brings equal ones
    // together. Depth decides only within a group that also shares its shadow map count, so there
    // an item at depth 3 comes before one at 8.
    std::sort(items.begin(), items.end(), [](const DrawItem* a, const DrawItem* b) {
        if (a->mesh != b->mesh) {
            return a->mesh < b->mesh;
        }
        if (a->texture != b->texture) {
            return a->texture < b->texture;
        }
        if (a->shadowMaps != b->shadowMaps) {
            return a->shadowMaps < b->shadowMaps;
        }
        return a->depth < b->depth;
    });
}

// Keeps the order of the input, on which the blended pass relies. The result points into the given
// vector, which must not grow or go away while the list is in use.
std::vector<const DrawItem*> visible(const std::vector<DrawItem>& items, const Frustum& view) {
    std::vector<const DrawItem*> out;
    out.reserve(items.size());
    for (const DrawItem& item : items) {
        if (view.sees(item.centre, item.radius)) {
            out.push_back(&item);
        }
    }
    return out;
}

} // namespace

// The collector keeps a reference to the shapes, so they can be filled in the body after it has
// been built. An OpenGL context must be current by then, as shaders and meshes are created here.
SceneRenderer::SceneRenderer(std::filesystem::path assetDir)
    : pictures_(std::move(assetDir)), collector_(models_, pictures_, shapes_),
      lit_(shaders::litVertex(), shaders::litFragment()),
      water_(shaders::litVertex(), shaders::waterFragment()),
      sky_(shaders::skyVertex(), shaders::skyFragment()),
      depth_(shaders::depthVertex(), shaders::depthFragment()), terrain_(pictures_),
      vegetation_(models_, pictures_.white()) {
    for (int s = 0; s <= static_cast<int>(RenderShape::Mesh); ++s) {
        const auto shape = static_cast<RenderShape>(s);
        // The enum's value is the index in both arrays, the same index that the collector uses to
        // pick a mesh.
        shapes_.fine[static_cast<std::size_t>(s)] = uploadMesh(MeshBuilder::build(shape));
        shapes_.coarse[static_cast<std::size_t>(s)] =
            uploadMesh(MeshBuilder::build(shape, MeshBuilder::Detail::Coarse));
    }
    shapes_.column = uploadMesh(MeshBuilder::cylinder(32));
    // The sky is drawn without vertex buffers, yet a core profile still requires some vertex array
    // to be bound for a draw.
    glGenVertexArrays(1, &emptyVao_);
}

// Needs the same OpenGL context to be current, since it deletes objects that live there.
SceneRenderer::~SceneRenderer() {
    for (std::size_t s = 0; s < shapes_.fine.size(); ++s) {
        releaseMesh(shapes_.fine[s]);
        releaseMesh(shapes_.coarse[s]);
    }
    releaseMesh(shapes_.column);
    glDeleteVertexArrays(1, &emptyVao_);
}

void SceneRenderer::render(const Runtime& runtime, int width, int height) {
    GLint target = 0;
    // Remembered because drawing the shadow maps binds framebuffers of their own; the caller's
    // target is bound again before the visible passes.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
    // A window without height, such as a minimised one, gets an aspect of 1 instead of a division
    // by zero.
    const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1;
    const SceneView view = SceneView::of(runtime, aspect);
    const SceneFound found = collector_.collect(runtime, view, triggerColumns_, items_);
    const SceneAir air = SceneAir::of(found.environment, runtime.time().unscaledTime());
    // Starts the frame's figures afresh, so it must come before the plants and the passes add to
    // them.
    figures_ = {.renderers = items_.renderers};
    for (const Vegetation* v : found.vegetation) {
        // Comes after collect, which would otherwise clear the plants away again.
        figures_.plants += vegetation_.addVisible(*v, view, items_);
    }

    glEnable(GL_DEPTH_TEST);
    // Clearing the depth buffer obeys this mask too; with writes off, the old depths would stay.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    drawShadows(found, view, air);

    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    glViewport(0, 0, width, height);
    // The horizon colour is the background until the sky pass covers the pixels that remain open.
    glClearColor(air.horizon.r, air.horizon.g, air.horizon.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glFrontFace(GL_CW); // The view mirrors z (see Matrix4::view).
    shadows_.bindForSampling(GL_TEXTURE0 + kStillShadowUnit, GL_TEXTURE0 + kNearShadowUnit);
    // Bound once for the frame; the ripple, detail and cloud samplers all point at this unit.
    glActiveTexture(GL_TEXTURE0 + kDetailUnit);
    glBindTexture(GL_TEXTURE_2D, pictures_.detail());
    drawOpaque(view, air);
    drawTerrains(found, view, air);
    drawSky(view, air);
    drawBlended(view, air);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(0);
    figures_.stillShadowDraws = shadows_.stillDraws();
    figures_.nearShadowDraws = shadows_.nearDraws();
}

void SceneRenderer::drawShadows(const SceneFound& found, const SceneView& view,
                                const SceneAir& air) {
    // Compares the focus, the sun and the two signatures with what the maps hold, and tells which
    // have to be drawn again. It runs before the visible passes because they read the light
    // matrices it settles.
    const ShadowMaps::Redraw redraw =
        shadows_.place(view.focus, air.towardsSun, items_.stillSignature, items_.movingSignature);
    if (!redraw.still && !redraw.near) {
        return;
    }
    // Both sides of a surface cast, so open or one-sided meshes leave no gaps in their shadows.
    glDisable(GL_CULL_FACE);
    glUseProgram(depth_.id());
    if (redraw.still) {
        // A copy, because terrain and plants are appended to it; the collected list must stay as
        // it was for the near map below.
        std::vector<ShadowCaster> casters = items_.stillCasters;
        addStandingCasters(found, shadows_.stillCentre(), shadows_.stillHalfExtent(), casters);
        shadows_.beginStill();
        drawCasters(casters, shadows_.stillLight());
    }
    if (redraw.near) {
        // Everything near the eye, still or moving, so a pixel there looks this map up alone;
        // what stands a little outside it may cast into it.
        std::vector<ShadowCaster> casters = items_.stillCasters;
        casters.insert(casters.end(), items_.movingCasters.begin(), items_.movingCasters.end());
        addStandingCasters(found, shadows_.nearCentre(), shadows_.nearHalfExtent() * 2, casters);
        shadows_.beginNear();
        drawCasters(casters, shadows_.nearLight());
    }
}

void SceneRenderer::addStandingCasters(const SceneFound& found, Vector3 centre, float halfExtent,
                                       std::vector<ShadowCaster>& casters) {
    // The ground's relief and the plants stand still for good: they join a map's casters only
    // when it is drawn.
    for (const TerrainSurface* t : found.terrains) {
        terrain_.addCasters(*t, casters);
    }
    for (const Vegetation* v : found.vegetation) {
        vegetation_.addCasters(*v, centre, halfExtent, casters);
    }
}

void SceneRenderer::drawCasters(const std::vector<ShadowCaster>& casters, const Matrix4& light) {
    // Culled by the light's own volume, not by the eye's view, as a caster out of sight can still
    // shade what is seen.
    const Frustum frustum = Frustum::of(light);
    std::vector<const ShadowCaster*> list;
    for (const ShadowCaster& c : casters) {
        if (frustum.sees(c.centre, c.radius)) {
            list.push_back(&c);
        }
    }
    // Casters that share a mesh come one after another, which lets instances of it be drawn
    // together. Depth order is of no use here.
    std::sort(list.begin(), list.end(),
              [](const ShadowCaster* a, const ShadowCaster* b) { return a->mesh < b->mesh; });
    casterBatches_.clear();
    for (const ShadowCaster* c : list) {
        casterBatches_.add(*c);
    }
    // Relies on drawShadows having put the depth program in use.
    glUniformMatrix4fv(depth_.uniform("uViewProjection"), 1, GL_FALSE, light.data());
    drawPass(casterBatches_, &depth_, false);
}

void SceneRenderer::drawPass(InstanceBatches& batches, const GlProgram* program, bool cull) {
    // The instance data must reach the GPU before the draw that reads it. The counts are added up
    // over all passes, shadow maps included.
    batches.upload();
    batches.draw(program, cull);
    figures_.drawCalls += batches.drawCalls();
    figures_.triangles += batches.triangles();
}

void SceneRenderer::useLit(const GlProgram& program, const SceneView& view, const SceneAir& air) {
    // First, because the uniforms that follow go to the program in use.
    glUseProgram(program.id());
    glUniformMatrix4fv(program.uniform("uViewProjection"), 1, GL_FALSE, view.viewProjection.data());
    setAirUniforms(program, air, view.eye, shadows_);
}

// Valid only once the shadow maps are placed for this frame, since the look-up count depends on
// where they lie.
void SceneRenderer::classify(std::vector<DrawItem>& items) const {
    for (DrawItem& item : items) {
        item.pictured = item.texture != pictures_.white();
        item.shadowMaps = shadowLookUp(shadows_, item.centre, item.radius);
    }
}

void SceneRenderer::drawOpaque(const SceneView& view, const SceneAir& air) {
    // Before the sort, which uses the shadow map count as one of its keys.
    classify(items_.opaque);
    std::vector<const DrawItem*> list = visible(items_.opaque, Frustum::of(view.viewProjection));
    sortOpaque(list);
    opaqueBatches_.clear();
    for (const DrawItem* item : list) {
        opaqueBatches_.add(*item);
    }
    useLit(lit_, view, air);
    glCullFace(GL_BACK);
    drawPass(opaqueBatches_, &lit_, true);
}

void SceneRenderer::drawTerrains(const SceneFound& found, const SceneView& view,
                                 const SceneAir& air) {
    glCullFace(GL_BACK);
    for (const TerrainSurface* t : found.terrains) {
        // Terrain does its own drawing and returns its draw calls; the triangle count is passed
        // along with it.
        figures_.drawCalls += terrain_.draw(*t, view, air, shadows_, figures_.triangles);
    }
}

void SceneRenderer::drawSky(const SceneView& view, const SceneAir& air) {
    // Drawn after the opaque surfaces, at the far plane: only the pixels nothing covers.
    glUseProgram(sky_.id());
    setAirUniforms(sky_, air, view.eye, shadows_);
    const Matrix4 inverse = inverted(view.viewProjection);
    glUniformMatrix4fv(sky_.uniform("uInverseViewProjection"), 1, GL_FALSE, inverse.data());
    glUniform1f(sky_.uniform("uSunDisc"), air.sunDisc ? 1.0f : 0.0f);
    glDisable(GL_CULL_FACE);
    // The depth buffer is cleared to 1, the far plane, where the sky lies as well. With GL_LESS it
    // would fail against the cleared pixels and never appear.
    glDepthFunc(GL_LEQUAL);
    // The sky leaves no depth behind, and both settings are put back below for the passes that
    // follow.
    glDepthMask(GL_FALSE);
    glBindVertexArray(emptyVao_);
    // One triangle, with no vertex attributes to read.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    ++figures_.drawCalls;
    ++figures_.triangles;
}

void SceneRenderer::drawBlended(const SceneView& view, const SceneAir& air) {
    const Frustum frustum = Frustum::of(view.viewProjection);
    classify(items_.water);
    classify(items_.blended);
    glEnable(GL_BLEND);
    // A zone column with alpha 0.28 gives 28 percent of its own colour and lets 72 percent of what
    // lies behind through.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Depth is still tested, so opaque surfaces hide these, but not written, so one translucent
    // surface does not cut out another.
    glDepthMask(GL_FALSE);
    waterBatches_.clear();
    for (const DrawItem* item : visible(items_.water, frustum)) {
        waterBatches_.add(*item);
    }
    // Water goes first, so blended surfaces are mixed over it whatever their depths.
    useLit(water_, view, air);
    drawPass(waterBatches_, &water_, true);
    blendedBatches_.clear();
    // Not sorted again: the items keep the farthest-first order that the collector gave them.
    for (const DrawItem* item : visible(items_.blended, frustum)) {
        blendedBatches_.add(*item);
    }
    // The water pass left its own program in use, so the lit one has to be chosen again.
    useLit(lit_, view, air);
    drawPass(blendedBatches_, &lit_, true);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

} // namespace canopy
