/*
 * Turns the scene's environment into plain values once a frame and hands them to shader programs
 * as uniforms. SceneAir::of takes the snapshot, and setAirUniforms writes it to a program together
 * with the eye and the shadow maps' matrices. The shadow maps must already be placed for the
 * frame, because their light matrices are read at that moment.
 */
#include "app/desktop/SceneAir.hpp"

#include "app/desktop/ShadowMaps.hpp"
#include "platform/render/Environment.hpp"

#include <cmath>

namespace canopy {

namespace {

/// The wind's cycle repeats after this many seconds, so the shaders' times stay precise.
constexpr double kTimePeriod = 3600;

void colour(const GlProgram& program, const char* name, Color c) {
    glUniform3f(program.uniform(name), c.r, c.g, c.b);
}

} // namespace

SceneAir SceneAir::of(const Environment* environment, double seconds) {
    // Built on the first call and kept, so a scene without an environment takes the default values
    // without making a new object each frame.
    static const Environment defaults;
    const Environment& e = environment ? *environment : defaults;
    // The time is wrapped while still a double and narrowed afterwards: 7250 s becomes 50. Below
    // 3600 a float still resolves steps of about a quarter of a millisecond, which a clock that
    // kept growing would lose.
    return {.towardsSun = e.towardsSun(),
            .sun = e.sunColor(),
            .sky = e.skyColor(),
            .horizon = e.horizonColor(),
            .skyLight = e.skyLight(),
            .groundLight = e.groundLight(),
            .fogDensity = e.fogDensity(),
            .wind = e.wind(),
            .sunDisc = e.sunDisc(),
            .time = static_cast<float>(std::fmod(seconds, kTimePeriod))};
}

void setAirUniforms(const GlProgram& program, const SceneAir& air, Vector3 eye,
                    const ShadowMaps& shadows) {
    // glUniform calls act on the program in use, not on the one whose locations are looked up
    // here, so the two must be the same.
    glUniform3f(program.uniform("uEye"), eye.x, eye.y, eye.z);
    glUniform3f(program.uniform("uTowardsSun"), air.towardsSun.x, air.towardsSun.y,
                air.towardsSun.z);
    colour(program, "uSun", air.sun);
    colour(program, "uSkyLight", air.skyLight);
    colour(program, "uGroundLight", air.groundLight);
    colour(program, "uSkyColor", air.sky);
    colour(program, "uHorizon", air.horizon);
    glUniform1f(program.uniform("uFogDensity"), air.fogDensity);
    glUniform1f(program.uniform("uTime"), air.time);
    glUniform2f(program.uniform("uWind"), air.wind.x, air.wind.y);
    glUniformMatrix4fv(program.uniform("uStillLight"), 1, GL_FALSE, shadows.stillLight().data());
    glUniformMatrix4fv(program.uniform("uNearLight"), 1, GL_FALSE, shadows.nearLight().data());
    // Samplers take the bare unit number, whereas glActiveTexture takes GL_TEXTURE0 plus it.
    glUniform1i(program.uniform("uStillShadow"), kStillShadowUnit);
    glUniform1i(program.uniform("uNearShadow"), kNearShadowUnit);
    glUniform1i(program.uniform("uPicture"), kPictureUnit);
    // Ripples, detail and clouds read one shared noise texture, so a single binding on this unit
    // serves all three samplers.
    glUniform1i(program.uniform("uRipples"), kDetailUnit);
    glUniform1i(program.uniform("uDetail"), kDetailUnit);
    glUniform1i(program.uniform("uClouds"), kDetailUnit);
    glUniform1i(program.uniform("uLayers"), kLayersUnit);
}

} // namespace canopy
