#pragma once

#include "Platform/Routine.hpp"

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

// Why a service call failed. The message is what the log and the caller see;
// the code lets callers branch without comparing texts.
enum class ServiceErrorCode {
    None,
    NotInitialized,      // the services core has not been initialised (or failed to)
    NotSignedIn,         // a data call without a signed-in player
    InvalidArgument,     // bad amount, unknown currency, malformed key...
    NotFound,            // updating or deleting what does not exist
    AlreadyExists,       // adding an inventory item id that exists
    InsufficientBalance, // a decrement that would go below zero
    LimitExceeded,       // size limits of the cloud store, balance ceiling
    Unavailable,         // the backend cannot be reached (damaged database...)
    Conflict,            // another device changed it first (a version no longer current)
    Canceled,
    Injected,            // a failure injected by a test
    Internal,
};

struct ServiceError {
    ServiceError() = default;
    ServiceError(ServiceErrorCode code, std::string message, std::string subject = {})
        : code(code), message(std::move(message)), subject(std::move(subject)) {}

    ServiceErrorCode code = ServiceErrorCode::Internal;
    std::string message;
    // What refused the call, where one thing did: the currency of an InsufficientBalance,
    // the item or cloud key of a Conflict, NotFound or AlreadyExists. Empty otherwise.
    std::string subject;
};

template <class T>
class TaskCompletion;
template <class T>
class ServiceTask;

namespace Detail {

template <class T>
using StoredValue = std::conditional_t<std::is_void_v<T>, bool, T>;

// State shared between a task's handles and its producer. It is only ever read or
// written on the main thread (the producer completes it from a MainThreadQueue item),
// so it needs no lock.
template <class T>
struct TaskState : CompletionFlag {
    std::optional<StoredValue<T>> value;
    ServiceError error;
    // Called with a fresh handle, so a pending task holds no reference to itself.
    std::vector<std::function<void(const ServiceTask<T>&)>> continuations;
};

}  // namespace Detail

// The handle of one asynchronous service call. A routine waits for it with
// `auto done = co_await task;` (resumed in the frame it completes; `done` is the
// completed task, succeeded or faulted); callbacks attach with then(). Completion
// always happens on the main thread at the start of a frame, never inside the call
// that started the work.
template <class T = void>
class ServiceTask {
public:
    using value_type = T;
    using Continuation = std::function<void(const ServiceTask&)>;

    bool IsCompleted() const { return state_->completed; }
    bool IsFaulted() const { return state_->completed && !state_->value.has_value(); }
    bool succeeded() const { return state_->completed && state_->value.has_value(); }

    // Empty until the task has faulted.
    const std::string& errorMessage() const { return state_->error.message; }
    ServiceErrorCode errorCode() const {
        return IsFaulted() ? state_->error.code : ServiceErrorCode::None;
    }
    const ServiceError& error() const { return state_->error; }

    // The value of a task that succeeded; asking earlier is a programming error.
    const Detail::StoredValue<T>& result() const
        requires(!std::is_void_v<T>)
    {
        if (!succeeded()) {
            throw std::logic_error("ServiceTask::result() on a task that has not succeeded: " +
                                   state_->error.message);
        }
        return *state_->value;
    }

    // Runs `next` once the task completes, on the main thread. On a task that has already
    // completed it runs at once. Returns the task for chaining.
    const ServiceTask& then(Continuation next) const {
        if (state_->completed) {
            next(*this);
        } else {
            state_->continuations.push_back(std::move(next));
        }
        return *this;
    }

    // Awaited from a routine: suspends it until the task completes, then yields the task.
    // The routine holds the task's state, never the other way round, so a routine stopped
    // while it waits is simply dropped.
    struct Awaiter {
        ServiceTask task;
        bool await_ready() const noexcept { return task.IsCompleted(); }
        void await_suspend(SuspendingRoutine routine) const { detail::waitForCompletion(routine, task.state_); }
        ServiceTask await_resume() const noexcept { return task; }
    };
    Awaiter operator co_await() const { return Awaiter{*this}; }

private:
    friend class TaskCompletion<T>;
    explicit ServiceTask(std::shared_ptr<Detail::TaskState<T>> state) : state_(std::move(state)) {}

    std::shared_ptr<Detail::TaskState<T>> state_;
};

// The producer side of a task. Copies share one task. Must be completed on the main thread.
template <class T = void>
class TaskCompletion {
public:
    TaskCompletion() : state_(std::make_shared<Detail::TaskState<T>>()) {}

    ServiceTask<T> task() const { return ServiceTask<T>(state_); }
    bool completed() const { return state_->completed; }

    void succeed(Detail::StoredValue<T> value)
        requires(!std::is_void_v<T>)
    {
        if (state_->completed) return;
        state_->value.emplace(std::move(value));
        finish();
    }

    void succeed()
        requires(std::is_void_v<T>)
    {
        if (state_->completed) return;
        state_->value.emplace(true);
        finish();
    }

    void fail(ServiceError error) {
        if (state_->completed) return;
        if (error.code == ServiceErrorCode::None) error.code = ServiceErrorCode::Internal;
        state_->error = std::move(error);
        finish();
    }

private:
    void finish() {
        state_->completed = true;
        auto continuations = std::move(state_->continuations);
        state_->continuations.clear();
        // A continuation that throws must not keep the others from running; the queue
        // item that completes the task logs the first failure.
        std::exception_ptr firstFailure;
        const ServiceTask<T> handle(state_);
        for (auto& next : continuations) {
            try {
                next(handle);
            } catch (...) {
                if (!firstFailure) firstFailure = std::current_exception();
            }
        }
        if (firstFailure) std::rethrow_exception(firstFailure);
    }

    std::shared_ptr<Detail::TaskState<T>> state_;
};

}  // namespace Vellum::Platform
