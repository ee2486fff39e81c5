/*
 * Keeps two depth textures drawn from the sun and decides each frame which are stale. place()
 * snaps the focus to each map's grid, and moveTo() compares centre, sun and signature with those
 * of the last draw, rebuilding the light matrix only on a difference. The caller then calls begin
 * for each map reported, draws its casters, and binds both textures for sampling.
 */
#include "app/desktop/ShadowMaps.hpp"

#include <cmath>

namespace canopy {

namespace {

constexpr int kStillSize = 2048;
constexpr float kStillHalfExtent = 72;
/// The still map's centre keeps to a grid this coarse, so walking redraws it rarely.
constexpr float kStillCell = 16;
constexpr int kNearSize = 1024;
constexpr float kNearHalfExtent = 22;
constexpr float kSunDistance = 160;

// Rounds to the nearest multiple of the cell: with a cell of 16, 23 becomes 16 and 25 becomes 32,
// so the centre lies at most 8 from the focus on each axis.
Vector3 snapped(Vector3 p, float cell) {
    return {std::round(p.x / cell) * cell, std::round(p.y / cell) * cell,
            std::round(p.z / cell) * cell};
}

} // namespace

ShadowMaps::ShadowMaps() {
    create(still_, kStillSize, kStillHalfExtent);
    create(near_, kNearSize, kNearHalfExtent);
}

ShadowMaps::~ShadowMaps() {
    release(still_);
    release(near_);
}

void ShadowMaps::create(Map& map, int size, float halfExtent) {
    map.size = size;
    map.halfExtent = halfExtent;
    glGenTextures(1, &map.texture);
    glBindTexture(GL_TEXTURE_2D, map.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Makes the texture answer a sampler2DShadow look-up with a comparison: 1 where the point is
    // no deeper than the stored depth, 0 behind it.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &map.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, map.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, map.texture, 0);
    const GLenum none = GL_NONE;
    // The framebuffer has no colour attachment, so drawing and reading colour are switched off.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    // The texture was allocated without contents; clearing to the far depth makes it read as
    // unshadowed until casters are drawn.
    glClear(GL_DEPTH_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void ShadowMaps::release(Map& map) {
    glDeleteFramebuffers(1, &map.fbo);
    glDeleteTextures(1, &map.texture);
}

bool ShadowMaps::moveTo(Map& map, Vector3 centre, Vector3 towardsSun, std::uint64_t signature) {
    if (map.valid && centre == map.centre && towardsSun == map.sun && signature == map.signature) {
        return false;
    }
    // The new state is recorded as drawn here, so a caller that ignores a true result keeps a
    // stale map until something changes again.
    map.valid = true;
    map.centre = centre;
    map.sun = towardsSun;
    map.signature = signature;
    // World forward is the up hint because the vertical axis would be parallel to the view under
    // an overhead sun.
    const Quaternion rotation = Quaternion::lookRotation(-towardsSun, Vector3::forward());
    map.light = Matrix4::orthographic(map.halfExtent, map.halfExtent, 1, 2 * kSunDistance) *
                Matrix4::view(centre + towardsSun * kSunDistance, rotation);
    ++map.draws;
    return true;
}

ShadowMaps::Redraw ShadowMaps::place(Vector3 focus, Vector3 towardsSun,
                                     std::uint64_t stillSignature, std::uint64_t movingSignature) {
    const Vector3 flatFocus{focus.x, 0, focus.z};
    Redraw redraw;
    redraw.still = moveTo(still_, snapped(flatFocus, kStillCell), towardsSun, stillSignature);
    // Snapped to its texels, so that shadow edges do not crawl as the focus moves. The near
    // map holds the still casters too: it is drawn again whenever the still map is.
    const float texel = 2 * near_.halfExtent / static_cast<float>(near_.size);
    // The multiplication keeps equal signatures from cancelling to zero in the xor; unsigned
    // overflow just wraps.
    const std::uint64_t nearSignature = movingSignature * 1099511628211ull ^ stillSignature;
    redraw.near = moveTo(near_, snapped(flatFocus, texel), towardsSun, nearSignature);
    return redraw;
}

void ShadowMaps::invalidate() {
    still_.valid = false;
    near_.valid = false;
}

// Leaves the map's framebuffer and viewport set, so the caller must restore its own afterwards.
void ShadowMaps::begin(const Map& map) {
    glBindFramebuffer(GL_FRAMEBUFFER, map.fbo);
    glViewport(0, 0, map.size, map.size);
    glClear(GL_DEPTH_BUFFER_BIT);
}

void ShadowMaps::bindForSampling(GLenum stillUnit, GLenum nearUnit) const {
    glActiveTexture(stillUnit);
    glBindTexture(GL_TEXTURE_2D, still_.texture);
    glActiveTexture(nearUnit);
    glBindTexture(GL_TEXTURE_2D, near_.texture);
}

} // namespace canopy
