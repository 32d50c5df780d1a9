#pragma once

#include "Account/BalanceType.hpp"

#include <cstdint>
#include <vector>

namespace Vellum::Shop {

// Charges the shop has asked the economy for that the local balances do not show yet.
// A charge is pending from the moment it is asked for; once the service took it, it
// stays counted until the next refresh of the local balances brings the new balance in.
// A refused charge took nothing and is dropped at once.
class PendingCharges {
public:
    using Id = int;

    Id add(BalanceType currency, std::int64_t amount);
    void settle(Id id, bool charged);
    // The local balances now include every charge the service took so far.
    void balancesRefreshed();

    std::int64_t pending(BalanceType currency) const;
    bool empty() const { return charges_.empty(); }

private:
    struct Charge {
        Id id;
        BalanceType currency;
        std::int64_t amount;
        bool taken;
    };
    std::vector<Charge> charges_;
    Id next_ = 1;
};

}  // namespace Vellum::Shop
