#pragma once
// The finish volume: when the player's "Collide" sphere enters it, the level is completed
// three seconds later. Registered as "levelComplete".

#include "platform/core/Ref.hpp"
#include "platform/scene/Component.hpp"

namespace canopy {

class GameManager;

class FinishLine : public Component {
public:
    static void describe(TypeBuilder<FinishLine>& t);

    static constexpr double kCompletionSeconds = 3;

    Ref<GameManager> mGameManager;

    /// The delayed completion: nothing once the level has ended.
    void completeLevel();

protected:
    void onStart() override;
    void onTriggerEnter(Collider& other) override;

private:
    /// Walking out and in again must not pay the level's reward twice.
    bool completionRequested = false;
};

} // namespace canopy
