#pragma once
// Marks the drive scene's control widgets; it holds no data and does nothing.

#include "platform/scene/Component.hpp"

namespace canopy {

template <class T> class TypeBuilder;

class ControlChangeAnim : public Component {
public:
    static void describe(TypeBuilder<ControlChangeAnim>& t);
};

} // namespace canopy
