/*
 * Keeps particle counts without simulating single particles. emit() adds a burst at once, while
 * onUpdate() adds to the same total at the set rate as long as the emitter plays. Enabling may
 * start playing, and disabling stops it.
 */
#include "platform/render/ParticleEmitter.hpp"

#include "platform/registry/TypeBuilder.hpp"
#include "platform/scene/Runtime.hpp"

#include <cmath>

namespace canopy {

void ParticleEmitter::describe(TypeBuilder<ParticleEmitter>& t) {
    using P = ParticleEmitter;
    // Named by hand because the members end in an underscore and the registered names do not.
    t.field("playOnAwake", &P::playOnAwake_)
        .field("rate", &P::rate_)
        .field("lifetime", &P::lifetime_)
        .field("startSize", &P::startSize_)
        .field("startColor", &P::startColor_)
        .operations<&P::emit, &P::play, &P::stop, &P::isPlaying, &P::totalEmitted>();
}
namespace {
const TypeRegistration<ParticleEmitter> registration("ParticleEmitter");
} // namespace

void ParticleEmitter::emit(int count) {
    if (count <= 0) {
        return;
    }
    totalEmitted_ += count;
    lastBurstCount_ = count;
    lastBurstTime_ = runtime().time().time();
}

void ParticleEmitter::play() {
    playing_ = true;
}

void ParticleEmitter::stop() {
    playing_ = false;
    // Drops the carried fraction, so the next play() starts from zero.
    pending_ = 0;
}

void ParticleEmitter::onEnable() {
    if (playOnAwake_) {
        play();
    }
}

void ParticleEmitter::onDisable() {
    stop();
}

void ParticleEmitter::onUpdate() {
    if (!playing_ || rate_ <= 0) {
        return;
    }
    // At rate 10 and frames of 0.25 s, the first frame reaches 2.5, adds 2 and carries 0.5; the
    // next reaches 3.0 and adds 3.
    pending_ += static_cast<double>(rate_) * runtime().time().deltaTime();
    const double whole = std::floor(pending_);
    pending_ -= whole;
    totalEmitted_ += static_cast<int>(whole);
}

} // namespace canopy
