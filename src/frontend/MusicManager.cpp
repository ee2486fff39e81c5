/*
 * Uses the static instance to let the music object already in place win over a newcomer, and
 * checks the active scene every frame to decide whether the object lives on.
 */
#include "frontend/MusicManager.hpp"

#include "platform/registry/TypeBuilder.hpp"
#include "platform/scene/ReferenceTraits.hpp"
#include "platform/scene/Runtime.hpp"
#include "platform/scene/SceneLoader.hpp"

namespace canopy {

void MusicManager::describe(TypeBuilder<MusicManager>& t) {
    t.classField("instance", &MusicManager::instance);
}

void MusicManager::onStart() {
    if (instance && instance.get() != this) {
        runtime().destroy(object());
        // Returning here keeps the duplicate from replacing instance with an object that is being
        // destroyed.
        return;
    }
    instance = Ref<MusicManager>(this);
}

void MusicManager::onUpdate() {
    // Index 3 still keeps the object; 4 destroys it.
    if (runtime().scenes().activeBuildIndex() > kLastMenuBuildIndex) {
        runtime().destroy(object());
    } else {
        runtime().keepAcrossLoads(object());
    }
}

namespace {
const TypeRegistration<MusicManager> registration("MusicManager");
} // namespace

} // namespace canopy
