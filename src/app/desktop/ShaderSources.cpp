#include "app/desktop/ShaderSources.hpp"

namespace canopy::shaders {

namespace {

constexpr const char* kVersion = "#version 330 core\n";

/// The light and air every lit surface shares: hemisphere sky light, the sun through two
/// shadow maps (the still scene, and what moves near the eye), and fog coloured by the sky
/// towards where one looks, brighter towards the sun.
constexpr const char* kAir = R"(
uniform vec3 uEye;
uniform vec3 uTowardsSun;
uniform vec3 uSun;
uniform vec3 uSkyLight;
uniform vec3 uGroundLight;
uniform vec3 uSkyColor;
uniform vec3 uHorizon;
uniform float uFogDensity;
uniform highp sampler2DShadow uStillShadow;
uniform highp sampler2DShadow uMovingShadow;
vec3 airColour(vec3 dir) {
    vec3 c = mix(uHorizon, uSkyColor, sqrt(clamp(dir.y, 0.0, 1.0)));
    float s = max(dot(dir, uTowardsSun), 0.0);
    float s2 = s * s;
    float s6 = s2 * s2 * s2;
    float s48 = s6 * s6;
    s48 *= s48;
    s48 *= s48;
    return c + uSun * (s6 * 0.22 + s48 * 0.25);
}
vec3 fogged(vec3 colour, vec3 world) {
    vec3 d = world - uEye;
    float dist = length(d);
    float f = uFogDensity * dist;
    return mix(airColour(d / max(dist, 0.001)), colour, exp(-f * f));
}
float shadowIn(highp sampler2DShadow map, vec4 light, float bias) {
    vec3 p = light.xyz / light.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) {
        return 1.0;
    }
    return texture(map, vec3(p.xy, p.z - bias));
}
float sunVisible(vec3 n, vec4 still, vec4 moving) {
    float slope = 1.0 - clamp(dot(n, uTowardsSun), 0.0, 1.0);
    float a = shadowIn(uStillShadow, still, 0.0012 + 0.003 * slope);
    float b = shadowIn(uMovingShadow, moving, 0.0015 + 0.003 * slope);
    return min(a, b);
}
vec3 litColour(vec3 albedo, vec3 n, float visible, float wrap) {
    float facing = dot(n, uTowardsSun);
    float direct = max((facing + wrap) / (1.0 + wrap), 0.0) * visible;
    vec3 ambient = mix(uGroundLight, uSkyLight, 0.5 + 0.5 * n.y);
    return albedo * (ambient + uSun * direct);
}
)";

/// The vertex layout of GpuMesh, instanced: pose, normal matrix, colour and
/// (tiling u, tiling v, glow, sway phase).
constexpr const char* kInstanced = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in float aSway;
layout(location = 5) in mat4 iModel;
layout(location = 9) in mat3 iNormalMatrix;
layout(location = 12) in vec4 iColor;
layout(location = 13) in vec4 iParams;
uniform mat4 uViewProjection;
uniform float uTime;
uniform vec2 uWind;
vec3 swayed(vec3 world, float sway, float phase) {
    float p = phase + world.x * 0.05 + world.z * 0.07;
    float gust = sin(uTime * 1.3 + p) * 0.7 + sin(uTime * 2.9 + p * 1.7) * 0.3;
    return world + vec3(uWind.x, 0.0, uWind.y) * (sway * gust);
}
)";

