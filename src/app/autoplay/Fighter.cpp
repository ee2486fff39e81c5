#include "app/autoplay/Fighter.hpp"

#include "app/autoplay/ScreenReading.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace canopy::autoplay {

namespace {

constexpr std::string_view kPlayerBar = "PlayerHolder/Player/PlayerHud/HealthBar";

// What the walkthrough teaches about a spearman: he starts his swing once the player is
// within 2.5 m, thrusts a third of a second into it, and his spear reaches 2.4 m ahead of
// him, onto a body standing up to 2.9 m off; a blow that lands stuns him for 0.4 s, after
// which his swing starts afresh. The blade's reach: at a standing strike it goes out 0.2 s
// after the press and comes back at 0.45 s; it meets a warrior whose centre is 1.35 to
// 1.95 m ahead (clear of him at rest, in him at the swing's end).

/// An awake warrior this close (and coming on) makes the bot stand and fight, metres.
constexpr float kEngage = 8.0f;
/// Within this, a warrior is watched even while he stands (he may be about to come on).
constexpr float kWatch = 3.5f;
/// Closing faster than this, metres a second, a warrior is coming on.
constexpr float kComing = 0.8f;
/// Standing in this, a warrior that does not come on is about to thrust: get out.
constexpr float kSpearReach = 3.0f;
/// Closer than this the blade rests inside him and cannot strike.
constexpr float kTooClose = 1.45f;
/// Where the blade meets a warrior coming on, metres from the player's centre.
constexpr float kStrikeAt = 1.85f;
/// Press this long before he gets there: the blade goes out 0.2 s after the press (and a
/// frame for the press to register), and stays out until 0.45 s.
constexpr double kStrikeLead = 0.32;
/// How far ahead the bot reckons where a warrior coming on will be, seconds at most.
constexpr double kLookAhead = 1.0;
/// Degrees off a warrior the player may face and still strike him; the stick's deflection
/// that turns the player.
constexpr float kFaceSlack = 10.0f;
constexpr float kTurnStick = 0.25f;
/// A standing strike locks the player for 0.7 s (0.75 s with the spear).
constexpr double kSwingSeconds = 0.75;
/// A roll lasts 0.6 s at 8 m/s; a frame or two more before the next decision.
constexpr double kRollSeconds = 0.65;
constexpr float kRollLength = 4.8f;
/// The dash stick is pushed fully this long to start a roll (its smoothed value, moving 3 a
/// second, has to pass 0.5), then eased back.
constexpr double kPushSeconds = 0.15;
/// The dash stick rests this far out between rolls: short of a roll, but the character
/// keeps the way to roll (which it does not take in while locked by a blow or a hit).
constexpr float kLightDash = 0.3f;
/// A roll's path stays this far from the centre of a "Failed" zone (a 4 m box).
constexpr float kHazardClearance = 4.0f;
/// Two awake warriors this close make the bot roll away from both.
constexpr float kCrowd = 4.5f;
/// A bar this much lower than before has taken a hit.
constexpr float kBarDrop = 0.005f;
/// Moved or turned this much between two frames: awake.
constexpr float kStirDistance = 0.01f;
constexpr float kStirDegrees = 0.5f;

/// The flat unit direction from `from` to `to`; zero when they meet.
Vector3 flatDirection(Vector3 from, Vector3 to) {
    const float dx = to.x - from.x;
    const float dz = to.z - from.z;
    const float length = std::hypot(dx, dz);
    if (length < 1e-4f) {
        return {};
    }
    return {dx / length, 0, dz / length};
}

Vector3 rotated(Vector3 d, float degrees) {
    const float c = std::cos(degrees * kDegrees);
    const float s = std::sin(degrees * kDegrees);
    // Turning by +degrees about up, as yaw grows (from +z towards +x).
    return {d.x * c + d.z * s, 0, -d.x * s + d.z * c};
}

std::optional<float> barFill(const PlayerView& view, std::string_view path) {
    for (const SeenWidget& w : view.widgetsAt(path)) {
        if (w.kind == SeenWidgetKind::Image) {
            return w.fill;
        }
    }
    return std::nullopt;
}

} // namespace

Fighter::Fighter(double frameTime) : frameTime_(frameTime > 0 ? frameTime : 1.0 / 60.0) {}

void Fighter::reset() {
    tracks_.clear();
    phase_ = Phase::Ready;
    phaseFrames_ = 0;
    swingAt_.clear();
    lastHealth_.reset();
    stillFrames_ = 0;
}

bool Fighter::beaten(const PlayerView& view, const std::string& path) {
    const auto fill = barFill(view, path + "/HealthBar");
    return fill && *fill <= kBarDrop;
}

