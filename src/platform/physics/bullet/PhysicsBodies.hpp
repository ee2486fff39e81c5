#pragma once
// The bodies and colliders of the physics world: which collider belongs to which body, each
// collider placed in Bullet's world alone or as a child of its body's shape, and each body
// rebuilt from its colliders and settings. Anything changed leaves the world at once and comes
// back, rebuilt, at the next flush (before a step or a ray cast). Transforms that game code
// sets are followed at the same flush.

#include "platform/core/Ref.hpp"
#include "platform/physics/bullet/BodyRecord.hpp"

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

namespace canopy {
class SceneObject;
}

namespace canopy::platform {

class PhysicsBodies {
public:
    explicit PhysicsBodies(btDiscreteDynamicsWorld& world) : world_(world) {}
    PhysicsBodies(const PhysicsBodies&) = delete;
    PhysicsBodies& operator=(const PhysicsBodies&) = delete;

    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    /// Its shape or settings changed: it is rebuilt at the next flush.
    void colliderChanged(Collider& c);
    void addBody(Rigidbody& b);
    void removeBody(Rigidbody& b);

    BodyRecord* find(const Rigidbody& b) const;
    /// The body on the object itself, not on a parent.
    BodyRecord* bodyOn(const SceneObject& o) const;
    /// Every body, in registration order.
    const std::vector<BodyRecord*>& bodies() const { return bodyList_; }
    /// Those whose destruction was asked for since the last step.
    std::vector<Collider*> destroyedColliders() const;
    std::vector<Rigidbody*> destroyedBodies() const;

    /// The world's gravity changed: every body is rebuilt with it.
    void rebuildAll();
    /// Notes an object that game code moved; followed at the next flush.
    void objectMoved(SceneObject& o);
    /// Settings written straight into the components' fields (scene files, scenarios)
    /// send what they change out of the world to be rebuilt.
    void followSettings();
    /// Follows the moved objects and builds what is waiting, so Bullet's world is current.
    void flush();
    /// Brings the bounding boxes up to date after a step moved the bodies.
    void refreshBounds();
    /// The step wrote the bodies' poses back: their bounding boxes are stale.
    void posesWritten() { boundsStale_ = true; }

private:
    struct ObjectRecords {
        BodyRecord* body = nullptr;
        std::vector<ColliderRecord*> colliders;
    };

    ObjectRecords& recordsOf(const SceneObject& o) { return byObject_[&o]; }
    void forgetObjectIfEmpty(const SceneObject& o);
    BodyRecord* nearestBody(const SceneObject& o) const;
    template <class F> void visitColliders(const SceneObject& o, F&& f);

    void queue(ColliderRecord& c);
    void markBodyDirty(BodyRecord& b);
    void unplace(ColliderRecord& c);
    void place(ColliderRecord& c);
    void placeAlone(ColliderRecord& c, BodyRecord* body);
    void rebuildBody(BodyRecord& b);
    void assembleShape(BodyRecord& b);
    void applySettings(BodyRecord& b);

    void processMoved();
    void visitMoved(const SceneObject& o, const SceneObject& root);
    void colliderMoved(ColliderRecord& c, const SceneObject& root);
    void teleport(BodyRecord& b);

    btDiscreteDynamicsWorld& world_;
    std::unordered_map<const Collider*, std::unique_ptr<ColliderRecord>> colliders_;
    std::unordered_map<const Rigidbody*, std::unique_ptr<BodyRecord>> bodies_;
    std::unordered_map<const SceneObject*, ObjectRecords> byObject_;
    std::vector<ColliderRecord*> colliderList_; // Registration order.
    std::vector<BodyRecord*> bodyList_;         // Registration order.
    std::vector<ColliderRecord*> unplaced_;
    std::vector<BodyRecord*> dirtyBodies_;
    std::vector<Ref<SceneObject>> moved_;
    std::vector<Ref<SceneObject>> spareMoved_;  // Room for the next list of moved objects.
    std::vector<const SceneObject*> spareSeen_; // Room for the objects followed once each.
    std::uint64_t nextId_ = 1;
    bool boundsStale_ = false;
};

} // namespace canopy::platform
