#pragma once
// A shot: it hurts the first damage receiver its trigger meets and disappears at its first
// solid contact, or after its lifetime, so shooters never pile up bodies.

#include "platform/scene/Component.hpp"

namespace canopy {

class Projectile : public Component {
public:
    static void describe(TypeBuilder<Projectile>& t);

    float damage = 10;
    float lifetime = 5;

protected:
    void onCreate() override;
    void onTriggerEnter(Collider& other) override;

private:
    Routine expire();

    bool spent = false;
};

} // namespace canopy
