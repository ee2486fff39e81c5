/*
 * Turns the bytes of a .glb into ModelData: the container is checked first, tinygltf parses it,
 * and each part is then copied out with its indices and ranges checked. Accessors all pass through
 * elementView, which proves that their bytes lie inside the buffer before anything reads them. The
 * file's x axis is mirrored on the way, which touches positions, normals, triangle order, node
 * transforms, bind matrices and clip keys alike; changing it in one place means changing all.
 * Materials and meshes come first, then the node tree, the skin and the clips, as later steps look
 * into earlier results. A fault found by these checks raises ModelError.
 */
#include "platform/render/ModelReader.hpp"

// tinygltf's implementation is compiled here, its one user. Models are self-contained .glb
// files: no image is decoded (the renderer's picture is a model's texture) and no other file
// is ever opened, so neither stb_image nor tinygltf's file access is built in.
#include <fstream> // tinygltf's writer needs it even without file access.
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#define TINYGLTF_NO_FS
#include <tiny_gltf.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace canopy {

namespace {

/// Far more than any of the game's models; a file beyond it is refused before it costs memory.
constexpr std::size_t kMaxVertices = std::size_t{1} << 22;
// Bounds the recursion of checkTree, so a deeply nested file cannot exhaust the stack.
constexpr std::size_t kMaxNodeDepth = 64;
/// As many joints as a character's skinning palette holds.
constexpr std::size_t kMaxJoints = 32;

/// One accessor's elements after every range is checked.
struct ElementView {
    // Points into the tinygltf model's own buffer, so a view must not outlive that model.
    const unsigned char* data = nullptr;
    // Bytes from the start of one element to the next; more than the element's size where
    // attributes are interleaved.
    std::size_t stride = 0;
    std::size_t count = 0;
    int componentType = 0;
    int components = 0;
    bool normalized = false;
};

// Unknown types give 0, which makes the element size 0 and lets elementView refuse the accessor.
std::size_t componentBytes(int componentType) {
    switch (componentType) {
    case TINYGLTF_COMPONENT_TYPE_BYTE:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
        return 1;
    case TINYGLTF_COMPONENT_TYPE_SHORT:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
        return 2;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
    case TINYGLTF_COMPONENT_TYPE_FLOAT:
        return 4;
    default:
        return 0;
    }
}

// The 2 x 2 and 3 x 3 matrix types are not read: they give 0 and are refused like unknown types.
// The 4 x 4 one is there for the inverse bind matrices.
int componentsOf(int type) {
    switch (type) {
    case TINYGLTF_TYPE_SCALAR:
        return 1;
    case TINYGLTF_TYPE_VEC2:
        return 2;
    case TINYGLTF_TYPE_VEC3:
        return 3;
    case TINYGLTF_TYPE_VEC4:
        return 4;
    case TINYGLTF_TYPE_MAT4:
        return 16;
    default:
        return 0;
    }
}

std::string accessorName(int index, const std::string& what) {
    return "accessor " + std::to_string(index) + " (" + what + ")";
}

// Follows accessor to buffer view to buffer, checking each index before it is used, and returns a
// view whose `count` elements can all be read without further range checks.
ElementView elementView(const tinygltf::Model& m, int index, const std::string& what) {
    if (index < 0 || static_cast<std::size_t>(index) >= m.accessors.size()) {
        throw ModelError("names " + accessorName(index, what) + ", which it does not have");
    }
    const tinygltf::Accessor& a = m.accessors[static_cast<std::size_t>(index)];
    // Sparse accessors keep replacement values elsewhere, and one without a buffer view has no
    // bytes to point at; neither fits a plain pointer and stride.
    if (a.sparse.isSparse || a.bufferView < 0 ||
        static_cast<std::size_t>(a.bufferView) >= m.bufferViews.size()) {
        throw ModelError(accessorName(index, what) + " has no plain buffer view");
    }
    const tinygltf::BufferView& view = m.bufferViews[static_cast<std::size_t>(a.bufferView)];
    if (view.buffer < 0 || static_cast<std::size_t>(view.buffer) >= m.buffers.size()) {
        throw ModelError(accessorName(index, what) + " names a buffer it does not have");
    }
    ElementView e{.count = a.count,
                  .componentType = a.componentType,
                  .components = componentsOf(a.type),
                  .normalized = a.normalized};
    const std::size_t element = componentBytes(a.componentType) * std::size_t(e.components);
    // A byteStride of 0 means tightly packed, so the step is then the element itself: 12 bytes for
    // three floats.
    e.stride = view.byteStride ? view.byteStride : element;
    const std::size_t bufferSize = m.buffers[static_cast<std::size_t>(view.buffer)].data.size();
    // The order matters: each unsigned subtraction follows the comparison that keeps it from
    // wrapping, and an empty accessor skips `count - 1`. The last element needs just its own
    // bytes, not a full stride: 3 elements of 12 bytes at stride 32 need 2 * 32 + 12 = 76 bytes,
    // not 96.
    const bool fits =
        element > 0 && e.stride >= element && e.count <= kMaxVertices * 3 &&
        view.byteOffset <= bufferSize && view.byteLength <= bufferSize - view.byteOffset &&
        a.byteOffset <= view.byteLength &&
        (e.count == 0 || (e.count - 1) * e.stride + element <= view.byteLength - a.byteOffset);
    if (!fits) {
        throw ModelError(accessorName(index, what) + " reaches outside its buffer");
    }
    e.data = m.buffers[static_cast<std::size_t>(view.buffer)].data.data() + view.byteOffset +
             a.byteOffset;
    return e;
}

// Copies the bytes instead of casting the pointer, because an attribute may start at an address
// not aligned for T. glTF stores numbers little-endian, and this takes them in the host's order.
template <class T> T readAt(const unsigned char* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Normalised integers are scaled to 0..1, so a byte of 255 becomes 1 and 51 becomes 0.2; others
// keep their whole value. `p` must point at a component inside a view that elementView has
// checked.
float componentValue(const unsigned char* p, const ElementView& e) {
    switch (e.componentType) {
    case TINYGLTF_COMPONENT_TYPE_FLOAT:
        return readAt<float>(p);
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
        return static_cast<float>(*p) / (e.normalized ? 255.0f : 1.0f);
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
        return static_cast<float>(readAt<std::uint16_t>(p)) / (e.normalized ? 65535.0f : 1.0f);
    default:
        throw ModelError("holds an attribute of a component type that is not read");
    }
}

/// An accessor's elements as floats, `components` to each.
struct Floats {
    std::vector<float> values;
    // Number of elements, not of floats; optionalAttribute leaves it 0 for a missing attribute.
    std::size_t count = 0;
    int components = 0;
};

/// One of the allowed sizes of floats per element; integers only where `integers` allows
/// (colours).
Floats readFloats(const tinygltf::Model& m, int index, const std::string& what,
                  std::initializer_list<int> components, bool integers) {
    const ElementView e = elementView(m, index, what);
    // Integers pass only when they are normalised, since a plain 255 would otherwise be taken for
    // a colour of 255. Signed ones pass here too, but componentValue refuses them at the first
    // element.
    const bool kindFits =
        e.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT || (integers && e.normalized);
    if (!kindFits ||
        std::find(components.begin(), components.end(), e.components) == components.end()) {
        throw ModelError(accessorName(index, what) + " is not of the type " + what + " needs");
    }
    const std::size_t bytes = componentBytes(e.componentType);
    Floats out;
    out.count = e.count;
    out.components = e.components;
    out.values.reserve(e.count * static_cast<std::size_t>(e.components));
    for (std::size_t i = 0; i < e.count; ++i) {
        for (int c = 0; c < e.components; ++c) {
            // Elements are a stride apart and components lie side by side: with floats at stride
            // 32, component 1 of element 2 is at byte 2 * 32 + 4 = 68. The result is packed,
            // without the gaps.
            out.values.push_back(componentValue(e.data + i * e.stride + std::size_t(c) * bytes, e));
        }
    }
    return out;
}

/// Whole numbers (joint indices) as floats: unsigned bytes or shorts, not normalised.
Floats readWholeNumbers(const tinygltf::Model& m, int index, const std::string& what) {
    const ElementView e = elementView(m, index, what);
    // A normalised accessor would be divided by 255 or 65535 in componentValue, turning joint
    // numbers into fractions. Both types fit a float exactly.
    const bool whole = !e.normalized && (e.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE ||
                                         e.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT);
    if (!whole || e.components != 4) {
        throw ModelError(accessorName(index, what) + " is not of the type " + what + " needs");
    }
    const std::size_t bytes = componentBytes(e.componentType);
    Floats out{.values = {}, .count = e.count, .components = 4};
    for (std::size_t i = 0; i < e.count; ++i) {
        for (std::size_t c = 0; c < 4; ++c) {
            out.values.push_back(componentValue(e.data + i * e.stride + c * bytes, e));
        }
    }
    return out;
}

// Widens indices of any unsigned size to 32 bits and proves each below `vertices`, so later code
// can index the vertex array directly. An empty list passes.
std::vector<std::uint32_t> readIndices(const tinygltf::Model& m, int index, std::size_t vertices) {
    const ElementView e = elementView(m, index, "indices");
    // Signed types get past this test and are refused in the switch below.
    if (e.components != 1 || e.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT || e.count % 3 != 0) {
        throw ModelError(accessorName(index, "indices") + " is not a list of whole triangles");
    }
    std::vector<std::uint32_t> out(e.count);
    for (std::size_t i = 0; i < e.count; ++i) {
        const unsigned char* p = e.data + i * e.stride;
        switch (e.componentType) {
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            out[i] = *p;
            break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
            out[i] = readAt<std::uint16_t>(p);
            break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
            out[i] = readAt<std::uint32_t>(p);
            break;
        default:
            throw ModelError(accessorName(index, "indices") + " holds signed numbers");
        }
        if (out[i] >= vertices) {
            throw ModelError(accessorName(index, "indices") + " names a vertex it does not have");
        }
    }
    return out;
}

// Three numbers are a colour with alpha 1, four bring their own alpha, and fewer than three give
// the fallback: {1, 0.5, 0} becomes (1, 0.5, 0, 1).
Color colorOf(const std::vector<double>& v, Color fallback) {
    if (v.size() < 3) {
        return fallback;
    }
    return {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]),
            v.size() > 3 ? static_cast<float>(v[3]) : 1.0f};
}

