#pragma once
// An enemy's spear (registered as "WeaponSpear"): while its holder has the player within
// attack range, every entry of the player's collider into the spear's trigger hurts the
// player through its damage receiver.

#include "platform/core/Ref.hpp"
#include "platform/scene/Component.hpp"

namespace canopy {

class EnemyAiController;

class EnemySpear : public Component {
public:
    static void describe(TypeBuilder<EnemySpear>& t);

    int damagePlayer = 0;
    Ref<EnemyAiController> enemyAiController;

protected:
    void onStart() override;
    void onTriggerEnter(Collider& other) override;

private:
    void hurtPlayer(SceneObject& struck);

    bool reportedNoInstance = false;
};

} // namespace canopy
