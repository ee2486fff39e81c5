#include "marker/MarkerDriver.hpp"

#include "app/autoplay/Gestures.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace canopy::test {

namespace {

using autoplay::BotInput;

/// Within this the marker is in reach of a blow, metres.
constexpr float kReach = 2.2f;
/// Within this the walk slows to a step, metres.
constexpr float kSlowFrom = 5;
/// Off the middle of the screen by more than this share of its half-width, the view swings.
constexpr float kOffCentre = 0.2f;
/// Pixels of one drag that swings the view towards an arrow at the side.
constexpr float kSwing = 120;
constexpr int kDragFrames = 6;
/// Seconds between two blows (a blow holds the character for 0.7 s); strikes that move no
/// health bar before the player steps closer.
constexpr double kStrikeSeconds = 0.9;
constexpr int kUnfeltStrikes = 2;
constexpr float kStepStick = 0.5f;
constexpr int kStepFrames = 10;
/// Seconds a tap of the weapon button is given to show a weapon in hand.
constexpr double kDrawSeconds = 1.5;

float metresIn(const std::string& line) {
    try {
        return std::stof(line);
    } catch (...) {
        return 0;
    }
}

std::optional<SeenWidget> shown(const PlayerView& view, std::string_view path) {
    const auto found = view.widgetsAt(path);
    return found.empty() ? std::nullopt : std::optional(found.front());
}

bool handsFull(const PlayerView& view) {
    for (const char* weapon : {"Knife", "Sword", "Spear"}) {
        if (view.object(std::string("PlayerHolder/Player/Weapons/") + weapon)) {
            return true;
        }
    }
    return false;
}

} // namespace

std::optional<MarkSight> MarkerDriver::marks(const PlayerView& view) {
    const auto marker = shown(view, "Hud/Way/Marker");
    const auto arrow = shown(view, "Hud/Way/EdgeArrow");
    const auto mark = marker ? marker : arrow;
    const auto distance = shown(view, marker ? "Hud/Way/MarkerDistance" : "Hud/Way/EdgeDistance");
    if (!mark || !distance) {
        return std::nullopt;
    }
    MarkSight sight;
    sight.onScreen = marker.has_value();
    sight.at = marker
                   ? Vector2{mark->rect.x + mark->rect.width / 2, mark->rect.y + mark->rect.height}
                   : autoplay::centreOf(mark->rect);
    sight.angle = mark->angle;
    sight.metres = metresIn(distance->text);
    return sight;
}

void MarkerDriver::drive(const PlayerView& view, BotInput& input) {
    ++frames_;
    if (input.busy()) {
        return; // A finger is still on the glass.
    }
    if (wait_ > 0) {
        --wait_;
        return;
    }
    if (tapWhatIsAsked(view, input)) {
        input.steer(0, 0);
        wait_ = 12;
        return;
    }
    if (const auto mark = marks(view)) {
        follow(view, input, *mark);
    } else {
        input.steer(0, 0);
    }
}

bool MarkerDriver::tapWhatIsAsked(const PlayerView& view, BotInput& input) {
    if (const auto close = view.advertClose()) {
        autoplay::tapWidget(input, *close);
        return true;
    }
    for (const char* label : {"Start", "Next"}) {
        if (const auto button = view.buttonLabelled(label); button && button->interactable) {
            autoplay::tapWidget(input, *button);
            return true;
        }
    }
    return false;
}

void MarkerDriver::turnView(const PlayerView& view, BotInput& input, float pixels) {
    // On the world just below the middle, where the character stands and nothing is drawn.
    const Vector2 screen = view.screen();
    const Vector2 from{screen.x * 0.5f - pixels * 0.5f, screen.y * 0.6f};
    input.drag(from, {from.x + pixels, from.y}, kDragFrames);
}

void MarkerDriver::follow(const PlayerView& view, BotInput& input, const MarkSight& mark) {
    const Vector2 screen = view.screen();
    if (!mark.onScreen) {
        const float radians = mark.angle * std::numbers::pi_v<float> / 180.0f;
        const float side = std::sin(radians);
        if (std::cos(radians) > 0.75f) {
            input.steer(side, 1); // Ahead but above the view: walk on.
            return;
        }
        input.steer(0, 0);
        turnView(view, input, side >= 0 ? kSwing : -kSwing);
        return;
    }
    if (mark.metres <= kReach) {
        strike(view, input, mark);
        return;
    }
    strikesUnfelt_ = 0;
    const float across = (mark.at.x - screen.x * 0.5f) / (screen.x * 0.5f);
    const float amount = mark.metres < kSlowFrom ? 0.5f : 1.0f;
    const float length = std::hypot(across, 1.0f);
    input.steer(across / length * amount, 1 / length * amount);
    if (std::fabs(across) > kOffCentre) {
        turnView(view, input, across * screen.x * 0.25f);
    }
}

void MarkerDriver::strike(const PlayerView& view, BotInput& input, const MarkSight& mark) {
    input.steer(0, 0);
    if (!handsFull(view) && (drawnAt_ < 0 || (frames_ - drawnAt_) * frameTime_ > kDrawSeconds)) {
        if (const auto weapon = view.buttonLabelled("Weapon")) {
            autoplay::tapWidget(input, *weapon);
            drawnAt_ = frames_;
            return;
        }
    }
    // A blow that lands shows the target's health bar, or takes a point off it.
    const float health = healthInSight(view);
    if (health != healthBefore_) {
        strikesUnfelt_ = 0;
    }
    healthBefore_ = health;
    if (strikesUnfelt_ >= kUnfeltStrikes) {
        // The blows fall short: a step closer, towards the marker.
        const float across = (mark.at.x - view.screen().x * 0.5f) / (view.screen().x * 0.5f);
        input.steer(across * kStepStick, kStepStick);
        strikesUnfelt_ = 0;
        wait_ = kStepFrames;
        return;
    }
    input.pressButton("AttackR");
    ++strikesUnfelt_;
    wait_ = static_cast<int>(kStrikeSeconds / frameTime_);
}

float MarkerDriver::healthInSight(const PlayerView& view) {
    float sum = 0;
    for (const SeenWidget& w : view.widgets()) {
        if (w.kind == SeenWidgetKind::Slider) {
            sum += w.fill;
        }
    }
    return sum;
}

} // namespace canopy::test
