#pragma once
// A melee enemy: idle until the player comes within its look radius, then it chases the
// player over the navigation mesh for good, faces the player and attacks once close; dead
// once its health runs out. Its spear reads the attack flags.

#include "platform/core/Ref.hpp"
#include "platform/scene/Component.hpp"

namespace canopy {

class Animator;
class NavMeshAgent;

class EnemyAiController : public Component {
public:
    static void describe(TypeBuilder<EnemyAiController>& t);

    static constexpr float kTurnRate = 5.0f; // Fraction of the remaining turn per second.
    static constexpr double kAttackSeconds = 2.0;

    /// The most recently created enemy AI.
    static inline Ref<EnemyAiController> instance;

    Ref<Animator> animation;
    float lookRadius = 10;
    Ref<SceneObject> target;
    bool isdead = false;
    bool isAttack = false;
    float distance = 0;
    bool isattacking = false;
    bool isidle = false;
    bool followtarget = false;
    bool followingNow = false;
    bool attackingNow = false;

    void Dead();
    void FaceTarget();
    void Attack();
    void ResetAttack();
    void Idle();

protected:
    void onCreate() override;
    void onStart() override;
    void onUpdate() override;

private:
    void chaseStep();
    void attackStep();

    Ref<NavMeshAgent> agent;
    bool idlenow = false;
    bool reportedNoPlayer = false;
};

} // namespace canopy