ModelMaterial readMaterial(const tinygltf::Material& source) {
    ModelMaterial m{.name = source.name,
                    .baseColor = colorOf(source.pbrMetallicRoughness.baseColorFactor, {}),
                    .doubleSided = source.doubleSided};
    // The fallback is black, so a material without an emissive colour does not count as glowing.
    const Color emissive = colorOf(source.emissiveFactor, {0, 0, 0, 1});
    // A surface named in the material's extras wins over what its colours suggest; an empty name
    // counts as none.
    std::string surface;
    if (source.extras.IsObject() && source.extras.Has("surface") &&
        source.extras.Get("surface").IsString()) {
        surface = source.extras.Get("surface").Get<std::string>();
    }
    if (surface.empty()) {
        // Emission is tested before blending, so a material with both becomes glowing, not
        // translucent. Any alpha mode other than BLEND ends as lit.
        surface = emissive.r + emissive.g + emissive.b > 0 ? "glowing"
                  : source.alphaMode == "BLEND"            ? "translucent"
                                                           : "lit";
    }
    if (surface == "glowing") {
        m.surface = SurfaceKind::Glowing;
        // A glowing surface is drawn in its emissive colour; only the alpha of the base colour is
        // kept.
        m.baseColor = {emissive.r, emissive.g, emissive.b, m.baseColor.a};
    } else if (surface == "translucent") {
        m.surface = SurfaceKind::Translucent;
    } else if (surface == "water") {
        m.surface = SurfaceKind::Water;
    } else if (surface != "lit") {
        throw ModelError("material \"" + source.name + "\" names the surface \"" + surface +
                         "\"; lit, glowing, translucent or water are drawn");
    }
    return m;
}

