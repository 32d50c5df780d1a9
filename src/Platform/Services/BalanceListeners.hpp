#pragma once

#include "Platform/Services/EconomyBalances.hpp"

#include <map>
#include <memory>
#include <string>

namespace Vellum::Platform {

// The balance-updated listeners of one economy service. Main thread only. Notifications go
// through a weak handle, so a completion arriving after the service went tells nobody.
class BalanceListeners {
public:
    // The subscription may outlive the listeners (it then detaches nothing).
    static Subscription add(const std::shared_ptr<BalanceListeners>& listeners, EconomyBalances::BalanceUpdated listener);
    // Tells every listener attached now; one that fails is logged and the others still hear.
    static void notify(const std::weak_ptr<BalanceListeners>& listeners, const std::string& currencyId);

private:
    std::map<int, EconomyBalances::BalanceUpdated> byId_;
    int nextId_ = 1;
};

}  // namespace Vellum::Platform
