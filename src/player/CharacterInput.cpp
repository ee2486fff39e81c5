/*
 * Copies the touch controls into plain fields and derives camera-relative directions from them.
 * turnToView works from the axes that read stored, so it has to come after read to reflect the
 * same frame.
 */
#include "player/CharacterInput.hpp"

#include "platform/input/TouchControls.hpp"
#include "platform/scene/Transform.hpp"

namespace canopy {

namespace {
constexpr float kRollPush = 0.5f;
} // namespace

void CharacterInput::read(const TouchControls& c) {
    jump = c.buttonDown("Jump");
    lightHit = c.buttonDown("LightHit");
    death = c.buttonDown("Death");
    unarmed = c.buttonDown("Unarmed");
    shield = c.buttonDown("Shield");
    attackL = c.buttonDown("AttackL");
    attackR = c.buttonDown("AttackR");
    castL = c.buttonDown("CastL");
    castR = c.buttonDown("CastR");
    aiming = c.buttonDown("Aiming");
    switchUpDown = c.axisRaw("SwitchUpDown");
    switchLeftRight = c.axisRaw("SwitchLeftRight");
    targetBlock = c.axisRaw("TargetBlock");
    dashVertical = c.axisRaw("DashVertical");
    dashHorizontal = c.axisRaw("DashHorizontal");
    horizontal = c.axisRaw("Horizontal");
    vertical = c.axisRaw("Vertical");
    dashVerticalSmoothed = c.axisSmoothed("DashVertical");
    dashHorizontalSmoothed = c.axisSmoothed("DashHorizontal");
    strafe = c.key("LeftShift");
    aimLeft = c.key("Left");
    aimRight = c.key("Right");
    aimDown = c.key("Down");
    aimUp = c.key("Up");
    pullLess = c.key("B");
    pullMore = c.key("N");
    slowMotionKey = c.keyDown("T");
    pauseKey = c.keyDown("P");
    injuredKey = c.keyDown("I");
    headLookKey = c.keyDown("L");
    pointer = c.pointerPosition();
    primaryPressed = c.pointerButtonDown(0);
    middlePressed = c.pointerButtonDown(2);
    controllerConnected = !c.connectedControllers().empty();
}

void CharacterInput::dropActions() {
    // Starts from the defaults, so a field not copied below is reset; a new field that must
    // outlast death has to be added here.
    CharacterInput kept;
    kept.death = death;
    kept.slowMotionKey = slowMotionKey;
    kept.pauseKey = pauseKey;
    kept.injuredKey = injuredKey;
    kept.headLookKey = headLookKey;
    kept.pointer = pointer;
    kept.controllerConnected = controllerConnected;
    kept.move = move;
    kept.dash = dash;
    *this = kept;
}

void CharacterInput::turnToView(const Transform* view, bool steerDash) {
    Vector3 forward = Vector3::forward();
    if (view) {
        forward = view->forward();
        // Dropping the height and normalizing keeps the camera's pitch from shortening the
        // movement.
        forward.y = 0;
        if (forward.sqrMagnitude() < 1e-12f) {
            // Looking straight down: the top of the picture is where forward would be.
            forward = view->up();
            forward.y = 0;
        }
        forward = forward.normalized();
    }
    // Forward turned a quarter about up: (0, 0, 1) gives (1, 0, 0).
    const Vector3 right{forward.z, 0, -forward.x};
    if (steerDash) {
        // The vertical dash axis runs opposite to the movement axis: a positive value points the
        // dash toward the camera.
        dash = dashHorizontal * right + dashVertical * -forward;
    }
    // Not normalized: both axes at 1 give a length of about 1.41, which the walking code cuts to
    // 1.
    move = horizontal * right + vertical * forward;
}

bool CharacterInput::dashPushed() const {
    // Each axis is tested alone and strictly: 0.4 on both, or exactly 0.5 on one, is no push.
    return dashVerticalSmoothed > kRollPush || dashVerticalSmoothed < -kRollPush ||
           dashHorizontalSmoothed > kRollPush || dashHorizontalSmoothed < -kRollPush;
}

} // namespace canopy
