#pragma once
// The character's immediate-mode action panel and its four climbing hooks. Each interface
// pass draws only the controls that make sense in the character's state: movement,
// defence, attacks and casts in a block at the left, option toggles at the top middle,
// weapons at the right and gestures at the bottom middle; each control calls the
// controller's action or switches its option. On a phone's screen the panel folds into one
// button ("Actions") in the top left corner, folded at first; the climb is offered apart, as a
// small group beside the character at a ladder's foot ("Climb") and on it (a hold that climbs
// as the stick does, "Climb Off Top"). Nothing is drawn while a panel or an advertisement
// covers the screen.

#include "platform/core/Ref.hpp"
#include "platform/math/Vector2.hpp"
#include "platform/scene/Component.hpp"

namespace canopy {

class ImmediateGui;
class TamarindController;

class GUIControls : public Component {
public:
    static void describe(TypeBuilder<GUIControls>& t);

    Ref<TamarindController> tamarindController;
    bool blockGui = false;
    float charge = 0;
    bool useHips = false;
    bool useDual = false;
    bool useInstant = false;
    bool useCrouch = false;
    bool useSprint = false;
    bool hipsToggle = false;
    bool dualToggle = false;
    bool blockToggle = false;
    bool instantToggle = false;
    bool crouchToggle = false; // Not used by any operation.
    bool sprintToggle = false; // Not used by any operation.
    bool useNavAgent = false;

    void ClimbStart();
    void ClimbingUp();
    void ClimbingDown();
    void EndClimbing();

protected:
    void onStart() override;
    void onGui() override;

private:
    struct Pass; // One drawing of the panel: the gui, the controller and the conditions.

    bool hasController();
    bool screenCovered();
    void panel(Pass& p);
    void options(Pass& p);
    void defence(Pass& p);
    void movement(Pass& p);
    void attacks(Pass& p);
    void weaponButtons(Pass& p);
    void weaponToggles(Pass& p);
    void jumps(Pass& p);
    void casts(Pass& p);
    void gestures(Pass& p);
    void climbing(Pass& p);
    void climbingGroup(Pass& p);
    void climbStep(int action);

    bool reported_ = false;
};

} // namespace canopy
