#pragma once
// The sun's two shadow maps. The still map covers a wide square round the eye's focus and
// holds what stands still: it is drawn again only when that changes (a caster appears, goes
// or settles), when the sun moves, or when the focus moves into another cell. The near map
// covers a smaller square at a finer grain and holds everything in it, so that the ground and
// the plants near the eye look one map up, not two: it is drawn again only when something in
// it moved, or when the focus did. On a software rasteriser this keeps most frames free of
// shadow drawing and every pixel to one look-up.

#include "app/desktop/GlHeaders.hpp"
#include "app/desktop/Matrix4.hpp"

#include <cstdint>

namespace canopy {

class ShadowMaps {
public:
    ShadowMaps();
    ~ShadowMaps();
    ShadowMaps(const ShadowMaps&) = delete;
    ShadowMaps& operator=(const ShadowMaps&) = delete;

    struct Redraw {
        bool still = false;
        bool near = false;
    };
    /// Places both maps for this frame and says which of them must be drawn again.
    Redraw place(Vector3 focus, Vector3 towardsSun, std::uint64_t stillSignature,
                 std::uint64_t movingSignature);
    /// Forgets what the maps hold, so that both are drawn again (a new scene).
    void invalidate();

    const Matrix4& stillLight() const { return still_.light; }
    const Matrix4& nearLight() const { return near_.light; }
    /// The square the still map covers: its centre and half its side.
    Vector3 stillCentre() const { return still_.centre; }
    float stillHalfExtent() const { return still_.halfExtent; }
    Vector3 nearCentre() const { return near_.centre; }
    float nearHalfExtent() const { return near_.halfExtent; }
    /// Binds a map's framebuffer and clears it, ready for the casters.
    void beginStill() const { begin(still_); }
    void beginNear() const { begin(near_); }
    void bindForSampling(GLenum stillUnit, GLenum nearUnit) const;
    /// How often each map was drawn, for the frame figures.
    long long stillDraws() const { return still_.draws; }
    long long nearDraws() const { return near_.draws; }

private:
    struct Map {
        int size = 0;
        float halfExtent = 0;
        GLuint fbo = 0, texture = 0;
        Matrix4 light;
        Vector3 centre{1e9f, 1e9f, 1e9f};
        Vector3 sun;
        std::uint64_t signature = 0;
        bool valid = false;
        long long draws = 0;
    };

    static void create(Map& map, int size, float halfExtent);
    static void release(Map& map);
    static void begin(const Map& map);
    static bool moveTo(Map& map, Vector3 centre, Vector3 towardsSun, std::uint64_t signature);

    Map still_, near_;
};

} // namespace canopy
