#pragma once
// The player's character in water (a trigger volume on the water layer): entering puts the
// weapons away and splashes, every physics step damps the body, widens the capsule while the
// character moves and steers it, and the jump button rises, or dives while strafing. Part of
// TamarindController; reads CharacterInput's movement direction.

#include "platform/core/Ref.hpp"
#include "player/CharacterPart.hpp"

namespace canopy {

class CapsuleCollider;
class ParticleEmitter;

class CharacterSwimming : public CharacterPart {
public:
    using CharacterPart::CharacterPart;

    static constexpr int kSplashParticles = 30;

    Ref<CapsuleCollider> capCollider;
    Ref<ParticleEmitter> FXSplash; // May be absent: then nothing splashes.
    float inWaterSpeed = 8;

    void WaterControl();
    void AscendDescend();
    void enterWater();
    void leaveWater();
};

} // namespace canopy
