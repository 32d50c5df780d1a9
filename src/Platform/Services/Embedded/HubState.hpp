#pragma once

#include "Platform/Services/ServicesCore.hpp"

#include <string>

namespace Vellum::Platform::Embedded {

// What the main thread knows about the services: read when a call starts, changed only
// by completions (which run on the main thread). Never touched by the worker.
struct HubState {
    ServicesState coreState = ServicesState::Uninitialized;
    std::string environment;
    std::string playerId;       // empty: signed out
    bool sessionTokenCached = false;
    // Calls started and not yet completed (their completion may still wait in the queue).
    int pendingCalls = 0;
    // Balance-changing calls numbered for the economy's log lines ("Economy: #N sent ...").
    int balanceChangesSent = 0;
    // Why the last sign-in could not use the cached session token; empty when it could.
    std::string damagedSessionToken;
};

}  // namespace Vellum::Platform::Embedded
