#include "missions/ObjectiveBanner.hpp"

#include "platform/registry/TypeBuilder.hpp"
#include "platform/scene/ReferenceTraits.hpp"
#include "platform/ui/Text.hpp"

namespace canopy {

void ObjectiveBanner::describe(TypeBuilder<ObjectiveBanner>& t) {
    using S = ObjectiveBanner;
    t.requiredFields<&S::objectiveText>().fields<&S::objective>();
}

void ObjectiveBanner::onEnable() {
    // Hidden and shown again, so whatever the banner plays on showing starts over.
    SceneObject& banner = objectiveText->object();
    banner.setActive(false);
    banner.setActive(true);
    objectiveText->setText(objective);
}

namespace {
const TypeRegistration<ObjectiveBanner> registration("showObjective");
} // namespace

} // namespace canopy
