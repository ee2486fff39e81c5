#include "app/autoplay/Bot.hpp"

#include "app/autoplay/Counters.hpp"
#include "app/autoplay/Gestures.hpp"
#include "app/autoplay/ScreenReading.hpp"
#include "app/autoplay/Sidestep.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string_view>
#include <utility>

namespace canopy::autoplay {

namespace {

constexpr std::string_view kPlayer = "PlayerHolder/Player";
/// Frames the bot leaves a menu alone after tapping it, so the tap has taken.
constexpr int kTapCooldown = 12;
/// Seconds between two standing strikes.
constexpr double kStrikeInterval = 0.3;
/// How far from a tree's, a stone's or an enemy's centre the bot stands to strike it: the
/// weapon's volume clear of it at rest and inside it at the swing's end, metres.
constexpr float kTreeReach = 1.55f;
/// The weapon's volume reaches this far ahead at rest and at the end of a swing, metres; a
/// stone's collider radius.
constexpr float kWeaponRest = 0.95f;
constexpr float kWeaponSwing = 1.55f;
constexpr float kStoneRadius = 0.8f;
/// How far from a zone's centre the bot waits while the task is not done yet, metres.
constexpr float kShortOfZone = 5.0f;
/// Within this of where it strikes a stone the bot walks at the slow stick, metres.
constexpr float kSlowDown = 1.0f;
constexpr float kSlowStick = 0.4f;
/// A corner of the path counts as reached this close, metres.
constexpr float kCornerReached = 0.6f;
/// How far from a "Failed" zone's centre the bot starts to veer off, metres (its box is 4 m).
constexpr float kFailedClearance = 5.0f;
/// Degrees off its target the player may face and still strike; the stick's deflection that
/// turns the player towards it.
constexpr float kFacingSlack = 12.0f;
constexpr float kTurnStick = 0.25f;

/// The count of a counter line ("2 / 3" as 2); -1 when it does not show.
int counterValue(const PlayerView& view, std::string_view path) {
    const auto line = counterLine(view, path);
    return line ? line->count : -1;
}

std::string_view counterOf(StepKind kind) {
    switch (kind) {
    case StepKind::Fell:
        return "Hud/TreeCounter/Text";
    case StepKind::Break:
        return "Hud/StoneCounter/Text";
    case StepKind::Fight: // His bar empties at once; the counter line rises only later.
    case StepKind::GoTo:
    case StepKind::Talk:
    case StepKind::Climb:
    case StepKind::Complete:
        break;
    }
    return {};
}

std::string levelPath(int level) {
    return "Levels/Level" + std::to_string(level);
}

/// The shown object of that name in the level's group nearest `from` (a child of a talker's
/// reveal too).
std::optional<SeenObject> findInLevel(const PlayerView& view, int level, std::string_view name,
                                      Vector3 from) {
    const std::string group = levelPath(level) + "/";
    if (auto direct = view.object(group + std::string(name))) {
        return direct;
    }
    for (SeenObject& o : view.named(name, from)) {
        if (o.path.starts_with(group)) {
            return std::move(o);
        }
    }
    return std::nullopt;
}

/// Where the walk goes on to: the first target from the current step on that shows and is
/// not a warrior (the fight rolls that way).
std::optional<Vector3> onward(const PlayerView& view, const LevelWalk& walk, std::size_t from,
                              int level) {
    for (std::size_t i = from; i < walk.steps.size(); ++i) {
        if (walk.steps[i].kind == StepKind::Fight) {
            continue;
        }
        if (const auto t = findInLevel(view, level, walk.steps[i].target, Vector3{})) {
            return t->position;
        }
    }
    return std::nullopt;
}

} // namespace

void Bot::think(const PlayerView& view, BotInput& input) {
    if (input.busy()) {
        return;
    }
    if (cooldown_ > 0) {
        --cooldown_;
        return;
    }
    if (menus(view, input)) {
        input.steer(0, 0);
        cooldown_ = kTapCooldown;
        return;
    }
    if (inLevel_) {
        play(view, input);
    }
}

bool Bot::menus(const PlayerView& view, BotInput& input) {
    switch (walker_.walk(view, input, level_)) {
    case MenuStep::None:
        break; // Nothing of the menus: what the level shows may still want a tap.
    case MenuStep::Tapped:
        return true;
    case MenuStep::LevelStarted:
        inLevel_ = true;
        lastTarget_.reset(); // Nothing of the level before is a target of this one.
        step_ = 0;
        climber_.reset();
        listener_.reset();
        fighter_.reset();
        stepSeen_ = std::numeric_limits<std::size_t>::max();
        nextSeen_.reset();
        return true;
    case MenuStep::Leaving:
        inLevel_ = false;
        return true;
    }
    if (const auto next = conversationNext(view)) {
        tapWidget(input, *next);
        listener_.heard(*next);
        return true;
    }
    return false;
}

void Bot::steerAlong(const PlayerView& view, BotInput& input, float dx, float dz, float amount) {
    const float length = std::hypot(dx, dz);
    if (length < 1e-3f) {
        input.steer(0, 0);
        return;
    }
    const Vector2 stick = cameraStick(view, dx, dz);
    input.steer(stick.x / length * amount, stick.y / length * amount);
}

bool Bot::facing(const PlayerView& view, BotInput& input, const SeenObject& me, float dx,
                 float dz) {
    if (std::abs(turnToward(dx, dz, me.yaw)) <= kFacingSlack) {
        return true;
    }
    steerAlong(view, input, dx, dz, kTurnStick);
    return false;
}

void Bot::steerTo(const PlayerView& view, BotInput& input, const SeenObject& me, Vector3 goal) {
    const std::vector<Vector3> corners = view.path(me.position, goal);
    Vector3 aim = goal;
    for (const Vector3& c : corners) {
        if (flatDistance(c, me.position) > kCornerReached) {
            aim = c;
            break;
        }
    }
    float dx = aim.x - me.position.x;
    float dz = aim.z - me.position.z;
    const float length = std::hypot(dx, dz);
    if (length > 1e-3f) {
        dx /= length;
        dz /= length;
    }
    // Keeps out of "Failed" zones: pushed off each one close by, harder the closer it is.
    for (const SeenObject& zone : view.tagged("Failed", me.position)) {
        const float ax = me.position.x - zone.position.x;
        const float az = me.position.z - zone.position.z;
        const float distance = std::hypot(ax, az);
        if (distance > kFailedClearance || distance < 1e-3f) {
            break;
        }
        const float push = (kFailedClearance - distance) / kFailedClearance * 2.0f;
        dx += ax / distance * push;
        dz += az / distance * push;
    }
    sidestep(view, me, dx, dz);
    steerAlong(view, input, dx, dz);
}

void Bot::strike(BotInput& input) {
    if (strikeWait_ > 0) {
        --strikeWait_;
        return;
    }
    input.pressButton("AttackR");
    strikeWait_ = static_cast<int>(kStrikeInterval / frameTime_);
}

void Bot::play(const PlayerView& view, BotInput& input) {
    const LevelWalk* walk = walkOf(level_);
    const auto me = view.object(kPlayer);
    if (!walk || !me) {
        input.steer(0, 0);
        return;
    }
    // On a ladder the hands are full: the climb goes on whoever comes.
    if (!climber_.onLadder() &&
        fighter_.act(view, input, *me, levelPath(level_), onward(view, *walk, step_, level_))) {
        return; // A warrior is on the player: the step waits.
    }
    if (step_ >= walk->steps.size()) {
        input.steer(0, 0);
        return;
    }
    const Step& step = walk->steps[step_];
    beginStep(view, step);
    noteNextTarget(view, *walk, *me);
    const auto target = findInLevel(view, level_, step.target, me->position);
    if (!target || (step.kind == StepKind::Talk && listener_.over(view, target->path))) {
        if (lastTarget_) {
            finishStep(input); // Seen and now gone (or heard out): the step is done.
        } else {
            input.steer(0, 0); // Not lit yet: wait for it.
        }
        return;
    }
    if (!lastTarget_) {
        counterAtStart_ = counterValue(view, counterOf(step.kind));
    }
    fall_.watch(*target); // Where a tree stands, the first time it is the step's.
    lastTarget_ = target->position;
    if (step.kind != StepKind::GoTo) {
        if (taskDone(view, step, *target)) {
            finishStep(input);
            return;
        }
        if (draw_.draw(view, input)) {
            return;
        }
    }
    playStep(view, input, step.kind, *me, *target);
}

void Bot::beginStep(const PlayerView& view, const Step& step) {
    if (step_ == stepSeen_) {
        return;
    }
    stepSeen_ = step_;
    climber_.reset();
    listener_.reset();
    // Seen while the step before ran: gone now, it was taken early (a fight carried the
    // player into the zone, or beat the warrior), and the step is done at once.
    lastTarget_ = std::exchange(nextSeen_, std::nullopt);
    counterAtStart_ = counterValue(view, counterOf(step.kind));
}

void Bot::noteNextTarget(const PlayerView& view, const LevelWalk& walk, const SeenObject& me) {
    if (step_ + 1 < walk.steps.size()) {
        if (const auto next =
                findInLevel(view, level_, walk.steps[step_ + 1].target, me.position)) {
            nextSeen_ = next->position;
        }
    }
}

bool Bot::taskDone(const PlayerView& view, const Step& step, const SeenObject& target) {
    // The counter line went up, or the tree was seen to fall: felled, broken or beaten.
    const int counter = counterValue(view, counterOf(step.kind));
    return (counter >= 0 && counterAtStart_ >= 0 && counter > counterAtStart_) ||
           (step.kind == StepKind::Fell && fall_.fallen(target));
}

void Bot::finishStep(BotInput& input) {
    lastTarget_.reset();
    ++step_;
    input.steer(0, 0);
}

void Bot::playStep(const PlayerView& view, BotInput& input, StepKind kind, const SeenObject& me,
                   const SeenObject& target) {
    switch (kind) {
    case StepKind::GoTo:
        steerTo(view, input, me, target.position);
        return;
    case StepKind::Talk:
        input.steer(0, 0); // The conversation's taps are the menus' (see menus()).
        return;
    case StepKind::Climb:
        climb(view, input, me, target.position);
        return;
    case StepKind::Fell:
        fell(view, input, me, target.position);
        return;
    case StepKind::Fight:
        approachWarrior(view, input, me, target);
        return;
    case StepKind::Complete:
        complete(view, input, me, target.position);
        return;
    case StepKind::Break:
        breakStone(view, input, me, target.position);
        return;
    }
}

void Bot::climb(const PlayerView& view, BotInput& input, const SeenObject& me, Vector3 t) {
    if (climber_.reached(me.position, t)) {
        finishStep(input);
        return;
    }
    if (const auto walkTo = climber_.act(view, input, me.position, t)) {
        steerTo(view, input, me, *walkTo);
    }
}

void Bot::fell(const PlayerView& view, BotInput& input, const SeenObject& me, Vector3 t) {
    // From the east, facing west: the trees fall away from the player.
    const float standX = t.x + kTreeReach;
    const bool aligned = std::abs(me.position.z - t.z) < 0.4f && me.position.x > standX - 0.2f;
    if (!aligned) {
        steerTo(view, input, me, {standX + 1.5f, 0, t.z});
        return;
    }
    if (me.position.x - standX > 0.15f) {
        steerAlong(view, input, -1, 0);
        return;
    }
    if (!facing(view, input, me, -1, 0)) {
        return;
    }
    input.steer(0, 0);
    strike(input);
}

void Bot::approachWarrior(const PlayerView& view, BotInput& input, const SeenObject& me,
                          const SeenObject& warrior) {
    // Walks up until he wakes and comes on (the fight takes over); once his bar is empty he
    // is left to fall.
    if (Fighter::beaten(view, warrior.path)) {
        finishStep(input);
        return;
    }
    steerTo(view, input, me, warrior.position);
}

void Bot::complete(const PlayerView& view, BotInput& input, const SeenObject& me, Vector3 t) {
    // The zone takes the player only as he steps in once the task is done: till then he
    // waits short of it (stepping out again if a fight carried him in).
    if (countersFull(view)) {
        steerTo(view, input, me, t);
        return;
    }
    const float d = flatDistance(me.position, t);
    if (d < kShortOfZone) {
        steerAlong(view, input, me.position.x - t.x, me.position.z - t.z);
    } else if (d < kShortOfZone + 1) {
        input.steer(0, 0);
    } else {
        steerTo(view, input, me, t);
    }
}

void Bot::breakStone(const PlayerView& view, BotInput& input, const SeenObject& me, Vector3 t) {
    // The weapon's volume must be clear of the target at rest and inside it at the swing's
    // end: a band of distances between the two.
    const float radius = kStoneRadius;
    const float nearest = kWeaponRest + radius + 0.05f;
    // Stands near the inner edge: the blade's sides reach less far than its middle.
    const float farthest = std::min(nearest + 0.2f, kWeaponSwing + radius - 0.1f);
    const float distance = flatDistance(me.position, t);
    // Slows down near the band, which a running step of a long frame would jump over.
    if (distance > farthest + kSlowDown) {
        steerTo(view, input, me, t);
        return;
    }
    if (distance > farthest) {
        steerAlong(view, input, t.x - me.position.x, t.z - me.position.z, kSlowStick);
        return;
    }
    if (distance < nearest) {
        steerAlong(view, input, me.position.x - t.x, me.position.z - t.z, kSlowStick);
        return;
    }
    if (!facing(view, input, me, t.x - me.position.x, t.z - me.position.z)) {
        return;
    }
    input.steer(0, 0);
    strike(input);
}

} // namespace canopy::autoplay
