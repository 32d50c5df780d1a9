/*
 * Owns the server connection and the worker that uses it. An address that does not parse leaves
 * the session null and its error text stored, and RemoteContext::http() throws that text inside
 * each job that asks for the connection. Exceptions from a call's work become a ServiceError for
 * its task, while those from posted jobs, which have no task, are only logged.
 */
#include "Platform/Services/Remote/RemoteBackend.hpp"

#include "Platform/Log.hpp"
#include "Platform/Services/Remote/ServicesUrl.hpp"

#include <nlohmann/json.hpp>

namespace Vellum::Platform::Remote {

HttpSession& RemoteContext::http() const {
    if (!http_) throw ServiceFailure(ServiceErrorCode::InvalidArgument, configurationError_);
    return *http_;
}

RemoteBackend::RemoteBackend(MainThreadQueue& queue, ServiceFaults& faults, std::shared_ptr<Embedded::HubState> state,
                             const std::string& servicesUrl, const std::string& caFile, HttpPatience patience)
    : queue_(queue), faults_(faults), state_(std::move(state)) {
    if (auto url = parseServicesUrl(servicesUrl, configurationError_)) {
        http_ = std::make_unique<HttpSession>(std::move(*url), patience, caFile);
    }
}

RemoteBackend::~RemoteBackend() {
    executor_.waitIdle();
    // With the worker idle nothing else uses the connection.
    http_.reset();
}

void RemoteBackend::post(std::function<void(RemoteContext&)> job) {
    RemoteBackend* self = this;
    executor_.post([self, job = std::move(job)] {
        // A named local because RemoteContext keeps a reference to it; a temporary would be gone
        // before the job runs.
        const std::string noPlayer;
        RemoteContext context(self->http_.get(), self->configurationError_, noPlayer);
        try {
            job(context);
        } catch (const std::exception& e) {
            Log::error(std::string("Services: background work failed: ") + e.what());
        }
    });
}

// Rethrows the exception being handled, so it may be called only inside a catch block. The JSON
// handler must precede the std::exception one, its base class.
ServiceError RemoteBackend::describeCurrentException() {
    try {
        throw;
    } catch (const ServiceFailure& failure) {
        return failure.error();
    } catch (const nlohmann::json::exception& e) {
        return ServiceError{ServiceErrorCode::Unavailable, std::string("the server's answer is malformed: ") + e.what()};
    } catch (const std::exception& e) {
        return ServiceError{ServiceErrorCode::Internal, e.what()};
    } catch (...) {
        return ServiceError{ServiceErrorCode::Internal, "unknown error"};
    }
}

}  // namespace Vellum::Platform::Remote
