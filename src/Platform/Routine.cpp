/*
 * Runs coroutines across frames, one wait at a time. An awaiter that suspends records in the
 * routine's state what it waits for and which coroutine is innermost, the leaf; tick() tests that
 * wait with ready(), and resume() continues the leaf. Nested routines share the state of their
 * root, and a finished one hands control straight back to its parent. Stopping only sets a flag:
 * the coroutine frames are destroyed later, in reap(), when they are not running.
 */
#include "Platform/Routine.hpp"

#include "Platform/Engine.hpp"
#include "Platform/Log.hpp"
#include "Platform/Scenes.hpp"

#include <algorithm>

namespace Vellum::Platform {

namespace detail {

// start() sets the state of a root routine and enterNested() passes it on to a child, so a null
// here means the routine is not under a runner.
RoutineState& currentState(SuspendingRoutine h) {
    RoutineState* state = h.promise->state;
    if (!state) throw std::logic_error("a routine can only wait once it has been started");
    return *state;
}

std::uint64_t currentFrame() { return Engine::current().time().frameCount(); }
double currentGameTime() { return Engine::current().time().time(); }
double currentRealTime() { return Engine::current().time().realtimeSinceStartup(); }

namespace {
void beginWait(SuspendingRoutine h, RoutineWait::Kind kind) {
    RoutineState& state = currentState(h);
    // The coroutine that suspends may be nested deep below the root, and it is the one that must
    // be resumed.
    state.leaf = h.handle;
    // Reset in place: this runs on every wait of every routine.
    auto& wait = state.wait;
    wait.kind = kind;
    // ready() compares this with the current frame: a frame, time or condition wait begun in frame
    // 10 cannot end before frame 11.
    wait.suspendedAtFrame = currentFrame();
    wait.until = 0;
    wait.conditionMeansReady = true;
    // Clearing these also releases what the previous wait held, such as objects captured by a
    // condition or the state of another routine.
    if (wait.condition) wait.condition = nullptr;
    if (wait.other) wait.other.reset();
    if (wait.operation) wait.operation.reset();
    if (wait.completion) wait.completion.reset();
}
}  // namespace

void setWait(SuspendingRoutine h, RoutineWait::Kind kind) { beginWait(h, kind); }

void waitForCompletion(SuspendingRoutine h, std::shared_ptr<const CompletionFlag> completion) {
    // The kind comes first because setWait() clears every other field; a completion stored before
    // it would be lost. The awaiters below keep the same order.
    setWait(h, RoutineWait::Kind::Completion);
    currentState(h).wait.completion = std::move(completion);
}

// Returning a handle makes the coroutine machinery resume it at once. A nested routine passes
// control to its parent within the same frame; a root has no parent, so it is marked finished and
// the no-op handle lets control fall back to resume().
std::coroutine_handle<> finishRoutine(RoutinePromiseBase& promise) noexcept {
    if (promise.continuation) {
        if (promise.state) promise.state->leaf = promise.continuation;
        return promise.continuation;
    }
    if (promise.state) promise.state->finished = true;
    return std::noop_coroutine();
}

// The child starts at once, without waiting for a tick. From here the runner resumes the child,
// and the parent continues only through finishRoutine().
std::coroutine_handle<> enterNested(RoutinePromiseBase& child, std::coroutine_handle<> childHandle,
                                    SuspendingRoutine parent) noexcept {
    child.continuation = parent.handle;
    child.state = parent.promise->state;
    if (child.state) child.state->leaf = childHandle;
    return childHandle;
}

}  // namespace detail

// An exception kept in the child's promise comes out here, inside the parent, which can catch it
// like one from an ordinary call.
void Routine::NestedAwaiter::await_resume() {
    if (child.valid() && child.handle().promise().error) {
        std::rethrow_exception(child.handle().promise().error);
    }
}

void RoutineHandle::Awaiter::await_suspend(SuspendingRoutine h) {
    detail::setWait(h, RoutineWait::Kind::Other);
    detail::currentState(h).wait.other = other;
}

void NextFrame::await_suspend(SuspendingRoutine h) const { detail::setWait(h, RoutineWait::Kind::Frame); }

void WaitForSeconds::await_suspend(SuspendingRoutine h) const {
    detail::setWait(h, RoutineWait::Kind::GameSeconds);
    // The end is an absolute time: 0.5 seconds asked for at 12.0 gives 12.5, and the first tick at
    // or past that resumes the routine. Zero seconds still waits for the next frame.
    detail::currentState(h).wait.until = detail::currentGameTime() + seconds;
}

void WaitForSecondsRealtime::await_suspend(SuspendingRoutine h) const {
    detail::setWait(h, RoutineWait::Kind::RealSeconds);
    detail::currentState(h).wait.until = detail::currentRealTime() + seconds;
}

void WaitUntil::await_suspend(SuspendingRoutine h) {
    detail::setWait(h, RoutineWait::Kind::Condition);
    auto& wait = detail::currentState(h).wait;
    wait.condition = std::move(condition);
    wait.conditionMeansReady = true;
}

void WaitWhile::await_suspend(SuspendingRoutine h) {
    detail::setWait(h, RoutineWait::Kind::Condition);
    auto& wait = detail::currentState(h).wait;
    wait.condition = std::move(condition);
    // ready() compares the condition's result with this flag, so here a result of false ends the
    // wait, the reverse of WaitUntil.
    wait.conditionMeansReady = false;
}

// A null or finished operation does not suspend at all; await_resume() runs straight away and
// throws for a null or failed one.
bool OperationAwaiter::await_ready() const { return !operation || operation->isDone(); }

void OperationAwaiter::await_suspend(SuspendingRoutine h) {
    detail::setWait(h, RoutineWait::Kind::Operation);
    detail::currentState(h).wait.operation = operation;
}

void OperationAwaiter::await_resume() const {
    if (!operation) throw std::runtime_error("awaited a scene load that was never started");
    if (operation->failed()) {
        throw std::runtime_error("scene \"" + operation->sceneName() + "\" could not be loaded");
    }
}

OperationAwaiter operator co_await(std::shared_ptr<AsyncOperation> operation) {
    return OperationAwaiter{std::move(operation)};
}

RoutineRunner::~RoutineRunner() { stopAll(); }

RoutineHandle RoutineRunner::start(Routine routine, const void* owner, std::weak_ptr<char> ownerLife,
                                   std::string ownerName) {
    if (!routine.valid()) return RoutineHandle{};
    auto state = std::make_shared<RoutineState>();
    state->root = std::move(routine);
    state->owner = owner;
    state->ownerLife = std::move(ownerLife);
    state->ownerName = std::move(ownerName);
    // The promise holds a plain pointer to the state, and it must be set before the first resume,
    // because the first wait looks it up.
    state->root.handle().promise().state = state.get();
    state->leaf = state->root.handle();
    routines_.push_back(state);
    // The routine runs to its first wait before start() returns, so the handle may already be
    // finished. It is in the list by then, so a stopAllOf() call from inside it finds it too.
    resume(*state);
    return RoutineHandle{state};
}

void RoutineRunner::resume(RoutineState& state) {
    // While this is set, tick() will not enter the routine again and reap() will not destroy a
    // frame whose code is still on the stack.
    state.running = true;
    // Every suspension sets its own wait (see beginWait), so the old one is not cleared here.
    state.leaf.resume();
    state.running = false;
    auto& root = state.root.handle().promise();
    // An error that reached the root has no parent left to catch it. It is logged and ends this
    // routine, and the other routines go on.
    if (root.error) {
        state.finished = true;
        try {
            std::rethrow_exception(root.error);
        } catch (const std::exception& e) {
            Log::error("Routine on " + state.ownerName + " failed: " + e.what());
        } catch (...) {
            Log::error("Routine on " + state.ownerName + " failed with an unknown error");
        }
        root.error = nullptr;
    }
}

bool RoutineRunner::ready(const RoutineState& state) const {
    const auto& wait = state.wait;
    const auto& time = Engine::current().time();
    // Waits on another routine, an operation or a completion may end in the frame they began: if
    // the other routine finishes earlier in this pass, its waiter goes on in the same pass. The
    // rest need a later frame, which keeps a condition that is already true from resuming at once.
    if (wait.kind != RoutineWait::Kind::Other && wait.kind != RoutineWait::Kind::Operation &&
        wait.kind != RoutineWait::Kind::Completion && time.frameCount() <= wait.suspendedAtFrame) {
        return false;
    }
    switch (wait.kind) {
        case RoutineWait::Kind::None:
        case RoutineWait::Kind::Frame: return true;
        case RoutineWait::Kind::GameSeconds: return time.time() >= wait.until;
        case RoutineWait::Kind::RealSeconds: return time.realtimeSinceStartup() >= wait.until;
        case RoutineWait::Kind::Condition: return wait.condition() == wait.conditionMeansReady;
        // A stopped routine counts as ended as well, or whoever waits for it would wait forever.
        case RoutineWait::Kind::Other: return !wait.other || wait.other->finished || wait.other->stopped;
        case RoutineWait::Kind::Operation: return !wait.operation || wait.operation->isDone();
        case RoutineWait::Kind::Completion: return !wait.completion || wait.completion->completed;
    }
    return true;
}

void RoutineRunner::tick() {
    // Routines started during this pass already ran to their first wait; they are not visited.
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count && i < routines_.size(); ++i) {
        // Held by routines_ until reap(), which never runs while a routine is running.
        RoutineState* state = routines_[i].get();
        if (state->finished || state->stopped || state->running) continue;
        // A routine without an owner has no life to check and runs until it finishes or is
        // stopped.
        if (state->owner && state->ownerLife.expired()) {
            state->stopped = true;
            continue;
        }
        bool isReady = false;
        try {
            isReady = ready(*state);
        } catch (const std::exception& e) {
            // The exception came from the wait's condition, outside the coroutine, so the routine
            // cannot catch it and is ended here.
            Log::error("Routine on " + state->ownerName + " failed while waiting: " + e.what());
            state->finished = true;
            continue;
        }
        if (isReady) resume(*state);
    }
    reap();
}

