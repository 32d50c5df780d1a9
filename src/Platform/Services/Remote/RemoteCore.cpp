/*
 * Brings the services up by asking the server for its health, and keeps the outcome in the state
 * shared with the other services. The environment is checked as the call starts, and the request
 * itself runs in the call's work. The two hooks then move the shared state from Initializing to
 * Initialized or Failed. Calls that need initialisation are checked against that state, so this
 * one has to be started first.
 */
#include "Platform/Services/Remote/RemoteCore.hpp"

#include "Platform/Services/Remote/RemoteBackend.hpp"

#include <algorithm>
#include <cctype>

namespace Vellum::Platform::Remote {

namespace {

// The lambda takes unsigned char because std::isalnum is undefined for the negative values a plain
// char can hold in non-ASCII text.
bool validEnvironmentName(const std::string& name) {
    return !name.empty() && name.size() <= 64 && std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return std::isalnum(c) != 0 || c == '-' || c == '_';
    });
}

}  // namespace

ServiceTask<void> RemoteCore::initialize(const InitializationOptions& options) {
    auto& state = backend_.state();
    std::optional<ServiceError> refused;
    if (!validEnvironmentName(options.environmentName)) {
        refused = ServiceError{ServiceErrorCode::InvalidArgument,
                               "the environment name must be 1 to 64 letters, digits, '-' or '_'"};
    } else if ((state.coreState == ServicesState::Initialized || state.coreState == ServicesState::Initializing) &&
               state.environment != options.environmentName) {
        // Asking again for the same environment is accepted; after a Failed attempt a different
        // name may be tried too.
        refused = ServiceError{ServiceErrorCode::InvalidArgument,
                               "the services are already initialised for the environment \"" + state.environment + "\""};
    }
    // Set before the work is queued, so calls made right after this one pass the initialisation
    // check and wait their turn behind it.
    if (!refused && state.coreState != ServicesState::Initialized) {
        state.coreState = ServicesState::Initializing;
        state.environment = options.environmentName;
    }

    const std::string environment = options.environmentName;
    auto shared = backend_.sharedState();
    return backend_.call<void>(
        CallKind::Initialize, "Services: initialisation", Access::Open,
        [=](RemoteContext& context) {
            // Thrown inside the work so that a bad name reaches the caller as a failed task,
            // before any request is sent.
            if (refused) throw ServiceFailure(refused->code, refused->message);
            auto& http = context.http();
            HttpCall health;
            health.path = "/v1/health";
            health.authorized = false;
            const auto answer = http.send(health);
            if (!answer.contains("ok") || answer["ok"] != true) {
                throw ServiceFailure(ServiceErrorCode::Unavailable, "the server says it is not ready");
            }
            // Comes after the health answer, so a server that is not ready leaves the session's
            // environment as it was.
            http.setEnvironment(environment);
            return true;
        },
        [shared, environment](const bool&) {
            if (shared->coreState != ServicesState::Initialized) {
                Log::info("Services: the hosted server answers (environment " + environment + ")");
            }
            shared->coreState = ServicesState::Initialized;
            shared->environment = environment;
        },
        [shared](const ServiceError&) {
            // When an already Initialized service is initialised again and the health call fails,
            // the state stays Initialized and other calls go on working.
            if (shared->coreState == ServicesState::Initializing) shared->coreState = ServicesState::Failed;
        });
}

ServicesState RemoteCore::state() const { return backend_.state().coreState; }

std::string RemoteCore::environmentName() const {
    return backend_.state().coreState == ServicesState::Initialized ? backend_.state().environment : std::string();
}

}  // namespace Vellum::Platform::Remote
