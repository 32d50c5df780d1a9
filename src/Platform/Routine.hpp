#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Vellum::Platform {

class AsyncOperation;
class RoutineRunner;
struct RoutineState;

// A resumable routine: a C++20 coroutine that returns Routine. It does not run
// until it is started on a component (Component::StartRoutine), or awaited from
// inside another routine, where it runs nested to completion. Starting a routine
// runs it at once up to its first wait.
//
// Waits (all `co_await`):
//   NextFrame{}                        one frame
//   WaitForSeconds{s}                  seconds of game time (follows the time scale)
//   WaitForSecondsRealtime{s}          seconds of real time
//   WaitUntil{pred} / WaitWhile{pred}  a condition tested once per frame
//   std::move(otherRoutine)            a nested routine, run to completion
//   handle                             a routine started elsewhere (RoutineHandle)
//   operation                          an asynchronous scene load (shared_ptr<AsyncOperation>)
// Every wait except a nested routine, a finished handle or a finished operation
// lasts at least until the next frame.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        RoutineState* state = nullptr;
        std::coroutine_handle<> continuation;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }

    // Awaiting a routine runs it nested; the awaiting routine resumes when it ends.
    struct NestedAwaiter;
    NestedAwaiter operator co_await() &&;

    Handle handle() const { return handle_; }
    Handle release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle h) : handle_(h) {}
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

struct Routine::NestedAwaiter {
    Routine child;
    bool await_ready() const noexcept { return !child.valid() || child.done(); }
    std::coroutine_handle<> await_suspend(Handle parent);
    void await_resume();
};
inline Routine::NestedAwaiter Routine::operator co_await() && { return NestedAwaiter{std::move(*this)}; }

// What a suspended routine is waiting for.
struct RoutineWait {
    enum class Kind { None, Frame, GameSeconds, RealSeconds, Condition, Other, Operation };
    Kind kind = Kind::None;
    std::uint64_t suspendedAtFrame = 0;
    double until = 0;
    bool conditionMeansReady = true;  // WaitUntil: ready when true; WaitWhile: ready when false
    std::function<bool()> condition;
    std::shared_ptr<RoutineState> other;
    std::shared_ptr<AsyncOperation> operation;
};

// The shared state of one started routine (its handle's target).
struct RoutineState {
    Routine root;
    std::coroutine_handle<> leaf;  // the innermost routine currently suspended
    RoutineWait wait;
    bool finished = false;
    bool stopped = false;
    bool running = false;
    const void* owner = nullptr;  // the component the routine runs on
    std::weak_ptr<char> ownerLife;
    std::string ownerName;
};

// A handle to a started routine: ask whether it ended, stop it, or await it.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> state) : state_(std::move(state)) {}

    bool valid() const { return static_cast<bool>(state_); }
    // True once the routine ended, failed or was stopped (an empty handle counts as done).
    bool isDone() const { return !state_ || state_->finished || state_->stopped; }
    void stop() const {
        if (state_) state_->stopped = true;
    }
    const std::shared_ptr<RoutineState>& state() const { return state_; }
    bool operator==(const RoutineHandle& other) const { return state_ == other.state_; }

    struct Awaiter {
        std::shared_ptr<RoutineState> other;
        bool await_ready() const noexcept { return !other || other->finished || other->stopped; }
        void await_suspend(Routine::Handle h);
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() const { return Awaiter{state_}; }

private:
    std::shared_ptr<RoutineState> state_;
};

namespace detail {
RoutineState& currentState(Routine::Handle h);
std::uint64_t currentFrame();
double currentGameTime();
double currentRealTime();
}  // namespace detail

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitForSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// The condition waits have constructors on purpose: g++ 12 mishandles an aggregate
// built in braces inside a co_await and destroys its members twice. It also
// mishandles a lambda expression written inside a co_await (the closure is built
// in one place and destroyed in another), so name the condition first:
//     auto loaded = [task] { return task->isCompleted(); };
//     co_await WaitUntil{loaded};
namespace detail {
// A named condition (an lvalue) or a std::function is safe; a lambda written in place is not.
template <class F>
inline constexpr bool isSafeCondition =
    std::is_lvalue_reference_v<F> || std::is_same_v<std::remove_cvref_t<F>, std::function<bool()>>;
}  // namespace detail

struct WaitUntil {
    template <class F>
    WaitUntil(F&& c) : condition(std::forward<F>(c)) {
        static_assert(detail::isSafeCondition<F>,
                      "g++ 12 miscompiles a lambda written inside co_await: name the condition first");
    }
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

struct WaitWhile {
    template <class F>
    WaitWhile(F&& c) : condition(std::forward<F>(c)) {
        static_assert(detail::isSafeCondition<F>,
                      "g++ 12 miscompiles a lambda written inside co_await: name the condition first");
    }
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

struct OperationAwaiter {
    std::shared_ptr<AsyncOperation> operation;
    bool await_ready() const;
    void await_suspend(Routine::Handle h);
    void await_resume() const;
};
OperationAwaiter operator co_await(std::shared_ptr<AsyncOperation> operation);

// Runs every started routine once per frame, in the order they were started.
class RoutineRunner {
public:
    RoutineRunner() = default;
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;
    ~RoutineRunner();

    // Starts `routine` for `owner` (may be null) and runs it to its first wait.
    RoutineHandle start(Routine routine, const void* owner, std::weak_ptr<char> ownerLife, std::string ownerName);
    void stopAllOf(const void* owner);
    void stopAll();

    // Resumes every routine whose wait is over; then drops the ended ones.
    void tick();
    // Drops ended and stopped routines (destroying their frames).
    void reap();

    std::size_t liveCount() const;

private:
    void resume(RoutineState& state);
    bool ready(const RoutineState& state) const;
    std::vector<std::shared_ptr<RoutineState>> routines_;
};

}  // namespace Vellum::Platform
