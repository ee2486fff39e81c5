#pragma once
// Timed routines as C++20 coroutines. A routine is a member function returning `Routine`
// that waits with `co_await` on game time, the next frame, the end of the frame or a
// condition. Starting one runs its body at once, inside the caller, up to its first wait;
// the runtime's scheduler resumes it from then on (see RoutineScheduler).

#include "platform/compat/Portability.hpp"

#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace canopy {

using RoutineId = std::uint64_t;

enum class WaitKind { None, Seconds, NextFrame, EndOfFrame, Until };

/// What a suspended routine is waiting for.
struct WaitRequest {
    WaitKind kind = WaitKind::None;
    double seconds = 0;
    std::function<bool()> condition;
};

class Routine {
public:
    struct promise_type {
        WaitRequest wait;

        Routine get_return_object() {
            return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_never initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        // The frame loop does not throw: an escaping exception is a programming error.
        void unhandled_exception() noexcept { std::terminate(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { destroy(); }

    bool done() const { return !handle_ || handle_.done(); }
    const WaitRequest& wait() const { return handle_.promise().wait; }
    /// Runs the body up to its next wait (or its end).
    void resume() {
        handle_.promise().wait = {};
        handle_.resume();
    }

private:
    void destroy() {
        if (handle_) {
            handle_.destroy();
            handle_ = {};
        }
    }
    Handle handle_;
};

namespace detail {
struct WaitAwaiter {
    WaitRequest request;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { h.promise().wait = std::move(request); }
    void await_resume() const noexcept {}
};
} // namespace detail

/// Waits for `seconds` of game time; a wait of 0 resumes in a later frame, never this one.
inline detail::WaitAwaiter waitSeconds(double seconds) {
    return {{WaitKind::Seconds, seconds, {}}};
}
inline detail::WaitAwaiter nextFrame() {
    return {{WaitKind::NextFrame, 0, {}}};
}
/// Resumes after this frame's interface pass, before destructions.
inline detail::WaitAwaiter endOfFrame() {
    return {{WaitKind::EndOfFrame, 0, {}}};
}
/// Checked once a frame from the next frame on; resumes the first frame it holds. A condition
/// that captures values is built into a named local and then awaited: GCC 12 destroys a
/// capturing lambda made inside the co_await expression twice.
inline detail::WaitAwaiter waitUntil(std::function<bool()> condition) {
    return {{WaitKind::Until, 0, std::move(condition)}};
}

} // namespace canopy
