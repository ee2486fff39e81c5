#pragma once
// What the player asks of the character this frame, as plain data: the touch-control layer's
// buttons, axes, keys and pointer, read once a frame by TamarindController, and the movement
// and dash directions turned to the camera. The character's parts read this value and never
// a device, the way a kart reads the controls its driver hands it.

#include "platform/math/Vector2.hpp"
#include "platform/math/Vector3.hpp"

namespace canopy {

class TouchControls;
class Transform;

struct CharacterInput {
    // Buttons that went down this frame.
    bool jump = false;
    bool lightHit = false;
    bool death = false;
    bool unarmed = false;
    bool shield = false;
    bool attackL = false;
    bool attackR = false;
    bool castL = false;
    bool castR = false;
    bool aiming = false;

    // Axes, raw.
    float switchUpDown = 0;
    float switchLeftRight = 0;
    float targetBlock = 0;
    float dashVertical = 0;
    float dashHorizontal = 0;
    float horizontal = 0;
    float vertical = 0;
    /// The dash axes smoothed: what starts a roll.
    float dashVerticalSmoothed = 0;
    float dashHorizontalSmoothed = 0;

    /// Left Shift held: strafe.
    bool strafe = false;
    /// Keys held that nudge the aim values: arrows, and B and N for the bow's pull.
    bool aimLeft = false, aimRight = false, aimDown = false, aimUp = false;
    bool pullLess = false, pullMore = false;
    /// Keys that went down: T slow motion, P pause, I injured, L head look.
    bool slowMotionKey = false, pauseKey = false, injuredKey = false, headLookKey = false;

    /// Pixels from the top left of the screen.
    Vector2 pointer;
    bool primaryPressed = false; // Pointer button 0 went down.
    bool middlePressed = false;  // Pointer button 2 went down.
    bool controllerConnected = false;

    /// The movement axes turned to the camera, flat.
    Vector3 move;
    /// The dash axes turned to the camera: the way a roll goes.
    Vector3 dash;

    /// Takes this frame's snapshot; the camera-relative directions are left as they are.
    void read(const TouchControls& controls);
    /// Keeps only what a dead character still answers: the death button (which revives) and
    /// the debug keys. Every action and movement input reads as untouched.
    void dropActions();
    /// Turns the movement axes (and, with `steerDash`, the dash axes) to `view`, flattened;
    /// without a view, to the world's axes.
    void turnToView(const Transform* view, bool steerDash);
    bool dashPushed() const;
};

} // namespace canopy
