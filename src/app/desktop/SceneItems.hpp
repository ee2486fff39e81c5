#pragma once
// What one frame of the scene draws, gathered before any GL call: the surfaces of each pass
// and the shadow casters, split into those that stand still (drawn into the shadow map kept
// between frames) and those that move (drawn every frame).

#include "app/desktop/GpuMesh.hpp"
#include "app/desktop/Matrix4.hpp"
#include "platform/math/Vector2.hpp"

#include <cstdint>
#include <vector>

namespace canopy {

struct DrawItem {
    const GpuMesh* mesh = nullptr;
    Matrix4 model;
    Color color;
    GLuint texture = 0;
    Vector2 tiling{1, 1};
    bool glow = false;     // Its own colour, unlit: flames, beams, zone columns.
    bool twoSided = false; // Back faces drawn too.
    float swayPhase = 0;   // Where in the wind's cycle it sways.
    bool pictured = true;  // It has a picture to look up (not plain white).
    int shadowMaps = 2;    // How many of the two shadow maps can reach it.
    float depth = 0;       // Along the view, for sorting.
    Vector3 centre;        // The bounding sphere in the world, for culling.
    float radius = 0;
    const float* joints = nullptr; // A character's skinning matrices, 16 floats each,
    int jointCount = 0;            // kept by its Renderer while the frame draws.
};

struct ShadowCaster {
    const GpuMesh* mesh = nullptr;
    Matrix4 model;
    Vector3 centre;
    float radius = 0;
    const float* joints = nullptr;
    int jointCount = 0;
};

struct SceneItems {
    std::vector<DrawItem> opaque, blended, water;
    std::vector<ShadowCaster> stillCasters, movingCasters;
    /// Changes whenever a still caster appears, goes or moves: the kept map is drawn again.
    std::uint64_t stillSignature = 0;
    /// Changes whenever a moving caster moves: the moving map is drawn again.
    std::uint64_t movingSignature = 0;
    int renderers = 0;

    void clear() {
        opaque.clear();
        blended.clear();
        water.clear();
        stillCasters.clear();
        movingCasters.clear();
        stillSignature = 0;
        movingSignature = 0;
        renderers = 0;
    }
};

} // namespace canopy
