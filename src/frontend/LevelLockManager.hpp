#pragma once
// The level selection: reads the stored unlock flags and stars, opens the buttons of
// unlocked levels and locks the others, lights each level's earned stars, scrolls the row to
// the furthest unlocked level, and starts the chosen level through the loading screen.

#include "platform/core/Ref.hpp"
#include "platform/scene/Component.hpp"

#include <vector>

namespace canopy {

class ScrollView;

class LevelLockManager : public Component {
public:
    static void describe(TypeBuilder<LevelLockManager>& t);

    /// The scrolling row of level buttons.
    Ref<ScrollView> levelRow;
    std::vector<Ref<SceneObject>> OnStarsLevelOne, OnStarsLevelTwo, OnStarsLevelThree,
        OnStarsLevelFour, OnStarsLevelFive, OnStarsLevelSix, OnStarsLevelSeven, OnStarsLevelEight,
        OnStarsLevelNine, OnStarsLevelTen;
    /// The buttons of levels two to ten; each one's second child is its lock overlay.
    std::vector<Ref<SceneObject>> buttons;
    Ref<SceneObject> loadingScene;
    Ref<SceneObject> levelSelectionScene;

    void readStars();
    void lockUnlock();
    void allLevelStars();
    /// Lights the first `number` of a level's stars.
    void lightStars(std::vector<Ref<SceneObject>> stars, int number);
    void startLevel(int levelNumber);
    void backToMain();
    void backToShop();

    /// Where the row scrolls for the button of levelLocks entry i.
    static float scrollPositionFor(int i) { return (static_cast<float>(i) + 1.3f) / 10.0f; }

protected:
    void onCreate() override;
    void onStart() override;

private:
    int levelOneStars = 0, levelTwoStars = 0, levelThreeStars = 0, levelFourStars = 0,
        levelFiveStars = 0, levelSixStars = 0, levelSevenStars = 0, levelEightStars = 0,
        levelNineStars = 0, levelTenStars = 0;
    int levelTwo = 0, levelThree = 0, levelFour = 0, levelFive = 0, levelSix = 0, levelSeven = 0,
        levelEight = 0, levelNine = 0, levelTen = 0;
    std::vector<int> levelLocks = std::vector<int>(9, 0);
};

} // namespace canopy
