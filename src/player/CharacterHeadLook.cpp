/*
 * Moves the look-at weight 0.03 a call, upward only while both `allowed` and isHeadlook hold.
 */
#include "player/CharacterHeadLook.hpp"

#include "platform/animation/HeadLook.hpp"

namespace canopy {

void CharacterHeadLook::fade(bool allowed) {
    if (headLookController) {
        const float step = allowed && isHeadlook ? kFadeStep : -kFadeStep;
        headLookController->setLookAtWeight(headLookController->lookAtWeight() + step);
    }
}

} // namespace canopy
