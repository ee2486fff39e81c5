#pragma once
// A button widget: a click runs its `onClick` bindings in order, but only while the button
// is shown (its object active in the hierarchy), enabled and interactable. The Interface
// service delivers pointer clicks; tools may click directly. Depends on Widget.

#include "platform/ui/Widget.hpp"

#include <vector>

namespace canopy {

class Button : public Widget {
public:
    static void describe(TypeBuilder<Button>& t);

    bool interactable() const { return interactable_; }
    void setInteractable(bool interactable) { interactable_ = interactable; }
    const std::vector<CallBinding>& onClick() const { return onClick_; }
    void addOnClick(CallBinding binding) { onClick_.push_back(std::move(binding)); }
    void clearOnClick() { onClick_.clear(); }

    /// Whether a click now would run the bindings.
    bool clickable() const { return visible() && interactable_; }
    /// Runs the bindings if clickable; returns whether it did.
    bool click();

private:
    bool interactable_ = true;
    std::vector<CallBinding> onClick_;
};

} // namespace canopy
