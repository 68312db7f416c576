#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace platform {

// What a suspended routine waits for. The waits below record what they ask for; the routine scheduler,
// which knows the clock, stamps the frame and the game time when the routine suspends.
struct RoutineWait {
    enum class Kind { None, Seconds, Frame, Step, Until, Child };
    Kind kind = Kind::None;
    double seconds = 0;              // for Seconds, as asked
    double until = 0;                // for Seconds: the game time it ends at (stamped)
    int startFrame = 0;              // a wait never ends in the frame it began (stamped)
    std::function<bool()> predicate; // for Until
};

// Handle to one running routine instance.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

// A timed routine: a member function of a behaviour returning Routine that co_awaits WaitSeconds,
// NextFrame, WaitStep, WaitUntil or another Routine. Take parameters by value.
class [[nodiscard]] Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::exception_ptr error;
        std::coroutine_handle<promise_type> child; // the routine this one awaits
        std::coroutine_handle<promise_type> parent;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    Handle handle() const { return handle_; }
    Handle release() { return std::exchange(handle_, {}); }

    // Awaiting a routine runs its first step at once; the awaiting routine goes on when it ends.
    struct Awaiter {
        Handle child;
        bool await_ready() const noexcept { return false; }
        bool await_suspend(Handle parent);
        void await_resume();
    };
    Awaiter operator co_await() && { return Awaiter{handle_}; }

private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Base of the waits: records what the routine waits for in its promise.
struct WaitBase {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}

protected:
    static void Record(Routine::Handle h, RoutineWait::Kind kind) {
        RoutineWait w;
        w.kind = kind;
        h.promise().wait = std::move(w);
    }
};

// Game-time seconds: resumes in the first frame whose game time is at least now + seconds, after that
// frame's per-frame calls; never in the frame the wait began.
struct WaitSeconds : WaitBase {
    double seconds;
    explicit WaitSeconds(double s) : seconds(s) {}
    void await_suspend(Routine::Handle h) const {
        Record(h, RoutineWait::Kind::Seconds);
        h.promise().wait.seconds = seconds;
    }
};

// Resumes in the next frame, after its per-frame calls.
struct NextFrame : WaitBase {
    void await_suspend(Routine::Handle h) const { Record(h, RoutineWait::Kind::Frame); }
};

// Resumes after the next physics step's contact callbacks.
struct WaitStep : WaitBase {
    void await_suspend(Routine::Handle h) const { Record(h, RoutineWait::Kind::Step); }
};

// Resumes in the first later frame (after its per-frame calls) in which the predicate holds.
struct WaitUntil : WaitBase {
    std::function<bool()> predicate;
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    void await_suspend(Routine::Handle h) const {
        Record(h, RoutineWait::Kind::Until);
        h.promise().wait.predicate = predicate;
    }
};

} // namespace platform
