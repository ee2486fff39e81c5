/*
 * Polls CounterManager::instance every frame and, on meeting one it has not handled yet, switches
 * on the panels of the totals above zero. Keeping that instance in shownFor_ makes this happen
 * once for it, so a panel hidden later by other code is not forced back.
 */
#include "guidance/CounterPanels.hpp"

#include "missions/CounterManager.hpp"
#include "platform/registry/TypeBuilder.hpp"
#include "platform/scene/ReferenceTraits.hpp"

namespace canopy {

void CounterPanels::describe(TypeBuilder<CounterPanels>& t) {
    using C = CounterPanels;
    t.requiredFields<&C::treePanel, &C::stonePanel, &C::enemyPanel>();
}

void CounterPanels::onUpdate() {
    CounterManager* counters = CounterManager::instance.get();
    if (!counters || counters == shownFor_.get()) {
        return;
    }
    shownFor_ = Ref<CounterManager>(counters);
    for (const auto& [panel, total] : {std::pair{&treePanel, counters->totalTrees},
                                       std::pair{&stonePanel, counters->totalStones},
                                       std::pair{&enemyPanel, counters->totalEnemies}}) {
        // Totals of 5, 0 and 2 switch on the tree and enemy panels.
        if (total > 0) {
            (*panel)->setActive(true);
        }
    }
}

namespace {
const TypeRegistration<CounterPanels> registration("CounterPanels");
} // namespace

} // namespace canopy
