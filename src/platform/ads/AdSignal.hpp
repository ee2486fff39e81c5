#pragma once
// A list of handlers that an ad object calls for one of its events, in the order they were
// added. Handlers may add or remove handlers, or drop the ad, while they run. Standard
// library only.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace canopy {

template <class... Args> class AdSignal {
public:
    using Handler = std::function<void(Args...)>;
    using Id = std::uint64_t;

    /// Adds a handler; adding the same one twice makes it run twice.
    Id add(Handler handler) {
        handlers_.emplace_back(nextId_, std::move(handler));
        return nextId_++;
    }
    void remove(Id id) {
        std::erase_if(handlers_, [id](const auto& entry) { return entry.first == id; });
    }
    void clear() { handlers_.clear(); }
    std::size_t size() const { return handlers_.size(); }
    bool empty() const { return handlers_.empty(); }

    /// Runs the handlers present when the event happened.
    void operator()(Args... args) const {
        const auto handlers = handlers_;
        for (const auto& [id, handler] : handlers) {
            if (handler) {
                handler(args...);
            }
        }
    }

private:
    std::vector<std::pair<Id, Handler>> handlers_;
    Id nextId_ = 1;
};

} // namespace canopy
