#include "app/desktop/SceneRenderer.hpp"

#include "app/desktop/MeshBuilder.hpp"
#include "app/desktop/PictureGenerator.hpp"
#include "platform/camera/Camera.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/CapsuleCollider.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/SphereCollider.hpp"
#include "platform/scene/Runtime.hpp"

#include <algorithm>
#include <cmath>

namespace canopy {

namespace {

constexpr int kShadowSize = 1024;
constexpr float kShadowHalfExtent = 40;
/// Bounding radius over distance below which an object is drawn with its coarse mesh.
constexpr float kCoarseBelow = 0.12f;

constexpr const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 iModel;
layout(location = 7) in mat3 iNormalMatrix;
layout(location = 10) in vec4 iColor;
layout(location = 11) in vec3 iTilingUnlit;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
out vec3 vNormal;
out vec2 vUv;
out vec4 vLight;
out vec4 vColor;
out float vDepth;
flat out float vUnlit;
void main() {
    vec4 world = iModel * vec4(aPosition, 1.0);
    vNormal = iNormalMatrix * aNormal;
    vUv = aUv * iTilingUnlit.xy;
    vLight = uLightViewProjection * world;
    vColor = iColor;
    vUnlit = iTilingUnlit.z;
    gl_Position = uViewProjection * world;
    vDepth = gl_Position.w;
}
)";

constexpr const char* kLitFragment = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
in vec4 vLight;
in vec4 vColor;
in float vDepth;
flat in float vUnlit;
uniform sampler2D uPicture;
uniform highp sampler2DShadow uShadow;
uniform vec3 uTowardsLight;
uniform vec3 uSun;
uniform vec3 uAmbient;
uniform vec3 uSky;
uniform float uFogDensity;
out vec4 fragColor;
float lightVisible(vec3 n) {
    vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) {
        return 1.0;
    }
    float bias = max(0.004 * (1.0 - dot(n, uTowardsLight)), 0.0015);
    // Linear filtering of the depth comparison softens the edge by one texel.
    return texture(uShadow, vec3(p.xy, p.z - bias));
}
void main() {
    vec4 albedo = texture(uPicture, vUv) * vColor;
    vec3 colour = albedo.rgb;
    if (vUnlit < 0.5) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) {
            n = -n;
        }
        float direct = max(dot(n, uTowardsLight), 0.0) * lightVisible(n);
        float sky = 0.5 + 0.5 * n.y;
        colour = albedo.rgb * (uAmbient * (0.6 + 0.4 * sky) + uSun * direct);
    }
    float f = uFogDensity * vDepth;
    float fog = clamp(exp(-f * f), 0.0, 1.0);
    fragColor = vec4(mix(uSky, colour, fog), albedo.a);
}
)";

constexpr const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 3) in mat4 iModel;
uniform mat4 uViewProjection;
void main() {
    gl_Position = uViewProjection * iModel * vec4(aPosition, 1.0);
}
)";

constexpr const char* kDepthFragment = R"(#version 330 core
out vec4 fragColor;
void main() {
    fragColor = vec4(1.0);
}
)";

/// The inverse transpose of the model's upper 3 x 3, which carries normals under
/// non-uniform scale; computed here once per object rather than per vertex on the GPU.
std::array<float, 9> normalMatrix(const Matrix4& m) {
    const float a = m.at(0, 0), b = m.at(0, 1), c = m.at(0, 2);
    const float d = m.at(1, 0), e = m.at(1, 1), f = m.at(1, 2);
    const float g = m.at(2, 0), h = m.at(2, 1), i = m.at(2, 2);
    const float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    const float k = std::abs(det) > 1e-12f ? 1 / det : 0;
    // Cofactors divided by the determinant, in column-major order for GL.
    return {(e * i - f * h) * k, (c * h - b * i) * k, (b * f - c * e) * k,
            (f * g - d * i) * k, (a * i - c * g) * k, (c * d - a * f) * k,
            (d * h - e * g) * k, (b * g - a * h) * k, (a * e - b * d) * k};
}

