#pragma once

#include "Platform/Log.hpp"
#include "Platform/Routine.hpp"
#include "Platform/Services/ServiceTask.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Vellum {

// How a load the player is waiting for tries a failed request again.
struct LoadRetrySettings {
    int attempts = 4;                // tries in all
    double firstDelaySeconds = 0.5;  // real seconds before the second try; doubled before each next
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

// Starts `request` and waits for its task; a failed task is started again after a growing
// delay. Leaves the task that succeeded in `result`, or leaves `result` empty after the
// last try failed (with an error line naming `what`) so that the caller can end and say so.
// Never waits for ever: at most `attempts` requests and the delays between them.
template <class T>
Platform::Routine requestUntilSucceeded(std::string what, std::function<Platform::ServiceTask<T>()> request,
                                        LoadRetrySettings settings,
                                        std::shared_ptr<std::optional<Platform::ServiceTask<T>>> result,
                                        std::shared_ptr<std::string> lastError) {
    using namespace Platform;
    double delay = settings.firstDelaySeconds;
    const int attempts = settings.attempts < 1 ? 1 : settings.attempts;
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        auto task = request();
        // Named first: g++ 12 mishandles a lambda written inside a co_await.
        auto completed = [task] { return task.IsCompleted(); };
        co_await WaitUntil(completed);
        if (task.succeeded()) {
            result->emplace(task);
            co_return;
        }
        *lastError = task.errorMessage();
        if (attempt < attempts) {
            Log::info(what + " failed (try " + std::to_string(attempt) + " of " + std::to_string(attempts) +
                      "): " + *lastError + "; trying again in " + secondsText(delay) + " s");
            const WaitForSecondsRealtime pause{delay};
            co_await pause;
            delay *= 2;
        }
    }
    Log::error(what + " failed " + std::to_string(attempts) + " times, giving up: " + *lastError);
}

}  // namespace Vellum
