#include "app/autoplay/Climber.hpp"

#include "app/autoplay/Gestures.hpp"
#include "app/autoplay/ScreenReading.hpp"

#include <cmath>

namespace canopy::autoplay {

namespace {

/// How far in front of a ladder its foot is, metres: where a player stands to take hold.
constexpr float kFootOffset = 0.9f;
/// "Climb" is pressed this close to the foot (the ladder's own volume decides whether it shows).
constexpr float kFootReach = 1.5f;
/// One climb-up step: the stick is held up this long from the press of "Climb".
constexpr double kClimbUpSeconds = 2.0;
/// Without "Climb Off Top" this long after letting go, the climb did not take: start again.
constexpr double kNoHoldSeconds = 1.0;
/// Above this height the character is on a top (the lookout's is at 4 m), below the other one
/// it has come down.
constexpr float kOnTopHeight = 3.5f;
constexpr float kDownHeight = 2.0f;
/// The climb off the top takes under 4 s and the landing under one; past this it failed.
constexpr double kLeaveSeconds = 6.0;
/// On the top, the step's zone counts as entered this close to its centre, metres (the zones
/// are 4 m across).
constexpr float kZoneReached = 1.0f;
/// Once up, this long hands off so that the landing settles before walking on.
constexpr double kSettleSeconds = 0.5;

bool drawn(const PlayerView& view, std::string_view label) {
    for (const SeenGuiControl& c : view.guiControls()) {
        if (c.label == label && c.kind == SeenGuiKind::Button) {
            return true;
        }
    }
    return false;
}

} // namespace

bool Climber::reached(Vector3 me, Vector3 target) const {
    return phase_ == Phase::OnTop && me.y > kDownHeight && flatDistance(me, target) < kZoneReached;
}

int Climber::framesFor(double seconds) const {
    return static_cast<int>(std::ceil(seconds / frameTime_));
}

ClimbAct Climber::decide(const ClimbSight& sight) {
    ++frames_;
    const auto enter = [this](Phase p) {
        phase_ = p;
        frames_ = 0;
        settle_ = 0;
    };
    switch (phase_) {
    case Phase::Approach:
        if (sight.me.y > kOnTopHeight) {
            enter(Phase::OnTop);
            return ClimbAct::WalkOnTop;
        }
        if (sight.climbShown && sight.foot && flatDistance(sight.me, *sight.foot) < kFootReach) {
            enter(Phase::Holding);
            return ClimbAct::PressClimb;
        }
        return ClimbAct::WalkToFoot;
    case Phase::Holding:
        if (frames_ < framesFor(kClimbUpSeconds)) {
            return ClimbAct::HoldUp;
        }
        enter(Phase::Released);
        return ClimbAct::Release;
    case Phase::Released:
        if (sight.offTopShown) {
            enter(Phase::Leaving);
            return ClimbAct::PressOffTop;
        }
        if (frames_ >= framesFor(kNoHoldSeconds)) {
            enter(Phase::Approach);
        }
        return ClimbAct::Wait;
    case Phase::Leaving:
        // Up once the panel no longer offers the climb's moves and the character stands high.
        if (sight.me.y > kOnTopHeight && !sight.offTopShown) {
            if (++settle_ >= framesFor(kSettleSeconds)) {
                enter(Phase::OnTop);
                return ClimbAct::WalkOnTop;
            }
            return ClimbAct::Wait;
        }
        settle_ = 0;
        if (frames_ >= framesFor(kLeaveSeconds)) {
            // Still on the ladder, or back at its foot: try the top again, or take hold again.
            enter(sight.offTopShown ? Phase::Released : Phase::Approach);
        }
        return ClimbAct::Wait;
    case Phase::OnTop:
        if (sight.me.y < kDownHeight) {
            enter(Phase::Approach);
            return ClimbAct::WalkToFoot;
        }
        return ClimbAct::WalkOnTop;
    }
    return ClimbAct::Wait;
}

std::optional<Vector3> Climber::act(const PlayerView& view, BotInput& input, Vector3 me,
                                    Vector3 target) {
    ClimbSight sight{.me = me,
                     .foot = std::nullopt,
                     .climbShown = drawn(view, "Climb"),
                     .offTopShown = drawn(view, "Climb Off Top")};
    const std::vector<SeenObject> ladders = view.named("Ladder", target);
    if (!ladders.empty()) {
        const SeenObject& ladder = ladders.front();
        sight.foot = Vector3{ladder.position.x - ladder.forward.x * kFootOffset, ladder.position.y,
                             ladder.position.z - ladder.forward.z * kFootOffset};
    }
    const ClimbAct act = decide(sight);
    switch (act) {
    case ClimbAct::WalkToFoot:
        if (sight.foot) {
            return sight.foot;
        }
        input.steer(0, 0);
        return std::nullopt;
    case ClimbAct::PressClimb:
        // The stick goes up with the press: the climb-up step starts once the hold is taken.
        tapGui(input, view, "Climb");
        input.steer(0, 1);
        return std::nullopt;
    case ClimbAct::HoldUp:
        input.steer(0, 1);
        return std::nullopt;
    case ClimbAct::PressOffTop:
        input.steer(0, 0);
        tapGui(input, view, "Climb Off Top");
        return std::nullopt;
    case ClimbAct::Release:
    case ClimbAct::Wait:
        input.steer(0, 0);
        return std::nullopt;
    case ClimbAct::WalkOnTop:
        return target;
    }
    return std::nullopt;
}

} // namespace canopy::autoplay
