#include "missions/showObjective.hpp"

#include "platform/registry/TypeBuilder.hpp"
#include "platform/scene/ReferenceTraits.hpp"
#include "platform/ui/Text.hpp"

namespace canopy {

void showObjective::describe(TypeBuilder<showObjective>& t) {
    using S = showObjective;
    t.requiredFields<&S::objectiveText>().fields<&S::objective>();
}

void showObjective::onEnable() {
    // Hidden and shown again, so whatever the banner plays on showing starts over.
    SceneObject& banner = objectiveText->object();
    banner.setActive(false);
    banner.setActive(true);
    objectiveText->setText(objective);
}

namespace {
const TypeRegistration<showObjective> registration("showObjective");
} // namespace

} // namespace canopy
