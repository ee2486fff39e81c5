#pragma once
// A conversation that stays once it has ended.

#include "missions/Conversation.hpp"

namespace canopy {

class ConversationManager : public Conversation {
public:
    static void describe(TypeBuilder<ConversationManager>& t);
};

} // namespace canopy
