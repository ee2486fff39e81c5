#pragma once
// The menu hub: switches between the main menu, shop, level selection and loading panels
// of one scene, shows the cash balance with the shop (kept in step with every purchase),
// and when it starts opens the panel the gameplay scene asked for through GameManager::Scene.

#include "platform/core/Ref.hpp"
#include "platform/scene/Component.hpp"

namespace canopy {

class Text;

class GameSceneManager : public Component {
public:
    static void describe(TypeBuilder<GameSceneManager>& t);

    Ref<SceneObject> StartMenuScene;
    Ref<SceneObject> ShopScene;
    Ref<SceneObject> levelSelectionScene;
    Ref<SceneObject> loadingScene;
    Ref<SceneObject> cashPanel;
    Ref<Text> cash;

    void MainMenu();
    void goToLevelSelection();
    void goToShop();
    void goToLoading();

protected:
    void onCreate() override;
    void onStart() override;
    void onUpdate() override;

private:
    void showCash();

    int shownCash_ = 0;
};

} // namespace canopy
