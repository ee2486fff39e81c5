#pragma once
// A model's contents as the drawing backend uploads them: its node tree, meshes of triangle
// primitives and their materials, in the scene's own axes (x right, y up, z forward). Read
// from a .glb by ModelReader only where the runtime draws. Plain data, no GL.
//
// Room to grow: skinned characters add, beside these, each primitive's joint indices and
// weights, the skins (joint nodes and inverse bind matrices) and the animation clips
// (channels of node translation, rotation and scale); static models leave them empty.

#include "platform/math/Quaternion.hpp"
#include "platform/math/Vector2.hpp"
#include "platform/math/Vector3.hpp"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace canopy {

/// How a material's surface is drawn.
enum class SurfaceKind {
    Lit,         // Sun, shadow, sky light and fog.
    Glowing,     // Its own colour (emissive), unaffected by light: flames, beams of light.
    Translucent, // Lit and blended over what lies behind.
    Water,       // The moving water surface: ripples, the sky's reflection, shore fading.
};

struct ModelMaterial {
    std::string name;
    Color baseColor;
    SurfaceKind surface = SurfaceKind::Lit;
    /// Both faces drawn (leaves, banners); otherwise the back faces are culled.
    bool doubleSided = false;
};

struct ModelVertex {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
    Color color; // Vertex colour, white where the file has none.
    /// How far the wind moves this vertex, 0 (rooted) to 1 (a leaf tip).
    float sway = 0;
    /// The skin's joints that move this vertex and how much each does (summing to 1).
    std::array<std::uint8_t, 4> joints{};
    std::array<float, 4> weights{1, 0, 0, 0};
};

struct ModelPrimitive {
    std::vector<ModelVertex> vertices;
    std::vector<std::uint32_t> indices; // Triangles, counter-clockwise seen from outside.
    int material = -1;                  // Index into ModelData::materials; -1: plain white.
};

struct ModelMesh {
    std::string name;
    std::vector<ModelPrimitive> primitives;
};

struct ModelNode {
    std::string name;
    Vector3 translation;
    Quaternion rotation;
    Vector3 scale = Vector3::one();
    int mesh = -1; // Index into ModelData::meshes; -1: none.
    std::vector<int> children;
};

/// A 4 x 4 matrix, column-major, in the scene's axes.
using ModelMatrix = std::array<float, 16>;

struct ModelSkin {
    std::vector<int> joints;  // Node indices, each joint after its parent.
    std::vector<int> parents; // Per joint: the index of its parent joint; -1 for a root.
    /// Per joint: from the model's space to the joint's own in the pose the mesh was made in.
    std::vector<ModelMatrix> inverseBind;
    /// The index of the joint of that node name; -1 when the skin has none.
    int findJoint(const std::string& name, const std::vector<ModelNode>& nodes) const;
};

enum class ChannelPath { Translation, Rotation };

/// One joint's keys: times in seconds, rising, and a translation (3 floats) or a turn
/// (quaternion x y z w) at each.
struct ModelChannel {
    int joint = 0; // Into ModelSkin::joints.
    ChannelPath path = ChannelPath::Rotation;
    std::vector<float> times;
    std::vector<float> values;
};

struct ModelClip {
    std::string name;
    float duration = 0; // The last key's time.
    std::vector<ModelChannel> channels;
};

struct ModelData {
    std::vector<ModelNode> nodes;
    /// The nodes of the default scene that have no parent, in file order.
    std::vector<int> roots;
    /// Those of a scene named "LOD1", a simpler version drawn from afar; empty: none.
    std::vector<int> farRoots;
    std::vector<ModelMesh> meshes;
    std::vector<ModelMaterial> materials;
    /// Empty, or the one skin of a character and its clips.
    std::vector<ModelSkin> skins;
    std::vector<ModelClip> clips;

    /// The clip of that name; null when the model has none.
    const ModelClip* findClip(const std::string& name) const;
};

} // namespace canopy
