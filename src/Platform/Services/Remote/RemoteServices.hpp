/*
 * Creates one RemoteBackend and passes it to every hosted service, so that they are built and torn
 * down as a unit.
 */
#pragma once

#include "Platform/Services/Remote/RemoteAuthentication.hpp"
#include "Platform/Services/Remote/RemoteBackend.hpp"
#include "Platform/Services/Remote/RemoteBalances.hpp"
#include "Platform/Services/Remote/RemoteCloudSave.hpp"
#include "Platform/Services/Remote/RemoteCore.hpp"
#include "Platform/Services/Remote/RemoteDocuments.hpp"
#include "Platform/Services/Remote/RemoteInventory.hpp"
#include "Platform/Services/Remote/RemoteOperations.hpp"

#include <filesystem>
#include <memory>
#include <string>

namespace Vellum::Platform::Remote {

// The hosted services of the remote backend, all over one worker and one connection.
struct RemoteServices {
    RemoteServices(MainThreadQueue& queue, ServiceFaults& faults, const std::string& servicesUrl,
                   const std::string& caFile, const std::filesystem::path& dataDirectory)
        : backend(queue, faults, std::make_shared<Embedded::HubState>(), servicesUrl, caFile),
          core(backend),
          auth(backend, dataDirectory),
          balances(backend),
          inventory(backend),
          cloudSave(backend),
          operations(backend, balances.listeners()),
          documents(backend) {}

    // Members are initialised in declaration order and destroyed in reverse, so the backend must
    // stay first: it exists before the services that are given it and goes after them.
    RemoteBackend backend;
    RemoteCore core;
    RemoteAuthentication auth;
    // Must stay above operations, whose initialiser calls balances.listeners(); in the other order
    // that call would reach an object not yet constructed.
    RemoteBalances balances;
    RemoteInventory inventory;
    RemoteCloudSave cloudSave;
    RemoteOperations operations;
    RemoteDocuments documents;
};

}  // namespace Vellum::Platform::Remote
