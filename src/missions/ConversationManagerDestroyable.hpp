#pragma once
// A conversation that removes a character of the level and then itself once it has ended.

#include "missions/Conversation.hpp"

namespace canopy {

class ConversationManagerDestroyable : public Conversation {
public:
    static void describe(TypeBuilder<ConversationManagerDestroyable>& t);

    static constexpr double kRemovalSeconds = 3;

    Ref<SceneObject> departingCharacter;

    void destroyObject();

protected:
    void opened() override;
    void ended() override;
};

} // namespace canopy
