#pragma once
// Climbing a ladder as a player does through the action panel: walk to the ladder's foot, press
// "Climb", hold the stick up for one climb-up step, let go, press "Climb Off Top", then walk on
// over the top. The decisions are plain data (decide) so they can be checked without a game;
// act() reads them off PlayerView and carries them out through BotInput. Depends on BotInput,
// Gestures and PlayerView.

#include "app/PlayerView.hpp"
#include "app/autoplay/BotInput.hpp"

#include <optional>

namespace canopy::autoplay {

/// What the climber sees in a frame.
struct ClimbSight {
    Vector3 me; // The player's position.
    std::optional<Vector3>
        foot;                 // Where to stand to climb the nearest ladder; empty when none shows.
    bool climbShown = false;  // The panel drew "Climb".
    bool offTopShown = false; // The panel drew "Climb Off Top".
};

enum class ClimbAct {
    WalkToFoot,  // Steer to the ladder's foot.
    PressClimb,  // Tap "Climb" and start holding the stick up.
    HoldUp,      // Keep holding the stick up.
    Release,     // Let go of the stick.
    PressOffTop, // Tap "Climb Off Top".
    Wait,        // Hands off: the climb's own motion carries the character.
    WalkOnTop,   // On the top: steer to the step's target.
};

class Climber {
public:
    /// `frameTime` is the unscaled seconds of a frame.
    explicit Climber(double frameTime) : frameTime_(frameTime > 0 ? frameTime : 1.0 / 60.0) {}

    /// The next move, given what shows; advances the climb by one frame.
    ClimbAct decide(const ClimbSight& sight);
    /// Decides and carries out the move; answers where to walk (the foot or, on the top,
    /// `target`) when the move is a walk, which the caller steers along a path.
    std::optional<Vector3> act(const PlayerView& view, BotInput& input, Vector3 me, Vector3 target);
    /// Between the press of "Climb" and standing on the top (or giving up): the climb holds
    /// the controls.
    bool onLadder() const {
        return phase_ == Phase::Holding || phase_ == Phase::Released || phase_ == Phase::Leaving;
    }
    /// Up on the top and inside the step's zone (which stays: what it lit shows next).
    bool reached(Vector3 me, Vector3 target) const;
    /// Back to the start, for the next climb.
    void reset() {
        phase_ = Phase::Approach;
        frames_ = 0;
        settle_ = 0;
    }

private:
    enum class Phase { Approach, Holding, Released, Leaving, OnTop };
    int framesFor(double seconds) const;

    double frameTime_;
    Phase phase_ = Phase::Approach;
    int frames_ = 0; // Frames spent in the current phase.
    int settle_ = 0; // Frames stood on the top while leaving the ladder.
};

} // namespace canopy::autoplay
