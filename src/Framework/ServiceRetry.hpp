#pragma once

#include "Platform/Log.hpp"
#include "Platform/Routine.hpp"
#include "Platform/Services/ServiceTask.hpp"

#include <functional>
#include <string>
#include <type_traits>
#include <utility>

namespace Vellum {

// What a load does once every try of a round has failed.
enum class WhenRetriesRunOut {
    AskThePlayer,  // the "connection failed" panel waits for a tap, then a new round starts
    GiveUp,        // the last failed task is handed back and the caller says so
};

// How a load tries a failed request again.
struct RetryPolicy {
    int attempts = 4;                // tries per round
    double firstDelaySeconds = 0.5;  // real seconds before the second try; doubled before each next
    WhenRetriesRunOut whenExhausted = WhenRetriesRunOut::AskThePlayer;
    const char* promptMessage = nullptr;  // the panel's text when asking; nothing: "connection failed"
};

// Seconds as a short decimal text ("0.5", "2").
std::string secondsText(double seconds);

// A task that has already failed: the services are not there.
template <class T>
Platform::ServiceTask<T> unavailable() {
    Platform::TaskCompletion<T> completion;
    completion.fail({Platform::ServiceErrorCode::Unavailable, "the services are not available"});
    return completion.task();
}

// Logs an error line naming `what` when the write `task` fails; a write is not tried again.
template <class Task>
void logWriteFailure(const Task& task, std::string what) {
    task.then([what = std::move(what)](const Task& done) {
        if (done.IsFaulted()) Platform::Log::error(what + " failed: " + done.errorMessage());
    });
}

// Waits until the player taps to try again on the "connection failed" panel.
Platform::Routine WaitForRetryTap(std::string what, const char* message = nullptr);

namespace detail {

void logRetry(const std::string& what, int attempt, int attempts, const std::string& error, double delay);
void logRoundFailed(const std::string& what, int attempts, const std::string& error, WhenRetriesRunOut then);

template <class T>
Platform::ValueRoutine<Platform::ServiceTask<T>> retryRequest(std::string what,
                                                              std::function<Platform::ServiceTask<T>()> request,
                                                              RetryPolicy policy) {
    using namespace Platform;
    const int attempts = policy.attempts < 1 ? 1 : policy.attempts;
    for (;;) {
        double delay = policy.firstDelaySeconds;
        for (int attempt = 1;; ++attempt) {
            auto done = co_await request();
            if (done.succeeded()) co_return done;
            if (attempt == attempts) {
                logRoundFailed(what, attempts, done.errorMessage(), policy.whenExhausted);
                if (policy.whenExhausted == WhenRetriesRunOut::GiveUp) co_return done;
                break;
            }
            logRetry(what, attempt, attempts, done.errorMessage(), delay);
            const WaitForSecondsRealtime pause{delay};
            co_await pause;
            delay *= 2;
        }
        co_await WaitForRetryTap(what, policy.promptMessage);
    }
}

}  // namespace detail

// Starts `request` (a callable returning a ServiceTask<T>) and waits for its task; a failed
// task is started again after a growing delay. When a whole round failed, an error line
// names `what` and the policy decides: ask the player on the "connection failed" panel and
// start a new round after their tap (the routine then only ends with a task that
// succeeded), or give up and yield the last failed task. A failure changes nothing that
// was loaded or stored before.
//     auto listKeys = [hub] { return hub->cloudSave().listAllKeys(); };
//     auto keys = co_await RetryRequest("Listing the keys", listKeys);
// Name the request first: g++ 12 mishandles a lambda written inside a co_await.
template <class Request>
auto RetryRequest(std::string what, Request&& request, RetryPolicy policy = {}) {
    static_assert(Platform::detail::isSafeCallable<Request>,
                  "g++ 12 miscompiles a lambda written inside co_await: name the request first");
    using Task = std::invoke_result_t<Request&>;
    using Value = typename Task::value_type;
    return detail::retryRequest<Value>(std::move(what), std::function<Task()>(std::forward<Request>(request)),
                                       policy);
}

}  // namespace Vellum
