#pragma once
// A toggle widget: an on/off state that a click flips while the toggle is shown, enabled and
// interactable. Every change of state, by click or by code, runs its `onValueChanged`
// bindings. Depends on Widget.

#include "platform/ui/Widget.hpp"

#include <vector>

namespace canopy {

class Toggle : public Widget {
public:
    static void describe(TypeBuilder<Toggle>& t);

    bool isOn() const { return isOn_; }
    /// Changes the state; the bindings run only when it actually changes.
    void setIsOn(bool on);
    bool interactable() const { return interactable_; }
    void setInteractable(bool interactable) { interactable_ = interactable; }
    const std::vector<CallBinding>& onValueChanged() const { return onValueChanged_; }
    void addOnValueChanged(CallBinding binding) { onValueChanged_.push_back(std::move(binding)); }

    bool clickable() const { return visible() && interactable_; }
    /// Flips the state if clickable; returns whether it did.
    bool click();

private:
    bool isOn_ = false;
    bool interactable_ = true;
    std::vector<CallBinding> onValueChanged_;
};

} // namespace canopy
