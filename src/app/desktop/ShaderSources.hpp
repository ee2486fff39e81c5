#pragma once
// The scene's GLSL programs, written for GLSL 330 core within OpenGL ES 3 (GlProgram swaps
// the version line on GLES): the lit surfaces of shapes and models (sun, two shadow maps,
// sky light, fog, wind), water, the terrain's blended ground, the sky, and the depth of the
// shadow casters. The vertex layout is GpuMesh's; per-instance data follow from location 5.

#include <string>

namespace canopy::shaders {

std::string litVertex();
std::string litFragment();
std::string waterFragment();
std::string terrainVertex();
/// The terrain's ground with its shadow look-up (0 none, 1 the still map, 2 either by place,
/// 3 the near map) and with or without its fine detail.
std::string terrainFragment(int shadowMaps, bool detail);
std::string skyVertex();
std::string skyFragment();
std::string depthVertex();
std::string depthFragment();

} // namespace canopy::shaders
