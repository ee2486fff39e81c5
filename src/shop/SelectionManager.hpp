#pragma once
// The shop panel's carousel of three vehicles: left and right step through them with
// wrap-around, showing one model and its description at a time; choosing one records it in
// DriveSceneManager::SELECTED_TRUCK, asks for the selection advertisement and moves on to
// the level selection. Creating it restores normal speed after a paused level.

#include "platform/core/Ref.hpp"
#include "platform/scene/Component.hpp"

#include <vector>

namespace canopy {

template <class T> class TypeBuilder;

class SelectionManager : public Component {
public:
    static constexpr int kPositions = 3;

    static void describe(TypeBuilder<SelectionManager>& t);

    std::vector<Ref<SceneObject>> vehicles;
    std::vector<Ref<SceneObject>> descriptions;
    Ref<SceneObject> ShopScene;
    Ref<SceneObject> levelSelectionScene;

    void moveLeft();
    void moveRight();
    void vehiclesSelection(int num);
    void backToMain();
    void showAndHide(int number);
    void changeDescription(int number);

    /// The carousel step, 0..2 with wrap-around.
    static int leftOf(int index) { return index <= 0 ? kPositions - 1 : index - 1; }
    static int rightOf(int index) { return index > kPositions - 2 ? 0 : index + 1; }

protected:
    void onCreate() override;

private:
    static void showOnly(const std::vector<Ref<SceneObject>>& entries, int number);

    int index = 0;
};

} // namespace canopy
