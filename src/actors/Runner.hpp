#pragma once
// A runner: two seconds after it starts it runs over the navigation mesh to a fixed point,
// playing its running animation on the way, and stops once it arrives. Registered as
// "runAmazonian".

#include "platform/core/Ref.hpp"
#include "platform/scene/Component.hpp"

#include <string>

namespace canopy {

class Animator;
class NavMeshAgent;

class Runner : public Component {
public:
    static void describe(TypeBuilder<Runner>& t);

    static constexpr double kStartSeconds = 2;

    Ref<Animator> animation;
    Ref<SceneObject> target;
    bool run = false;

    void startRunning();
    void running();
    void DestroyObject();

    /// Arrived: more than 1 m of path left, and at most the stopping distance + 1.
    static bool hasArrived(float remaining, float stoppingDistance);
    /// The debug line written on arrival.
    static std::string arrivalLine(bool run, float stoppingDistance, float remaining);

protected:
    void onStart() override;
    void onUpdate() override;

private:
    Ref<NavMeshAgent> agent;
};

} // namespace canopy
