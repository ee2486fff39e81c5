#pragma once
// One integer value on an object, read by GetValue.

#include "platform/scene/Component.hpp"

namespace canopy {

class Stat : public Component {
public:
    static void describe(TypeBuilder<Stat>& t);

    int GetValue() const { return baseValue; }

private:
    int baseValue = 0;
};

} // namespace canopy
