#pragma once
// The drive scene's manager (registered as "TruckSwitchManager"): keeps the vehicle chosen
// in the shop's carousel and destroys the other two, switches the vehicle camera on, and
// shows and hides the control widgets for the button operations (the mode cycle, the
// steering/buttons toggle, the power toggle). The choice arrives in the class-wide
// SELECTED_TRUCK, kept across scene loads and set by the carousel through choose().

#include "platform/core/Ref.hpp"
#include "platform/scene/Component.hpp"

namespace canopy {

template <class T> class TypeBuilder;

class DriveSceneManager : public Component {
public:
    static void describe(TypeBuilder<DriveSceneManager>& t);

    /// The carousel's choice: 0, 1 or 2 (p1, p3, p4).
    static inline int SELECTED_TRUCK = 0;
    static void choose(int vehicle);

    Ref<SceneObject> p1;
    Ref<SceneObject> p3;
    Ref<SceneObject> p4;
    Ref<SceneObject> CarCam;
    Ref<SceneObject> btn6x;
    Ref<SceneObject> btn4x;
    Ref<SceneObject> steering;
    Ref<SceneObject> btns;
    Ref<SceneObject> tilt;
    bool isPoweredUP = false;
    bool isSteering = false;

    /// Keeps vehicle 0, 1 or 2 (p1, p3, p4); any other leaves the scene as it is.
    void keepChosenVehicle(int vehicle);
    void nowInP1();
    void nowInP3();
    void nowInP4();
    void useSteeringNow();
    void useBTNnow();
    void useTiltNow();
    void toggleControls();
    void changePower();

protected:
    void onStart() override;

private:
    /// Shows `kept` and destroys the other two; a choice whose vehicle is gone does nothing.
    void keepOnly(const Ref<SceneObject>& kept, const Ref<SceneObject>& other1,
                  const Ref<SceneObject>& other2);
    void showWidgets(bool steeringShown, bool buttonsShown, bool tiltShown);
};

} // namespace canopy
