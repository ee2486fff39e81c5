#include "app/autoplay/TreeFall.hpp"

#include <cmath>

namespace canopy::autoplay {

namespace {

/// A felled tree is pushed this far off its place within a few frames, metres.
constexpr float kMoved = 0.25f;
/// A tipping tree's forward leaves the level by this much (the sine of its tilt).
constexpr float kTipped = 0.1f;

} // namespace

void TreeFall::watch(const SeenObject& tree) {
    if (!standing_ || path_ != tree.path) {
        path_ = tree.path;
        standing_ = tree;
    }
}

bool TreeFall::fallen(const SeenObject& tree) const {
    if (!standing_ || path_ != tree.path) {
        return false;
    }
    const Vector3 d = tree.position - standing_->position;
    const float moved = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    return moved > kMoved || std::abs(tree.forward.y - standing_->forward.y) > kTipped;
}

} // namespace canopy::autoplay