std::vector<Foe> Fighter::look(const PlayerView& view, const std::string& level) {
    std::vector<Foe> foes;
    std::map<std::string, Track> seen;
    for (const SeenObject& o : view.tagged("Enemy", {})) {
        if (!o.path.starts_with(level + "/")) {
            continue;
        }
        Track now{o.position, o.yaw, 1, false};
        Foe foe{o.path, o.position, {}, barFill(view, o.path + "/HealthBar").value_or(1.0f)};
        if (const auto it = tracks_.find(o.path); it != tracks_.end()) {
            const Track& before = it->second;
            now.seen = before.seen + 1;
            const float moved = flatDistance(before.position, o.position);
            const float turned = std::abs(wrapDegrees(o.yaw - before.yaw));
            now.awake = before.awake ||
                        (before.seen >= 2 && (moved > kStirDistance || turned > kStirDegrees));
            const float dt = static_cast<float>(frameTime_);
            foe.velocity = {(o.position.x - before.position.x) / dt, 0,
                            (o.position.z - before.position.z) / dt};
        }
        foe.awake = now.awake;
        seen.emplace(o.path, now);
        foes.push_back(std::move(foe));
    }
    tracks_ = std::move(seen);
    return foes;
}

bool Fighter::act(const PlayerView& view, BotInput& input, const SeenObject& me,
                  const std::string& level, std::optional<Vector3> onward) {
    FightSight sight{me.position,       me.yaw, barFill(view, kPlayerBar).value_or(1.0f),
                     look(view, level), {},     onward};
    for (const SeenObject& zone : view.tagged("Failed", me.position)) {
        sight.hazards.push_back(zone.position);
    }
    const auto landingClear = [&](Vector3 landing) {
        const std::vector<Vector3> corners = view.path(me.position, landing);
        if (corners.empty() || flatDistance(corners.back(), landing) > 0.6f) {
            return false;
        }
        float length = 0;
        for (std::size_t i = 1; i < corners.size(); ++i) {
            length += flatDistance(corners[i - 1], corners[i]);
        }
        return length < flatDistance(me.position, landing) * 1.3f + 0.3f;
    };
    const FightMove move = decide(sight, landingClear);
    if (!move.engaged) {
        input.dash(0, 0);
        return false;
    }
    // The dash stick's up rolls away from the camera.
    const Vector2 stick = cameraStick(view, move.stickX, move.stickZ);
    const Vector2 dash = cameraStick(view, move.dashX, move.dashZ);
    input.steer(stick.x * move.stickAmount, stick.y * move.stickAmount);
    input.dash(dash.x * move.dashAmount, -dash.y * move.dashAmount);
    if (move.strike) {
        input.pressButton("AttackR");
    }
    return true;
}

FightMove Fighter::decide(const FightSight& sight,
                          const std::function<bool(Vector3)>& landingClear) {
    const bool hurt = lastHealth_ && sight.health < *lastHealth_ - kBarDrop;
    lastHealth_ = sight.health;
    if (const auto rolling = keepRolling()) {
        return settle(*rolling);
    }
    const Closest closest = closestFoes(sight);
    if (const auto swinging = keepSwinging(sight, hurt)) {
        return settle(*swinging);
    }
    return settle(engage(sight, closest, hurt, landingClear));
}

FightMove Fighter::settle(FightMove move) {
    stillFrames_ = move.stickAmount == 0 ? stillFrames_ + 1 : 0;
    return move;
}

std::optional<FightMove> Fighter::keepRolling() {
    if (phase_ != Phase::Rolling) {
        return std::nullopt;
    }
    ++phaseFrames_;
    if (phaseFrames_ < static_cast<int>(kRollSeconds / frameTime_)) {
        return dashing(phaseFrames_ < static_cast<int>(kPushSeconds / frameTime_) ? 1.0f
                                                                                  : kLightDash);
    }
    phase_ = Phase::Ready;
    phaseFrames_ = 0;
    return std::nullopt;
}

Fighter::Closest Fighter::closestFoes(const FightSight& sight) {
    Closest c;
    for (const Foe& f : sight.foes) {
        if (!f.awake || f.health <= kBarDrop) {
            continue;
        }
        const float d = flatDistance(sight.me, f.position);
        if (d < kCrowd) {
            ++c.crowd;
            c.crowdCentre = c.crowdCentre + f.position;
        }
        if (d < c.distance) {
            c.distance = d;
            c.foe = &f;
        }
    }
    return c;
}

std::optional<FightMove> Fighter::keepSwinging(const FightSight& sight, bool hurt) {
    if (phase_ != Phase::Swinging) {
        return std::nullopt;
    }
    ++phaseFrames_;
    const Foe* struck = nullptr;
    for (const Foe& f : sight.foes) {
        if (f.path == swingAt_) {
            struck = &f;
        }
    }
    // Locked by the swing, the character rolls the way the dash stick showed before it.
    const bool landed = !struck || struck->health < foeHealthAtSwing_ - kBarDrop;
    if (landed || hurt) {
        return roll({wayX_, 0, wayZ_});
    }
    if (phaseFrames_ < static_cast<int>(kSwingSeconds / frameTime_)) {
        return dashing(kLightDash);
    }
    phase_ = Phase::Ready;
    phaseFrames_ = 0;
    return std::nullopt;
}