/// Smooth normals from the triangles, for primitives that come without them.
void computeNormals(ModelPrimitive& p) {
    // Indexes the vertices without a check, which readIndices or the generated index list has made
    // valid.
    for (std::size_t i = 0; i + 2 < p.indices.size(); i += 3) {
        ModelVertex& a = p.vertices[p.indices[i]];
        ModelVertex& b = p.vertices[p.indices[i + 1]];
        ModelVertex& c = p.vertices[p.indices[i + 2]];
        const Vector3 u = b.position - a.position, v = c.position - a.position;
        // The cross product is left unnormalised: its length is twice the triangle's area, so
        // large triangles weigh more in the shared vertices. For a = (0, 0, 0), b = (1, 0, 0), c =
        // (0, 1, 0) it is (0, 0, 1). Its direction follows the corner order, so the triangles must
        // already be turned to suit the mirrored positions.
        const Vector3 n{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
        a.normal += n;
        b.normal += n;
        c.normal += n;
    }
    for (ModelVertex& v : p.vertices) {
        v.normal = v.normal.normalized();
    }
}

/// The attribute's values when the primitive has it, checked to give one per vertex.
Floats optionalAttribute(const tinygltf::Model& m, const tinygltf::Primitive& p,
                         const std::string& name, std::initializer_list<int> sizes, bool integers,
                         std::size_t vertices) {
    // A missing attribute is no error: it returns a count of 0, which the callers test before
    // indexing.
    const auto it = p.attributes.find(name);
    if (it == p.attributes.end()) {
        return {};
    }
    Floats values = readFloats(m, it->second, name, sizes, integers);
    // fillVertices indexes the values by vertex number, so a shorter list would be read past its
    // end.
    if (values.count != vertices) {
        throw ModelError(name + " does not give one value per vertex");
    }
    return values;
}

// Expects `out` to have its vertices sized and its triangles in final order, because normals may
// be computed from them.
void fillVertices(const tinygltf::Model& m, const tinygltf::Primitive& source,
                  ModelPrimitive& out) {
    const std::size_t n = out.vertices.size();
    const Floats normals = optionalAttribute(m, source, "NORMAL", {3}, false, n);
    const Floats uvs = optionalAttribute(m, source, "TEXCOORD_0", {2}, false, n);
    const Floats colors = optionalAttribute(m, source, "COLOR_0", {3, 4}, true, n);
    const Floats sway = optionalAttribute(m, source, "_SWAY", {1}, false, n);
    for (std::size_t i = 0; i < n; ++i) {
        ModelVertex& v = out.vertices[i];
        if (normals.count) {
            const float* c = &normals.values[i * 3];
            // Mirrored in x like the positions; otherwise the light would fall from the wrong
            // side.
            v.normal = {-c[0], c[1], c[2]};
        }
        if (uvs.count) {
            v.uv = {uvs.values[i * 2], uvs.values[i * 2 + 1]};
        }
        if (colors.count) {
            // The step is 3 or 4 floats depending on the file, and a colour of three gets alpha 1.
            const float* c = &colors.values[i * std::size_t(colors.components)];
            v.color = {c[0], c[1], c[2], colors.components == 4 ? c[3] : 1.0f};
        }
        if (sway.count) {
            v.sway = sway.values[i];
        }
    }
    if (!normals.count) {
        computeNormals(out);
    }
}

/// Which joints move each vertex and how much; the indices are checked against the skin
/// once it is read.
void fillSkinWeights(const tinygltf::Model& m, const tinygltf::Primitive& source,
                     ModelPrimitive& out) {
    const auto joints = source.attributes.find("JOINTS_0");
    const std::size_t n = out.vertices.size();
    // Read before the test for joints, so malformed weights are refused even where no joints use
    // them.
    const Floats weights = optionalAttribute(m, source, "WEIGHTS_0", {4}, true, n);
    // A static primitive keeps the vertex defaults, joint 0 with full weight.
    if (joints == source.attributes.end()) {
        return;
    }
    const Floats indices = readWholeNumbers(m, joints->second, "JOINTS_0");
    // Joints without weights end here as well, since missing weights have a count of 0.
    if (indices.count != n || weights.count != n) {
        throw ModelError("JOINTS_0 and WEIGHTS_0 do not give one value per vertex");
    }
    for (std::size_t i = 0; i < n; ++i) {
        ModelVertex& v = out.vertices[i];
        float sum = 0;
        for (std::size_t c = 0; c < 4; ++c) {
            const float joint = indices.values[i * 4 + c];
            // Limited before the cast, because converting a float beyond the target's range is
            // undefined; the test below then refuses the file.
            v.joints[c] = static_cast<std::uint8_t>(std::min(joint, 255.0f));
            v.weights[c] = weights.values[i * 4 + c];
            sum += v.weights[c];
            if (joint > 255.0f) {
                throw ModelError("JOINTS_0 names a joint past the 256 a character may have");
            }
        }
        if (sum <= 0) {
            throw ModelError("WEIGHTS_0 leaves a vertex with no joint to follow");
        }
        // Makes the four weights sum to 1: 0.5, 0.25, 0, 0 become about 0.67, 0.33, 0, 0. The sum
        // is known to be above 0 here.
        for (float& w : v.weights) {
            w /= sum;
        }
    }
}

// `vertexBudget` is what the whole model may still use; each primitive takes its share, so many
// small ones cannot get round the limit.
ModelPrimitive readPrimitive(const tinygltf::Model& m, const tinygltf::Primitive& source,
                             std::size_t& vertexBudget) {
    // -1 is a mode left unset, which glTF reads as triangles.
    if (source.mode != TINYGLTF_MODE_TRIANGLES && source.mode != -1) {
        throw ModelError("holds a primitive that is not made of triangles");
    }
    const auto position = source.attributes.find("POSITION");
    if (position == source.attributes.end()) {
        throw ModelError("holds a primitive without positions");
    }
    const std::vector<float> positions =
        readFloats(m, position->second, "POSITION", {3}, false).values;
    const std::size_t n = positions.size() / 3;
    // Checked before the subtraction, which would wrap round on an unsigned number.
    if (n > vertexBudget) {
        throw ModelError("holds more vertices than a model may");
    }
    vertexBudget -= n;
    ModelPrimitive p;
    p.vertices.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        // The file's axes are right-handed: its x is the scene's -x.
        p.vertices[i].position = {-positions[i * 3], positions[i * 3 + 1], positions[i * 3 + 2]};
    }
    if (source.indices >= 0) {
        // Without an index list every three vertices in a row form a triangle, so 6 vertices give
        // the indices 0 to 5 and two triangles.
        p.indices = readIndices(m, source.indices, n);
    } else if (n % 3 == 0) {
        p.indices.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            p.indices[i] = static_cast<std::uint32_t>(i);
        }
    } else {
        throw ModelError("holds a primitive that is not whole triangles");
    }
    // Triangle 0, 1, 2 becomes 0, 2, 1, keeping it counter-clockwise from outside. This comes
    // before fillVertices, whose computed normals would otherwise point inwards.
    for (std::size_t i = 0; i + 2 < p.indices.size(); i += 3) {
        std::swap(p.indices[i + 1], p.indices[i + 2]); // Mirrored, so the order turns too.
    }
    fillVertices(m, source, p);
    fillSkinWeights(m, source, p);
    // -1, no material, passes and keeps its meaning in ModelPrimitive.
    if (source.material >= static_cast<int>(m.materials.size())) {
        throw ModelError("holds a primitive whose material it does not have");
    }
    p.material = source.material;
    return p;
}

