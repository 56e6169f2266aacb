#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

/// What a suspended routine waits for before the host resumes it.
struct RoutineWait {
    enum class Kind { None, ScaledSeconds, RealSeconds, NextFrame, EndOfFrame, Condition, Child };
    Kind kind = Kind::None;
    double seconds = 0;   ///< Duration asked for (ScaledSeconds, RealSeconds).
    double resumeAt = -1; ///< Clock value at which it may resume; set by the scheduler.
    long long frame = -1; ///< Frame in which the wait began (NextFrame, EndOfFrame).
    std::function<bool()> condition;
};

/// A resumable routine: a C++20 coroutine that a component starts with StartRoutine and that waits by co_await on
/// WaitForSeconds, WaitForSecondsRealtime, NextFrame, EndOfFrame, WaitUntil or another Routine.
class [[nodiscard]] Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::coroutine_handle<promise_type> child;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : handle_(handle) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, nullptr);
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    /// Gives up ownership of the coroutine frame (the scheduler takes it).
    Handle Release() { return std::exchange(handle_, nullptr); }
    bool Valid() const { return static_cast<bool>(handle_); }

    // Awaiting a routine inside another runs it as a child; the parent resumes once the child has finished.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    void await_suspend(Handle parent) noexcept {
        parent.promise().wait = RoutineWait{RoutineWait::Kind::Child, 0, -1, -1, {}};
        parent.promise().child = Release();
    }
    void await_resume() const noexcept {}

private:
    void Reset() {
        if (handle_) {
            handle_.destroy();
            handle_ = nullptr;
        }
    }
    Handle handle_;
};

namespace detail {

struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) noexcept { handle.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};

} // namespace detail

/// Waits for seconds of scaled time (stalls while the time scale is 0).
inline detail::WaitAwaiter WaitForSeconds(double seconds) {
    return {RoutineWait{RoutineWait::Kind::ScaledSeconds, seconds, -1, -1, {}}};
}
/// Waits for seconds of real time, whatever the time scale.
inline detail::WaitAwaiter WaitForSecondsRealtime(double seconds) {
    return {RoutineWait{RoutineWait::Kind::RealSeconds, seconds, -1, -1, {}}};
}
/// Waits until the routine phase of the next frame.
inline detail::WaitAwaiter NextFrame() {
    return {RoutineWait{RoutineWait::Kind::NextFrame, 0, -1, -1, {}}};
}
/// Waits until the end of the current frame, after rendering.
inline detail::WaitAwaiter EndOfFrame() {
    return {RoutineWait{RoutineWait::Kind::EndOfFrame, 0, -1, -1, {}}};
}
/// Waits until condition returns true; checked once per frame in the routine phase.
inline detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
    return {RoutineWait{RoutineWait::Kind::Condition, 0, -1, -1, std::move(condition)}};
}

} // namespace engine
