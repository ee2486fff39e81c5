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

struct ModelData {
    std::vector<ModelNode> nodes;
    /// The nodes of the default scene that have no parent, in file order.
    std::vector<int> roots;
    /// Those of a scene named "LOD1", a simpler version drawn from afar; empty: none.
    std::vector<int> farRoots;
    std::vector<ModelMesh> meshes;
    std::vector<ModelMaterial> materials;
};

} // namespace canopy
