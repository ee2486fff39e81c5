#pragma once
// Puts its objective on the objective banner every time its object is activated.
// Registered as "showObjective".

#include "platform/core/Ref.hpp"
#include "platform/scene/Component.hpp"

#include <string>

namespace canopy {

class Text;

class ObjectiveBanner : public Component {
public:
    static void describe(TypeBuilder<ObjectiveBanner>& t);

    Ref<Text> objectiveText;
    std::string objective;

protected:
    void onEnable() override;
};

} // namespace canopy