/// The six planes of a view-projection's clip volume, each (normal, offset) with the
/// inside positive.
std::array<std::array<float, 4>, 6> frustumPlanes(const Matrix4& vp) {
    std::array<std::array<float, 4>, 6> planes{};
    for (int p = 0; p < 6; ++p) {
        const int axis = p / 2;
        const float sign = (p % 2) ? -1.0f : 1.0f;
        float len = 0;
        for (int c = 0; c < 4; ++c) {
            planes[static_cast<std::size_t>(p)][static_cast<std::size_t>(c)] =
                vp.at(3, c) + sign * vp.at(axis, c);
        }
        auto& pl = planes[static_cast<std::size_t>(p)];
        len = std::sqrt(pl[0] * pl[0] + pl[1] * pl[1] + pl[2] * pl[2]);
        if (len > 0) {
            for (float& v : pl) {
                v /= len;
            }
        }
    }
    return planes;
}

bool sphereVisible(const std::array<std::array<float, 4>, 6>& planes, Vector3 c, float radius) {
    for (const auto& p : planes) {
        if (p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] < -radius) {
            return false;
        }
    }
    return true;
}

Color tint(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

/// The soft colour of a trigger volume: mission zones by their tag.
Color zoneColor(const SceneObject& object) {
    const std::string& tag = object.tag();
    if (tag == "Finish") {
        return {1.0f, 0.85f, 0.2f, 0.28f};
    }
    if (tag == "Failed") {
        return {1.0f, 0.25f, 0.2f, 0.28f};
    }
    if (tag == "Destination" || tag == "NewDest" || tag == "Found") {
        return {0.2f, 0.9f, 1.0f, 0.28f};
    }
    if (tag == "ClimbUp" || tag == "ClimbDown") {
        return {0.8f, 0.5f, 1.0f, 0.28f};
    }
    return {1.0f, 1.0f, 1.0f, 0.16f};
}

} // namespace

SceneRenderer::SceneRenderer(std::filesystem::path assetDir)
    : assetDir_(std::move(assetDir)), lit_(kLitVertex, kLitFragment),
      depth_(kDepthVertex, kDepthFragment) {
    const RenderShape shapes[] = {RenderShape::Box,      RenderShape::Sphere, RenderShape::Capsule,
                                  RenderShape::Cylinder, RenderShape::Cone,   RenderShape::Plane,
                                  RenderShape::Mesh};
    for (const RenderShape s : shapes) {
        shapes_[static_cast<std::size_t>(s)] = upload(MeshBuilder::build(s));
        coarse_[static_cast<std::size_t>(s)] =
            upload(MeshBuilder::build(s, MeshBuilder::Detail::Coarse));
    }
    column_ = upload(MeshBuilder::cylinder(32));
    glGenBuffers(1, &instanceBuffer_);

    RgbaImage white;
    white.width = white.height = 1;
    white.pixels = {255, 255, 255, 255};
    white_ = uploadTexture(white);

    glGenTextures(1, &shadowTexture_);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0,
                 GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

SceneRenderer::~SceneRenderer() {
    auto release = [](GpuMesh& m) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
    };
    for (GpuMesh& m : shapes_) {
        release(m);
    }
    for (GpuMesh& m : coarse_) {
        release(m);
    }
    release(column_);
    glDeleteBuffers(1, &instanceBuffer_);
    glDeleteTextures(1, &white_);
    for (auto& [kind, id] : generated_) {
        glDeleteTextures(1, &id);
    }
    for (auto& [file, id] : files_) {
        glDeleteTextures(1, &id);
    }
    glDeleteFramebuffers(1, &shadowFbo_);
    glDeleteTextures(1, &shadowTexture_);
}

SceneRenderer::GpuMesh SceneRenderer::upload(const MeshData& data) {
    GpuMesh m;
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &m.ebo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, uv)));
    glBindVertexArray(0);
    m.count = static_cast<GLsizei>(data.indices.size());
    return m;
}

GLuint SceneRenderer::uploadTexture(const RgbaImage& image) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, image.pixels.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return id;
}

