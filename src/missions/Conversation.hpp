#pragma once
// What both conversation variants share: lines shown one at a time on a panel while the
// interface panel shrinks out of sight, each press of the panel's button showing the next
// line with its sound; after the last line the interface comes back and the object's first
// child is revealed. Not a component of its own: each variant registers its fields.

#include "platform/core/Ref.hpp"
#include "platform/scene/Component.hpp"

#include <string>
#include <vector>

namespace canopy {

class Text;

class Conversation : public Component {
public:
    static constexpr double kOpenSeconds = 2;
    static constexpr int kLastShownLine = 5; // Lines past this one are never displayed.
    static constexpr float kShrunkScale = 0.01f;

    Ref<Text> convoText;
    Ref<SceneObject> convoPanel;
    std::vector<std::string> lines;
    Ref<SceneObject> UiPanel;
    Ref<SceneObject> MissionText;

    void convoStart();
    void startConvo(int num);
    void pressButton();

    /// Whether the press after line `index` of `length` lines ends the conversation.
    static bool pressEnds(int index, int length) { return index + 1 >= length; }
    /// Whether line `num` of `length` lines is displayed at all.
    static bool isShownLine(int num, int length) {
        return num >= 0 && num <= kLastShownLine && num < length;
    }

protected:
    /// The line's text label needs its sound beside it; "" when it has one.
    static std::string checkLineSound(const Conversation& c);

    void onStart() override;
    /// Extra steps of a variant when the panel opens and when the conversation ends.
    virtual void opened() {}
    virtual void ended() {}

    int index = 0;
    int length = 0;

private:
    void end();
};

} // namespace canopy
