#pragma once
// A particle effect on a scene object (a hit flash, a water splash). It keeps the count of
// particles asked for and whether it is playing; the renderer backend turns bursts into
// visible particles that live `lifetime` seconds of game time.

#include "platform/math/Vector2.hpp"
#include "platform/scene/Component.hpp"

namespace canopy {

class ParticleEmitter : public Component {
public:
    static void describe(TypeBuilder<ParticleEmitter>& t);

    /// Adds `count` particles at once (negative counts add none), playing or not.
    void emit(int count);
    void play();
    /// Stops continuous emission; particles already out live on.
    void stop();
    bool isPlaying() const { return playing_; }

    /// Every particle emitted since creation, by emit() and by playing.
    int totalEmitted() const { return totalEmitted_; }
    /// Game time of the last emit(), or a negative value before the first.
    double lastBurstTime() const { return lastBurstTime_; }
    int lastBurstCount() const { return lastBurstCount_; }

    float rate() const { return rate_; }
    float lifetime() const { return lifetime_; }
    float startSize() const { return startSize_; }
    Color startColor() const { return startColor_; }

protected:
    void onEnable() override;
    void onDisable() override;
    void onUpdate() override;

private:
    bool playOnAwake_ = true;
    /// Particles a second of game time while playing (0: bursts only).
    float rate_ = 0;
    float lifetime_ = 1;
    float startSize_ = 0.1f;
    Color startColor_;

    bool playing_ = false;
    double pending_ = 0; // Fraction of a particle carried to the next frame.
    int totalEmitted_ = 0;
    double lastBurstTime_ = -1;
    int lastBurstCount_ = 0;
};

} // namespace canopy
