#pragma once
// Reads a binary glTF 2.0 model (.glb) into ModelData with tinygltf: triangle primitives with
// positions, normals, texture coordinates, colours and wind weights (the `_SWAY` attribute),
// materials (base colour, emission, blending, both faces, and the `surface` their extras may
// name: "lit", "glowing", "translucent", "water"), and the default scene's node tree. The
// file's right-handed axes become the scene's (x mirrored, each triangle's order reversed).
// Every index and byte range is checked; only the file's own chunks are read, never another
// file. Raises ModelError (platform/render/GlbFile.hpp).

#include "platform/render/GlbFile.hpp"
#include "platform/render/ModelData.hpp"

#include <cstdint>
#include <span>

namespace canopy {

ModelData readModel(std::span<const std::uint8_t> glb);

} // namespace canopy
