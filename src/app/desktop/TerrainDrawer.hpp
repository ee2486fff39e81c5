#pragma once
// The GPU side of TerrainSurface: the height field cut into chunks of 16 x 16 cells, each
// flat chunk two triangles of one shared mesh and each chunk with relief a grid of its own in
// two levels of detail (the coarser beyond 110 m), skirted so that neighbours of different
// detail leave no gaps; drawn with the blended ground layers, culled per chunk, and handed to
// the still shadow map as casters.

#include "app/desktop/Frustum.hpp"
#include "app/desktop/GlProgram.hpp"
#include "app/desktop/GpuMesh.hpp"
#include "app/desktop/PictureTextures.hpp"
#include "app/desktop/SceneAir.hpp"
#include "app/desktop/SceneItems.hpp"
#include "app/desktop/SceneView.hpp"
#include "platform/render/TerrainSurface.hpp"

#include <map>
#include <vector>

namespace canopy {

class ShadowMaps;

/// Which shadow look-up a sphere needs: 3 the near map alone, 2 the near map or the still one
/// by the pixel's place, 1 the still map, 0 none (beyond both).
int shadowLookUp(const ShadowMaps& shadows, Vector3 centre, float radius);

class TerrainDrawer {
public:
    explicit TerrainDrawer(PictureTextures& pictures);
    ~TerrainDrawer();
    TerrainDrawer(const TerrainDrawer&) = delete;
    TerrainDrawer& operator=(const TerrainDrawer&) = delete;

    /// Adds the terrain's relief to a shadow map's casters.
    void addCasters(const TerrainSurface& surface, std::vector<ShadowCaster>& casters);
    /// Draws the terrain; returns the draw calls and adds the triangles.
    int draw(const TerrainSurface& surface, const SceneView& view, const SceneAir& air,
             const ShadowMaps& shadows, long long& triangles);

private:
    struct Chunk {
        GpuMesh fine, coarse;
        Vector3 centre;
        float radius = 0;
    };
    /// A flat chunk: its place in the shared mesh's indices.
    struct FlatChunk {
        GLsizei first = 0;
        Vector3 centre;
        float radius = 0;
    };
    struct Built {
        AssetRef<TerrainData> data;
        std::vector<Chunk> relief;
        GpuMesh flat;
        std::vector<FlatChunk> flatChunks;
        GLsizei flatChunkIndices = 0;
    };
    /// Which program draws a chunk: its shadow look-up (as terrainFragment takes it), and
    /// whether it is near enough for the fine detail.
    struct Variant {
        int shadowMaps = 0;
        bool detail = false;
        bool operator==(const Variant&) const = default;
    };

    const Built& built(const AssetRef<TerrainData>& data);
    Variant variantOf(Vector3 centre, float radius, const SceneView& view,
                      const ShadowMaps& shadows) const;
    const GlProgram& use(Variant v, const TerrainSurface& surface, const SceneView& view,
                         const SceneAir& air, const ShadowMaps& shadows);
    int drawFlat(const Built& b, const TerrainSurface& surface, const SceneView& view,
                 const SceneAir& air, const ShadowMaps& shadows, long long& triangles);
    void setLayers(const GlProgram& program, const TerrainSurface& surface);

    PictureTextures& pictures_;
    GlProgram programs_[4][2];
    const GlProgram* current_ = nullptr;
    std::map<const TerrainData*, Built> built_;
};

} // namespace canopy