FightMove Fighter::engage(const FightSight& sight, const Closest& closest, bool hurt,
                          const std::function<bool(Vector3)>& landingClear) {
    const Foe* foe = closest.foe;
    if (!foe || closest.distance > kEngage) {
        return {};
    }
    if (hurt) {
        return roll(wayOut(sight, foe->position, false, landingClear));
    }
    if (closest.crowd >= 2) {
        const auto crowd = static_cast<float>(closest.crowd);
        const Vector3 centre{closest.crowdCentre.x / crowd, 0, closest.crowdCentre.z / crowd};
        return roll(wayOut(sight, centre, false, landingClear));
    }
    const Vector3 toMe = flatDirection(foe->position, sight.me);
    const float closing = foe->velocity.x * toMe.x + foe->velocity.z * toMe.z;
    if (closest.distance < kTooClose || (closest.distance < kSpearReach && closing < kComing)) {
        return roll(wayOut(sight, foe->position, false, landingClear));
    }
    if (closing < kComing && closest.distance > kWatch) {
        return {}; // Awake but not coming: the walkthrough's step goes on.
    }
    return ready(sight, *foe, landingClear);
}

FightMove Fighter::ready(const FightSight& sight, const Foe& foe,
                         const std::function<bool(Vector3)>& landingClear) {
    // Keeps the way out after the blow ready on the dash stick, clear of quicksand and walls.
    const Vector3 way = wayOut(sight, foe.position, true, landingClear);
    wayX_ = way.x;
    wayZ_ = way.z;
    FightMove move = dashing(kLightDash);
    const float d = flatDistance(sight.me, foe.position);
    const Vector3 toFoe = flatDirection(sight.me, foe.position);
    const float closing = -(foe.velocity.x * toFoe.x + foe.velocity.z * toFoe.z);
    const double arrival =
        closing > kComing ? (d - kStrikeAt) / closing : std::numeric_limits<double>::infinity();
    // Faces where he will be when the blade meets him: a warrior coming on round someone in
    // his way (a villager who follows the player) does not come straight.
    const float ahead = static_cast<float>(std::clamp(arrival, 0.0, kLookAhead));
    const Vector3 meeting{foe.position.x + foe.velocity.x * ahead, 0,
                          foe.position.z + foe.velocity.z * ahead};
    const Vector3 toMeeting = flatDirection(sight.me, meeting);
    const float error = turnToward(toMeeting.x, toMeeting.z, sight.yaw);
    if (arrival <= kStrikeLead + frameTime_ && std::abs(error) <= kFaceSlack && stillFrames_ >= 2) {
        move.strike = true;
        phase_ = Phase::Swinging;
        phaseFrames_ = 0;
        swingAt_ = foe.path;
        foeHealthAtSwing_ = foe.health;
        return move;
    }
    if (std::abs(error) > kFaceSlack * 0.6f && arrival > kStrikeLead + 0.15) {
        move.stickX = toMeeting.x;
        move.stickZ = toMeeting.z;
        move.stickAmount = kTurnStick;
    }
    return move;
}

Vector3 Fighter::wayOut(const FightSight& sight, Vector3 awayFrom, bool stunned,
                        const std::function<bool(Vector3)>& landingClear) {
    Vector3 away = flatDirection(awayFrom, sight.me);
    if (away.x == 0 && away.z == 0) {
        // Standing on it: backwards.
        away = {-std::sin(sight.yaw * kDegrees), 0, -std::cos(sight.yaw * kDegrees)};
    }
    const auto clear = [&](Vector3 dir) {
        for (const float share : {0.5f, 1.0f}) {
            const Vector3 p = sight.me + dir * (kRollLength * share);
            for (const Vector3& h : sight.hazards) {
                if (flatDistance(p, h) < kHazardClearance) {
                    return false;
                }
            }
        }
        return !landingClear || landingClear(sight.me + dir * kRollLength);
    };
    std::vector<Vector3> ways;
    if (stunned && sight.onward && flatDistance(sight.me, *sight.onward) > kRollLength) {
        const Vector3 goal = flatDirection(sight.me, *sight.onward);
        for (float turn = -90; turn <= 90; turn += 15) {
            ways.push_back(rotated(away, turn));
        }
        std::stable_sort(ways.begin(), ways.end(), [&](Vector3 a, Vector3 b) {
            return a.x * goal.x + a.z * goal.z > b.x * goal.x + b.z * goal.z;
        });
    }
    for (const float turn :
         {0.0f, 35.0f, -35.0f, 70.0f, -70.0f, 105.0f, -105.0f, 140.0f, -140.0f}) {
        ways.push_back(rotated(away, turn));
    }
    for (const Vector3& dir : ways) {
        if (clear(dir)) {
            return dir;
        }
    }
    return away;
}

FightMove Fighter::roll(Vector3 way) {
    phase_ = Phase::Rolling;
    phaseFrames_ = 0;
    wayX_ = way.x;
    wayZ_ = way.z;
    return dashing(1.0f);
}

FightMove Fighter::dashing(float amount) const {
    FightMove move;
    move.engaged = true;
    move.dashX = wayX_;
    move.dashZ = wayZ_;
    move.dashAmount = amount;
    return move;
}

} // namespace canopy::autoplay
