#include "app/desktop/ShaderSources.hpp"

namespace canopy::shaders {

namespace {

constexpr const char* kVersion = "#version 330 core\n";

/// The air: the sky's colour towards a direction (brighter towards the sun) and the fog that
/// mixes it over what lies far off.
constexpr const char* kAir = R"(
uniform vec3 uEye;
uniform vec3 uTowardsSun;
uniform vec3 uSun;
uniform vec3 uSkyLight;
uniform vec3 uGroundLight;
uniform vec3 uSkyColor;
uniform vec3 uHorizon;
uniform float uFogDensity;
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
/// The air's colour towards the point, and how much of the point's own colour is kept.
vec4 airTowards(vec3 world) {
    vec3 d = world - uEye;
    float dist = length(d);
    float f = uFogDensity * dist;
    return vec4(airColour(d / max(dist, 0.001)), exp(-f * f));
}
)";

/// Light worked out per vertex (exact for the flat-shaded models, whose corners share their
/// face's normal): the soft light from the sky and the ground, and the sun's share before
/// shadows. Only the shadow is looked up per pixel, on a software rasteriser the costly part.
constexpr const char* kVertexLight = R"(
vec3 skyAndGround(vec3 n) {
    return mix(uGroundLight, uSkyLight, 0.5 + 0.5 * n.y);
}
float sunShare(vec3 n, float wrap) {
    return max((dot(n, uTowardsSun) + wrap) / (1.0 + wrap), 0.0);
}
float shadowBias(vec3 n) {
    return 0.0012 + 0.003 * (1.0 - clamp(dot(n, uTowardsSun), 0.0, 1.0));
}
)";

/// The near map holds everything near the eye, the still map what stands still further off:
/// a pixel looks one of them up. Light-space positions are orthographic: no divide, only the
/// move into 0..1.
constexpr const char* kShadow = R"(
uniform highp sampler2DShadow uStillShadow;
uniform highp sampler2DShadow uNearShadow;
float shadowIn(highp sampler2DShadow map, vec3 p, float bias) {
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) {
        return 1.0;
    }
    return texture(map, vec3(p.xy, p.z - bias));
}
float sunVisible(vec3 still, vec3 near, float bias) {
    if (near.x > 0.0 && near.x < 1.0 && near.y > 0.0 && near.y < 1.0) {
        return texture(uNearShadow, vec3(near.xy, near.z - bias));
    }
    return shadowIn(uStillShadow, still, bias);
}
)";

/// The vertex layout of GpuMesh, instanced: pose, normal matrix, colour and
/// (tiling u, tiling v, glow, sway phase). A character's run (one instance) is skinned: each
/// vertex is carried by up to four of its joints' matrices, weighted, before its pose.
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
layout(location = 14) in vec4 aJoints;
layout(location = 15) in vec4 aWeights;
uniform bool uSkinned;
uniform mat4 uJoints[32];
/// The joints' blend that carries the vertex; most of a character's vertices follow one joint
/// alone, and skip the blend.
mat4 skinning() {
    mat4 s = uJoints[int(aJoints.x)];
    if (aWeights.x < 0.999) {
        s = s * aWeights.x + uJoints[int(aJoints.y)] * aWeights.y +
            uJoints[int(aJoints.z)] * aWeights.z + uJoints[int(aJoints.w)] * aWeights.w;
    }
    return s;
}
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
uniform mat4 uNearLight;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
out vec3 vStill;
out vec3 vNear;
out vec4 vAir;
out vec4 vFront; // Sky light (rgb) and the sun's share (a) on the front face,
out vec4 vBack;  // and on the back, for surfaces drawn on both sides.
flat out float vGlow;
void main() {
    vec3 position = aPosition;
    vec3 normal = aNormal;
    if (uSkinned) {
        // The vertex in its model's space where the character's pose carries it.
        mat4 skin = skinning();
        position = (skin * vec4(aPosition, 1.0)).xyz;
        normal = mat3(skin) * aNormal;
    }
    vec3 world = swayed((iModel * vec4(position, 1.0)).xyz, aSway, iParams.w);
    vec3 n = normalize(iNormalMatrix * normal);
    float wrap = aSway > 0.0 ? 0.45 : 0.0;
    vFront = vec4(skyAndGround(n), sunShare(n, wrap));
    vBack = vec4(skyAndGround(-n), sunShare(-n, wrap));
    vUv = aUv * iParams.xy;
    vColor = aColor * iColor;
    vWorld = world;
    vStill = (uStillLight * vec4(world, 1.0)).xyz * 0.5 + 0.5;
    vNear = (uNearLight * vec4(world, 1.0)).xyz * 0.5 + 0.5;
    vStill.z -= shadowBias(n);
    vNear.z -= shadowBias(n);
    vAir = airTowards(world);
    vGlow = iParams.z;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

/// What the lit vertex shader hands on, as the lit and the water fragment shaders read it.
constexpr const char* kLitInputs = R"(
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
in vec3 vStill;
in vec3 vNear;
in vec4 vAir;
in vec4 vFront;
in vec4 vBack;
flat in float vGlow;
)";

