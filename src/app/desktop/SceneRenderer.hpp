#pragma once
// The forward renderer of the scene: every shown Renderer component as its shape, size,
// colour and main picture under one directional light with a shadow map, ambient light and
// fog into the sky colour, seen from the main camera (or a default view over the scene).
// Trigger volumes show as soft translucent columns. Needs a current OpenGL 3.3 context.

#include "app/desktop/GlHeaders.hpp"
#include "app/desktop/GlProgram.hpp"
#include "app/desktop/Matrix4.hpp"
#include "platform/math/Vector2.hpp"
#include "platform/render/Picture.hpp"
#include "platform/render/Renderer.hpp"

#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace canopy {

class Runtime;

struct SceneLighting {
    Vector3 towardsLight = Vector3{0.45f, 0.85f, 0.30f}.normalized();
    Color sun{1.00f, 0.95f, 0.85f, 1};
    Color ambient{0.38f, 0.42f, 0.48f, 1};
    float fogDensity = 0.012f;
    bool triggerColumns = true;
};

class SceneRenderer {
public:
    explicit SceneRenderer(std::filesystem::path assetDir);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    /// Draws the runtime's scene into the bound framebuffer of `width` x `height` pixels.
    void render(const Runtime& runtime, int width, int height);

    SceneLighting& lighting() { return lighting_; }
    /// Renderer components drawn by the last render.
    int drawnLastFrame() const { return drawn_; }

private:
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ebo = 0;
        GLsizei count = 0;
    };
    struct DrawItem {
        const GpuMesh* mesh;
        const GpuMesh* shadowMesh;
        Matrix4 model;
        Color color;
        GLuint texture;
        Vector2 tiling;
        bool unlit;
        bool castsNoShadow; // Flat ground and water, and the zone columns.
        float depth;        // Distance from the eye along the view, for sorting.
        Vector3 centre;     // Bounding sphere, for culling.
        float radius;
    };
    /// Per-instance data of the instanced draws, in the vertex shader's attribute order.
    struct Instance {
        float model[16];
        float normal[9];
        float color[4];
        float tilingUnlit[3];
    };
    struct Batch {
        const GpuMesh* mesh;
        GLuint texture; // 0 in the shadow pass.
        std::size_t first, count;
    };
    struct View {
        Matrix4 view, projection;
        Vector3 eye, forward;
        Color sky;
    };

    GpuMesh upload(const struct MeshData& data);
    GLuint pictureTexture(const AssetRef<Picture>& picture);
    GLuint uploadTexture(const struct RgbaImage& image);
    View chooseView(const Runtime& runtime, float aspect) const;
    void collect(const Runtime& runtime, const View& view);
    /// Culls against both views and groups what is left into instanced draws.
    void buildBatches(const Matrix4& viewProjection, const Matrix4& lightViewProjection);
    void batch(std::vector<const DrawItem*>& items, bool shadow, std::vector<Batch>& out);
    static Instance instanceOf(const DrawItem& item);
    void bindInstances(std::size_t first) const;
    void drawBatches(const std::vector<Batch>& batches) const;

    std::filesystem::path assetDir_;
    SceneLighting lighting_;
    GlProgram lit_, depth_;
    std::array<GpuMesh, 7> shapes_{}, coarse_{};
    GpuMesh column_;
    GLuint white_ = 0;
    std::map<PictureKind, GLuint> generated_;
    std::map<std::string, GLuint> files_;
    GLuint shadowFbo_ = 0, shadowTexture_ = 0;
    std::vector<DrawItem> opaque_, translucent_;
    std::vector<Instance> instances_;
    std::vector<Batch> shadowBatches_, opaqueBatches_, translucentBatches_;
    GLuint instanceBuffer_ = 0;
    int drawn_ = 0;
};

} // namespace canopy
