/*
 * Binds the ground's terrain, layers picture and colours to named data fields and checks the
 * result, reporting a problem as text and success as an empty string.
 */
#include "platform/render/TerrainSurface.hpp"

#include "platform/data/AssetTraits.hpp"
#include "platform/registry/TypeBuilder.hpp"

namespace canopy {

void TerrainSurface::describe(TypeBuilder<TerrainSurface>& t) {
    using T = TerrainSurface;
    t.field("terrain", &T::terrain_)
        .field("layers", &T::layers_)
        .field("grass", &T::grass_)
        .field("dryGrass", &T::dryGrass_)
        .field("dirt", &T::dirt_)
        .field("sand", &T::sand_)
        .field("mud", &T::mud_)
        .field("rock", &T::rock_)
        .check([](const T& s) -> std::string {
            // Only the terrain is required; an unset layers picture passes this check.
            return s.terrain_ ? "" : "TerrainSurface.terrain names no terrain";
        });
}
namespace {
const TypeRegistration<TerrainSurface> registration("TerrainSurface");
} // namespace

} // namespace canopy
