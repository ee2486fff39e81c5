#pragma once
// A loading screen with a bar, a filled image and a percentage: loads its scene in the
// background as soon as it starts and shows the progress, full once the load reports 70%.

#include "platform/core/Ref.hpp"
#include "platform/scene/Component.hpp"

#include <string>

namespace canopy {

template <class T> class TypeBuilder;
class Image;
class Slider;
class Text;

class LevelLoader : public Component {
public:
    static void describe(TypeBuilder<LevelLoader>& t);
    /// The load's progress at which the bar is shown full.
    static constexpr float kFullAt = 0.7f;

    std::string sceneName;
    Ref<Slider> loadingSlider;
    Ref<Text> progressText;
    Ref<Image> sliderFillImage;
    Ref<SceneObject> Music;

    void LevelLoad(const std::string& sceneIndex);

    /// The bar's fraction for a load progress, and its percentage text ("50%").
    static float fractionOf(float progress);
    static std::string percentText(float fraction);

protected:
    void onCreate() override;
    void onStart() override;

private:
    Routine loadingRoutine(std::string scene);

    float progress = 0;
};

} // namespace canopy