// tinygltf leaves the list empty when the node gives no value, so the fallback stands for the
// property's default.
Vector3 vectorOf(const std::vector<double>& v, Vector3 fallback) {
    return v.size() == 3 ? Vector3{static_cast<float>(v[0]), static_cast<float>(v[1]),
                                   static_cast<float>(v[2])}
                         : fallback;
}

ModelNode readNode(const tinygltf::Model& m, const tinygltf::Node& source) {
    // A node with a matrix would otherwise be read as if it had no transform, as its other
    // properties are absent.
    if (!source.matrix.empty()) {
        throw ModelError("node \"" + source.name +
                         "\" gives a matrix; nodes are read by translation, rotation and scale");
    }
    ModelNode n;
    n.name = source.name;
    n.mesh = source.mesh;
    n.children = source.children;
    const Vector3 t = vectorOf(source.translation, {});
    n.translation = {-t.x, t.y, t.z};
    // Scale stays as it is: mirroring x before and after a scale along the axes cancels out.
    n.scale = vectorOf(source.scale, Vector3::one());
    // For example, a quarter turn about y, (0, 0.71, 0, 0.71), becomes (0, -0.71, 0, 0.71).
    if (source.rotation.size() == 4) {
        // Mirroring x keeps the x part of the rotation's axis and turns the other two.
        n.rotation = Quaternion{static_cast<float>(source.rotation[0]),
                                -static_cast<float>(source.rotation[1]),
                                -static_cast<float>(source.rotation[2]),
                                static_cast<float>(source.rotation[3])}
                         .normalized();
    }
    if (n.mesh >= static_cast<int>(m.meshes.size())) {
        throw ModelError("node \"" + source.name + "\" names a mesh it does not have");
    }
    // checkTree and nodeParents index by these numbers without looking again, so a bad child has
    // to be refused here.
    for (const int child : n.children) {
        if (child < 0 || static_cast<std::size_t>(child) >= m.nodes.size()) {
            throw ModelError("node \"" + source.name + "\" names a child it does not have");
        }
    }
    return n;
}

