#pragma once
// Shows every counter the level's task names: once a level's counters are set up, the
// panel of each count whose total is above zero is shown (the grove's five trees, the
// quarry's two stones), beside those the level's set-up shows itself. It hides none.
// Reads the objective counters.

#include "platform/core/Ref.hpp"
#include "platform/scene/Component.hpp"

namespace canopy {

template <class T> class TypeBuilder;
class CounterManager;

class CounterPanels : public Component {
public:
    static void describe(TypeBuilder<CounterPanels>& t);

    Ref<SceneObject> treePanel;
    Ref<SceneObject> stonePanel;
    Ref<SceneObject> enemyPanel;

protected:
    void onUpdate() override;

private:
    /// The counters whose totals were last shown.
    Ref<CounterManager> shownFor_;
};

} // namespace canopy
