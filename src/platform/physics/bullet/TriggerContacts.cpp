/*
 * Turns Bullet's contact manifolds into trigger enter and exit events. Each deliverEvents call
 * lists the touching pairs, compares them with the list kept from the call before and tells both
 * colliders' objects about the differences. Pairs broken by removing a collider wait in
 * pendingExits_ for the next call, or are told at once when the collider is destroyed.
 */
#include "platform/physics/bullet/TriggerContacts.hpp"

#include "platform/physics/bullet/BodyRecord.hpp"
#include "platform/scene/RuntimeInternals.hpp"
#include "platform/scene/SceneObject.hpp"

#include <algorithm>
#include <iterator>

namespace canopy::platform {

void TriggerContacts::colliderRemoved(const Collider& c) {
    for (const Contact& contact : touching_) {
        if (contact.involves(&c)) {
            pendingExits_.push_back(contact);
        }
    }
    // Erasing this way keeps the remaining order, which the set differences in deliverEvents
    // depend on.
    std::erase_if(touching_, [&](const Contact& k) { return k.involves(&c); });
}

void TriggerContacts::colliderDestroyed(const Collider& c) {
    std::vector<Contact> now;
    for (const Contact& contact : pendingExits_) {
        if (contact.involves(&c)) {
            now.push_back(contact);
        }
    }
    std::erase_if(pendingExits_, [&](const Contact& k) { return k.involves(&c); });
    // Contacts hold bare pointers, so these exits go out while the collider still exists. Walking
    // a local list leaves hooks free to change pendingExits_.
    for (const Contact& contact : now) {
        deliver(contact, false);
    }
}

std::vector<TriggerContacts::Contact>
TriggerContacts::currentContacts(const btCollisionDispatcher& dispatcher) {
    std::vector<Contact> found;
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* a = m->getBody0();
        const btCollisionObject* b = m->getBody1();
        if (!((a->getCollisionFlags() | b->getCollisionFlags()) &
              btCollisionObject::CF_NO_CONTACT_RESPONSE)) {
            continue; // Two solids: a contact, not a trigger event.
        }
        for (int p = 0; p < m->getNumContacts(); ++p) {
            const btManifoldPoint& point = m->getContactPoint(p);
            // Bullet also keeps points for pairs that are close but still apart; a positive
            // distance is such a gap.
            if (point.getDistance() > 0) {
                continue;
            }
            const ColliderRecord* ca = colliderOf(a, point.m_index0);
            const ColliderRecord* cb = colliderOf(b, point.m_index1);
            // Only a trigger against a solid counts. Ordering by id makes a pair the same
            // whichever way round Bullet reports it: 7 with 3 and 3 with 7 both give low 3, high
            // 7.
            if (ca && cb && ca->builtTrigger != cb->builtTrigger) {
                const bool aFirst = ca->id < cb->id;
                found.push_back({.lowId = aFirst ? ca->id : cb->id,
                                 .highId = aFirst ? cb->id : ca->id,
                                 .low = aFirst ? ca->component : cb->component,
                                 .high = aFirst ? cb->component : ca->component});
            }
            break; // A manifold is one pair of colliders; one point settles it.
        }
    }
    // set_difference needs sorted input and counts repeats: a pair found twice now but once before
    // would enter again.
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

void TriggerContacts::deliverTo(Collider& self, Collider& other, bool enter) {
    SceneObject& o = self.object();
    // Hooks may add components; the list is re-read on every turn.
    for (std::size_t i = 0; i < o.components().size(); ++i) {
        Component& receiver = *o.components()[i];
        if (enter) {
            RuntimeInternals(runtime_).deliverTriggerEnter(receiver, other);
        } else {
            RuntimeInternals(runtime_).deliverTriggerExit(receiver, other);
        }
    }
}

void TriggerContacts::deliver(const Contact& k, bool enter) {
    deliverTo(*k.low, *k.high, enter);
    deliverTo(*k.high, *k.low, enter);
}

void TriggerContacts::deliverEvents(const btCollisionDispatcher& dispatcher) {
    std::vector<Contact> now = currentContacts(dispatcher);
    std::vector<Contact> exits, enters;
    std::set_difference(touching_.begin(), touching_.end(), now.begin(), now.end(),
                        std::back_inserter(exits));
    std::set_difference(now.begin(), now.end(), touching_.begin(), touching_.end(),
                        std::back_inserter(enters));
    // Stored before hooks run, so a collider removed by a hook leaves the new list and its exit
    // waits for the next call.
    touching_ = std::move(now);
    std::vector<Contact> left = std::move(pendingExits_);
    pendingExits_.clear();
    left.insert(left.end(), exits.begin(), exits.end());
    // Exits go first: a pair whose collider was removed and put back between calls hears its exit
    // before its new enter.
    for (const Contact& k : left) {
        deliver(k, false);
    }
    for (const Contact& k : enters) {
        deliver(k, true);
    }
}

} // namespace canopy::platform
