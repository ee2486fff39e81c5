#pragma once
// A scene's jungle: the plants of a planting file, each drawn as the model of its species,
// instanced, culled per view, thinned beyond `thinFrom` metres (by their rank, down to a
// quarter at `farDistance`, where they end) and drawn with their far detail level from afar;
// the leaves sway in the Environment's wind. Decoration only: no collider, so nothing a plant
// stands on changes how the game plays. Scene data only: the desktop backend draws it.

#include "platform/render/Model.hpp"
#include "platform/render/VegetationData.hpp"
#include "platform/scene/Component.hpp"

#include <vector>

namespace canopy {

class Vegetation : public Component {
public:
    static void describe(TypeBuilder<Vegetation>& t);

    const AssetRef<VegetationData>& planting() const { return planting_; }
    /// One model per species, in the planting file's order.
    const std::vector<AssetRef<Model>>& species() const { return species_; }
    float thinFrom() const { return thinFrom_; }
    float farDistance() const { return farDistance_; }

private:
    AssetRef<VegetationData> planting_;
    std::vector<AssetRef<Model>> species_;
    float thinFrom_ = 40;
    float farDistance_ = 170;
};

} // namespace canopy