constexpr const char* kLitFragmentBody = R"(
uniform sampler2D uPicture;
uniform bool uPictured;
uniform int uShadowMaps;
out vec4 fragColor;
void main() {
    vec4 albedo = vColor;
    if (uPictured) {
        albedo *= texture(uPicture, vUv);
    }
    vec3 colour = albedo.rgb;
    if (vGlow < 0.5) {
        vec4 light = gl_FrontFacing ? vFront : vBack;
        float visible = 1.0;
        if (uShadowMaps == 3) {
            visible = texture(uNearShadow, vNear);
        } else if (uShadowMaps == 2) {
            visible = sunVisible(vStill, vNear, 0.0);
        } else if (uShadowMaps == 1) {
            visible = shadowIn(uStillShadow, vStill, 0.0);
        }
        colour *= light.rgb + uSun * (light.a * visible);
    }
    fragColor = vec4(mix(vAir.rgb, colour, vAir.a), albedo.a);
}
)";

/// Moving water: two ripple layers drift across each other; the surface mixes its own
/// colour with the sky's by the angle it is seen at, with the sun's glint on top. The
/// vertex colour's alpha fades it out towards the shore.
constexpr const char* kWaterFragmentBody = R"(
uniform sampler2D uRipples;
uniform float uTime;
out vec4 fragColor;
void main() {
    vec2 drift = vec2(0.031, 0.012) * uTime;
    vec2 a = texture(uRipples, vWorld.xz * 0.09 + drift).rg * 2.0 - 1.0;
    vec2 b = texture(uRipples, vWorld.zx * 0.13 - drift * 1.4).ba * 2.0 - 1.0;
    vec3 n = normalize(vec3((a.x + b.x) * 0.28, 1.0, (a.y + b.y) * 0.28));
    vec3 toEye = normalize(uEye - vWorld);
    float fresnel = 0.08 + 0.6 * pow(1.0 - max(dot(n, toEye), 0.0), 5.0);
    float visible = sunVisible(vStill, vNear, 0.0);
    vec3 body = vColor.rgb * (vFront.rgb + uSun * (vFront.a * visible));
    vec3 colour = mix(body, airColour(reflect(-toEye, n)) * 0.85, fresnel);
    float glint = pow(max(dot(reflect(-uTowardsSun, n), toEye), 0.0), 80.0) * visible;
    colour += uSun * glint;
    float alpha = clamp(vColor.a * (0.8 + 0.2 * fresnel) + glint, 0.0, 1.0);
    fragColor = vec4(mix(vAir.rgb, colour, vAir.a), alpha);
}
)";

