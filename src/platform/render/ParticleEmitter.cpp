#include "platform/render/ParticleEmitter.hpp"

#include "platform/registry/TypeBuilder.hpp"
#include "platform/scene/Runtime.hpp"

#include <cmath>

namespace canopy {

void ParticleEmitter::describe(TypeBuilder<ParticleEmitter>& t) {
    t.field("playOnAwake", &ParticleEmitter::playOnAwake_)
        .field("rate", &ParticleEmitter::rate_)
        .field("lifetime", &ParticleEmitter::lifetime_)
        .field("startSize", &ParticleEmitter::startSize_)
        .field("startColor", &ParticleEmitter::startColor_)
        .operation("emit", &ParticleEmitter::emit)
        .operation("play", &ParticleEmitter::play)
        .operation("stop", &ParticleEmitter::stop)
        .operation("isPlaying", &ParticleEmitter::isPlaying)
        .operation("totalEmitted", &ParticleEmitter::totalEmitted);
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
    pending_ += static_cast<double>(rate_) * runtime().time().deltaTime();
    const double whole = std::floor(pending_);
    pending_ -= whole;
    totalEmitted_ += static_cast<int>(whole);
}

} // namespace canopy
