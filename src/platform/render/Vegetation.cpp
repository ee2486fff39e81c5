/*
 * Binds the vegetation's data fields and checks that they fit together: a planting must be set,
 * with one model for each species it counts. The check returns the first problem it finds, or an
 * empty string.
 */
#include "platform/render/Vegetation.hpp"

#include "platform/data/AssetTraits.hpp"
#include "platform/registry/TypeBuilder.hpp"

namespace canopy {

void Vegetation::describe(TypeBuilder<Vegetation>& t) {
    using V = Vegetation;
    t.field("planting", &V::planting_)
        .field("species", &V::species_)
        .field("thinFrom", &V::thinFrom_)
        .field("farDistance", &V::farDistance_)
        .check([](const V& v) -> std::string {
            // Must come first, since the count test below dereferences planting_.
            if (!v.planting_) {
                return "Vegetation.planting names no planting file";
            }
            // The count comes from the planting file's header, so this works even when its plants
            // were not loaded.
            if (static_cast<int>(v.species_.size()) != v.planting_->speciesCount()) {
                return "Vegetation.species lists " + std::to_string(v.species_.size()) +
                       " models for the " + std::to_string(v.planting_->speciesCount()) +
                       " species of its planting";
            }
            for (const AssetRef<Model>& m : v.species_) {
                if (!m) {
                    return "Vegetation.species leaves a species without a model";
                }
            }
            return "";
        });
}
namespace {
const TypeRegistration<Vegetation> registration("Vegetation");
} // namespace

} // namespace canopy
