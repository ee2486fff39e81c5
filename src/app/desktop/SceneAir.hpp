#pragma once
// The light and air of the frame as the shaders take them: the scene's Environment, or a
// clear midday sky where it has none, and the uniforms every lit program shares (the eye,
// the sun, the sky light, the fog, the wind, the time, the two shadow maps' units).

#include "app/desktop/GlProgram.hpp"
#include "platform/math/Vector2.hpp"
#include "platform/math/Vector3.hpp"

namespace canopy {

class Environment;
class ShadowMaps;

struct SceneAir {
    Vector3 towardsSun;
    Color sun, sky, horizon, skyLight, groundLight;
    float fogDensity = 0;
    Vector2 wind;
    bool sunDisc = true;
    float time = 0; // Seconds, for the wind, the water and the clouds.

    static SceneAir of(const Environment* environment, double seconds);
};

/// Texture units the scene's programs share.
enum TextureUnit : GLint {
    kPictureUnit = 0,
    kStillShadowUnit = 1,
    kNearShadowUnit = 2,
    kDetailUnit = 3,
    kLayersUnit = 4,
};

/// Sets the shared uniforms of `program` (which must be in use).
void setAirUniforms(const GlProgram& program, const SceneAir& air, Vector3 eye,
                    const ShadowMaps& shadows);

} // namespace canopy
