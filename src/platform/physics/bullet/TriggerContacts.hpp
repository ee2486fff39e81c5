#pragma once
// Trigger events: after each step, the pairs of a trigger and a solid that touch are compared
// with those that touched after the step before, and each side's components hear of the
// pairs that began (enter) and ended (leave), in the colliders' registration order. A
// collider that leaves the world gets its leave events in the next step; one destroyed gets
// them at once, on the other side only.

#include "platform/physics/bullet/ColliderRecord.hpp"

#include <cstdint>
#include <vector>

namespace canopy {
class Runtime;
}

namespace canopy::platform {

class TriggerContacts {
public:
    explicit TriggerContacts(Runtime& runtime) : runtime_(runtime) {}

    /// What the collider touched ends in the next step.
    void colliderRemoved(const Collider& c);
    /// Its leave events go out now, to the other side only (the destroyed side gets no
    /// hooks), for it is freed before the next step.
    void colliderDestroyed(const Collider& c);
    /// Compares the contacts the step left with the last ones and delivers the changes.
    void deliverEvents(const btCollisionDispatcher& dispatcher);

private:
    /// Two colliders touching, the lower id first.
    struct Contact {
        std::uint64_t lowId = 0, highId = 0;
        Collider* low = nullptr;
        Collider* high = nullptr;
        bool operator<(const Contact& o) const {
            return lowId != o.lowId ? lowId < o.lowId : highId < o.highId;
        }
        bool operator==(const Contact& o) const { return lowId == o.lowId && highId == o.highId; }
        bool involves(const Collider* c) const { return low == c || high == c; }
    };

    static std::vector<Contact> currentContacts(const btCollisionDispatcher& dispatcher);
    void deliver(const Contact& k, bool enter);
    void deliverTo(Collider& self, Collider& other, bool enter);

    Runtime& runtime_;
    std::vector<Contact> touching_; // Sorted.
    std::vector<Contact> pendingExits_;
};

} // namespace canopy::platform