constexpr const char* kLitVertexBody = R"(
uniform mat4 uStillLight;
uniform mat4 uMovingLight;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
out vec4 vStill;
out vec4 vMoving;
out float vWrap;
flat out float vGlow;
void main() {
    vec3 world = swayed((iModel * vec4(aPosition, 1.0)).xyz, aSway, iParams.w);
    vNormal = iNormalMatrix * aNormal;
    vUv = aUv * iParams.xy;
    vColor = aColor * iColor;
    vWorld = world;
    vStill = uStillLight * vec4(world, 1.0);
    vMoving = uMovingLight * vec4(world, 1.0);
    vWrap = aSway > 0.0 ? 0.45 : 0.0;
    vGlow = iParams.z;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

constexpr const char* kLitFragmentBody = R"(
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
in vec4 vStill;
in vec4 vMoving;
in float vWrap;
flat in float vGlow;
uniform sampler2D uPicture;
out vec4 fragColor;
void main() {
    vec4 albedo = texture(uPicture, vUv) * vColor;
    vec3 colour = albedo.rgb;
    if (vGlow < 0.5) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) {
            n = -n;
        }
        colour = litColour(albedo.rgb, n, sunVisible(n, vStill, vMoving), vWrap);
    }
    fragColor = vec4(fogged(colour, vWorld), albedo.a);
}
)";

/// Moving water: two ripple layers drift across each other; the surface mixes its own
/// colour with the sky's by the angle it is seen at, with the sun's glint on top. The
/// vertex colour's alpha fades it out towards the shore.
constexpr const char* kWaterFragmentBody = R"(
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
in vec4 vStill;
in vec4 vMoving;
in float vWrap;
flat in float vGlow;
uniform sampler2D uRipples;
uniform float uTime;
out vec4 fragColor;
void main() {
    vec2 drift = vec2(0.031, 0.012) * uTime;
    vec2 a = texture(uRipples, vWorld.xz * 0.09 + drift).rg * 2.0 - 1.0;
    vec2 b = texture(uRipples, vWorld.zx * 0.13 - drift * 1.4).ba * 2.0 - 1.0;
    vec3 n = normalize(vec3((a.x + b.x) * 0.28, 1.0, (a.y + b.y) * 0.28));
    vec3 toEye = normalize(uEye - vWorld);
    float fresnel = 0.12 + 0.88 * pow(1.0 - max(dot(n, toEye), 0.0), 4.0);
    float visible = sunVisible(vec3(0.0, 1.0, 0.0), vStill, vMoving);
    vec3 body = litColour(vColor.rgb, vec3(0.0, 1.0, 0.0), visible, 0.0);
    vec3 sky = airColour(reflect(-toEye, n));
    vec3 colour = mix(body, sky, fresnel * 0.8);
    float glint = pow(max(dot(reflect(-uTowardsSun, n), toEye), 0.0), 80.0) * visible;
    colour += uSun * glint * 1.2;
    float alpha = clamp(vColor.a * (0.78 + 0.22 * fresnel) + glint, 0.0, 1.0);
    fragColor = vec4(fogged(colour, vWorld), alpha);
}
)";

/// The terrain: world position and normal per vertex; the ground layers' weights (dirt,
/// sand, mud, rock in the four channels, grass the rest) from a picture over the whole
/// terrain, each layer's colour broken up by its own channel of a tiling detail picture.
constexpr const char* kTerrainVertexBody = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uViewProjection;
uniform mat4 uStillLight;
uniform mat4 uMovingLight;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vStill;
out vec4 vMoving;
void main() {
    vWorld = aPosition;
    vNormal = aNormal;
    vStill = uStillLight * vec4(aPosition, 1.0);
    vMoving = uMovingLight * vec4(aPosition, 1.0);
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

constexpr const char* kTerrainFragmentBody = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vStill;
in vec4 vMoving;
uniform sampler2D uLayers;
uniform sampler2D uDetail;
uniform vec4 uLayersArea;
uniform vec3 uGrass;
uniform vec3 uGrassDry;
uniform vec3 uDirt;
uniform vec3 uSand;
uniform vec3 uMud;
uniform vec3 uRock;
out vec4 fragColor;
void main() {
    vec4 w = texture(uLayers, (vWorld.xz - uLayersArea.xy) / uLayersArea.zw);
    vec4 fine = texture(uDetail, vWorld.xz * 0.31);
    vec2 broad = sin(vWorld.xz * vec2(0.071, 0.053) + sin(vWorld.zx * vec2(0.031, 0.043)) * 2.0);
    float patches = 0.5 + 0.25 * (broad.x + broad.y);
    vec3 grass = mix(uGrass, uGrassDry, smoothstep(0.35, 0.8, patches)) * (0.72 + 0.56 * fine.r);
    vec3 dirt = uDirt * (0.8 + 0.4 * fine.g);
    vec3 sand = uSand * (0.88 + 0.24 * fine.b);
    vec3 mud = uMud * (0.75 + 0.5 * fine.a);
    vec3 rock = uRock * (0.7 + 0.6 * fine.r * fine.g);
    float g = clamp(1.0 - w.r - w.g - w.b - w.a, 0.0, 1.0);
    vec3 albedo = grass * g + dirt * w.r + sand * w.g + mud * w.b + rock * w.a;
    albedo *= 0.88 + 0.24 * fine.g;
    vec3 n = normalize(vNormal);
    vec3 colour = litColour(albedo, n, sunVisible(n, vStill, vMoving), 0.0);
    fragColor = vec4(fogged(colour, vWorld), 1.0);
}
)";

