/*
 * Decides, from the shared state and the planned fault, whether a call may start. An injected
 * failure comes first and hits even calls that need nothing; then follow initialisation and
 * sign-in, in that order.
 */
#include "Platform/Services/ServiceCalls.hpp"

namespace Vellum::Platform::ServiceCalls {

std::optional<ServiceError> refusal(const Embedded::HubState& state, Access access, const ServiceFaults::Plan& plan) {
    if (plan.failure) return ServiceError{plan.failureCode, *plan.failure};
    if (access == Access::Open) return std::nullopt;
    const auto core = state.coreState;
    // A call made while initialisation runs waits behind it on the worker.
    if (core != ServicesState::Initialized && core != ServicesState::Initializing) {
        return ServiceError{ServiceErrorCode::NotInitialized,
                            "the services are not initialised (initialise them before any call)"};
    }
    // This applies while initialisation is still running too: waiting in the queue does not stand
    // in for a signed-in player.
    if (access == Access::SignedIn && state.playerId.empty()) {
        return ServiceError{ServiceErrorCode::NotSignedIn, "no player is signed in"};
    }
    return std::nullopt;
}

}  // namespace Vellum::Platform::ServiceCalls
