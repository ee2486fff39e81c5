#pragma once
// The bot: looks at what PlayerView shows and sets what its BotInput holds, once a frame.
// Through the menus (MenuWalker: to each level and out of it, by the shop when it buys a
// weapon) and each level's walkthrough steps: steering the stick along a path on the mesh
// relative to the camera, standing strikes. Depends on BotInput, Gestures, MenuWalker,
// PlayerView and the walkthrough.

#include "app/PlayerView.hpp"
#include "app/autoplay/BotInput.hpp"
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
    Bot(int first, double frameTime) : level_(first), frameTime_(frameTime), fighter_(frameTime) {}

    void think(const PlayerView& view, BotInput& input);
    int level() const { return level_; }
    /// The run plays on a saved game's store, not a fresh one (see MenuWalker).
    void playsSavedGame() { walker_.playsSavedGame(); }

private:
    bool menus(const PlayerView& view, BotInput& input);
    void play(const PlayerView& view, BotInput& input);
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
    Fighter fighter_;
    WeaponDraw draw_{frameTime_};
    TreeFall fall_;
};

} // namespace canopy::autoplay
