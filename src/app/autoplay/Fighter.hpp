#pragma once
// How the bot fights the tribe's spearmen, as a player who has read the walkthrough does: it
// stands still and lets a warrior come, strikes ("AttackR") as the warrior steps into the
// blade's reach (before its spear thrusts, a third of a second into its swing), and rolls
// out of reach as soon as its blow lands, after any hit it takes, when two warriors close in,
// or when one stands in spear's reach without coming on (its next thrust is due). Decisions
// come from what the screen shows: positions, facings and health bars (a warrior's own bar
// and the player's). Depends on BotInput and PlayerView.

#include "app/PlayerView.hpp"
#include "app/autoplay/BotInput.hpp"

#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace canopy::autoplay {

/// A warrior as the bot sees it.
struct Foe {
    std::string path;
    Vector3 position;
    Vector3 velocity;   // Metres a second, from its last two positions.
    float health = 1;   // Its bar's fill: 0 once beaten.
    bool awake = false; // Seen moving or turning: it has noticed the player (and never forgets).
};

/// What one fighting decision looks at.
struct FightSight {
    Vector3 me;
    float yaw = 0;    // The player's facing, degrees (0 along +z, 90 along +x).
    float health = 1; // The player's bar.
    std::vector<Foe> foes;
    std::vector<Vector3> hazards;  // Centres of "Failed" zones: never roll into one.
    std::optional<Vector3> onward; // Where the walk goes next: rolls after a blow lean there.
};

/// What the player's thumbs do this frame; directions are world (x, z), unit or zero.
struct FightMove {
    bool engaged = false; // The fight holds the controls this frame.
    float stickX = 0, stickZ = 0, stickAmount = 0;
    float dashX = 0, dashZ = 0, dashAmount = 0;
    bool strike = false;
};

class Fighter {
public:
    /// `frameTime` is the seconds of a frame (the game runs at time scale 1 during play).
    explicit Fighter(double frameTime);

    /// One frame of the fight, from what the view shows; true when it held the controls (the
    /// walkthrough's step waits). `level` is the level group's path, "Levels/Level4";
    /// `onward`, where the walk goes on to.
    bool act(const PlayerView& view, BotInput& input, const SeenObject& me,
             const std::string& level, std::optional<Vector3> onward = std::nullopt);
    /// The decision alone, for a sight already gathered. `landingClear` says whether a roll
    /// from the player's place would end at that point on open ground (none: anywhere).
    FightMove decide(const FightSight& sight,
                     const std::function<bool(Vector3)>& landingClear = {});
    /// Forgets the warriors and the fight's phase (a new level).
    void reset();

    /// The warrior at `path` shows an empty health bar: beaten, only its removal is to come.
    static bool beaten(const PlayerView& view, const std::string& path);

private:
    enum class Phase { Ready, Swinging, Rolling };
    struct Track {
        Vector3 position;
        float yaw = 0;
        int seen = 0;
        bool awake = false;
    };

    /// The nearest awake warrior still standing, and how many crowd the player.
    struct Closest {
        const Foe* foe = nullptr;
        float distance = std::numeric_limits<float>::infinity();
        int crowd = 0;
        Vector3 crowdCentre; // The sum of their positions.
    };

    std::vector<Foe> look(const PlayerView& view, const std::string& level);
    /// Counts the frames the movement stick rests.
    FightMove settle(FightMove move);
    /// The roll under way, while it lasts.
    std::optional<FightMove> keepRolling();
    static Closest closestFoes(const FightSight& sight);
    /// The swing under way, while it lasts: the roll out once it lands or a hit is taken.
    std::optional<FightMove> keepSwinging(const FightSight& sight, bool hurt);
    /// Ready for the closest warrior: rolling out, waiting or striking.
    FightMove engage(const FightSight& sight, const Closest& closest, bool hurt,
                     const std::function<bool(Vector3)>& landingClear);
    FightMove ready(const FightSight& sight, const Foe& foe,
                    const std::function<bool(Vector3)>& landingClear);
    /// The way to roll from `awayFrom`: straight away, or the nearest turn of it whose roll
    /// keeps off quicksand and ends on open ground. From a stunned warrior any way that does
    /// not come nearer him will do, and the one nearest the way onward is taken.
    static Vector3 wayOut(const FightSight& sight, Vector3 awayFrom, bool stunned,
                          const std::function<bool(Vector3)>& landingClear);
    FightMove roll(Vector3 way);
    /// The dash stick held along the way out.
    FightMove dashing(float amount) const;

    double frameTime_;
    std::map<std::string, Track> tracks_;
    Phase phase_ = Phase::Ready;
    int phaseFrames_ = 0;       // Frames spent in the phase.
    float wayX_ = 0, wayZ_ = 0; // The way out, world (x, z).
    std::string swingAt_;       // The warrior struck at.
    float foeHealthAtSwing_ = 1;
    std::optional<float> lastHealth_;
    int stillFrames_ = 0; // Frames the movement stick has been at rest.
};

} // namespace canopy::autoplay
