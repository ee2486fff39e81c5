#pragma once
// The main menu's plain operations, bound to its buttons: open a link, load a scene by
// name, clear the player name slot, quit. Starting it undoes a slowed time scale left over
// from a level.

#include "platform/scene/Component.hpp"

#include <string>

namespace canopy {

class MainMenuManager : public Component {
public:
    static void describe(TypeBuilder<MainMenuManager>& t);

    void openThisLink(const std::string& link);
    void gotoLevel(const std::string& levelName);
    void getUserName();
    void quitGame();

protected:
    void onStart() override;
};

} // namespace canopy
