#pragma once

#include "Platform/MainThreadQueue.hpp"
#include "Platform/Services/Embedded/HubState.hpp"
#include "Platform/Services/Embedded/SerialExecutor.hpp"
#include "Platform/Services/Remote/HttpSession.hpp"
#include "Platform/Services/ServiceCalls.hpp"
#include "Platform/Services/ServiceFaults.hpp"
#include "Platform/Services/ServiceTask.hpp"

#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace Vellum::Platform::Remote {

// Handed to a call's work on the worker thread.
class RemoteContext {
public:
    RemoteContext(HttpSession* http, const std::string& configurationError, const std::string& playerId)
        : http_(http), configurationError_(configurationError), playerId_(playerId) {}

    // The connection to the server; a services address that was refused fails the call clearly.
    HttpSession& http() const;
    const std::string& playerId() const { return playerId_; }

private:
    HttpSession* http_;
    const std::string& configurationError_;
    const std::string& playerId_;
};

// The remote backend: the hosted server reached over HTTP by one worker thread. As with the
// embedded backend, a call is checked on the main thread as it starts, its requests run on
// the worker in submission order, and its completion is posted to the main-thread queue,
// so it lands at the start of a frame. A call succeeds only once the server has answered.
class RemoteBackend {
public:
    template <class T>
    using OnSuccess = ServiceCalls::OnSuccess<T>;
    using OnFailure = ServiceCalls::OnFailure;

    // A malformed address is kept as an error every call reports (initialisation first).
    RemoteBackend(MainThreadQueue& queue, ServiceFaults& faults, std::shared_ptr<Embedded::HubState> state,
                  const std::string& servicesUrl, const std::string& caFile = {}, HttpPatience patience = {});
    // Runs every call already submitted, then closes the connection.
    ~RemoteBackend();
    RemoteBackend(const RemoteBackend&) = delete;
    RemoteBackend& operator=(const RemoteBackend&) = delete;

    Embedded::HubState& state() { return *state_; }
    const Embedded::HubState& state() const { return *state_; }
    const std::shared_ptr<Embedded::HubState>& sharedState() const { return state_; }

    // As Embedded::Backend::call: `work` runs on the worker and returns the value or throws
    // ServiceFailure; the hooks run on the main thread just before the task completes.
    template <class T, class Work>
    ServiceTask<T> call(CallKind kind, std::string label, Access access, Work work,
                        OnSuccess<T> onSuccess = {}, OnFailure onFailure = {});

    // Work with no task (forgetting the session), in order with the calls.
    void post(std::function<void(RemoteContext&)> job);

    // Blocks until the worker has run everything submitted so far (tests, shutdown).
    void waitIdle() { executor_.waitIdle(); }

private:
    static ServiceError describeCurrentException();

    MainThreadQueue& queue_;
    ServiceFaults& faults_;
    std::shared_ptr<Embedded::HubState> state_;
    std::string configurationError_;
    std::unique_ptr<HttpSession> http_;  // worker thread only
    Embedded::SerialExecutor executor_;  // last: joined before the rest goes
};

template <class T, class Work>
ServiceTask<T> RemoteBackend::call(CallKind kind, std::string label, Access access, Work work,
                                   OnSuccess<T> onSuccess, OnFailure onFailure) {
    TaskCompletion<T> completion;
    ServiceTask<T> task = completion.task();
    const ServiceFaults::Plan plan = faults_.take(kind);
    std::optional<ServiceError> refused = ServiceCalls::refusal(*state_, access, plan);
    std::string playerId = state_->playerId;
    std::weak_ptr<Embedded::HubState> pending = ServiceCalls::countPending(state_);
    MainThreadQueue* queue = &queue_;
    RemoteBackend* self = this;  // the worker job runs before the backend goes (it joins the worker)

    executor_.post([=, work = std::move(work), label = std::move(label), onSuccess = std::move(onSuccess),
                    onFailure = std::move(onFailure)]() mutable {
        ServiceError error;
        std::optional<Detail::StoredValue<T>> value;
        if (refused) {
            error = *refused;
        } else {
            RemoteContext context(self->http_.get(), self->configurationError_, playerId);
            try {
                value = work(context);
            } catch (...) {
                error = describeCurrentException();
            }
        }
        ServiceCalls::complete<T>(*queue, std::move(completion), std::move(value), std::move(error),
                                  std::move(label), std::move(onSuccess), std::move(onFailure), plan.latencyFrames,
                                  std::move(pending));
    });
    return task;
}

}  // namespace Vellum::Platform::Remote
