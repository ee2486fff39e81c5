#pragma once
// Puts its objective on the objective banner every time its object is activated.

#include "platform/core/Ref.hpp"
#include "platform/scene/Component.hpp"

#include <string>

namespace canopy {

class Text;

class showObjective : public Component {
public:
    static void describe(TypeBuilder<showObjective>& t);

    Ref<Text> objectiveText;
    std::string objective;

protected:
    void onEnable() override;
};

} // namespace canopy
