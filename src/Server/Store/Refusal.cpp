/*
 * Turns a service error code into the name sent to clients, falling back to "Internal" for codes
 * without a name of their own. The views point at string literals, so they stay valid for the
 * whole run.
 */
#include "Server/Store/Refusal.hpp"

namespace Vellum::Server {

std::string_view errorCodeName(ServiceErrorCode code) {
    switch (code) {
        case ServiceErrorCode::InvalidArgument: return "InvalidArgument";
        case ServiceErrorCode::NotFound: return "NotFound";
        case ServiceErrorCode::AlreadyExists: return "AlreadyExists";
        case ServiceErrorCode::InsufficientBalance: return "InsufficientBalance";
        case ServiceErrorCode::LimitExceeded: return "LimitExceeded";
        case ServiceErrorCode::NotSignedIn: return "NotSignedIn";
        case ServiceErrorCode::NotInitialized: return "NotInitialized";
        case ServiceErrorCode::Unavailable: return "Unavailable";
        case ServiceErrorCode::Conflict: return "Conflict";
        // These codes share the fallback, so a client cannot tell them apart by name.
        case ServiceErrorCode::None:
        case ServiceErrorCode::Canceled:
        case ServiceErrorCode::Injected:
        case ServiceErrorCode::Internal: break;
    }
    return "Internal";
}

}  // namespace Vellum::Server