/// Every node of the tree is reached once, so the tree has no cycle and no shared child.
void checkTree(const ModelData& data, int node, std::size_t depth, std::vector<bool>& seen) {
    // Tested before going down, so a cycle ends at the first node met again. Roots start at depth
    // 0.
    if (seen[static_cast<std::size_t>(node)] || depth > kMaxNodeDepth) {
        throw ModelError("its node tree reaches node " + std::to_string(node) +
                         " twice or nests too deep");
    }
    seen[static_cast<std::size_t>(node)] = true;
    for (const int child : data.nodes[static_cast<std::size_t>(node)].children) {
        checkTree(data, child, depth + 1, seen);
    }
}

std::vector<int> sceneRoots(const ModelData& data, const tinygltf::Scene& scene) {
    // Fresh for each scene: the near and far scenes may share nodes, but within one scene a root
    // that also lies below another root is refused as reached twice.
    std::vector<bool> seen(data.nodes.size(), false);
    std::vector<int> roots;
    for (const int root : scene.nodes) {
        if (root < 0 || static_cast<std::size_t>(root) >= data.nodes.size()) {
            throw ModelError("its scene names a node it does not have");
        }
        checkTree(data, root, 0, seen);
        roots.push_back(root);
    }
    return roots;
}

void readTree(const tinygltf::Model& m, ModelData& data) {
    // All nodes are read before any tree is walked, since a child may come later in the list than
    // its parent.
    for (const tinygltf::Node& node : m.nodes) {
        data.nodes.push_back(readNode(m, node));
    }
    // A file that names no default scene shows its first.
    const int scene = m.defaultScene >= 0 ? m.defaultScene : 0;
    if (static_cast<std::size_t>(scene) >= m.scenes.size()) {
        throw ModelError("has no scene to show");
    }
    data.roots = sceneRoots(data, m.scenes[static_cast<std::size_t>(scene)]);
    for (std::size_t s = 0; s < m.scenes.size(); ++s) {
        // The shown scene is not taken as its own far version, whatever its name. If several
        // others are called LOD1, the last one wins.
        if (static_cast<int>(s) != scene && m.scenes[s].name == "LOD1") {
            data.farRoots = sceneRoots(data, m.scenes[s]);
        }
    }
}