/// The sky: one triangle over the screen at the far plane, coloured by the direction each
/// pixel looks, with the sun's disc and halo and slow clouds.
constexpr const char* kSkyVertexBody = R"(
uniform mat4 uInverseViewProjection;
out vec4 vFar;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vFar = uInverseViewProjection * vec4(corner, 1.0, 1.0);
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";

constexpr const char* kSkyFragmentBody = R"(
in vec4 vFar;
uniform sampler2D uClouds;
uniform float uTime;
uniform float uSunDisc;
out vec4 fragColor;
void main() {
    vec3 dir = normalize(vFar.xyz / vFar.w - uEye);
    vec3 colour = airColour(dir);
    float s = dot(dir, uTowardsSun);
    colour = mix(colour, vec3(1.0, 0.97, 0.88), smoothstep(0.9993, 0.9997, s) * uSunDisc);
    if (dir.y > 0.0) {
        vec2 uv = dir.xz / (dir.y + 0.12) * 0.09 + vec2(uTime * 0.0015, uTime * 0.0006);
        float cloud = smoothstep(0.48, 0.78, texture(uClouds, uv).r * 0.7 +
                                             texture(uClouds, uv * 2.7).g * 0.3);
        colour = mix(colour, mix(uHorizon, vec3(1.0), 0.8), cloud * 0.7 * smoothstep(0.0, 0.25, dir.y));
    }
    fragColor = vec4(colour, 1.0);
}
)";

constexpr const char* kDepthVertexBody = R"(
void main() {
    gl_Position = uViewProjection * (iModel * vec4(aPosition, 1.0));
}
)";

constexpr const char* kDepthFragmentBody = R"(
out vec4 fragColor;
void main() {
    fragColor = vec4(1.0);
}
)";

} // namespace

std::string litVertex() {
    return std::string(kVersion) + kInstanced + kLitVertexBody;
}
std::string litFragment() {
    return std::string(kVersion) + kAir + kLitFragmentBody;
}
std::string waterFragment() {
    return std::string(kVersion) + kAir + kWaterFragmentBody;
}
std::string terrainVertex() {
    return std::string(kVersion) + kTerrainVertexBody;
}
std::string terrainFragment() {
    return std::string(kVersion) + kAir + kTerrainFragmentBody;
}
std::string skyVertex() {
    return std::string(kVersion) + "uniform vec3 uEye;\n" + kSkyVertexBody;
}
std::string skyFragment() {
    return std::string(kVersion) + kAir + kSkyFragmentBody;
}
std::string depthVertex() {
    return std::string(kVersion) + kInstanced + kDepthVertexBody;
}
std::string depthFragment() {
    return std::string(kVersion) + kDepthFragmentBody;
}

} // namespace canopy::shaders
