#pragma once
// A follower: it runs after the player over the navigation mesh and stands still whenever
// it is close enough.

#include "platform/core/Ref.hpp"
#include "platform/scene/Component.hpp"

namespace canopy {

class Animator;
class NavMeshAgent;

class FollowPlayer : public Component {
public:
    static void describe(TypeBuilder<FollowPlayer>& t);

    static constexpr float kStandMargin = 0.5f; // Beyond the stopping distance.

    Ref<SceneObject> target;
    float distance = 0;
    Ref<Animator> animation;

    void Running();
    void Idle();

protected:
    void onStart() override;
    void onUpdate() override;

private:
    Ref<NavMeshAgent> agent;
    bool reportedNoPlayer = false;
};

} // namespace canopy
