#pragma once
// The player's character's head look: wanted or not (the editor's choice, flipped by the L
// key), on or off (off while actions are locked), and the look-at weight fading toward it a
// step a frame. Part of TamarindController.

#include "platform/core/Ref.hpp"

namespace canopy {

class HeadLook;

class CharacterHeadLook {
public:
    static constexpr float kFadeStep = 0.03f; // Per frame, not scaled by time.

    Ref<HeadLook> headLookController; // May be absent: then nothing fades.
    bool headLook = false;            // Wanted.
    bool isHeadlook = false;          // On now.

    void start() { isHeadlook = headLook; }
    void toggle() {
        headLook = !headLook;
        isHeadlook = headLook;
    }
    void pause() { isHeadlook = false; }
    void resume() { isHeadlook = isHeadlook || headLook; }
    /// One frame's step of the weight: up while on and `allowed`, down otherwise.
    void fade(bool allowed);
};

} // namespace canopy