/// The parent of every node that has one; -1 for the others.
std::vector<int> nodeParents(const ModelData& data) {
    // Relies on readNode having checked the child indices. The skin needs this upward direction,
    // while the file lists children only.
    std::vector<int> parents(data.nodes.size(), -1);
    for (std::size_t n = 0; n < data.nodes.size(); ++n) {
        for (const int child : data.nodes[n].children) {
            parents[static_cast<std::size_t>(child)] = static_cast<int>(n);
        }
    }
    return parents;
}

/// A matrix of the file's axes in the scene's: x mirrored on both sides (S M S).
ModelMatrix mirrored(const float* m) {
    ModelMatrix out{};
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            // An element changes sign when exactly one of its row and column is x: indices 1, 2, 3
            // and 4, 8, 12, the last being the x translation. Element 0 is mirrored twice and
            // stays.
            const bool flips = (row == 0) != (column == 0);
            out[static_cast<std::size_t>(column * 4 + row)] =
                flips ? -m[column * 4 + row] : m[column * 4 + row];
        }
    }
    return out;
}

// Builds the joint list and, in step with it, each joint's parent as an index into that same list.
// With joints {5, 6}, where node 6 is a child of the parentless node 5, `parents` becomes {-1, 0}.
void readJointTree(const tinygltf::Skin& source, const ModelData& data, ModelSkin& skin) {
    const std::vector<int> parents = nodeParents(data);
    for (const int node : source.joints) {
        if (node < 0 || static_cast<std::size_t>(node) >= data.nodes.size()) {
            throw ModelError("its skin names a joint node it does not have");
        }
        const int parentNode = parents[static_cast<std::size_t>(node)];
        int parent = -1;
        // Searches only the joints added so far, so a parent listed later is not found. That
        // enforces parents before children.
        for (std::size_t j = 0; j < skin.joints.size(); ++j) {
            parent = skin.joints[j] == parentNode ? static_cast<int>(j) : parent;
        }
        // A joint under an ordinary node is refused too; a root joint must be a node without any
        // parent.
        if (parentNode >= 0 && parent < 0) {
            throw ModelError("its skin lists joint \"" +
                             data.nodes[static_cast<std::size_t>(node)].name +
                             "\" before its parent, or under a node that is not a joint");
        }
        skin.joints.push_back(node);
        skin.parents.push_back(parent);
    }
}