GLuint SceneRenderer::pictureTexture(const AssetRef<Picture>& picture) {
    if (!picture) {
        return white_;
    }
    if (!picture->file().empty()) {
        auto it = files_.find(picture->file());
        if (it == files_.end()) {
            const RgbaImage image = readPng(assetDir_ / picture->file());
            it = files_.emplace(picture->file(), image.width > 0 ? uploadTexture(image) : 0).first;
        }
        if (it->second) {
            return it->second;
        }
    }
    auto it = generated_.find(picture->kind());
    if (it == generated_.end()) {
        it = generated_
                 .emplace(picture->kind(),
                          uploadTexture(PictureGenerator::generate(picture->kind())))
                 .first;
    }
    return it->second;
}

SceneRenderer::View SceneRenderer::chooseView(const Runtime& runtime, float aspect) const {
    View v;
    if (const Camera* camera = Camera::main(runtime)) {
        const Transform& t = camera->object().transform();
        v.eye = t.position();
        v.forward = t.forward();
        v.view = Matrix4::view(v.eye, t.rotation());
        v.projection = Matrix4::perspective(camera->viewFieldOfView(), aspect,
                                            camera->nearClipPlane(), camera->farClipPlane());
        v.sky = camera->backgroundColor();
        return v;
    }
    // No main camera: look down at the scene's renderers from behind and above.
    Vector3 low{1e9f, 1e9f, 1e9f}, high{-1e9f, -1e9f, -1e9f};
    bool any = false;
    for (const Renderer* r : runtime.findComponents<Renderer>()) {
        const Vector3 p = r->object().transform().position();
        low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
        any = true;
    }
    const Vector3 centre = any ? (low + high) * 0.5f : Vector3::zero();
    const float radius = any ? std::max(distance(low, high) * 0.5f, 5.0f) : 10.0f;
    v.eye = centre + Vector3{0, radius * 0.9f, -radius * 1.6f};
    const Quaternion q = Quaternion::lookRotation((centre - v.eye).normalized());
    v.forward = q * Vector3::forward();
    v.view = Matrix4::view(v.eye, q);
    v.projection = Matrix4::perspective(60, aspect, 0.3f, 1000);
    v.sky = {0.55f, 0.72f, 0.85f, 1};
    return v;
}

void SceneRenderer::collect(const Runtime& runtime, const View& view) {
    opaque_.clear();
    translucent_.clear();
    runtime.visitObjects(false, [&](SceneObject& object) {
        for (const Renderer* r : object.getComponents<Renderer>()) {
            if (!r->isActiveAndEnabled()) {
                continue;
            }
            const Transform& t = object.transform();
            Vector3 extent = scale(t.lossyScale(), r->size());
            if (r->shape() == RenderShape::Plane) {
                extent.y = 1;
            }
            const Material& m = r->material();
            const AssetRef<Picture>& picture = m.mainPicture();
            const Vector3 p = t.position();
            Color color = m.color();
            if (picture) {
                color = tint(color, picture->color());
            }
            const auto shape = static_cast<std::size_t>(r->shape());
            const float depth = dot(p - view.eye, view.forward);
            const float radius = extent.magnitude() * 0.5f;
            // Software rasterisers pay per triangle: what covers little of the screen, and
            // every shadow, takes the coarse mesh.
            const bool small = radius < depth * kCoarseBelow;
            DrawItem item{.mesh = small ? &coarse_[shape] : &shapes_[shape],
                          .shadowMesh = &coarse_[shape],
                          .model = Matrix4::pose(p, t.rotation(), extent),
                          .color = color,
                          .texture = pictureTexture(picture),
                          .tiling = picture ? picture->tiling() : Vector2{1, 1},
                          .unlit = false,
                          .castsNoShadow = r->shape() == RenderShape::Plane,
                          .depth = depth,
                          .centre = p,
                          .radius = radius};
            (color.a < 0.99f ? translucent_ : opaque_).push_back(item);
        }
        if (!lighting_.triggerColumns) {
            return true;
        }
        for (const Collider* c : object.getComponents<Collider>()) {
            if (!c->isActiveAndEnabled() || !c->isTrigger()) {
                continue;
            }
            const ColliderShape s = c->scaledShape();
            Vector3 extent;
            switch (s.kind) {
            case ColliderShape::Kind::Box:
                extent = {std::max(s.size.x, s.size.z), s.size.y, std::max(s.size.x, s.size.z)};
                break;
            case ColliderShape::Kind::Sphere:
                extent = {s.size.x * 2, s.size.x * 2, s.size.x * 2};
                break;
            case ColliderShape::Kind::Capsule:
                extent = {s.size.x * 2, s.size.y, s.size.x * 2};
                break;
            case ColliderShape::Kind::Mesh:
                continue;
            }
            const Vector3 p = c->worldCenter();
            translucent_.push_back({.mesh = &column_,
                                    .shadowMesh = &column_,
                                    .model = Matrix4::pose(p, Quaternion::identity(), extent),
                                    .color = zoneColor(object),
                                    .texture = white_,
                                    .tiling = {1, 1},
                                    .unlit = true,
                                    .castsNoShadow = true,
                                    .depth = dot(p - view.eye, view.forward),
                                    .centre = p,
                                    .radius = extent.magnitude() * 0.5f});
        }
        return true;
    });
    std::sort(translucent_.begin(), translucent_.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });
    drawn_ = static_cast<int>(opaque_.size() + translucent_.size());
}

