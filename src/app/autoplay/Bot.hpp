#pragma once
// The bot: looks at what PlayerView shows and sets what its BotInput holds, once a frame.
// Through the menus (MenuWalker: to each level and out of it, by the shop when it buys a
// weapon) and each level's walkthrough steps: steering the stick along a path on the mesh
// relative to the camera, standing strikes, taps on a conversation's Next, the climb through
// the action panel (Climber), the fight (Fighter). Depends on BotInput, Gestures, MenuWalker,
// PlayerView, the walkthrough, Climber, ConversationListener, Fighter, TreeFall and WeaponDraw.

#include "app/PlayerView.hpp"
#include "app/autoplay/BotInput.hpp"
#include "app/autoplay/Climber.hpp"
#include "app/autoplay/ConversationListener.hpp"
#include "app/autoplay/Fighter.hpp"
#include "app/autoplay/MenuWalker.hpp"
#include "app/autoplay/TreeFall.hpp"
#include "app/autoplay/Walkthrough.hpp"
#include "app/autoplay/WeaponDraw.hpp"

#include <cstddef>
#include <optional>
#include <string>

namespace canopy::autoplay {

class Bot {
public:
    /// Plays levels from `first` on; `frameTime` is the unscaled seconds of a frame.
    Bot(int first, double frameTime)
        : level_(first), frameTime_(frameTime), climber_(frameTime), fighter_(frameTime) {}

    void think(const PlayerView& view, BotInput& input);
    int level() const { return level_; }
    /// The run plays on a saved game's store, not a fresh one (see MenuWalker).
    void playsSavedGame() { walker_.playsSavedGame(); }

private:
    bool menus(const PlayerView& view, BotInput& input);
    void play(const PlayerView& view, BotInput& input);
    /// A step begun: what the steps before left is forgotten, its counter line noted.
    void beginStep(const PlayerView& view, const Step& step);
    /// The next step's target, if it shows while this step runs.
    void noteNextTarget(const PlayerView& view, const LevelWalk& walk, const SeenObject& me);
    /// The step's counter line went up, or its tree fell.
    bool taskDone(const PlayerView& view, const Step& step, const SeenObject& target);
    void finishStep(BotInput& input);

    // One function per kind of step, with its target in sight.
    void playStep(const PlayerView& view, BotInput& input, StepKind kind, const SeenObject& me,
                  const SeenObject& target);
    void climb(const PlayerView& view, BotInput& input, const SeenObject& me, Vector3 ladder);
    void fell(const PlayerView& view, BotInput& input, const SeenObject& me, Vector3 tree);
    void approachWarrior(const PlayerView& view, BotInput& input, const SeenObject& me,
                         const SeenObject& warrior);
    void complete(const PlayerView& view, BotInput& input, const SeenObject& me, Vector3 zone);
    void breakStone(const PlayerView& view, BotInput& input, const SeenObject& me, Vector3 stone);

    void steerTo(const PlayerView& view, BotInput& input, const SeenObject& me, Vector3 goal);
    void steerAlong(const PlayerView& view, BotInput& input, float dx, float dz,
                    float amount = 1.0f);
    /// True when the player faces along (dx, dz); else turns it that way a little.
    bool facing(const PlayerView& view, BotInput& input, const SeenObject& me, float dx, float dz);
    void strike(BotInput& input);

    int level_;
    double frameTime_;
    int cooldown_ = 0; // Frames to wait after a tap before looking at the menus again.
    bool inLevel_ = false;
    std::size_t step_ = 0;
    int strikeWait_ = 0;
    int counterAtStart_ = -1;
    std::optional<Vector3> lastTarget_;
    MenuWalker walker_;
    std::size_t stepSeen_ = 0;
    std::optional<Vector3> nextSeen_; // The next step's target, once seen during this step.
    Climber climber_;
    ConversationListener listener_;
    Fighter fighter_;
    WeaponDraw draw_{frameTime_};
    TreeFall fall_;
};

} // namespace canopy::autoplay
