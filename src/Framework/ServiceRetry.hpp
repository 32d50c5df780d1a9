#pragma once

#include "Platform/Log.hpp"
#include "Platform/Routine.hpp"
#include "Platform/Services/ServiceTask.hpp"

#include <functional>
#include <string>
#include <type_traits>
#include <utility>

namespace Vellum {

// What a load does once its request has failed. The request is never tried again on its own
// here: the services already try as often as is useful (the remote backend sends a call that
// got no answer again, up to three times, and only what the server did not refuse), so a second
// layer of tries would only multiply the wait before the player hears of it.
enum class WhenRetriesRunOut {
    AskThePlayer,  // the "connection failed" panel waits for a tap, then the request is made again
    GiveUp,        // the failed task is handed back and the caller says so
};

struct RetryPolicy {
    WhenRetriesRunOut whenExhausted = WhenRetriesRunOut::AskThePlayer;
    const char* promptMessage = nullptr;  // the panel's text when asking; nothing: "connection failed"
};

// Whether a failure may pass if the same request is made again (the services were not reached,
// or failed inside): Unavailable, Internal, and failures a test injects. Every other code is a
// refusal that the same request would get again.
bool isTransient(Platform::ServiceErrorCode code);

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

void logFailed(const std::string& what, const Platform::ServiceError& error, WhenRetriesRunOut then);

template <class T>
Platform::ValueRoutine<Platform::ServiceTask<T>> retryRequest(std::string what,
                                                              std::function<Platform::ServiceTask<T>()> request,
                                                              RetryPolicy policy) {
    using namespace Platform;
    for (;;) {
        auto done = co_await request();
        if (done.succeeded()) co_return done;
        logFailed(what, done.error(), policy.whenExhausted);
        if (policy.whenExhausted == WhenRetriesRunOut::GiveUp) co_return done;
        co_await WaitForRetryTap(what, policy.promptMessage);
    }
}

}  // namespace detail

// Starts `request` (a callable returning a ServiceTask<T>) and waits for its task. When it
// failed, an error line names `what` and the policy decides: ask the player on the
// "connection failed" panel and make the request again after their tap (the routine then
// only ends with a task that succeeded), or give up and yield the failed task. A failure
// changes nothing that was loaded or stored before.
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
