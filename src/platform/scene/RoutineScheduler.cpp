/*
 * Holds suspended routines and resumes them in passes. A routine is adopted and armed with its
 * wait, collected by a pass once that wait is over, resumed, then armed again or marked stopped.
 * Stopping only sets a flag; sweep erases the flagged entries once no pass is running.
 */
#include "platform/scene/RoutineScheduler.hpp"

#include "platform/scene/Component.hpp"
#include "platform/time/Time.hpp"

#include <algorithm>

namespace canopy {

namespace {

bool ownerCanRun(const Ref<Component>& owner) {
    const Component* c = owner.get();
    return c && !c->isDestroyRequested();
}

} // namespace

RoutineId RoutineScheduler::adopt(Component& owner, std::string name, Routine routine, double now,
                                  std::uint64_t frame) {
    // Ids start at 1, so 0 tells the caller that nothing is left to stop.
    if (routine.done()) {
        return 0;
    }
    // Allocated one by one so that the pointers a pass collects stay valid when a resumed routine
    // starts another and entries_ grows.
    auto entry = std::make_unique<Entry>();
    entry->id = nextId_++;
    entry->owner = Ref<Component>(owner);
    entry->name = std::move(name);
    entry->routine = std::move(routine);
    arm(*entry, now, frame);
    const RoutineId id = entry->id;
    entries_.push_back(std::move(entry));
    return id;
}

void RoutineScheduler::arm(Entry& entry, double now, std::uint64_t frame) {
    const WaitRequest& wait = entry.routine.wait();
    entry.kind = wait.kind;
    entry.beginFrame = frame;
    entry.order = nextOrder_++;
    // A 2 second wait begun at time 10 is due at 12. Other waits take the current time, which then
    // only serves for sorting.
    entry.due = wait.kind == WaitKind::Seconds ? now + wait.seconds : now;
}

bool RoutineScheduler::isDue(const Entry& entry, double now, std::uint64_t frame) const {
    // The frame test keeps a wait from ending in the frame it began, even one of 0 seconds.
    if (entry.stopped || frame <= entry.beginFrame || !ownerCanRun(entry.owner)) {
        return false;
    }
    switch (entry.kind) {
    case WaitKind::Seconds:
        return now + Time::kDueTolerance >= entry.due;
    case WaitKind::NextFrame:
        return true;
    case WaitKind::Until:
        // A condition wait without a condition is never over.
        return entry.routine.wait().condition && entry.routine.wait().condition();
    case WaitKind::EndOfFrame:
    case WaitKind::None:
        return false;
    }
    return false;
}

void RoutineScheduler::resumeDue(double now, std::uint64_t frame) {
    resumeWhere(false, now, frame);
}

void RoutineScheduler::resumeEndOfFrame(double now, std::uint64_t frame) {
    resumeWhere(true, now, frame);
}

void RoutineScheduler::resumeWhere(bool endOfFrame, double now, std::uint64_t frame) {
    std::vector<Entry*> due;
    for (const auto& e : entries_) {
        // End-of-frame waits skip the frame test, so one begun earlier in this frame is met at its
        // end.
        const bool ready =
            endOfFrame ? (e->kind == WaitKind::EndOfFrame && !e->stopped && ownerCanRun(e->owner))
                       : isDue(*e, now, frame);
        if (ready) {
            due.push_back(e.get());
        }
    }
    std::stable_sort(due.begin(), due.end(), [](const Entry* a, const Entry* b) {
        return a->due != b->due ? a->due < b->due : a->order < b->order;
    });
    ++resuming_;
    for (Entry* e : due) {
        // An earlier routine in this pass may have stopped this one or destroyed its owner.
        if (e->stopped || !ownerCanRun(e->owner)) {
            continue;
        }
        e->routine.resume();
        if (e->routine.done()) {
            e->stopped = true;
        } else if (!e->stopped) {
            // A new end-of-frame wait made here is met at the end of the next frame: this
            // pass only resumes the routines collected above.
            arm(*e, now, frame);
        }
    }
    --resuming_;
    sweep();
}

void RoutineScheduler::stopNamed(const Component& owner, std::string_view name) {
    for (const auto& e : entries_) {
        if (!e->name.empty() && e->name == name && e->owner.get() == &owner) {
            e->stopped = true;
        }
    }
    sweep();
}

void RoutineScheduler::stop(RoutineId id) {
    for (const auto& e : entries_) {
        if (e->id == id) {
            e->stopped = true;
        }
    }
    sweep();
}

void RoutineScheduler::stopAll(const Component& owner) {
    for (const auto& e : entries_) {
        // Entries whose owner is gone are cleared as well, whichever owner was asked for.
        if (e->owner.get() == &owner || !e->owner) {
            e->stopped = true;
        }
    }
    sweep();
}

void RoutineScheduler::sweep() {
    // Erasing during a pass could free the routine that is running now, or one still waiting in
    // the pass's list. The outermost pass sweeps when it ends.
    if (resuming_ > 0) {
        return;
    }
    std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return e->stopped; });
}

std::size_t RoutineScheduler::size() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->stopped; }));
}

bool RoutineScheduler::isRunning(RoutineId id) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [id](const auto& e) { return e->id == id && !e->stopped; });
}

} // namespace canopy
