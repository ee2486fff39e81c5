#pragma once
// A player who knows nothing of the map and follows the marker: he taps what the screen asks
// him to (an advertisement's close, Start, a conversation's Next), swings the view with a
// drag on the world until the marker is ahead, steers the stick towards it, and once it
// stands within reach and still shows, draws a weapon if his hands are empty and strikes,
// stepping closer while no health bar shows a blow landing. He reads only PlayerView and
// acts only through BotInput: no walkthrough, no map, no object but his own hands.

#include "app/PlayerView.hpp"
#include "app/autoplay/BotInput.hpp"

#include <optional>

namespace canopy::test {

/// What the way's marks show: where to go on the screen and how far it is.
struct MarkSight {
    bool onScreen = false; // The marker over the target; otherwise the edge arrow.
    Vector2 at;            // The marker's tip, or the arrow's centre.
    float angle = 0;       // The arrow's way, degrees clockwise from up.
    float metres = 0;
};

class MarkerDriver {
public:
    explicit MarkerDriver(double frameTime) : frameTime_(frameTime) {}

    /// Sets what the thumbs and the finger hold for the next frame.
    void drive(const PlayerView& view, autoplay::BotInput& input);

    /// The marks as shown, or none when neither the marker nor the arrow shows.
    static std::optional<MarkSight> marks(const PlayerView& view);

private:
    bool tapWhatIsAsked(const PlayerView& view, autoplay::BotInput& input);
    void follow(const PlayerView& view, autoplay::BotInput& input, const MarkSight& mark);
    void turnView(const PlayerView& view, autoplay::BotInput& input, float pixels);
    void strike(const PlayerView& view, autoplay::BotInput& input, const MarkSight& mark);
    /// The health left on every bar in sight (trees', stones' and warriors').
    static float healthInSight(const PlayerView& view);

    double frameTime_;
    int wait_ = 0;          // Frames until the next decision about a strike or a tap.
    int strikesUnfelt_ = 0; // Strikes since the health in sight last moved.
    float healthBefore_ = -1;
    int drawnAt_ = -1; // The frame count when the weapon button was last tapped.
    int frames_ = 0;
};

} // namespace canopy::test
