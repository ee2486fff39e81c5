#pragma once
// Hides its object a number of seconds of game time after each activation: for overlays
// and effects that the game shows and nothing hides again. Depends on the scene model.

#include "platform/scene/Component.hpp"

#include <cstdint>

namespace canopy {

template <class T> class TypeBuilder;

class AutoHide : public Component {
public:
    static void describe(TypeBuilder<AutoHide>& t);

    float seconds = 1;

protected:
    void onEnable() override;

private:
    Routine hideLater(std::uint64_t activation);

    std::uint64_t activations_ = 0; // Only the latest activation's countdown hides.
};

} // namespace canopy
