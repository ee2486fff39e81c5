/*
 * Runs a conversation from start to end: onStart shrinks the interface and schedules convoStart,
 * which opens the panel and shows the first line; pressButton then advances `index` until the last
 * line leads to end. Variants add their steps through opened and ended. The delayed start is
 * invoked by name, so each variant registers convoStart as an operation.
 */
#include "missions/Conversation.hpp"

#include "platform/audio/AudioSource.hpp"
#include "platform/scene/Runtime.hpp"
#include "platform/ui/Text.hpp"

namespace canopy {

std::string Conversation::checkLineSound(const Conversation& c) {
    if (c.convoText && !c.convoText->object().getComponent<AudioSource>()) {
        return "convoText " + c.convoText->object().path() + " has no AudioSource";
    }
    return "";
}

void Conversation::onStart() {
    index = 0;
    UiPanel->transform().setLocalScale(Vector3::one() * kShrunkScale);
    MissionText->setActive(false);
    length = static_cast<int>(lines.size());
    invoke("convoStart", kOpenSeconds);
}

void Conversation::convoStart() {
    if (length == 0) {
        // Nothing to say: end at once rather than leave the interface shrunk for good.
        runtime().log().error(object().path() + ": conversation has no line");
        end();
        return;
    }
    opened();
    // The panel first: a line's sound on a hidden panel would not play.
    convoPanel->setActive(true);
    startConvo(index);
}

void Conversation::startConvo(int num) {
    if (!isShownLine(num, static_cast<int>(lines.size()))) {
        return;
    }
    SceneObject& line = convoText->object();
    line.setActive(false);
    line.setActive(true);
    convoText->setText(lines[static_cast<std::size_t>(num)]);
    if (auto* sound = line.getComponent<AudioSource>()) {
        sound->play();
    }
}

// With three lines, the presses at index 0 and 1 show the next line and the press at index 2 ends.
// Past kLastShownLine the index still advances while the label keeps its text.
void Conversation::pressButton() {
    if (!pressEnds(index, length)) {
        index += 1;
        startConvo(index);
        return;
    }
    end();
}

void Conversation::end() {
    convoPanel->setActive(false);
    UiPanel->transform().setLocalScale(Vector3::one());
    MissionText->setActive(true);
    object().child(0).setActive(true);
    // Last, so that a variant's removals begin after the interface is back.
    ended();
}

} // namespace canopy
