#pragma once
// What a player sees of a running game, as the bot may read it: the names, tags, world
// positions and facings of active objects; the texts, rectangles, interactable flags and
// fills of shown widgets; the action panel's controls as last drawn; the camera's pose; and
// paths on the baked navigation mesh (the map a player learns). Const look-ups only: nothing
// of an inactive object, no component field, no operation. Depends on the runtime's
// look-ups, the interface widgets, the camera and the navigation service.

#include "platform/math/Vector2.hpp"
#include "platform/math/Vector3.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace canopy {

class Runtime;

struct SeenObject {
    std::string name;
    std::string path;
    std::string tag;
    Vector3 position;
    float yaw = 0; // Degrees about up: 0 along +z, 90 along +x.
};

struct SeenWidget {
    std::string path;
    Rect rect;
    std::string text;    // A label's text; empty for other widgets.
    bool button = false; // A button (its `interactable` says whether it takes a tap).
    bool interactable = false;
    std::optional<float> fill; // An image's fill, 0 to 1 (the health bar).
};

struct SeenPanelControl {
    std::string label;
    Rect rect;
};

struct CameraPose {
    Vector3 position;
    Vector3 forward;
};

class PlayerView {
public:
    explicit PlayerView(const Runtime& runtime) : runtime_(runtime) {}

    /// The active object at that path (or of that name), if any.
    std::optional<SeenObject> object(std::string_view nameOrPath) const;
    /// Every active object whose name is `name`, in scene order.
    std::vector<SeenObject> named(std::string_view name) const;
    /// Every active object tagged `tag`, in scene order.
    std::vector<SeenObject> tagged(std::string_view tag) const;
    /// Every shown widget, in scene order; one entry per widget of an object.
    std::vector<SeenWidget> widgets() const;
    /// The shown widgets of the object at that path.
    std::vector<SeenWidget> widgetsOf(std::string_view path) const;
    /// The immediate-mode controls drawn in the last interface pass (the action panel).
    std::vector<SeenPanelControl> panelControls() const;
    std::optional<CameraPose> camera() const;
    /// The corners of a complete path over the baked mesh; empty when there is none.
    std::vector<Vector3> path(Vector3 from, Vector3 to) const;

private:
    const Runtime& runtime_;
};

} // namespace canopy
