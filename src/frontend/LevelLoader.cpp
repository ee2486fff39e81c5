/*
 * Runs a background scene load as a routine that, once a frame, turns the operation's raw progress
 * into a bar fraction and hands it to the slider, the fill image and the text. onStart begins it
 * with the sceneName field, LevelLoad with a name from its caller.
 */
#include "frontend/LevelLoader.hpp"

#include "platform/compat/Portability.hpp"
#include "platform/registry/TypeBuilder.hpp"
#include "platform/scene/ReferenceTraits.hpp"
#include "platform/scene/Runtime.hpp"
#include "platform/scene/SceneLoader.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Slider.hpp"
#include "platform/ui/Text.hpp"

#include <algorithm>
#include <charconv>

namespace canopy {

void LevelLoader::describe(TypeBuilder<LevelLoader>& t) {
    using L = LevelLoader;
    t.fields<&L::sceneName, &L::loadingSlider, &L::progressText, &L::sliderFillImage, &L::Music,
             &L::progress>()
        .operations<&L::LevelLoad>();
}

void LevelLoader::onCreate() {
    if (Music) {
        runtime().destroy(*Music);
    }
}

void LevelLoader::onStart() {
    startRoutine(loadingRoutine(sceneName));
}

void LevelLoader::LevelLoad(const std::string& sceneIndex) {
    startRoutine(loadingRoutine(sceneIndex));
}

float LevelLoader::fractionOf(float progress) {
    // A progress of 0.35 gives 0.5, and anything from 0.7 up gives 1; without the clamp the
    // fraction would run past 1 for the rest of the load.
    return std::clamp(progress / kFullAt, 0.0f, 1.0f);
}

std::string LevelLoader::percentText(float fraction) {
    // As the number falls, not rounded to whole percent: the shortest text that reads back
    // as the same float ("50", "12.857143"), then the sign.
    const float percent = fraction * 100.0f;
    char buffer[32];
    const auto end = toChars(buffer, buffer + sizeof buffer, percent).ptr;
    return std::string(buffer, end) + "%";
}

// Takes the name by value so that the coroutine owns its copy, however long the caller's string
// lives.
Routine LevelLoader::loadingRoutine(std::string scene) {
    auto operation = runtime().scenes().loadAsync(scene);
    // A null operation ends the routine before any widget is touched.
    if (!operation) {
        co_return;
    }
    // Once isDone turns true the loop ends without another update, so the widgets keep the values
    // of the last pass.
    while (!operation->isDone()) {
        progress = fractionOf(operation->progress());
        loadingSlider->setValue(progress);
        sliderFillImage->setFillAmount(progress);
        progressText->setText(percentText(progress));
        co_await nextFrame();
    }
}

namespace {
const TypeRegistration<LevelLoader> registration("LevelLoader");
} // namespace

} // namespace canopy
