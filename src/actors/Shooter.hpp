#pragma once
// A shooter that stays where it is: while it has a target it keeps turned towards it and
// fires one projectile a second along its facing. A second way of firing shares one gate
// among all shooters. Registered as "shoot".

#include "platform/core/Ref.hpp"
#include "platform/data/Asset.hpp"
#include "platform/scene/Component.hpp"

namespace canopy {

class Animator;
class Template;

class Shooter : public Component {
public:
    static void describe(TypeBuilder<Shooter>& t);

    static constexpr float kPush = 1000;       // Newtons, for one physics step.
    static constexpr double kPauseSeconds = 1; // Between two shots through one gate.
    static constexpr double kRetargetSeconds = 7;

    AssetRef<Template> Fire;
    Ref<SceneObject> spawnPoint;
    /// The gate shared by every shooter's Firing().
    static inline bool DoFire = false;
    Ref<SceneObject> fireBullet;
    Ref<Animator> animation;
    Ref<SceneObject> target;
    bool carFireBool = false;

    void CarFiring();
    void ResetCarFire();
    void Firing();
    void ResetFire();
    void setTarget();
    void GetTarget();
    void LookPlayer();

protected:
    void onStart() override;
    void onUpdate() override;

private:
    void fireProjectile();
};

} // namespace canopy
