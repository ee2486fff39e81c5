/*
 * Ends a shot by whichever comes first, the expire routine started at creation or a contact with a
 * non-trigger collider. Both paths destroy the whole object.
 */
#include "actors/Projectile.hpp"

#include "platform/physics/Collider.hpp"
#include "platform/registry/TypeBuilder.hpp"
#include "platform/scene/ReferenceTraits.hpp"
#include "platform/scene/Runtime.hpp"
#include "session/DamageReceiver.hpp"

namespace canopy {

void Projectile::describe(TypeBuilder<Projectile>& t) {
    using P = Projectile;
    t.fields<&P::damage, &P::lifetime, &P::spent>();
}

void Projectile::onCreate() {
    startRoutine(expire());
}

Routine Projectile::expire() {
    co_await waitSeconds(lifetime);
    runtime().destroy(object());
}

void Projectile::onTriggerEnter(Collider& other) {
    // Several colliders can be met in one step (a character's capsules): only the first counts.
    if (spent || other.isTrigger()) {
        return;
    }
    // Raised before the damage is dealt, so a second collider reported while the object still
    // exists returns early and cannot hurt twice.
    spent = true;
    if (DamageReceiver* receiver = DamageReceiver::findInParents(other.object())) {
        receiver->DamageHealth(damage);
    }
    runtime().destroy(object());
}

namespace {
const TypeRegistration<Projectile> registration("Projectile");
} // namespace

} // namespace canopy
