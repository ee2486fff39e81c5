#pragma once
// A tree to fell: the player's blows lower its health; at zero it gets a body, is knocked
// over along -x, counts for the level's objectives and is removed ten seconds later. Its
// health slider shows the health while the player stands near.

#include "actors/ResourceTarget.hpp"
#include "platform/core/Ref.hpp"

namespace canopy {

class TreeManager : public ResourceTarget {
public:
    static void describe(TypeBuilder<TreeManager>& t);

    static constexpr float kFallenMass = 10;
    static constexpr float kFallImpulse = 30;
    static constexpr double kRemovalSeconds = 10.0;

    /// This component itself (per tree, not class-wide).
    Ref<TreeManager> instance;
    Ref<SceneObject> thisTree;
    bool isFallen = false;

    /// The removal routine: waits, then destroys the tree.
    Routine destroyTree();

protected:
    void onCreate() override;
    void onStart() override;
    void onUpdate() override;

private:
    void fell();
    /// destroyTree() started as a routine, for callers that reach it by name.
    void startRemoval();
};

} // namespace canopy
