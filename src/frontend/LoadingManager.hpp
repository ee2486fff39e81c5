#pragma once
// A loading screen with a bar and a status text: loads its scene in the background as soon
// as it starts, says "Almost Ready" past 80%, and lets the new scene in as soon as it is
// loaded (every frame allows the switch, so the hold at the start is lifted at once).

#include "platform/core/Ref.hpp"
#include "platform/scene/Component.hpp"

#include <memory>
#include <string>

namespace canopy {

template <class T> class TypeBuilder;
class SceneLoadOperation;
class Slider;
class Text;

class LoadingManager : public Component {
public:
    static void describe(TypeBuilder<LoadingManager>& t);
    static constexpr float kAlmostReadyAbove = 0.8f;

    std::string LevelName;
    Ref<Slider> loadingSlider;
    Ref<Text> loadingText;
    Ref<SceneObject> Music;

    void startLoading();
    void AlmostReady();
    void ActivateScene();

protected:
    void onCreate() override;
    void onStart() override;
    void onUpdate() override;

private:
    Routine loadingRoutine();

    std::shared_ptr<SceneLoadOperation> asyncOper;
};

} // namespace canopy
