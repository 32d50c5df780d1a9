/*
 * Declares the currency balance service of the embedded backend: a page of balances to read, two
 * calls that change one, and a subscription to changes. The currency list and the listeners sit
 * behind shared pointers, so a holder of a copy can go on using them without this object.
 */
#pragma once

#include "Platform/Services/BalanceListeners.hpp"
#include "Platform/Services/EconomyBalances.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Vellum::Platform::Embedded {

class Backend;

class EmbeddedBalances final : public EconomyBalances {
public:
    EmbeddedBalances(Backend& backend, std::vector<std::string> currencyIds, std::int64_t maxBalance);

    ServiceTask<BalancesPage> getBalances(const GetBalancesOptions& options = {}) override;
    ServiceTask<PlayerBalance> incrementBalance(const std::string& currencyId, std::int64_t amount) override;
    ServiceTask<PlayerBalance> decrementBalance(const std::string& currencyId, std::int64_t amount) override;
    Subscription onBalanceUpdated(BalanceUpdated listener) override;

private:
    ServiceTask<PlayerBalance> change(const std::string& currencyId, std::int64_t amount, bool increment);

    // A plain reference: the backend must outlive this object.
    Backend& backend_;
    // Sorted, and never changed: the worker reads it through its own reference.
    std::shared_ptr<const std::vector<std::string>> currencyIds_;
    std::int64_t maxBalance_;
    std::shared_ptr<BalanceListeners> listeners_ = std::make_shared<BalanceListeners>();
};

}  // namespace Vellum::Platform::Embedded
