/*
 * Cuts a height field into square chunks, uploads them as meshes the first time a terrain is asked
 * for, and draws the ones in view. Drawing and shadow casting both take their meshes from that one
 * cache, keyed by the terrain data's address. A frame draws the flat chunks first, merged into
 * runs, then the chunks with relief one by one. Each run or chunk picks one of eight programs by
 * its shadow look-up and its distance, and the uniforms are set again only when the program
 * changes.
 */
#include "app/desktop/TerrainDrawer.hpp"

#include "app/desktop/ShaderSources.hpp"
#include "app/desktop/ShadowMaps.hpp"

#include <algorithm>

namespace canopy {

namespace {

// A step given to chunkMesh must divide this evenly, or the grid would stop short of the chunk's
// far edge.
constexpr int kChunkCells = 16;
// Measured from the eye to the chunk's centre; at exactly this distance the fine mesh is still
// used.
constexpr float kCoarseBeyond = 110;
// Hides a crack only while the edges of two neighbours differ in height by less than this.
constexpr float kSkirtDepth = 3;
/// Flat chunks are cut into this many quads a side: the fog and the light are worked out per
/// vertex, and a 40 m quad would bend them.
constexpr int kFlatCuts = 4;
/// Beyond this the ground's fine detail is averaged away on screen, and is not looked up.
constexpr float kDetailWithin = 90;

/// How a shadow map's square round `centre` of half side `half` covers a sphere: 0 not at
/// all, 1 in part, 2 wholly.
int covers(Vector3 centre, float half, Vector3 sphere, float radius) {
    // Height plays no part: the square is seen from above, and each axis is tested alone. With
    // half 50, radius 10 and dz 0, a dx of 30 gives 2 (40 fits in 50), 45 gives 1, and 61 gives 0
    // (more than 60). Near a corner this may answer 1 for a sphere that just misses the square,
    // which costs a look-up but loses no shadow.
    const float dx = std::abs(sphere.x - centre.x), dz = std::abs(sphere.z - centre.z);
    if (dx > half + radius || dz > half + radius) {
        return 0;
    }
    return dx + radius <= half && dz + radius <= half ? 2 : 1;
}

GpuVertex vertexAt(const HeightField& field, float x, float z, float drop = 0) {
    const float y = field.height(x, z) - drop;
    const Vector3 n = field.normal(x, z);
    return {.position = {x, y, z},
            .normal = {n.x, n.y, n.z},
            .uv = {0, 0},
            .color = {255, 255, 255, 255},
            .sway = 0,
            .joints = {},
            .weights = {255, 0, 0, 0}};
}

/// Two triangles turning up from the corners (x0, z0) to (x1, z1).
void addQuad(std::vector<std::uint32_t>& indices, std::uint32_t a, std::uint32_t b, std::uint32_t c,
             std::uint32_t d) {
    // a (x0, z0), b (x1, z0), c (x1, z1), d (x0, z1): a, d, c and a, c, b face up.
    indices.insert(indices.end(), {a, d, c, a, c, b});
}

/// One chunk as a grid of `cells` x `cells` quads with a skirt hanging from its edges.
GpuMesh chunkMesh(const HeightField& field, int ci, int cj, int step) {
    std::vector<GpuVertex> vertices;
    std::vector<std::uint32_t> indices;
    // Vertices a side, one more than the quads: step 1 gives 17, step 4 gives 5.
    const int n = kChunkCells / step + 1;
    const float x0 = field.origin.x + field.spacing * static_cast<float>(ci * kChunkCells);
    // The field's origin is a 2D point, so its y is the world's z.
    const float z0 = field.origin.y + field.spacing * static_cast<float>(cj * kChunkCells);
    const float cell = field.spacing * static_cast<float>(step);
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            vertices.push_back(vertexAt(field, x0 + cell * static_cast<float>(i),
                                        z0 + cell * static_cast<float>(j)));
        }
    }
    const auto at = [n](int i, int j) { return static_cast<std::uint32_t>(j * n + i); };
    for (int j = 0; j + 1 < n; ++j) {
        for (int i = 0; i + 1 < n; ++i) {
            addQuad(indices, at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
        }
    }
    // The skirt: each edge's vertices again, lowered, joined to the edge on both faces.
    const auto edge = [&](int i0, int j0, int di, int dj) {
        // Each segment adds two lowered vertices of its own, not shared with the next. A coarse
        // chunk thus has 25 + 4 * 4 * 2 = 57 vertices.
        for (int k = 0; k + 1 < n; ++k) {
            const std::uint32_t a = at(i0 + di * k, j0 + dj * k);
            const std::uint32_t b = at(i0 + di * (k + 1), j0 + dj * (k + 1));
            const auto lowA = static_cast<std::uint32_t>(vertices.size());
            for (const std::uint32_t top : {a, b}) {
                // A copy, not a reference: the top vertex must stay where it is, and push_back may
                // move the whole array. The normal is kept, so the skirt is lit like the edge it
                // hangs from.
                GpuVertex v = vertices[top];
                v.position[1] -= kSkirtDepth;
                vertices.push_back(v);
            }
            // The first two triangles face one way and the last two repeat them turned round,
            // because draw culls back faces and a skirt may be seen from either side.
            indices.insert(indices.end(),
                           {a, b, lowA + 1, a, lowA + 1, lowA, a, lowA + 1, b, a, lowA, lowA + 1});
        }
    };
    edge(0, 0, 1, 0);
    edge(0, n - 1, 1, 0);
    edge(0, 0, 0, 1);
    edge(n - 1, 0, 0, 1);
    return uploadMesh(vertices, indices);
}

void addFlatChunk(const HeightField& field, float x0, float z0, float side,
                  std::vector<GpuVertex>& vertices, std::vector<std::uint32_t>& indices) {
    // All flat chunks share one vertex array, so this chunk's indices must start from the vertices
    // already there.
    const auto first = static_cast<std::uint32_t>(vertices.size());
    const float step = side / kFlatCuts;
    for (int j = 0; j <= kFlatCuts; ++j) {
        for (int i = 0; i <= kFlatCuts; ++i) {
            vertices.push_back(vertexAt(field, x0 + step * static_cast<float>(i),
                                        z0 + step * static_cast<float>(j)));
        }
    }
    const auto at = [first](int i, int j) {
        return first + static_cast<std::uint32_t>(j * (kFlatCuts + 1) + i);
    };
    for (int j = 0; j < kFlatCuts; ++j) {
        for (int i = 0; i < kFlatCuts; ++i) {
            addQuad(indices, at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
        }
    }
}

// Flat means exactly zero at every sample, not merely level: a plateau at height 5 counts as
// relief. The far edges are included, so a raised sample on a shared border gives relief to the
// chunks on both sides of it. The flat chunks' centres rely on this when they take height 0.
bool chunkIsFlat(const HeightField& field, int ci, int cj) {
    for (int j = 0; j <= kChunkCells; ++j) {
        for (int i = 0; i <= kChunkCells; ++i) {
            if (field.at(ci * kChunkCells + i, cj * kChunkCells + j) != 0) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

// The near map is asked first, and the still one only where the near one does not reach at all.
// Touching the still map in part is enough for 1. The result is also the first index into
// programs_, so it must stay within 0 to 3.
int shadowLookUp(const ShadowMaps& shadows, Vector3 centre, float radius) {
    const int near = covers(shadows.nearCentre(), shadows.nearHalfExtent(), centre, radius);
    if (near == 2) {
        return 3;
    }
    if (near == 1) {
        return 2;
    }
    return covers(shadows.stillCentre(), shadows.stillHalfExtent(), centre, radius) ? 1 : 0;
}

TerrainDrawer::TerrainDrawer(PictureTextures& pictures) : pictures_(pictures) {
    // Both loops must match the indexing in use(): the shadow look-up first, then the detail flag.
    for (int maps = 0; maps < 4; ++maps) {
        for (int detail = 0; detail < 2; ++detail) {
            programs_[maps][detail] =
                GlProgram(shaders::terrainVertex(), shaders::terrainFragment(maps, detail == 1));
        }
    }
}

TerrainDrawer::~TerrainDrawer() {
    for (auto& [key, b] : built_) {
        releaseMesh(b.flat);
        for (Chunk& c : b.relief) {
            releaseMesh(c.fine);
            releaseMesh(c.coarse);
        }
    }
}

// Builds a terrain's meshes on the first request and returns the kept ones after that. Heights are
// read only then, so a later change inside the same data object does not reach the meshes. Entries
// stay until the destructor, and the returned reference stays valid as others are added, since a
// map does not move its elements.
const TerrainDrawer::Built& TerrainDrawer::built(const AssetRef<TerrainData>& data) {
    if (const auto it = built_.find(data.get()); it != built_.end()) {
        return it->second;
    }
    const HeightField& field = data->heights();
    Built b;
    b.data = data;
    std::vector<GpuVertex> flatVertices;
    std::vector<std::uint32_t> flatIndices;
    // Rounds down, so only whole chunks are built: 129 samples make 128 / 16 = 8 chunks a side.
    const int chunks = (field.samples - 1) / kChunkCells;
    const float side = field.spacing * kChunkCells;
    for (int cj = 0; cj < chunks; ++cj) {
        for (int ci = 0; ci < chunks; ++ci) {
            const float x0 = field.origin.x + side * static_cast<float>(ci);
            const float z0 = field.origin.y + side * static_cast<float>(cj);
            if (chunkIsFlat(field, ci, cj)) {
                // The start must be noted before addFlatChunk appends its indices. The radius is
                // half the square's diagonal, 0.7071 of the side, rounded up.
                b.flatChunks.push_back({.first = static_cast<GLsizei>(flatIndices.size()),
                                        .centre = {x0 + side / 2, 0, z0 + side / 2},
                                        .radius = side * 0.71f});
                addFlatChunk(field, x0, z0, side, flatVertices, flatIndices);
                continue;
            }
            // The extra 20 leaves room for height. A side of 40 gives a radius of 50; the corners
            // lie 28.3 away on the level, so about 41 is left above and below the centre there.
            b.relief.push_back(
                {.fine = chunkMesh(field, ci, cj, 1),
                 .coarse = chunkMesh(field, ci, cj, 4),
                 .centre = {x0 + side / 2, field.height(x0 + side / 2, z0 + side / 2),
                            z0 + side / 2},
                 .radius = side * 0.75f + 20});
        }
    }
    b.flat = uploadMesh(flatVertices, flatIndices);
    // Must equal what addFlatChunk appends: 4 * 4 quads of 6 indices, 96 in all. drawFlat steps
    // through the shared mesh by it.
    b.flatChunkIndices = kFlatCuts * kFlatCuts * 6;
    return built_.emplace(data.get(), std::move(b)).first->second;
}

// Flat chunks are left out, and the relief is neither culled nor refined: every chunk gives its
// coarse mesh. The casters point into built_, so they must not outlive this drawer.
void TerrainDrawer::addCasters(const TerrainSurface& surface, std::vector<ShadowCaster>& casters) {
    for (const Chunk& c : built(surface.terrain()).relief) {
        casters.push_back(
            {.mesh = &c.coarse, .model = Matrix4{}, .centre = c.centre, .radius = c.radius});
    }
}

// glUniform calls write to the program in use, so this must follow glUseProgram, as it does in
// use().
void TerrainDrawer::setLayers(const GlProgram& program, const TerrainSurface& surface) {
    const auto colour = [&](const char* name, Color c) {
        glUniform3f(program.uniform(name), c.r, c.g, c.b);
    };
    colour("uGrass", surface.grass());
    colour("uGrassDry", surface.dryGrass());
    colour("uDirt", surface.dirt());
    colour("uSand", surface.sand());
    colour("uMud", surface.mud());
    colour("uRock", surface.rock());
    const HeightField& field = surface.terrain()->heights();
    glUniform4f(program.uniform("uLayersArea"), field.origin.x, field.origin.y, field.size(),
                field.size());
}

TerrainDrawer::Variant TerrainDrawer::variantOf(Vector3 centre, float radius, const SceneView& view,
                                                const ShadowMaps& shadows) const {
    // Detail goes by the sphere's nearest point, not its centre: a centre 130 away with radius 50
    // is 80 from the eye and still gets it.
    return {.shadowMaps = shadowLookUp(shadows, centre, radius),
            .detail = distance(centre, view.eye) - radius < kDetailWithin};
}

const GlProgram& TerrainDrawer::use(Variant v, const TerrainSurface& surface, const SceneView& view,
                                    const SceneAir& air, const ShadowMaps& shadows) {
    const GlProgram& program = programs_[v.shadowMaps][v.detail ? 1 : 0];
    // Skipping the uniforms is right only while view, air and surface stay the same, which holds
    // within one draw call.
    if (current_ != &program) {
        current_ = &program;
        glUseProgram(program.id());
        glUniformMatrix4fv(program.uniform("uViewProjection"), 1, GL_FALSE,
                           view.viewProjection.data());
        setAirUniforms(program, air, view.eye, shadows);
        setLayers(program, surface);
    }
    return program;
}

int TerrainDrawer::drawFlat(const Built& b, const TerrainSurface& surface, const SceneView& view,
                            const SceneAir& air, const ShadowMaps& shadows, long long& triangles) {
    // Neighbouring flat chunks of one variant lie side by side in the indices: one draw each run.
    const Frustum frustum = Frustum::of(view.viewProjection);
    glBindVertexArray(b.flat.vao);
    int calls = 0;
    // The offset is given in bytes, four for each index. An empty run draws nothing, so the last
    // flush is harmless when no chunk was in view.
    const auto flush = [&](Variant v, GLsizei first, GLsizei count) {
        if (count > 0) {
            use(v, surface, view, air, shadows);
            glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(first * sizeof(std::uint32_t)));
            ++calls;
            triangles += count / 3;
        }
    };
    Variant run;
    GLsizei first = 0, count = 0;
    for (const FlatChunk& c : b.flatChunks) {
        if (!frustum.sees(c.centre, c.radius)) {
            continue;
        }
        const Variant v = variantOf(c.centre, c.radius, view, shadows);
        // A run ends when the variant changes or a culled chunk leaves a gap. With chunks at 0,
        // 96, 192 and 384 in view, the first three make one draw of 288 indices; 0 + 288 is not
        // 384, so the fourth starts another.
        if (count > 0 && (!(v == run) || first + count != c.first)) {
            flush(run, first, count);
            count = 0;
        }
        if (count == 0) {
            run = v;
            first = c.first;
        }
        count += b.flatChunkIndices;
    }
    flush(run, first, count);
    return calls;
}

int TerrainDrawer::draw(const TerrainSurface& surface, const SceneView& view, const SceneAir& air,
                        const ShadowMaps& shadows, long long& triangles) {
    const Built& b = built(surface.terrain());
    // Forces the first use() to bind its program and set all uniforms, since the view or surface
    // may differ from the last call and other code may have bound another program.
    current_ = nullptr;
    glActiveTexture(GL_TEXTURE0 + kLayersUnit);
    const GLuint layers = surface.layers() && !surface.layers()->file().empty()
                              ? pictures_.file(surface.layers()->file(), false)
                              : 0;
    // Without a layers picture, or when its texture comes back as 0, the black one stands in, so
    // the unit does not keep a texture from an earlier draw.
    glBindTexture(GL_TEXTURE_2D, layers ? layers : pictures_.black());
    glEnable(GL_CULL_FACE);
    int calls = drawFlat(b, surface, view, air, shadows, triangles);
    const Frustum frustum = Frustum::of(view.viewProjection);
    for (const Chunk& c : b.relief) {
        if (!frustum.sees(c.centre, c.radius)) {
            continue;
        }
        use(variantOf(c.centre, c.radius, view, shadows), surface, view, air, shadows);
        // A coarse chunk has 96 triangles with its skirt, a fine one 768.
        const GpuMesh& mesh = distance(c.centre, view.eye) > kCoarseBeyond ? c.coarse : c.fine;
        glBindVertexArray(mesh.vao);
        glDrawElements(GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT, nullptr);
        ++calls;
        triangles += mesh.triangles();
    }
    // Index buffer bindings are stored in the bound vertex array, so a later bind would otherwise
    // alter the last chunk's.
    glBindVertexArray(0);
    return calls;
}

} // namespace canopy
