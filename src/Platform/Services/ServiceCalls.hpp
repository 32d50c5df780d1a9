#pragma once

#include "Platform/Log.hpp"
#include "Platform/MainThreadQueue.hpp"
#include "Platform/Services/Embedded/HubState.hpp"
#include "Platform/Services/ServiceFaults.hpp"
#include "Platform/Services/ServiceTask.hpp"

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

// What every backend (embedded or remote) does the same way around a call: the checks as it
// starts on the main thread, and its completion posted back to the main thread.
namespace Vellum::Platform {

// A refusal raised by a call's work on the worker; it becomes the task's error.
class ServiceFailure : public std::exception {
public:
    ServiceFailure(ServiceErrorCode code, std::string message, std::string subject = {})
        : error_(code, std::move(message), std::move(subject)) {}
    const char* what() const noexcept override { return error_.message.c_str(); }
    const ServiceError& error() const { return error_; }

private:
    ServiceError error_;
};

// What a call needs before its work may run; checked on the main thread as it starts.
enum class Access { Open, Initialized, SignedIn };

namespace ServiceCalls {

template <class T>
using OnSuccess = std::function<void(const Detail::StoredValue<T>&)>;
using OnFailure = std::function<void(const ServiceError&)>;

// Why a call may not start (an injected failure, no initialisation, nobody signed in), or nothing.
std::optional<ServiceError> refusal(const Embedded::HubState& state, Access access, const ServiceFaults::Plan& plan);

// Counts a call as pending from its start (main thread) until complete() finishes it.
inline std::weak_ptr<Embedded::HubState> countPending(const std::shared_ptr<Embedded::HubState>& state) {
    ++state->pendingCalls;
    return state;
}

// Posts the call's outcome to the main thread: there the call stops counting as pending,
// `onSuccess` / `onFailure` run, then the task completes (a failure is logged as
// "<label> failed: <message>").
template <class T>
void complete(MainThreadQueue& queue, TaskCompletion<T> completion, std::optional<Detail::StoredValue<T>> value,
              ServiceError error, std::string label, OnSuccess<T> onSuccess, OnFailure onFailure,
              int latencyFrames, std::weak_ptr<Embedded::HubState> pending) {
    queue.post(
        [completion = std::move(completion), value = std::move(value), error = std::move(error),
         label = std::move(label), onSuccess = std::move(onSuccess), onFailure = std::move(onFailure),
         pending = std::move(pending)]() mutable {
            if (auto state = pending.lock()) --state->pendingCalls;
            if (!value) {
                Log::error(label + " failed: " + error.message);
                if (onFailure) onFailure(error);
                completion.fail(std::move(error));
                return;
            }
            // The task completes even if a hook fails, so nobody polls it forever.
            try {
                if (onSuccess) onSuccess(*value);
            } catch (const std::exception& e) {
                Log::error(label + ": completion hook failed: " + e.what());
            }
            if constexpr (std::is_void_v<T>) {
                completion.succeed();
            } else {
                completion.succeed(std::move(*value));
            }
        },
        latencyFrames);
}

}  // namespace ServiceCalls
}  // namespace Vellum::Platform
