#include "Platform/Services/Embedded/Backend.hpp"

#include "Platform/Services/Embedded/Sqlite.hpp"

namespace Vellum::Platform::Embedded {

SqliteConnection& WorkerContext::db() const {
    if (!connection_) {
        throw ServiceFailure(ServiceErrorCode::NotInitialized, "the services are not initialised");
    }
    return *connection_;
}

Backend::Backend(MainThreadQueue& queue, ServiceFaults& faults, std::shared_ptr<HubState> state)
    : queue_(queue), faults_(faults), state_(std::move(state)) {}

Backend::~Backend() {
    executor_.waitIdle();
    // The connection is the worker's; with the worker idle nothing else can use it.
    connection_.reset();
}

void Backend::post(std::function<void(WorkerContext&)> job) {
    std::unique_ptr<SqliteConnection>* connection = &connection_;
    executor_.post([connection, job = std::move(job)] {
        const std::string noPlayer;
        WorkerContext context(*connection, noPlayer);
        try {
            job(context);
        } catch (const std::exception& e) {
            Log::error(std::string("Services: background work failed: ") + e.what());
        }
    });
}

std::optional<ServiceError> Backend::refusal(Access access, const ServiceFaults::Plan& plan) const {
    if (plan.failure) return ServiceError{plan.failureCode, *plan.failure};
    if (access == Access::Open) return std::nullopt;
    const auto core = state_->coreState;
    // A call made while initialisation runs waits behind it on the worker.
    if (core != ServicesState::Initialized && core != ServicesState::Initializing) {
        return ServiceError{ServiceErrorCode::NotInitialized,
                            "the services are not initialised (initialise them before any call)"};
    }
    if (access == Access::SignedIn && state_->playerId.empty()) {
        return ServiceError{ServiceErrorCode::NotSignedIn, "no player is signed in"};
    }
    return std::nullopt;
}

ServiceError Backend::describeCurrentException() {
    try {
        throw;
    } catch (const ServiceFailure& failure) {
        return failure.error();
    } catch (const SqliteError& e) {
        return ServiceError{ServiceErrorCode::Unavailable, std::string("the database failed: ") + e.what()};
    } catch (const std::exception& e) {
        return ServiceError{ServiceErrorCode::Internal, e.what()};
    } catch (...) {
        return ServiceError{ServiceErrorCode::Internal, "unknown error"};
    }
}

}  // namespace Vellum::Platform::Embedded
