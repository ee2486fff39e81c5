#pragma once
// The splash screen: after four seconds of game time it moves on to the main menu.

#include "platform/scene/Component.hpp"

namespace canopy {

class SplashManager : public Component {
public:
    static void describe(TypeBuilder<SplashManager>& t);
    static constexpr double kSplashSeconds = 4.0;

    void startGame();

protected:
    void onStart() override;
};

} // namespace canopy
