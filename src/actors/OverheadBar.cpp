#include "actors/OverheadBar.hpp"

#include "platform/camera/Camera.hpp"
#include "platform/registry/TypeBuilder.hpp"
#include "platform/scene/Runtime.hpp"
#include "platform/scene/SceneObject.hpp"
#include "platform/scene/Transform.hpp"
#include "platform/ui/CanvasLayout.hpp"
#include "platform/ui/Interface.hpp"
#include "platform/ui/Widget.hpp"

namespace canopy {

namespace {
/// Farther from the camera than this (metres) a bar would only clutter the screen: the
/// warrior is too far off to fight (they wake at 10 m).
constexpr float kFarthest = 25;
} // namespace

void OverheadBar::describe(TypeBuilder<OverheadBar>& t) {
    t.needsComponents<Widget>();
}

void OverheadBar::onStart() {
    widget_ = object().getComponent<Widget>();
}

void OverheadBar::onGui() {
    const Camera* camera = Camera::main(runtime());
    const Interface* ui = runtime().findService<Interface>();
    if (!widget_ || !camera || !ui) {
        return;
    }
    const Vector3 at = camera->worldToScreenPoint(object().transform().position());
    // Written in reference pixels from the safe area's corner, as the canvas lays it out.
    const Rect area = ui->safeArea();
    const float scale = ui->scale();
    const Rect r = pinnedAt(widget_->rect(), {0.5f, 1}, {at.x, at.y}, area, scale);
    const Vector2 screen = ui->screen();
    const Rect drawn{area.x + r.x * scale, area.y + r.y * scale, r.width * scale, r.height * scale};
    const bool inView = at.z > camera->nearClipPlane() && at.z < kFarthest &&
                        overlaps(drawn, Rect{0, 0, screen.x, screen.y});
    if (inView) {
        widget_->setAnchor(Anchor::TopLeft);
        widget_->setRect(r);
    }
    if (widget_->enabled() != inView) {
        widget_->setEnabled(inView);
    }
}

namespace {
const TypeRegistration<OverheadBar> registration("OverheadBar");
} // namespace

} // namespace canopy
