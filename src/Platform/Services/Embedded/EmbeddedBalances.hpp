#pragma once

#include "Platform/Services/EconomyBalances.hpp"

#include <cstdint>
#include <map>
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
    struct Listeners {
        std::map<int, BalanceUpdated> byId;
        int nextId = 1;
    };

    ServiceTask<PlayerBalance> change(const std::string& currencyId, std::int64_t amount, bool increment);

    Backend& backend_;
    // Sorted, and never changed: the worker reads it through its own reference.
    std::shared_ptr<const std::vector<std::string>> currencyIds_;
    std::int64_t maxBalance_;
    std::shared_ptr<Listeners> listeners_ = std::make_shared<Listeners>();
};

}  // namespace Vellum::Platform::Embedded
