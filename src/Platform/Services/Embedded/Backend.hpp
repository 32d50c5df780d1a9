#pragma once

#include "Platform/Log.hpp"
#include "Platform/MainThreadQueue.hpp"
#include "Platform/Services/Embedded/HubState.hpp"
#include "Platform/Services/Embedded/SerialExecutor.hpp"
#include "Platform/Services/ServiceCalls.hpp"
#include "Platform/Services/ServiceFaults.hpp"
#include "Platform/Services/ServiceTask.hpp"

#include <chrono>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace Vellum::Platform::Embedded {

class SqliteConnection;

// Handed to a call's work on the worker thread.
class WorkerContext {
public:
    WorkerContext(std::unique_ptr<SqliteConnection>& connection, const std::string& playerId)
        : connection_(connection), playerId_(playerId) {}

    // The open database; a call that needs it before initialisation fails clearly.
    SqliteConnection& db() const;
    bool hasDb() const { return connection_ != nullptr; }
    // Only initialisation opens the database.
    std::unique_ptr<SqliteConnection>& slot() const { return connection_; }
    const std::string& playerId() const { return playerId_; }

private:
    std::unique_ptr<SqliteConnection>& connection_;
    const std::string& playerId_;
};

// The embedded backend: one SQLite connection used only by one worker thread. A call is
// checked on the main thread, its work runs on the worker (in submission order), and its
// completion is posted to the main-thread queue, so it lands at the start of a frame.
class Backend {
public:
    template <class T>
    using OnSuccess = ServiceCalls::OnSuccess<T>;
    using OnFailure = ServiceCalls::OnFailure;

    // After writes, the write-ahead log is copied into the database file once no call has
    // run for `quietCheckpoint` (a burst of writes costs one checkpoint, not one each).
    Backend(MainThreadQueue& queue, ServiceFaults& faults, std::shared_ptr<HubState> state,
            std::chrono::milliseconds quietCheckpoint = std::chrono::seconds(2));
    // Runs every call already submitted, then closes the database.
    ~Backend();
    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;

    HubState& state() { return *state_; }
    const HubState& state() const { return *state_; }
    const std::shared_ptr<HubState>& sharedState() const { return state_; }
    MainThreadQueue& queue() { return queue_; }
    ServiceFaults& faults() { return faults_; }

    // Starts one call. `label` names it in the log when it fails; `work` runs on the worker
    // and returns the value or throws ServiceFailure / SqliteError; `onSuccess` runs on the
    // main thread just before the task completes (session changes, notifications), and
    // `onFailure` likewise when it fails. None may capture the backend: completions can
    // outlive it.
    template <class T, class Work>
    ServiceTask<T> call(CallKind kind, std::string label, Access access, Work work,
                        OnSuccess<T> onSuccess = {}, OnFailure onFailure = {});

    // Work with no task (clearing the cached token), in order with the calls.
    void post(std::function<void(WorkerContext&)> job);

    // Copies the write-ahead log into the database file after the calls already started
    // (the app is going to the background, where it may be killed).
    void checkpointSoon();

    // Blocks until the worker has run everything submitted so far (tests, shutdown).
    void waitIdle() { executor_.waitIdle(); }

private:
    template <class T, class Work>
    static std::optional<Detail::StoredValue<T>> execute(Work& work, WorkerContext& context,
                                                         ServiceError& error);
    static ServiceError describeCurrentException();
    // Worker thread: arms the quiet checkpoint when the last work wrote anything.
    void noteWrites();
    static void checkpoint(std::unique_ptr<SqliteConnection>& connection);

    MainThreadQueue& queue_;
    ServiceFaults& faults_;
    std::shared_ptr<HubState> state_;
    std::unique_ptr<SqliteConnection> connection_;  // worker thread only
    std::int64_t writesSeen_ = 0;                   // worker thread only
    std::chrono::milliseconds quietCheckpoint_;
    SerialExecutor executor_;                       // last: joined before the rest goes
};

template <class T, class Work>
std::optional<Detail::StoredValue<T>> Backend::execute(Work& work, WorkerContext& context,
                                                       ServiceError& error) {
    try {
        return work(context);
    } catch (...) {
        error = describeCurrentException();
        return std::nullopt;
    }
}

template <class T, class Work>
ServiceTask<T> Backend::call(CallKind kind, std::string label, Access access, Work work,
                             OnSuccess<T> onSuccess, OnFailure onFailure) {
    TaskCompletion<T> completion;
    ServiceTask<T> task = completion.task();
    const ServiceFaults::Plan plan = faults_.take(kind);
    std::optional<ServiceError> refused = ServiceCalls::refusal(*state_, access, plan);
    std::string playerId = state_->playerId;
    std::weak_ptr<HubState> pending = ServiceCalls::countPending(state_);
    MainThreadQueue* queue = &queue_;
    std::unique_ptr<SqliteConnection>* connection = &connection_;
    Backend* self = this;  // the worker job runs before the backend goes (it joins the worker)

    executor_.post([=, work = std::move(work), label = std::move(label),
                    onSuccess = std::move(onSuccess), onFailure = std::move(onFailure)]() mutable {
        ServiceError error;
        std::optional<Detail::StoredValue<T>> value;
        if (refused) {
            error = *refused;
        } else {
            WorkerContext context(*connection, playerId);
            value = execute<T>(work, context, error);
            self->noteWrites();
        }
        ServiceCalls::complete<T>(*queue, std::move(completion), std::move(value), std::move(error),
                                  std::move(label), std::move(onSuccess), std::move(onFailure), plan.latencyFrames,
                                  std::move(pending));
    });
    return task;
}

}  // namespace Vellum::Platform::Embedded
