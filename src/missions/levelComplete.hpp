#pragma once
// The finish volume: when the player's "Collide" sphere enters it, the level is completed
// three seconds later.

#include "platform/core/Ref.hpp"
#include "platform/scene/Component.hpp"

namespace canopy {

class GameManager;

class levelComplete : public Component {
public:
    static void describe(TypeBuilder<levelComplete>& t);

    static constexpr double kCompletionSeconds = 3;

    Ref<GameManager> mGameManager;

    void levelComp();

protected:
    void onStart() override;
    void onTriggerEnter(Collider& other) override;

private:
    /// Walking out and in again must not pay the level's reward twice.
    bool completionRequested = false;
};

} // namespace canopy
