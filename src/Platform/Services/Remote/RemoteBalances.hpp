#pragma once

#include "Platform/Services/BalanceListeners.hpp"
#include "Platform/Services/EconomyBalances.hpp"

#include <memory>

namespace Vellum::Platform::Remote {

class RemoteBackend;

// Balances on the server. Each change carries an idempotency key of its own, sent again on
// the client's retries of it, so a change the server applied but whose answer was lost is
// applied once.
class RemoteBalances final : public EconomyBalances {
public:
    explicit RemoteBalances(RemoteBackend& backend) : backend_(backend) {}

    ServiceTask<BalancesPage> getBalances(const GetBalancesOptions& options = {}) override;
    ServiceTask<PlayerBalance> incrementBalance(const std::string& currencyId, std::int64_t amount) override;
    ServiceTask<PlayerBalance> decrementBalance(const std::string& currencyId, std::int64_t amount) override;
    Subscription onBalanceUpdated(BalanceUpdated listener) override;

    // The operations tell the same listeners.
    std::weak_ptr<BalanceListeners> listeners() const { return listeners_; }

private:
    ServiceTask<PlayerBalance> change(const std::string& currencyId, std::int64_t amount, bool increment);

    RemoteBackend& backend_;
    std::shared_ptr<BalanceListeners> listeners_ = std::make_shared<BalanceListeners>();
};

}  // namespace Vellum::Platform::Remote
