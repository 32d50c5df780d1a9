#pragma once

#include <concepts>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Vellum::Platform {

class AsyncOperation;
class RoutineRunner;
struct RoutineState;

// What every routine's promise carries: the started routine it belongs to, the
// routine that awaits it (when nested) and the error that ended it.
struct RoutinePromiseBase {
    RoutineState* state = nullptr;
    std::coroutine_handle<> continuation;
    std::exception_ptr error;

    void unhandled_exception() { error = std::current_exception(); }
};

// The routine that is suspending, whatever it returns (Routine or ValueRoutine<T>).
// Every wait below takes it, so a wait can only be awaited from inside a routine.
struct SuspendingRoutine {
    template <class P>
        requires std::derived_from<P, RoutinePromiseBase>
    SuspendingRoutine(std::coroutine_handle<P> h) noexcept : promise(&h.promise()), handle(h) {}
    RoutinePromiseBase* promise;
    std::coroutine_handle<> handle;
};

namespace detail {
// Hands control back to the awaiting routine, or marks the started routine finished.
std::coroutine_handle<> finishRoutine(RoutinePromiseBase& promise) noexcept;
// Makes `child` the innermost routine of `parent` and returns the handle to run it.
std::coroutine_handle<> enterNested(RoutinePromiseBase& child, std::coroutine_handle<> childHandle,
                                    SuspendingRoutine parent) noexcept;
}  // namespace detail

struct RoutineFinalAwaiter {
    bool await_ready() noexcept { return false; }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> h) noexcept {
        return detail::finishRoutine(h.promise());
    }
    void await_resume() noexcept {}
};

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
//   valueRoutine()                     a nested ValueRoutine<T>, run to completion; yields its T
//   handle                             a routine started elsewhere (RoutineHandle)
//   operation                          an asynchronous scene load (shared_ptr<AsyncOperation>)
//   task                               a service call (ServiceTask<T>); yields the completed task
// Every wait except a nested routine, a finished handle, a finished operation or a
// completed task lasts at least until the next frame. A pending task resumes the
// routine in the frame it completes.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type : RoutinePromiseBase {
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        RoutineFinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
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
    std::coroutine_handle<> await_suspend(SuspendingRoutine parent) noexcept {
        return detail::enterNested(child.handle().promise(), child.handle(), parent);
    }
    void await_resume();
};
inline Routine::NestedAwaiter Routine::operator co_await() && { return NestedAwaiter{std::move(*this)}; }

// A routine that ends with a value: `co_return value;` inside, and from another
// routine (Routine or ValueRoutine) `T value = co_await makeIt(args);`. It runs
// nested, like an awaited Routine; an error it throws comes out of the co_await.
// It cannot be started on a component by itself: await it from a Routine.
template <class T>
class [[nodiscard]] ValueRoutine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type : RoutinePromiseBase {
        std::optional<T> value;

        ValueRoutine get_return_object() { return ValueRoutine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        RoutineFinalAwaiter final_suspend() noexcept { return {}; }
        template <class U = T>
        void return_value(U&& result) {
            value.emplace(std::forward<U>(result));
        }
    };

    ValueRoutine() = default;
    ValueRoutine(ValueRoutine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    ValueRoutine& operator=(ValueRoutine&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ValueRoutine(const ValueRoutine&) = delete;
    ValueRoutine& operator=(const ValueRoutine&) = delete;
    ~ValueRoutine() { reset(); }

    bool valid() const { return static_cast<bool>(handle_); }

    struct Awaiter {
        ValueRoutine child;
        bool await_ready() const noexcept { return !child.handle_; }
        std::coroutine_handle<> await_suspend(SuspendingRoutine parent) noexcept {
            return detail::enterNested(child.handle_.promise(), child.handle_, parent);
        }
        T await_resume() {
            if (!child.handle_) throw std::logic_error("awaited an empty value routine");
            auto& promise = child.handle_.promise();
            if (promise.error) std::rethrow_exception(promise.error);
            if (!promise.value) throw std::logic_error("a value routine ended without a value");
            return std::move(*promise.value);
        }
    };
    Awaiter operator co_await() && { return Awaiter{std::move(*this)}; }

private:
    explicit ValueRoutine(Handle h) : handle_(h) {}
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// The completed flag of something a routine can wait on that completes once, on the
// main thread (a service call's shared state derives from it).
struct CompletionFlag {
    bool completed = false;
};

// What a suspended routine is waiting for.
struct RoutineWait {
    enum class Kind { None, Frame, GameSeconds, RealSeconds, Condition, Other, Operation, Completion };
    Kind kind = Kind::None;
    std::uint64_t suspendedAtFrame = 0;
    double until = 0;
    bool conditionMeansReady = true;  // WaitUntil: ready when true; WaitWhile: ready when false
    std::function<bool()> condition;
    std::shared_ptr<RoutineState> other;
    std::shared_ptr<AsyncOperation> operation;
    std::shared_ptr<const CompletionFlag> completion;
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
        void await_suspend(SuspendingRoutine h);
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() const { return Awaiter{state_}; }

private:
    std::shared_ptr<RoutineState> state_;
};

namespace detail {
RoutineState& currentState(SuspendingRoutine h);
// Suspends `h` until `completion` is set (at once resumable when it already is).
void waitForCompletion(SuspendingRoutine h, std::shared_ptr<const CompletionFlag> completion);
std::uint64_t currentFrame();
double currentGameTime();
double currentRealTime();
}  // namespace detail

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(SuspendingRoutine h) const;
    void await_resume() const noexcept {}
};

struct WaitForSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(SuspendingRoutine h) const;
    void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(SuspendingRoutine h) const;
    void await_resume() const noexcept {}
};

// The condition waits have constructors on purpose: g++ 12 mishandles an aggregate
// built in braces inside a co_await and destroys its members twice. It also
// mishandles a lambda expression written inside a co_await (the closure is built
// in one place and destroyed in another), so name the condition first:
//     auto opened = [panel] { return panel->isOpen(); };
//     co_await WaitUntil{opened};
// (A service call needs no condition: `co_await task` waits for it.)
namespace detail {
template <class F>
struct IsStdFunction : std::false_type {};
template <class Signature>
struct IsStdFunction<std::function<Signature>> : std::true_type {};
// A named callable (an lvalue) or a std::function is safe; a lambda written in place is not.
template <class F>
inline constexpr bool isSafeCallable = std::is_lvalue_reference_v<F> || IsStdFunction<std::remove_cvref_t<F>>::value;
template <class F>
inline constexpr bool isSafeCondition = isSafeCallable<F>;
}  // namespace detail

struct WaitUntil {
    template <class F>
    WaitUntil(F&& c) : condition(std::forward<F>(c)) {
        static_assert(detail::isSafeCondition<F>,
                      "g++ 12 miscompiles a lambda written inside co_await: name the condition first");
    }
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(SuspendingRoutine h);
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
    void await_suspend(SuspendingRoutine h);
    void await_resume() const noexcept {}
};

struct OperationAwaiter {
    std::shared_ptr<AsyncOperation> operation;
    bool await_ready() const;
    void await_suspend(SuspendingRoutine h);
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
