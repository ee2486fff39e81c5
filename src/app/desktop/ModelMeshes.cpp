/*
 * Turns a loaded model's tree of nodes into GPU meshes and keeps the result, so each model is
 * flattened and uploaded once. A request walks the tree from its roots, bakes every node's pose
 * into positions and normals, and gathers the triangles into one part per combination of pass,
 * glow and sidedness. The parts are then uploaded as a level, with a second level where the model
 * has far roots. The bounds come from a separate walk over the full level, and the destructor
 * releases every uploaded mesh.
 */
#include "app/desktop/ModelMeshes.hpp"

#include "app/desktop/Matrix4.hpp"

#include <algorithm>
#include <cmath>

namespace canopy {

namespace {

/// The vertices and triangles gathered for one part while a level is flattened.
struct PartBuilder {
    ModelPass pass;
    bool glow;
    bool twoSided;
    std::vector<GpuVertex> vertices;
    std::vector<std::uint32_t> indices;
};

// Water is tested before alpha, so see-through water stays in the water pass. Otherwise a base
// alpha below 0.99 is enough to blend: 0.98 blends, while 0.995 on an ordinary surface stays
// opaque.
ModelPass passOf(const ModelMaterial* material) {
    if (!material) {
        return ModelPass::Opaque;
    }
    if (material->surface == SurfaceKind::Water) {
        return ModelPass::Water;
    }
    return material->surface == SurfaceKind::Translucent || material->baseColor.a < 0.99f
               ? ModelPass::Blended
               : ModelPass::Opaque;
}

// Clamping comes first, because a value above 1 would not fit the byte. 0.5 gives 127.5, which
// rounds to 128.
std::uint8_t byteOf(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// The reference points into `parts` and dies when a later call grows the vector, so finish with it
// before asking for another part.
PartBuilder& partFor(std::vector<PartBuilder>& parts, const ModelMaterial* material) {
    const ModelPass pass = passOf(material);
    const bool glow = material && material->surface == SurfaceKind::Glowing;
    const bool twoSided = material && material->doubleSided;
    for (PartBuilder& p : parts) {
        if (p.pass == pass && p.glow == glow && p.twoSided == twoSided) {
            return p;
        }
    }
    return parts.emplace_back(PartBuilder{
        .pass = pass, .glow = glow, .twoSided = twoSided, .vertices = {}, .indices = {}});
}

void addPrimitive(const ModelData& data, const ModelPrimitive& primitive, const Matrix4& pose,
                  std::vector<PartBuilder>& parts) {
    const ModelMaterial* material =
        primitive.material >= 0 ? &data.materials[static_cast<std::size_t>(primitive.material)]
                                : nullptr;
    // The base colour is multiplied into each vertex, which lets materials that differ only in
    // colour share a part.
    const Color base = material ? material->baseColor : Color{};
    PartBuilder& part = partFor(parts, material);
    const std::array<float, 9> n = normalMatrix(pose);
    // A primitive's indices count from its own first vertex, so they are shifted past those
    // already in the part: with 24 vertices there, index 2 becomes 26.
    const auto first = static_cast<std::uint32_t>(part.vertices.size());
    for (const ModelVertex& v : primitive.vertices) {
        const Vector3 p = pose.transformPoint(v.position);
        // The normal matrix is column-major, so its first row is elements 0, 3 and 6.
        const Vector3 nv = Vector3{n[0] * v.normal.x + n[3] * v.normal.y + n[6] * v.normal.z,
                                   n[1] * v.normal.x + n[4] * v.normal.y + n[7] * v.normal.z,
                                   n[2] * v.normal.x + n[5] * v.normal.y + n[8] * v.normal.z}
                               .normalized();
        part.vertices.push_back({.position = {p.x, p.y, p.z},
                                 .normal = {nv.x, nv.y, nv.z},
                                 .uv = {v.uv.x, v.uv.y},
                                 .color = {byteOf(v.color.r * base.r), byteOf(v.color.g * base.g),
                                           byteOf(v.color.b * base.b), byteOf(v.color.a * base.a)},
                                 .sway = v.sway,
                                 .joints = {v.joints[0], v.joints[1], v.joints[2], v.joints[3]},
                                 .weights = {byteOf(v.weights[0]), byteOf(v.weights[1]),
                                             byteOf(v.weights[2]), byteOf(v.weights[3])}});
    }
    for (const std::uint32_t i : primitive.indices) {
        part.indices.push_back(first + i);
    }
}

void flatten(const ModelData& data, int node, const Matrix4& parent,
             std::vector<PartBuilder>& parts) {
    const ModelNode& n = data.nodes[static_cast<std::size_t>(node)];
    // Parent on the left: the node's own pose applies first, then its ancestors'. A node without a
    // mesh still hands its pose to its children.
    const Matrix4 pose = parent * Matrix4::pose(n.translation, n.rotation, n.scale);
    if (n.mesh >= 0) {
        for (const ModelPrimitive& p : data.meshes[static_cast<std::size_t>(n.mesh)].primitives) {
            addPrimitive(data, p, pose, parts);
        }
    }
    for (const int child : n.children) {
        flatten(data, child, pose, parts);
    }
}

ModelLevel uploadLevel(const ModelData& data, const std::vector<int>& roots) {
    std::vector<PartBuilder> parts;
    for (const int root : roots) {
        flatten(data, root, Matrix4{}, parts);
    }
    // Parts follow the order of the ModelPass values; those of the same pass come in no particular
    // order.
    std::sort(parts.begin(), parts.end(),
              [](const PartBuilder& a, const PartBuilder& b) { return a.pass < b.pass; });
    ModelLevel level;
    for (const PartBuilder& p : parts) {
        ModelPart part{.mesh = uploadMesh(p.vertices, p.indices),
                       .pass = p.pass,
                       .glow = p.glow,
                       .twoSided = p.twoSided};
        level.triangles += part.mesh.triangles();
        level.parts.push_back(part);
    }
    return level;
}

/// The sphere round every vertex of the full level, found from the flattened vertices.
void measure(const ModelData& data, GpuModel& model) {
    std::vector<PartBuilder> parts;
    for (const int root : data.roots) {
        flatten(data, root, Matrix4{}, parts);
    }
    // The bounds start inside out, so a model without vertices leaves low above high and gets a
    // zero centre and radius below.
    Vector3 low{1e30f, 1e30f, 1e30f}, high{-1e30f, -1e30f, -1e30f};
    for (const PartBuilder& p : parts) {
        for (const GpuVertex& v : p.vertices) {
            low = {std::min(low.x, v.position[0]), std::min(low.y, v.position[1]),
                   std::min(low.z, v.position[2])};
            high = {std::max(high.x, v.position[0]), std::max(high.y, v.position[1]),
                    std::max(high.z, v.position[2])};
        }
    }
    model.centre = low.x <= high.x ? (low + high) * 0.5f : Vector3::zero();
    // Half the box's diagonal reaches its corners: a 2 x 2 x 1 box gives 1.5.
    model.radius = low.x <= high.x ? distance(low, high) * 0.5f : 0.0f;
}

} // namespace

ModelMeshes::~ModelMeshes() {
    for (auto& [key, entry] : models_) {
        for (ModelLevel& level : entry.second.levels) {
            for (ModelPart& part : level.parts) {
                releaseMesh(part.mesh);
            }
        }
    }
}

// Returns null while the model has no data and stores nothing then, so a later call can still
// build it. Once built, the entry is returned as it is, without reading the data's contents again.
const GpuModel* ModelMeshes::get(const AssetRef<Model>& model) {
    if (!model || !model->data()) {
        return nullptr;
    }
    if (const auto it = models_.find(model.get()); it != models_.end()) {
        return &it->second.second;
    }
    const ModelData& data = *model->data();
    GpuModel gpu;
    gpu.levels.push_back(uploadLevel(data, data.roots));
    if (!data.farRoots.empty()) {
        gpu.levels.push_back(uploadLevel(data, data.farRoots));
    }
    measure(data, gpu);
    // Only the first skin's joints are counted.
    gpu.joints = data.skins.empty() ? 0 : static_cast<int>(data.skins.front().joints.size());
    return &models_.emplace(model.get(), std::make_pair(model, std::move(gpu)))
                .first->second.second;
}

} // namespace canopy
