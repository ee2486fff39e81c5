#pragma once
// The way to the level's goal, on the screen: the step line names the current step, a marker
// stands over its target where the player can see it, and an arrow at the edge points the way
// when the target is off the screen or behind; both say how many metres it lies off. The
// target is WayFinder's, read from what is active and shown; the marks are widgets the scene
// gives, moved every frame after the camera has moved. Reads the player registry and the
// main camera.

#include "guidance/WayFinder.hpp"
#include "platform/core/Ref.hpp"
#include "platform/math/Vector2.hpp"
#include "platform/scene/Component.hpp"

#include <string>

namespace canopy {

template <class T> class TypeBuilder;
class Arrow;
class Camera;
class Text;
class Widget;
struct MarkerPlacement;

class WayGuide : public Component {
public:
    static void describe(TypeBuilder<WayGuide>& t);

    Ref<Arrow> marker;
    Ref<Text> markerDistance;
    Ref<Arrow> edgeArrow;
    Ref<Text> edgeDistance;
    Ref<Text> stepLine;
    /// How far above a target's origin the marker points, metres.
    float markerHeight = 2.6f;
    /// The step a target without its own name stands for, by kind.
    std::string zoneStep = "Go to the marked place";
    std::string talkStep = "Talk to the villager";
    std::string fellStep = "Fell the trees";
    std::string breakStep = "Break the stones";
    std::string fightStep = "Defeat the warriors";

    /// "42 m", or "4.2 m" within ten metres.
    static std::string distanceLine(float metres);
    /// What the step line says for a target: its waypoint's step, else its objective, else the
    /// step of its kind.
    const std::string& stepOf(const WayTarget& target) const;

protected:
    void onLateUpdate() override;

private:
    void hideMarks();
    WayFinder finder_;
    void showMarks(const MarkerPlacement& place, float metres, const Rect& area, float scale);
};

} // namespace canopy