// Needs the meshes and nodes already in `data`: the nodes for the joints' parents, the meshes for
// the joint numbers stored by fillSkinWeights.
void readSkin(const tinygltf::Model& m, ModelData& data) {
    if (m.skins.empty()) {
        return;
    }
    if (m.skins.size() > 1 || m.skins[0].joints.empty() || m.skins[0].joints.size() > kMaxJoints) {
        throw ModelError("has more than one skin, or a skin of no joints or more than " +
                         std::to_string(kMaxJoints));
    }
    ModelSkin& skin = data.skins.emplace_back();
    readJointTree(m.skins[0], data, skin);
    const std::size_t count = skin.joints.size();
    // Identity matrices stand where the file gives none, which is glTF's default.
    skin.inverseBind.assign(count, ModelMatrix{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    if (m.skins[0].inverseBindMatrices >= 0) {
        const Floats binds =
            readFloats(m, m.skins[0].inverseBindMatrices, "inverseBindMatrices", {16}, false);
        if (binds.count != count) {
            throw ModelError("its skin does not give one inverse bind matrix per joint");
        }
        for (std::size_t j = 0; j < count; ++j) {
            skin.inverseBind[j] = mirrored(&binds.values[j * 16]);
        }
    }
    for (const ModelMesh& mesh : data.meshes) {
        for (const ModelPrimitive& p : mesh.primitives) {
            for (const ModelVertex& v : p.vertices) {
                for (std::size_t c = 0; c < 4; ++c) {
                    // A joint number with no weight has no effect and may be anything. A static
                    // primitive passes with its default joint 0, since the skin has at least one
                    // joint.
                    if (v.weights[c] > 0 && v.joints[c] >= count) {
                        throw ModelError("JOINTS_0 names a joint its skin does not have");
                    }
                }
            }
        }
    }
}

/// Times rising from 0, one key per value.
void checkKeys(const ModelChannel& channel, std::size_t width, const std::string& clip) {
    // `width` is the floats per key, so 4 rotation keys need 16 values. The emptiness test comes
    // first because the first time is read next.
    const bool counted =
        !channel.times.empty() && channel.values.size() == channel.times.size() * width;
    bool rising = counted && channel.times.front() >= 0;
    for (std::size_t i = 1; rising && i < channel.times.size(); ++i) {
        // Equal times are refused as well as falling ones. A time that is not a number fails the
        // comparison and is refused too.
        rising = channel.times[i] > channel.times[i - 1];
    }
    if (!rising) {
        throw ModelError("clip \"" + clip + "\" has a channel whose keys are not one value each " +
                         "at rising times from 0");
    }
}

// Uses the first skin without asking whether there is one; readClips makes sure before calling.
ModelChannel readChannel(const tinygltf::Model& m, const tinygltf::Animation& a,
                         const tinygltf::AnimationChannel& source, const ModelData& data) {
    if (source.sampler < 0 || static_cast<std::size_t>(source.sampler) >= a.samplers.size()) {
        throw ModelError("clip \"" + a.name + "\" names a sampler it does not have");
    }
    const tinygltf::AnimationSampler& sampler =
        a.samplers[static_cast<std::size_t>(source.sampler)];
    ModelChannel c;
    c.joint = -1;
    // Turns the target node into its position among the joints. A channel aimed at any other node,
    // or at none, leaves -1 and is refused below.
    for (std::size_t j = 0; j < data.skins[0].joints.size(); ++j) {
        c.joint = data.skins[0].joints[j] == source.target_node ? static_cast<int>(j) : c.joint;
    }
    const bool rotation = source.target_path == "rotation";
    // Scale and morph weight channels are refused here, as are stepped and cubic keys. An
    // interpolation left empty counts as linear.
    if (c.joint < 0 || (!rotation && source.target_path != "translation") ||
        (sampler.interpolation != "LINEAR" && !sampler.interpolation.empty())) {
        throw ModelError("clip \"" + a.name + "\" moves what is not played: joints' " +
                         "translations and rotations, keyed linearly");
    }
    c.path = rotation ? ChannelPath::Rotation : ChannelPath::Translation;
    c.times = readFloats(m, sampler.input, "clip times", {1}, false).values;
    c.values = readFloats(m, sampler.output, "clip values", {rotation ? 4 : 3}, false).values;
    const std::size_t width = rotation ? 4 : 3;
    // Must come before the loop below, which steps by whole keys and relies on the list holding
    // nothing but whole keys.
    checkKeys(c, width, a.name);
    for (std::size_t i = 0; i < c.values.size(); i += width) {
        // A translation (x, y, z) becomes (-x, y, z). For a rotation the next step undoes this
        // sign, so (x, y, z, w) becomes (x, -y, -z, w), as readNode does for a node's rotation.
        c.values[i] = -c.values[i]; // Mirroring x: a place's x, a turn's x axis kept...
        if (rotation) {
            c.values[i] = -c.values[i]; // ...and the other two parts of the turn's axis.
            c.values[i + 1] = -c.values[i + 1];
            c.values[i + 2] = -c.values[i + 2];
        }
    }
    return c;
}

void readClips(const tinygltf::Model& m, ModelData& data) {
    // readChannel looks into the first skin, so clips without one must stop here. A model with
    // neither passes.
    if (!m.animations.empty() && data.skins.empty()) {
        throw ModelError("holds clips but no skin for them to move");
    }
    for (const tinygltf::Animation& a : m.animations) {
        ModelClip& clip = data.clips.emplace_back();
        clip.name = a.name;
        for (const tinygltf::AnimationChannel& source : a.channels) {
            clip.channels.push_back(readChannel(m, a, source, data));
            // The longest channel decides: last keys at 0.8 and 1.2 give 1.2. The last time exists
            // because checkKeys refuses a channel without keys; a clip with no channels keeps 0.
            clip.duration = std::max(clip.duration, clip.channels.back().times.back());
        }
    }
}

/// Images are not read (the renderer's picture is the texture), and no other file is.
bool keepImageUnread(tinygltf::Image*, const int, std::string*, std::string*, int, int,
                     const unsigned char*, int, void*) {
    // Reports success to tinygltf without decoding, so a model with embedded images still loads.
    return true;
}

} // namespace

ModelData readModel(std::span<const std::uint8_t> glb) {
    // tinygltf takes the size as an unsigned int, and the cast below would silently cut a larger
    // one.
    if (glb.size() > std::numeric_limits<unsigned int>::max()) {
        throw ModelError("is too large");
    }
    // The container first, as every runtime checks it, so a fault reads the same either way.
    readGlbDescription(glb.size(), [glb](std::uint64_t at, std::size_t n) {
        // Limits the offset and then the count, so a request past the end gives a short or empty
        // string, as ReadBytesAt promises.
        const std::size_t from = std::min<std::size_t>(at, glb.size());
        return std::string(reinterpret_cast<const char*>(glb.data()) + from,
                           std::min(n, glb.size() - from));
    });
    tinygltf::TinyGLTF loader;
    loader.SetImageLoader(keepImageUnread, nullptr);
    tinygltf::Model source;
    std::string error, warning;
    if (!loader.LoadBinaryFromMemory(&source, &error, &warning, glb.data(),
                                     static_cast<unsigned int>(glb.size()))) {
        throw ModelError("is not a model tinygltf reads: " + error);
    }
    ModelData data;
    for (const tinygltf::Material& material : source.materials) {
        data.materials.push_back(readMaterial(material));
    }
    // One budget for all meshes together, passed by reference and lowered by each primitive.
    std::size_t vertexBudget = kMaxVertices;
    for (const tinygltf::Mesh& mesh : source.meshes) {
        ModelMesh& out = data.meshes.emplace_back();
        out.name = mesh.name;
        for (const tinygltf::Primitive& primitive : mesh.primitives) {
            out.primitives.push_back(readPrimitive(source, primitive, vertexBudget));
        }
    }
    // The order is fixed: the skin looks up joints among the nodes and checks the vertices' joint
    // numbers, and the clips look up their targets among the skin's joints.
    readTree(source, data);
    readSkin(source, data);
    readClips(source, data);
    return data;
}

} // namespace canopy
