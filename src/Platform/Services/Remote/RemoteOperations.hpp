#pragma once

#include "Platform/Services/BalanceListeners.hpp"
#include "Platform/Services/PlayerOperations.hpp"

#include <memory>

namespace Vellum::Platform::Remote {

class RemoteBackend;

// An operation is one request (POST /v1/operations), one transaction on the server. It
// carries an idempotency key of its own, sent again on the client's retries of it: the
// server applies it once and answers a repeat as it answered first, so a lost answer is
// safely asked again even when the operation names versions.
class RemoteOperations final : public PlayerOperations {
public:
    RemoteOperations(RemoteBackend& backend, std::weak_ptr<BalanceListeners> balanceListeners)
        : backend_(backend), balanceListeners_(std::move(balanceListeners)) {}

    ServiceTask<OperationResult> apply(const PlayerOperation& operation) override;

private:
    RemoteBackend& backend_;
    std::weak_ptr<BalanceListeners> balanceListeners_;
};

}  // namespace Vellum::Platform::Remote
