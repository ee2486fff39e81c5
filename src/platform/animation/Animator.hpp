#pragma once
// A character's animator: named bool, int, float and trigger parameters, the state machine
// of its AnimatorController, playback speed, root motion on or off, and the inverse-
// kinematics goals that components set during the IK pass. The AnimationSystem service
// drives it each frame; depends on the scene model and the controller asset.
//
// Parameters are numbers with a kind. A name the controller declares keeps its declared
// kind and starts at its default; any other name is recorded with the kind of its first
// write. Every accessor reads or writes any kind, converting (a bool reads as 0 or 1, a
// float written to an int is truncated); a name never written and never declared reads as
// 0 / false. Nothing is logged for either case. A trigger stays set until a transition
// that tests it is taken or it is reset.
//
// Activating the object (or enabling the animator) restarts the state machine at its entry
// state; parameter values are kept.

#include "platform/animation/AnimatorController.hpp"
#include "platform/math/Quaternion.hpp"
#include "platform/math/Vector3.hpp"
#include "platform/scene/Component.hpp"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace canopy {

enum class IKGoal { LeftFoot, RightFoot, LeftHand, RightHand };

/// One goal of the IK pass; the weights say how strongly the limb follows it (0 to 1).
struct IKGoalState {
    Vector3 position;
    Quaternion rotation;
    float positionWeight = 0;
    float rotationWeight = 0;
};

/// The state the drawn pose is passing from: its index (-1: none), how long it had played,
/// and how far into the transition's blend the playing state has come.
struct AnimatorBlend {
    int from = -1;
    double fromTime = 0;
    double length = 0;
    double elapsed = 0;

    /// How much of the pose is the playing state's, 0 to 1.
    float weight() const {
        return from < 0 || elapsed >= length ? 1.0f : static_cast<float>(elapsed / length);
    }
};

class CharacterPose;

class Animator : public Component {
public:
    static void describe(TypeBuilder<Animator>& t);
    Animator();
    ~Animator() override;

    // Parameters.
    void setBool(const std::string& name, bool value);
    bool getBool(const std::string& name) const;
    void setInteger(const std::string& name, int value);
    int getInteger(const std::string& name) const;
    void setFloat(const std::string& name, float value);
    float getFloat(const std::string& name) const;
    void setTrigger(const std::string& name);
    void resetTrigger(const std::string& name);
    bool isTriggerSet(const std::string& name) const;
    /// The kind of a declared or written parameter; empty for a name never seen.
    std::optional<AnimatorParameterKind> parameterKind(const std::string& name) const;

    /// Whether setTrigger(name) was called since the start of the last frame (or, between
    /// frames, of the frame just run): what scenarios check with `expect fired`.
    bool wasTriggerFiredLastFrame(const std::string& name) const;
    /// Those trigger names, sorted.
    std::vector<std::string> triggersFiredLastFrame() const;

    // Playback.
    float speed() const { return speed_; }
    /// Scales clip time and root motion; values below 0 play as 0.
    void setSpeed(float speed) { speed_ = speed; }
    bool applyRootMotion() const { return applyRootMotion_; }
    void setApplyRootMotion(bool on) { applyRootMotion_ = on; }
    const AssetRef<AnimatorController>& controller() const { return controller_; }
    /// Replaces the controller and restarts at its entry state.
    void setController(AssetRef<AnimatorController> controller);

    /// The playing state; null without a controller or states.
    const AnimatorStateSpec* currentState() const;
    /// The playing state's index in the controller; -1 without one.
    int currentStateIndex() const { return currentState() ? state_ : -1; }
    /// The playing state's name, or empty.
    std::string currentStateName() const;
    /// Seconds the playing state has played (scaled by speed), not wrapped for loops.
    double stateTime() const { return stateTime_; }
    /// The drawn pose of the character's skinned model, where the runtime draws; null in a
    /// headless run and for an animator without one.
    const CharacterPose* characterPose() const { return pose_.get(); }
    /// The blend of the drawn pose out of the state played before the last transition.
    const AnimatorBlend& blend() const { return blend_; }

    // Inverse kinematics; goals are cleared before each pass, so set them from
    // onInverseKinematics. The getters read what the last pass left.
    void setIKPosition(IKGoal goal, Vector3 position);
    void setIKPositionWeight(IKGoal goal, float weight);
    void setIKRotation(IKGoal goal, Quaternion rotation);
    void setIKRotationWeight(IKGoal goal, float weight);
    Vector3 getIKPosition(IKGoal goal) const { return goalState(goal).position; }
    float getIKPositionWeight(IKGoal goal) const { return goalState(goal).positionWeight; }
    Quaternion getIKRotation(IKGoal goal) const { return goalState(goal).rotation; }
    float getIKRotationWeight(IKGoal goal) const { return goalState(goal).rotationWeight; }
    void setLookAtPosition(Vector3 position) { lookAtPosition_ = position; }
    void setLookAtWeight(float weight);
    Vector3 lookAtPosition() const { return lookAtPosition_; }
    float lookAtWeight() const { return lookAtWeight_; }

protected:
    void onEnable() override;

private:
    friend class AnimationSystem;

    struct Parameter {
        AnimatorParameterKind kind = AnimatorParameterKind::Float;
        double value = 0;
    };

    /// One frame of the state machine: takes a transition if one holds, advances the clip
    /// by `deltaTime` × speed and appends the operations of the events it passed.
    void advance(double deltaTime, std::vector<std::string>& events);
    /// The root velocity of the playing state in world space, times speed; zero without one.
    Vector3 rootMotionVelocity() const;
    void beginIKPass();

    void restart();
    void enterState(int index, double blend = 0);
    const AnimatorTransitionSpec* findTransition() const;
    bool holds(const AnimatorCondition& condition) const;
    void collectEvents(double from, double to, bool includeFrom,
                       std::vector<std::string>& events) const;
    double read(const std::string& name) const;
    void write(const std::string& name, AnimatorParameterKind kind, double value);
    std::uint64_t frameStamp() const;
    const IKGoalState& goalState(IKGoal goal) const {
        return goals_[static_cast<std::size_t>(goal)];
    }
    IKGoalState& goalState(IKGoal goal) { return goals_[static_cast<std::size_t>(goal)]; }

    // Registered fields.
    AssetRef<AnimatorController> controller_;
    float speed_ = 1;
    bool applyRootMotion_ = false;

    std::map<std::string, Parameter, std::less<>> parameters_;
    std::map<std::string, std::uint64_t, std::less<>> triggerStamps_; // Frame of last set.
    int state_ = -1;
    double stateTime_ = 0;
    bool justEntered_ = true; // Events at time 0 fire on the first advance.
    AnimatorBlend blend_;
    /// The drawn skeleton's pose, made by the animation service where the runtime draws.
    std::unique_ptr<CharacterPose> pose_;
    bool poseSought_ = false; // Whether a skinned model has been looked for since enabling.
    std::array<IKGoalState, 4> goals_{};
    Vector3 lookAtPosition_;
    float lookAtWeight_ = 0;
};

} // namespace canopy
