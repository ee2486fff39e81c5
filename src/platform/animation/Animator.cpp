/*
 * Keeps an animator's parameters and plays its controller's states. Each advance first tests
 * transitions against the parameters, then moves the clip time and collects the events passed,
 * leaving the caller to raise them. Written parameters override the controller's defaults and
 * outlive a change of controller. State changes go through enterState, which resets the clip time
 * and sets up the blend that posing can read.
 */
#include "platform/animation/Animator.hpp"

#include "platform/animation/AnimationSystem.hpp"
#include "platform/animation/CharacterPose.hpp"
#include "platform/data/AssetTraits.hpp"
#include "platform/registry/TypeBuilder.hpp"
#include "platform/scene/Runtime.hpp"
#include "platform/time/Time.hpp"

#include <algorithm>
#include <climits>
#include <cmath>

namespace canopy {

Animator::Animator() = default;
// Defined here, where CharacterPose is complete; the header only forward declares it, and
// destroying the unique_ptr needs the full type.
Animator::~Animator() = default;

void Animator::describe(TypeBuilder<Animator>& t) {
    using A = Animator;
    t.field("controller", &A::controller_)
        .field("speed", &A::speed_)
        .field("applyRootMotion", &A::applyRootMotion_)
        .operations<&A::setBool, &A::getBool, &A::setInteger, &A::getInteger, &A::setFloat,
                    &A::getFloat, &A::setTrigger, &A::resetTrigger, &A::isTriggerSet>();
}

namespace {

const TypeRegistration<Animator> registration("Animator");

/// A value as a parameter of `kind` holds it.
double asKind(AnimatorParameterKind kind, double value) {
    switch (kind) {
    case AnimatorParameterKind::Bool:
    case AnimatorParameterKind::Trigger:
        return value != 0 ? 1 : 0;
    case AnimatorParameterKind::Int:
        // Truncation goes toward zero, so 2.9 gives 2 and -2.9 gives -2. The clamp turns 3e9 into
        // INT_MAX, which keeps the cast in getInteger within range.
        return std::clamp(std::trunc(value), double(INT_MIN), double(INT_MAX));
    case AnimatorParameterKind::Float:
        // Rounds to float precision before storing as double, so getFloat returns the number that
        // conditions compare.
        return static_cast<float>(value);
    }
    return value;
}

} // namespace

// ---------------------------------------------------------------------------------------
// Parameters.

double Animator::read(const std::string& name) const {
    // A written value wins over the declared default. Reading adds no entry, so an unwritten
    // parameter follows the default of whichever controller is set.
    if (const auto it = parameters_.find(name); it != parameters_.end()) {
        return it->second.value;
    }
    if (controller_) {
        if (const AnimatorParameterSpec* p = controller_->findParameter(name)) {
            return p->defaultValue;
        }
    }
    return 0;
}

void Animator::write(const std::string& name, AnimatorParameterKind kind, double value) {
    auto it = parameters_.find(name);
    if (it == parameters_.end()) {
        const AnimatorParameterSpec* declared =
            controller_ ? controller_->findParameter(name) : nullptr;
        // The declared kind beats the setter's: setFloat with 2.7 on a declared int stores 2. The
        // kind then stays with the entry, so setInteger with 5 on a name first written as a bool
        // stores 1.
        it = parameters_.emplace(name, Parameter{declared ? declared->kind : kind, 0}).first;
    }
    it->second.value = asKind(it->second.kind, value);
}

std::optional<AnimatorParameterKind> Animator::parameterKind(const std::string& name) const {
    if (const auto it = parameters_.find(name); it != parameters_.end()) {
        return it->second.kind;
    }
    if (controller_) {
        if (const AnimatorParameterSpec* p = controller_->findParameter(name)) {
            return p->kind;
        }
    }
    return std::nullopt;
}

void Animator::setBool(const std::string& name, bool value) {
    write(name, AnimatorParameterKind::Bool, value ? 1 : 0);
}
bool Animator::getBool(const std::string& name) const {
    return read(name) != 0;
}
void Animator::setInteger(const std::string& name, int value) {
    write(name, AnimatorParameterKind::Int, value);
}
int Animator::getInteger(const std::string& name) const {
    return static_cast<int>(asKind(AnimatorParameterKind::Int, read(name)));
}
void Animator::setFloat(const std::string& name, float value) {
    write(name, AnimatorParameterKind::Float, value);
}
float Animator::getFloat(const std::string& name) const {
    // Integers beyond 2^24 may be rounded here: 16777217 reads as 16777216.
    return static_cast<float>(read(name));
}

void Animator::setTrigger(const std::string& name) {
    write(name, AnimatorParameterKind::Trigger, 1);
    // The stamp is separate from the value and resetTrigger leaves it alone, so a trigger used up
    // by a transition in the same frame still counts as fired.
    triggerStamps_[name] = frameStamp();
}
void Animator::resetTrigger(const std::string& name) {
    write(name, AnimatorParameterKind::Trigger, 0);
}
bool Animator::isTriggerSet(const std::string& name) const {
    return read(name) != 0;
}

std::uint64_t Animator::frameStamp() const {
    if (const auto* system = runtime().findService<AnimationSystem>()) {
        // The service's count is preferred because it steps in beginFrame; the runtime's frame
        // count serves when no animation service is present. Stamps are compared for equality, so
        // setting and checking must both go through this method.
        return system->frameStamp();
    }
    return runtime().time().frameCount();
}

bool Animator::wasTriggerFiredLastFrame(const std::string& name) const {
    const auto it = triggerStamps_.find(name);
    return it != triggerStamps_.end() && it->second == frameStamp();
}

std::vector<std::string> Animator::triggersFiredLastFrame() const {
    std::vector<std::string> names;
    const std::uint64_t now = frameStamp();
    for (const auto& [name, stamp] : triggerStamps_) {
        if (stamp == now) {
            names.push_back(name);
        }
    }
    return names;
}

// ---------------------------------------------------------------------------------------
// State machine.

void Animator::setController(AssetRef<AnimatorController> controller) {
    controller_ = std::move(controller);
    restart();
}

void Animator::onEnable() {
    restart();
    // Lets the animation service look for a skinned model again, since the object's model may have
    // changed while it was disabled.
    poseSought_ = false;
}

void Animator::restart() {
    // No blend is passed, so a restart cuts straight to the entry state. Without a controller the
    // index is -1, which currentState reports as null.
    enterState(controller_ ? controller_->entryState() : -1);
}

void Animator::enterState(int index, double blend) {
    // The blend must be built before state_ and stateTime_ are overwritten. Leaving state 2 after
    // 1.5 seconds with a blend of 0.3 records from 2, fromTime 1.5 and length 0.3. A transition
    // during a blend replaces it, so only the latest outgoing state is remembered.
    blend_ =
        blend > 0 && state_ >= 0
            ? AnimatorBlend{.from = state_, .fromTime = stateTime_, .length = blend, .elapsed = 0}
            : AnimatorBlend{};
    state_ = index;
    stateTime_ = 0;
    justEntered_ = true;
}

const AnimatorStateSpec* Animator::currentState() const {
    // The upper bound matters because the controller field can be replaced without a restart,
    // leaving an index the new controller doesn't have.
    if (!controller_ || state_ < 0 || state_ >= static_cast<int>(controller_->states().size())) {
        return nullptr;
    }
    return &controller_->states()[static_cast<std::size_t>(state_)];
}

std::string Animator::currentStateName() const {
    const AnimatorStateSpec* s = currentState();
    return s ? s->name : std::string();
}

bool Animator::holds(const AnimatorCondition& c) const {
    const double v = read(c.parameter);
    switch (c.op) {
    case AnimatorConditionOp::IsSet:
        return v != 0;
    case AnimatorConditionOp::IsFalse:
        return v == 0;
    case AnimatorConditionOp::Equal:
        return v == c.value;
    case AnimatorConditionOp::NotEqual:
        return v != c.value;
    case AnimatorConditionOp::Greater:
        return v > c.value;
    case AnimatorConditionOp::Less:
        return v < c.value;
    case AnimatorConditionOp::AtLeast:
        return v >= c.value;
    case AnimatorConditionOp::AtMost:
        return v <= c.value;
    }
    return false;
}

// Needs a controller; advance checks that first. Transitions from any state are tried before those
// of the playing state, and the first match in the controller's order wins.
const AnimatorTransitionSpec* Animator::findTransition() const {
    const AnimatorStateSpec* playing = currentState();
    const auto ready = [&](const AnimatorTransitionSpec& t) {
        // stateTime_ isn't wrapped, so a looping state counts as ended from its first full cycle
        // onward.
        if (t.atEnd && !(playing && stateTime_ + Time::kDueTolerance >= playing->length)) {
            return false;
        }
        // With no conditions all_of is true, so such a transition is taken as soon as its atEnd
        // test, if it has one, allows.
        return std::all_of(t.conditions.begin(), t.conditions.end(),
                           [&](const AnimatorCondition& c) { return holds(c); });
    };
    for (const auto& t : controller_->transitions()) {
        // Excluding the playing state as target stops a condition that stays true from restarting
        // that state on each advance. The second loop has no such check, so a state can have a
        // transition to itself.
        if (t.from == AnimatorTransitionSpec::kAnyState && t.to != state_ && ready(t)) {
            return &t;
        }
    }
    for (const auto& t : controller_->transitions()) {
        if (t.from == state_ && ready(t)) {
            return &t;
        }
    }
    return nullptr;
}

void Animator::advance(double deltaTime, std::vector<std::string>& events) {
    if (!controller_) {
        return;
    }
    if (!currentState()) {
        restart(); // The controller was replaced through its field.
        if (!currentState()) {
            return;
        }
    }
    // At most one transition is taken per advance, and before time moves. With a length of 1 and
    // steps of 0.5, the second advance reaches the end and the third takes the atEnd transition.
    if (const AnimatorTransitionSpec* t = findTransition()) {
        for (const AnimatorCondition& c : t->conditions) {
            // Only triggers tested by the taken transition are cleared; others stay set for later
            // transitions.
            if (parameterKind(c.parameter) == AnimatorParameterKind::Trigger) {
                resetTrigger(c.parameter);
            }
        }
        enterState(t->to, t->blend);
    }
    const double played = deltaTime * std::max(0.0f, speed_);
    if (played <= 0) {
        // With speed or delta at zero, transitions still happen but justEntered_ stays true, so
        // events at time 0 wait for the first advance that moves the clip.
        return;
    }
    const double from = stateTime_;
    stateTime_ += played;
    // The outgoing clip keeps moving at the same rate during the blend. With a length of 0.4, an
    // elapsed 0.1 gives the playing state a weight of 0.25.
    blend_.fromTime += played;
    blend_.elapsed += played;
    collectEvents(from, stateTime_, justEntered_, events);
    justEntered_ = false;
}

void Animator::collectEvents(double from, double to, bool includeFrom,
                             std::vector<std::string>& events) const {
    const AnimatorStateSpec& s = *currentState();
    constexpr double eps = Time::kDueTolerance;
    // Passed when from < time <= to, within the due tolerance; a state just entered also
    // raises its events at time 0.
    const auto passed = [&](double time) {
        // Both ends shift by the same tolerance and the next call starts where this one ended, so
        // an event near a frame boundary is raised in one frame, not in both.
        return (time > from + eps || (includeFrom && time >= from - eps)) && time <= to + eps;
    };
    if (!s.loop) {
        for (const auto& e : s.events) {
            if (passed(e.time)) {
                events.push_back(e.operation);
            }
        }
        return;
    }
    // Loop time is unwrapped, so each cycle the step touches is tested. With length 1, a step from
    // 0.9 to 2.1 covers cycles 0 to 2; an event at 0.5 is tested at 0.5, 1.5 and 2.5 and passes
    // once, at 1.5. The tolerance inside floor lets a step ending just short of a cycle's start
    // include that cycle's events at time 0.
    const double firstCycle = std::floor((from + eps) / s.length);
    const double lastCycle = std::floor((to + eps) / s.length);
    for (double cycle = firstCycle; cycle <= lastCycle; ++cycle) {
        for (const auto& e : s.events) {
            if (passed(cycle * s.length + e.time)) {
                events.push_back(e.operation);
            }
        }
    }
}

Vector3 Animator::rootMotionVelocity() const {
    const AnimatorStateSpec* s = currentState();
    if (!s) {
        return Vector3::zero();
    }
    // The speed floor matches the one in advance, so a negative speed stops the movement along
    // with the clip.
    return transform().rotation() * s->rootVelocity * std::max(0.0f, speed_);
}

// ---------------------------------------------------------------------------------------
// Inverse kinematics.

void Animator::beginIKPass() {
    // Goals go back to zero weight, so a hook must set them again in each pass. The look-at
    // position keeps its last value; only its weight is cleared.
    goals_ = {};
    lookAtWeight_ = 0;
}

void Animator::setIKPosition(IKGoal goal, Vector3 position) {
    // Position and weight are set independently: after the pass begins, a position alone leaves
    // the weight at 0.
    goalState(goal).position = position;
}
void Animator::setIKPositionWeight(IKGoal goal, float weight) {
    goalState(goal).positionWeight = std::clamp(weight, 0.0f, 1.0f);
}
void Animator::setIKRotation(IKGoal goal, Quaternion rotation) {
    goalState(goal).rotation = rotation;
}
void Animator::setIKRotationWeight(IKGoal goal, float weight) {
    goalState(goal).rotationWeight = std::clamp(weight, 0.0f, 1.0f);
}
void Animator::setLookAtWeight(float weight) {
    lookAtWeight_ = std::clamp(weight, 0.0f, 1.0f);
}

} // namespace canopy
