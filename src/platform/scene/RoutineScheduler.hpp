#pragma once
// Keeps the timed routines of every component and resumes them when their waits are over:
// due routines earliest due time first, ties in the order their waits began. A wait never
// ends in the frame it began, so a wait of 0 seconds resumes in a later frame.

#include "platform/core/Ref.hpp"
#include "platform/time/Routine.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace canopy {

class Component;

class RoutineScheduler {
public:
    /// Takes a routine whose body has run to its first wait. A finished routine is dropped.
    RoutineId adopt(Component& owner, std::string name, Routine routine, double now,
                    std::uint64_t frame);

    /// Ends routines started under `name` by `owner`; unnamed ones keep running.
    void stopNamed(const Component& owner, std::string_view name);
    void stop(RoutineId id);
    void stopAll(const Component& owner);

    /// Resumes routines whose second, frame or condition waits are over.
    void resumeDue(double now, std::uint64_t frame);
    /// Resumes routines waiting for the end of this frame.
    void resumeEndOfFrame(double now, std::uint64_t frame);

    std::size_t size() const;
    /// Nothing to resume; a stopped routine counts until a resumption pass sweeps it.
    bool empty() const { return entries_.empty(); }
    bool isRunning(RoutineId id) const;

private:
    struct Entry {
        RoutineId id = 0;
        Ref<Component> owner;
        std::string name;
        Routine routine;
        WaitKind kind = WaitKind::None;
        double due = 0;
        std::uint64_t beginFrame = 0;
        std::uint64_t order = 0;
        bool stopped = false;
    };

    void arm(Entry& entry, double now, std::uint64_t frame);
    bool isDue(const Entry& entry, double now, std::uint64_t frame) const;
    void resumeWhere(bool endOfFrame, double now, std::uint64_t frame);
    void sweep();

    std::vector<std::unique_ptr<Entry>> entries_;
    RoutineId nextId_ = 1;
    std::uint64_t nextOrder_ = 1;
    int resuming_ = 0; // Nesting depth of resumptions; entries are removed only at depth 0.
};

} // namespace canopy