SceneRenderer::Instance SceneRenderer::instanceOf(const DrawItem& item) {
    Instance in{};
    std::copy(item.model.m.begin(), item.model.m.end(), in.model);
    const std::array<float, 9> n = normalMatrix(item.model);
    std::copy(n.begin(), n.end(), in.normal);
    in.color[0] = item.color.r;
    in.color[1] = item.color.g;
    in.color[2] = item.color.b;
    in.color[3] = item.color.a;
    in.tilingUnlit[0] = item.tiling.x;
    in.tilingUnlit[1] = item.tiling.y;
    in.tilingUnlit[2] = item.unlit ? 1.0f : 0.0f;
    return in;
}

void SceneRenderer::batch(std::vector<const DrawItem*>& items, bool shadow,
                          std::vector<Batch>& out) {
    for (const DrawItem* item : items) {
        const GpuMesh* mesh = shadow ? item->shadowMesh : item->mesh;
        const GLuint texture = shadow ? 0 : item->texture;
        if (out.empty() || out.back().mesh != mesh || out.back().texture != texture ||
            out.back().first + out.back().count != instances_.size()) {
            out.push_back(
                {.mesh = mesh, .texture = texture, .first = instances_.size(), .count = 0});
        }
        instances_.push_back(instanceOf(*item));
        ++out.back().count;
    }
}

void SceneRenderer::bindInstances(std::size_t first) const {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const auto stride = static_cast<GLsizei>(sizeof(Instance));
    const std::size_t base = first * sizeof(Instance);
    const auto attribute = [&](GLuint location, GLint size, std::size_t offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + offset));
        glVertexAttribDivisor(location, 1);
    };
    for (GLuint c = 0; c < 4; ++c) {
        attribute(3 + c, 4, offsetof(Instance, model) + c * 4 * sizeof(float));
    }
    for (GLuint c = 0; c < 3; ++c) {
        attribute(7 + c, 3, offsetof(Instance, normal) + c * 3 * sizeof(float));
    }
    attribute(10, 4, offsetof(Instance, color));
    attribute(11, 3, offsetof(Instance, tilingUnlit));
}

void SceneRenderer::drawBatches(const std::vector<Batch>& batches) const {
    for (const Batch& b : batches) {
        glBindVertexArray(b.mesh->vao);
        bindInstances(b.first);
        if (b.texture) {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, b.texture);
        }
        glDrawElementsInstanced(GL_TRIANGLES, b.mesh->count, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(b.count));
    }
}

