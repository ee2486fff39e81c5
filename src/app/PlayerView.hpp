#pragma once
// What a player sees of the running game, and nothing more: the bot's one window on it.
// Names, tags, world positions and facings of active objects; texts, laid-out rectangles,
// interactable flags, fills and arrows' directions of shown widgets; the controls the
// immediate-mode pass drew; the close control of an advertisement on screen; the camera's pose;
// paths on the baked navigation mesh (the map a player learns). An inactive object is not found at
// all, and no field, operation, store or log is reachable from here. Every look-up is const and
// answers with plain copies. Depends on platform/math only in its header (the runtime stays behind
// a declaration).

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
    std::string path; // From its root, "Levels/Level1/Pickup".
    std::string tag;
    Vector3 position;
    Vector3 forward; // World forward, unit length.
    float yaw = 0;   // Degrees about up, 0 along +z, 90 along +x, in [0, 360).
};

enum class SeenWidgetKind { Text, Image, Button, Toggle, Slider, ScrollView, Arrow, Other };

struct SeenWidget {
    SeenWidgetKind kind = SeenWidgetKind::Other;
    std::string path; // Of its object.
    std::string text; // A text widget's text.
    Rect rect;        // Laid out on the current screen, screen pixels.
    Rect visible;     // The part inside its scroll views and the screen (never empty here).
    bool interactable = false; // A button or toggle that takes a press.
    float fill = 0;            // An image's fill (a health bar), a slider's value.
    bool on = false;           // A toggle's state.
    float angle = 0;           // Where an arrow points, degrees clockwise from up.
};

enum class SeenGuiKind { Label, Box, Button, Toggle, Slider, Hold };

/// A control of the last completed immediate-mode pass (the action panel's buttons).
struct SeenGuiControl {
    SeenGuiKind kind = SeenGuiKind::Label;
    std::string label;
    Rect rect; // Screen pixels, where it was drawn.
};

struct CameraPose {
    Vector3 position;
    Vector3 forward;
    float yaw = 0; // As SeenObject::yaw.
};

class PlayerView {
public:
    explicit PlayerView(const Runtime& runtime) : runtime_(runtime) {}

    /// Every active object, depth first in scene order.
    std::vector<SeenObject> objects() const;
    /// An active object by its path, or the first active one of a name without a '/'; empty for
    /// an inactive or missing one.
    std::optional<SeenObject> object(std::string_view path) const;
    /// Active objects with this name (anywhere) or this tag, nearest `from` first.
    std::vector<SeenObject> named(std::string_view name, Vector3 from) const;
    std::vector<SeenObject> tagged(std::string_view tag, Vector3 from) const;

    /// Every shown widget with a visible part, in drawing order.
    std::vector<SeenWidget> widgets() const;
    /// The shown widgets of the object at `path` (a button and its image share one).
    std::vector<SeenWidget> widgetsAt(std::string_view path) const;
    /// The first shown button whose own text or a shown text below it reads `label`.
    std::optional<SeenWidget> buttonLabelled(std::string_view label) const;
    Vector2 screen() const;

    /// The controls the last immediate-mode pass drew, in drawing order.
    std::vector<SeenGuiControl> guiControls() const;

    /// The close control of the full-screen advertisement on top, as a button ("X") where it
    /// is drawn; empty when no advertisement is up. While one is, it takes every press.
    std::optional<SeenWidget> advertClose() const;

    /// The main camera's pose; empty when no camera is on.
    std::optional<CameraPose> camera() const;

    /// The corners of a path on the baked mesh from `from` to `to`, both ends included;
    /// empty when there is no mesh yet or no way (a partial way ends where it can).
    std::vector<Vector3> path(Vector3 from, Vector3 to) const;

private:
    const Runtime& runtime_;
};

} // namespace canopy