/// The terrain: world position and normal per vertex; the ground layers' weights (dirt,
/// sand, mud, rock in the four channels, grass the rest) from a picture over the whole
/// terrain, each layer's colour broken up by its own channel of a tiling detail picture, and
/// the grass drier in broad patches.
constexpr const char* kTerrainVertexBody = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uViewProjection;
uniform mat4 uStillLight;
uniform mat4 uNearLight;
uniform vec4 uLayersArea;
out vec2 vLayersUv;
out vec2 vDetailUv;
out vec3 vStill;
out vec3 vNear;
out vec4 vAir;
out vec4 vLight;
out float vDry;
void main() {
    vec3 n = normalize(aNormal);
    vLayersUv = (aPosition.xz - uLayersArea.xy) / uLayersArea.zw;
    vDetailUv = aPosition.xz * 0.09;
    vStill = (uStillLight * vec4(aPosition, 1.0)).xyz * 0.5 + 0.5;
    vNear = (uNearLight * vec4(aPosition, 1.0)).xyz * 0.5 + 0.5;
    vStill.z -= shadowBias(n);
    vNear.z -= shadowBias(n);
    vAir = airTowards(aPosition);
    vLight = vec4(skyAndGround(n), sunShare(n, 0.0));
    vec2 broad = sin(aPosition.xz * vec2(0.071, 0.053) + sin(aPosition.zx * vec2(0.031, 0.043)) * 2.0);
    vDry = smoothstep(0.35, 0.8, 0.5 + 0.25 * (broad.x + broad.y));
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

/// TERRAIN_SHADOWS (3: the near map, 2: the near map or the still one by the pixel's place,
/// 1: the still one, 0: none) and TERRAIN_DETAIL (the detail picture, or none) are set per
/// chunk: the far ground lies outside the shadow maps, and its
/// detail would be averaged away.
constexpr const char* kTerrainFragmentBody = R"(
in vec2 vLayersUv;
in vec2 vDetailUv;
in vec3 vStill;
in vec3 vNear;
in vec4 vAir;
in vec4 vLight;
in float vDry;
uniform sampler2D uLayers;
uniform sampler2D uDetail;
uniform vec3 uGrass;
uniform vec3 uGrassDry;
uniform vec3 uDirt;
uniform vec3 uSand;
uniform vec3 uMud;
uniform vec3 uRock;
out vec4 fragColor;
void main() {
    vec4 w = texture(uLayers, vLayersUv);
    w /= max(1.0, w.r + w.g + w.b + w.a);
#if TERRAIN_DETAIL
    vec4 fine = texture(uDetail, vDetailUv);
#else
    vec4 fine = vec4(0.5, 0.5, 0.35, 0.5);
#endif
    // Clumps a metre or two across, lighter and yellower or darker, and a fine speckle.
    vec3 grass = mix(mix(uGrass, uGrassDry, vDry), uGrassDry * 1.15, fine.b * fine.b) *
                 (0.55 + 0.6 * fine.g + 0.3 * fine.r);
    float g = clamp(1.0 - w.r - w.g - w.b - w.a, 0.0, 1.0);
    vec3 albedo = grass * g + uDirt * (w.r * (0.8 + 0.4 * fine.g)) +
                  uSand * (w.g * (0.88 + 0.24 * fine.b)) + uMud * (w.b * (0.75 + 0.5 * fine.a)) +
                  uRock * (w.a * (0.7 + 0.6 * fine.r * fine.g));
    albedo *= 0.88 + 0.24 * fine.g;
#if TERRAIN_SHADOWS == 3
    float visible = texture(uNearShadow, vNear);
#elif TERRAIN_SHADOWS == 2
    float visible = sunVisible(vStill, vNear, 0.0);
#elif TERRAIN_SHADOWS == 1
    float visible = shadowIn(uStillShadow, vStill, 0.0);
#else
    float visible = 1.0;
#endif
    vec3 colour = albedo * (vLight.rgb + uSun * (vLight.a * visible));
    fragColor = vec4(mix(vAir.rgb, colour, vAir.a), 1.0);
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
    vec4 position = vec4(aPosition, 1.0);
    if (uSkinned) {
        position = skinning() * position;
    }
    gl_Position = uViewProjection * (iModel * position);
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
    return std::string(kVersion) + kInstanced + kAir + kVertexLight + kLitVertexBody;
}
std::string litFragment() {
    return std::string(kVersion) + "uniform vec3 uSun;\n" + kShadow + kLitInputs + kLitFragmentBody;
}
std::string waterFragment() {
    return std::string(kVersion) + kAir + kShadow + kLitInputs + kWaterFragmentBody;
}
std::string terrainVertex() {
    return std::string(kVersion) + kAir + kVertexLight + kTerrainVertexBody;
}
std::string terrainFragment(int shadowMaps, bool detail) {
    return std::string(kVersion) + "#define TERRAIN_SHADOWS " + std::to_string(shadowMaps) +
           "\n#define TERRAIN_DETAIL " + (detail ? "1" : "0") + "\nuniform vec3 uSun;\n" + kShadow +
           kTerrainFragmentBody;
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
