#include "platform/scene/DelayedCalls.hpp"

#include "platform/scene/Component.hpp"
#include "platform/time/Time.hpp"

namespace canopy {

void DelayedCalls::request(Component& owner, std::string operation, double dueTime) {
    calls_.emplace(std::make_pair(dueTime, nextOrder_++),
                   Call{Ref<Component>(owner), std::move(operation)});
}

void DelayedCalls::runDue(double now,
                          const std::function<void(Component&, const std::string&)>& call) {
    // Calls requested while this pass runs wait for the next frame, even with no delay.
    const std::uint64_t requestedBefore = nextOrder_;
    auto it = calls_.begin();
    while (it != calls_.end() && it->first.first <= now + Time::kDueTolerance) {
        if (it->first.second >= requestedBefore) {
            ++it;
            continue;
        }
        Call due = std::move(it->second);
        it = calls_.erase(it);
        Component* owner = due.owner.get();
        if (owner && !owner->isDestroyRequested()) {
            call(*owner, due.operation);
        }
        // The call may have added entries before `it`'s position only with a later order,
        // which this pass skips; restart from the first due entry to stay in time order.
        it = calls_.begin();
    }
}

} // namespace canopy
