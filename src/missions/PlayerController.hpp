#pragma once
// The player character's mission reactions: entering a tagged zone lights the next
// destination, hands out a weapon, shows a notice, or ends the level as complete or failed,
// as the zone's tag and the objective counters say. At start it shows and hides the level's
// counter panels and scenery. A weapon goes to the WeaponReceiver of the character it sits
// on (the player's weapon manager).

#include "platform/core/Ref.hpp"
#include "platform/scene/Component.hpp"

#include <string_view>

namespace canopy {

class GameManager;
class Image;
class Text;
class WeaponReceiver;

class PlayerController : public Component {
public:
    static void describe(TypeBuilder<PlayerController>& t);

    static constexpr double kPanelSeconds = 2;
    static constexpr double kFailedSeconds = 1.5;
    static constexpr double kCompleteSeconds = 3;
    static constexpr std::string_view kSurviveText = "please complete your task to survive";

    Ref<GameManager> mGameManager;
    Ref<SceneObject> Bridge;
    Ref<SceneObject> camp;
    Ref<SceneObject> TreeCounterPanel;
    Ref<SceneObject> StoneCounterPanel;
    Ref<SceneObject> enemyCounterPanel;
    Ref<Text> missionText;
    Ref<Image> pickupTransmission;
    Ref<Image> pickupKnife;
    Ref<Image> pickupAxe;
    Ref<SceneObject> Panel;
    bool panelShown = false;

    void setUpLevel(int levelNum);
    void MissionProgress();
    void PanelActivator();
    /// The delayed failure and completion: each does nothing once the level has ended.
    void Failed();
    void levelComplete();

protected:
    void onStart() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

private:
    void pickUpKnife(SceneObject& zone);
    void lightNextDestination(SceneObject& zone);
    /// The character's weapon receiver, or null after an error line.
    WeaponReceiver* weaponReceiver();
    void handOverKnife();
    void handOverSword();
    void requestCompletion();
    void requestFailure();
    bool hasGameManager();

    // One completion and one failure per level run, however often the zones are entered.
    bool completionRequested = false;
    bool failureRequested = false;
};

} // namespace canopy
