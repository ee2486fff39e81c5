/*
 * Resolves a scenario reference to an Animator; null comes back exactly when `problem` has been
 * set.
 */
#include "app/scenario/AnimatorLookup.hpp"

#include "platform/animation/Animator.hpp"
#include "platform/scene/SceneObject.hpp"

namespace canopy {

Animator* animatorOf(ScenarioContext& ctx, const ScenarioToken& ref,
                     std::optional<Check>& problem) {
    std::optional<StepResult> error;
    const RefTarget t = ctx.require(ref, error);
    if (error) {
        problem = Check::of(error);
        return nullptr;
    }
    // A reference to an Animator itself keeps that one, even if its object has another that a
    // search would find first.
    if (auto* a = dynamic_cast<Animator*>(t.component)) {
        return a;
    }
    Animator* a = t.object ? t.object->getComponentInChildren<Animator>(true) : nullptr;
    if (!a) {
        problem = Check::failed(ref.text + " has no Animator");
    }
    return a;
}

} // namespace canopy
