// Scenario expectations of the audio service:
//   expect playing REF      the AudioSource on REF's object is playing
//   expect silent REF       it is not playing
//   expect plays REF N      its clip has been started N times since the source was created
//   expect clip REF PATH    its clip is the asset at PATH (none for no clip)
// REF names the source itself, its object, or a field that holds either.

#include "app/scenario/ScenarioRunner.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/scene/SceneObject.hpp"

#include <span>

namespace canopy {
namespace {

/// The AudioSource REF leads to; sets `check.error` when there is none.
AudioSource* sourceOf(ScenarioContext& ctx, const ScenarioToken& ref, Check& check) {
    std::optional<StepResult> error;
    const RefTarget t = ctx.require(ref, error);
    if (error) {
        check.error = error;
        return nullptr;
    }
    AudioSource* source = dynamic_cast<AudioSource*>(t.component);
    if (!source && t.object) {
        source = t.object->getComponent<AudioSource>();
    }
    if (!source) {
        check.error = StepResult::failed(ref.text + " has no AudioSource");
    }
    return source;
}

Check playingIs(ScenarioContext& ctx, const ScenarioToken& ref, bool wanted) {
    Check c;
    if (AudioSource* s = sourceOf(ctx, ref, c)) {
        c.holds = s->isPlaying() == wanted;
        c.found = s->isPlaying() ? "playing" : "not playing";
    }
    return c;
}

Check expectPlays(ScenarioContext& ctx, std::span<const ScenarioToken> args) {
    Check c;
    const auto wanted = ScenarioContext::readInt(args[1]);
    if (!wanted) {
        return Check::malformed("expect plays needs a count, got " + args[1].text);
    }
    if (AudioSource* s = sourceOf(ctx, args[0], c)) {
        c.holds = s->playCount() == *wanted;
        c.found = std::to_string(s->playCount()) + " play(s)";
    }
    return c;
}

Check expectClip(ScenarioContext& ctx, std::span<const ScenarioToken> args) {
    Check c;
    if (AudioSource* s = sourceOf(ctx, args[0], c)) {
        const std::string found = s->clip() ? s->clip()->path() : "none";
        c.holds = found == args[1].text;
        c.found = found.empty() ? "a clip made in code" : found;
    }
    return c;
}

void addAudioExpectations(ScenarioExtensions& x) {
    x.addExpectation("playing", {1, 1, [](ScenarioContext& ctx, auto args) {
                                     return playingIs(ctx, args[0], true);
                                 }});
    x.addExpectation("silent", {1, 1, [](ScenarioContext& ctx, auto args) {
                                    return playingIs(ctx, args[0], false);
                                }});
    x.addExpectation("plays", {2, 2, expectPlays});
    x.addExpectation("clip", {2, 2, expectClip});
}

const ScenarioRegistration registration(addAudioExpectations);

} // namespace
} // namespace canopy
