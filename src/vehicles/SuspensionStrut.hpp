#pragma once
// A suspension strut (registered as "KestreleSuspension") that keeps 0.32 units above its
// wheel: every frame it takes the wheel's local height and keeps its own local x and z.

#include "platform/core/Ref.hpp"
#include "platform/scene/Component.hpp"

namespace canopy {

template <class T> class TypeBuilder;

class SuspensionStrut : public Component {
public:
    static constexpr float kHeightAboveWheel = 0.32f;

    static void describe(TypeBuilder<SuspensionStrut>& t);

    Ref<SceneObject> wheel;
    float height = 0;

protected:
    void onUpdate() override;
};

} // namespace canopy
