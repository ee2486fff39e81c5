#pragma once
// Delayed calls: a component asks for one of its own operations, by name, after a number of
// seconds of game time. Calls are never cancelled or merged; ties run in request order; a
// call whose component is gone is dropped; a call runs even while its object is inactive.

#include "platform/core/Ref.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>

namespace canopy {

class Component;

class DelayedCalls {
public:
    void request(Component& owner, std::string operation, double dueTime);
    /// Runs every call due at `now` that was requested before this pass began.
    void runDue(double now, const std::function<void(Component&, const std::string&)>& call);
    std::size_t size() const { return calls_.size(); }

private:
    struct Call {
        Ref<Component> owner;
        std::string operation;
    };
    std::multimap<std::pair<double, std::uint64_t>, Call> calls_;
    std::uint64_t nextOrder_ = 0;
};

} // namespace canopy
