#pragma once

#include "Platform/Services/ServiceTask.hpp"
#include "Platform/Services/Subscription.hpp"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Vellum::Platform {

struct PlayerBalance {
    std::string currencyId;
    std::int64_t balance = 0;
};

struct GetBalancesOptions {
    int itemsPerFetch = 20;  // 1 to 100
    int startIndex = 0;      // the nextIndex of the previous page
};

struct BalancesPage {
    std::vector<PlayerBalance> balances;  // every configured currency, ordered by id
    bool hasNext = false;
    int nextIndex = 0;
};

// The signed-in player's currency balances. Amounts are positive and fit a 32-bit signed
// integer; a change that would take a balance below zero or above its ceiling is refused
// and changes nothing. Every change made here raises the balance-updated notification.
class EconomyBalances {
public:
    using BalanceUpdated = std::function<void(const std::string& currencyId)>;

    virtual ~EconomyBalances() = default;

    virtual ServiceTask<BalancesPage> getBalances(const GetBalancesOptions& options = {}) = 0;
    // Both complete with the currency's new balance.
    virtual ServiceTask<PlayerBalance> incrementBalance(const std::string& currencyId,
                                                        std::int64_t amount) = 0;
    virtual ServiceTask<PlayerBalance> decrementBalance(const std::string& currencyId,
                                                        std::int64_t amount) = 0;

    // Called on the main thread after each change, with the id of the currency changed.
    virtual Subscription onBalanceUpdated(BalanceUpdated listener) = 0;
};

}  // namespace Vellum::Platform
