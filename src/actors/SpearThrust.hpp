#pragma once
// Opens and closes an enemy's spear during its attack swing. The attack animation calls
// Thrust and Recover by events, so each swing enters the player's collider afresh.

#include "platform/core/Ref.hpp"
#include "platform/scene/Component.hpp"

namespace canopy {

class SpearThrust : public Component {
public:
    static void describe(TypeBuilder<SpearThrust>& t);

    Ref<Collider> spear;

    void Thrust();
    void Recover();
};

} // namespace canopy