void SceneRenderer::buildBatches(const Matrix4& viewProjection,
                                 const Matrix4& lightViewProjection) {
    instances_.clear();
    shadowBatches_.clear();
    opaqueBatches_.clear();
    translucentBatches_.clear();
    const auto light = frustumPlanes(lightViewProjection);
    const auto eye = frustumPlanes(viewProjection);
    std::vector<const DrawItem*> list;
    for (const DrawItem& item : opaque_) {
        // The ground and water have nothing below them to shade.
        if (!item.castsNoShadow && sphereVisible(light, item.centre, item.radius)) {
            list.push_back(&item);
        }
    }
    std::sort(list.begin(), list.end(),
              [](const DrawItem* a, const DrawItem* b) { return a->shadowMesh < b->shadowMesh; });
    batch(list, true, shadowBatches_);
    // Batched by mesh and picture; within a batch front to back, so the software
    // rasteriser's early depth test skips hidden fragments; the flat ground last of all.
    list.clear();
    for (const DrawItem& item : opaque_) {
        if (sphereVisible(eye, item.centre, item.radius)) {
            list.push_back(&item);
        }
    }
    std::sort(list.begin(), list.end(), [](const DrawItem* a, const DrawItem* b) {
        if (a->castsNoShadow != b->castsNoShadow) {
            return b->castsNoShadow;
        }
        if (a->mesh != b->mesh) {
            return a->mesh < b->mesh;
        }
        if (a->texture != b->texture) {
            return a->texture < b->texture;
        }
        return a->depth < b->depth;
    });
    batch(list, false, opaqueBatches_);
    list.clear();
    for (const DrawItem& item : translucent_) {
        if (sphereVisible(eye, item.centre, item.radius)) {
            list.push_back(&item);
        }
    }
    batch(list, false, translucentBatches_);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)),
                 instances_.data(), GL_STREAM_DRAW);
}

void SceneRenderer::render(const Runtime& runtime, int width, int height) {
    GLint target = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
    const View view = chooseView(runtime, height > 0 ? static_cast<float>(width) / height : 1.0f);
    collect(runtime, view);

    // The shadow map covers the ground in front of the eye, snapped to its texels so that
    // shadow edges do not crawl while the camera moves.
    Vector3 flat = Vector3{view.forward.x, 0, view.forward.z}.normalized();
    Vector3 focus = view.eye + flat * (kShadowHalfExtent * 0.6f);
    const float texel = 2 * kShadowHalfExtent / kShadowSize;
    focus = {std::round(focus.x / texel) * texel, std::round(focus.y / texel) * texel,
             std::round(focus.z / texel) * texel};
    const Quaternion lightRotation =
        Quaternion::lookRotation(-lighting_.towardsLight, Vector3::forward());
    const Matrix4 lightVp = Matrix4::orthographic(kShadowHalfExtent, kShadowHalfExtent, 0.1f, 200) *
                            Matrix4::view(focus + lighting_.towardsLight * 100, lightRotation);
    const Matrix4 vp = view.projection * view.view;
    buildBatches(vp, lightVp);

    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, kShadowSize, kShadowSize);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDisable(GL_CULL_FACE);
    glUseProgram(depth_.id());
    glUniformMatrix4fv(depth_.uniform("uViewProjection"), 1, GL_FALSE, lightVp.data());
    drawBatches(shadowBatches_);

    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    glViewport(0, 0, width, height);
    glClearColor(view.sky.r, view.sky.g, view.sky.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW); // The view mirrors z (see Matrix4::view).

    glUseProgram(lit_.id());
    glUniformMatrix4fv(lit_.uniform("uViewProjection"), 1, GL_FALSE, vp.data());
    glUniformMatrix4fv(lit_.uniform("uLightViewProjection"), 1, GL_FALSE, lightVp.data());
    glUniform3f(lit_.uniform("uTowardsLight"), lighting_.towardsLight.x, lighting_.towardsLight.y,
                lighting_.towardsLight.z);
    glUniform3f(lit_.uniform("uSun"), lighting_.sun.r, lighting_.sun.g, lighting_.sun.b);
    glUniform3f(lit_.uniform("uAmbient"), lighting_.ambient.r, lighting_.ambient.g,
                lighting_.ambient.b);
    glUniform3f(lit_.uniform("uSky"), view.sky.r, view.sky.g, view.sky.b);
    glUniform1f(lit_.uniform("uFogDensity"), lighting_.fogDensity);
    glUniform1i(lit_.uniform("uPicture"), 0);
    glUniform1i(lit_.uniform("uShadow"), 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    drawBatches(opaqueBatches_);

    // Translucent surfaces and zone columns: both faces, blended, behind the opaque depth.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    drawBatches(translucentBatches_);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
}

} // namespace canopy