void RoutineRunner::reap() {
    auto ended = [](const std::shared_ptr<RoutineState>& s) { return !s->running && (s->finished || s->stopped); };
    if (std::none_of(routines_.begin(), routines_.end(), ended)) return;
    // Destroying a frame may destroy objects whose destructors stop other routines,
    // so take the ended ones out (keeping the others' order) before letting them go.
    std::vector<std::shared_ptr<RoutineState>> gone;
    // Those that stay slide down over the gaps: of A, B and C with B ended, C moves to slot 1 and
    // `kept` ends at 2.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        if (ended(routines_[i])) {
            gone.push_back(std::move(routines_[i]));
        } else {
            if (kept != i) routines_[kept] = std::move(routines_[i]);
            ++kept;
        }
    }
    routines_.resize(kept);
    for (auto& state : gone) {
        // Handles may still share the state, so the coroutine frame is destroyed explicitly. The
        // finished and stopped flags remain for them to read.
        state->root = Routine{};
        state->wait = RoutineWait{};
    }
}

// Only marks, so a routine may stop its own owner's routines: it runs on to its next suspension,
// and a later reap() removes it. A null owner matches the routines started without one.
void RoutineRunner::stopAllOf(const void* owner) {
    for (auto& state : routines_) {
        if (state->owner == owner) state->stopped = true;
    }
}

void RoutineRunner::stopAll() {
    for (auto& state : routines_) state->stopped = true;
    // Frames can only be destroyed when none of them is running.
    bool anyRunning = std::any_of(routines_.begin(), routines_.end(), [](const auto& s) { return s->running; });
    // When called from inside a routine, the marked routines stay in the list until the reap() at
    // the end of a tick.
    if (!anyRunning) reap();
}

// Ended routines still waiting for reap() are not counted.
std::size_t RoutineRunner::liveCount() const {
    return static_cast<std::size_t>(std::count_if(routines_.begin(), routines_.end(), [](const auto& s) {
        return !(s->finished || s->stopped);
    }));
}

}  // namespace Vellum::Platform
