#pragma once
// An animation controller: the parameters a character's animator holds, its states (each a
// clip with a length, looping, a root velocity and named events) and the transitions
// between them. A data asset of assets/animation/; depends on the registry and the math.
//
// The file keeps every entry on one line, so a controller reads like a table:
//
//   { "type": "AnimatorController", "fields": {
//       "parameters": ["trigger WeaponUnsheathTrigger", "bool Moving", "int Weapon = -1",
//                      "float Velocity Z = 0"],
//       "entry": "Idle",
//       "states": ["Idle 1.0 loop",
//                  "Run 0.8 loop root 0 0 6",
//                  "Unsheath 0.8 event 0.4 WeaponSwitch"],
//       "transitions": ["any -> Unsheath when WeaponUnsheathTrigger",
//                       "Unsheath -> Idle at end",
//                       "Idle -> Run when Moving && Velocity Z > 0.1",
//                       "Run -> Idle when !Moving"] } }
//
// parameters   KIND NAME [= DEFAULT]; KIND is bool, int, float or trigger; NAME is the rest
//              of the line and may hold spaces ("Velocity Z"); defaults are false / 0.
// entry        the state a (re)started animator plays first; the first state when absent.
// states       NAME LENGTH [loop] [root X Y Z] [clip CLIP] [event TIME OPERATION]...; LENGTH
//              in seconds (above 0), root velocity in the object's own axes (units per
//              second), the clip of the character's model that poses it (the state's own
//              name when not given; the clip is stretched to the state's length), event
//              times from 0 to LENGTH. A state's name is one word.
// transitions  FROM -> TO [at end] [blend SECONDS] [when CONDITION && CONDITION ...]; FROM is
//              a state or "any". "at end" waits until the state has played its length once;
//              the drawn pose passes from the old state's clip to the new one's over the
//              blend (0.15 s when not given; it changes nothing else). Conditions:
//              NAME (a trigger is set, a bool is true), !NAME (a bool is false), or
//              NAME OP VALUE with OP one of == != > < >= <= (bools take true/false and only
//              == and !=; ints take whole numbers). A transition needs "at end" or a condition.
// Any-state transitions are tried first, then those of the playing state, each in file
// order; the first whose conditions hold is taken and resets the triggers it tested. An
// any-state transition never restarts the state already playing (list "X -> X" for that).
// Each frame an animator takes at most one transition, before its clip advances. An event is
// raised in the frame that passes its time (one at 0 in the frame its state starts playing),
// once per cycle of a looping clip.

#include "platform/data/Asset.hpp"
#include "platform/math/Vector3.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace canopy {

template <class T> class TypeBuilder;

enum class AnimatorParameterKind { Bool, Int, Float, Trigger };

struct AnimatorParameterSpec {
    std::string name;
    AnimatorParameterKind kind = AnimatorParameterKind::Float;
    double defaultValue = 0; // Bools and triggers: 0 or 1.
};

struct AnimationEventSpec {
    double time = 0;
    std::string operation;
};

struct AnimatorStateSpec {
    std::string name;
    double length = 1;
    bool loop = false;
    Vector3 rootVelocity;
    std::string clip;                       // The model's clip that poses the state.
    std::vector<AnimationEventSpec> events; // In file order.
};

enum class AnimatorConditionOp { IsSet, IsFalse, Equal, NotEqual, Greater, Less, AtLeast, AtMost };

struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionOp op = AnimatorConditionOp::IsSet;
    double value = 0;
};

struct AnimatorTransitionSpec {
    static constexpr int kAnyState = -1;
    int from = kAnyState; // A state index, or kAnyState.
    int to = 0;
    static constexpr double kDefaultBlend = 0.15;
    bool atEnd = false;
    double blend = kDefaultBlend; // Seconds over which the drawn pose passes to the new state.
    std::vector<AnimatorCondition> conditions;
};

class AnimatorController : public Asset {
public:
    static void describe(TypeBuilder<AnimatorController>& t);

    /// Reads the lines of the fields; a bad line raises LoadError naming the field and entry.
    void onLoaded() override;

    const std::vector<AnimatorParameterSpec>& parameters() const { return parameters_; }
    const std::vector<AnimatorStateSpec>& states() const { return states_; }
    const std::vector<AnimatorTransitionSpec>& transitions() const { return transitions_; }
    /// The index of the entry state; -1 for a controller without states.
    int entryState() const { return entryIndex_; }
    int findState(std::string_view name) const;
    const AnimatorParameterSpec* findParameter(std::string_view name) const;

private:
    void readParameter(const std::string& line);
    void readState(const std::string& line);
    void readTransition(const std::string& line);
    AnimatorCondition readCondition(std::string_view text) const;
    int requireState(std::string_view name) const;

    // As written in the file.
    std::vector<std::string> parameterLines_;
    std::vector<std::string> stateLines_;
    std::vector<std::string> transitionLines_;
    std::string entry_;

    // As read by onLoaded.
    std::vector<AnimatorParameterSpec> parameters_;
    std::vector<AnimatorStateSpec> states_;
    std::vector<AnimatorTransitionSpec> transitions_;
    int entryIndex_ = -1;
};

} // namespace canopy
