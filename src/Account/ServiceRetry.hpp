#pragma once

#include "Account/ConnectionPrompt.hpp"
#include "Platform/Engine.hpp"
#include "Platform/Log.hpp"
#include "Platform/Routine.hpp"
#include "Platform/Services/ServiceTask.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <string>

// g++ 12 mishandles lambdas and brace-built temporaries written inside a co_await
// expression, so every condition and argument below is named before it is awaited.

namespace Vellum {

// How a load the game cannot go on without tries a failed request again.
struct RetryPolicy {
    int attempts = 4;                // tries per round before the player is asked
    double firstDelaySeconds = 0.5;  // real seconds before the second try; doubled before each next
};

// Waits until the player taps to try again on the "connection failed" panel.
inline Platform::Routine WaitForRetryTap(std::string what) {
    auto retry = ConnectionPrompt::Show(Platform::Engine::current());
    auto tapped = [retry] { return *retry; };
    co_await Platform::WaitUntil(tapped);
    Platform::Log::info(what + ": trying again");
}

// Starts `request` and waits for its task; a failed task is started again after a
// growing delay. When a whole round failed, an error line names `what`, the
// "connection failed" panel asks the player, and a new round starts once they tap
// to try again. Ends only with a task that succeeded, left in `result`; a failure
// changes nothing that was loaded or stored before.
template <class T>
Platform::Routine RetryRequest(std::string what, std::function<Platform::ServiceTask<T>()> request,
                               std::shared_ptr<std::optional<Platform::ServiceTask<T>>> result,
                               RetryPolicy policy = {}) {
    using namespace Platform;
    const int attempts = policy.attempts < 1 ? 1 : policy.attempts;
    for (;;) {
        double delay = policy.firstDelaySeconds;
        std::string lastError;
        for (int attempt = 1; attempt <= attempts; ++attempt) {
            auto task = request();
            auto completed = [task] { return task.IsCompleted(); };
            co_await WaitUntil(completed);
            if (task.succeeded()) {
                result->emplace(task);
                co_return;
            }
            lastError = task.errorMessage();
            if (attempt < attempts) {
                Log::info(what + " failed (try " + std::to_string(attempt) + " of " + std::to_string(attempts) +
                          "): " + lastError + "; trying again in " + std::to_string(delay) + " s");
                const WaitForSecondsRealtime pause{delay};
                co_await pause;
                delay *= 2;
            }
        }
        Log::error(what + " failed " + std::to_string(attempts) + " times: " + lastError +
                   "; the connection failed, waiting for the player to try again");
        co_await WaitForRetryTap(what);
    }
}

}  // namespace Vellum
