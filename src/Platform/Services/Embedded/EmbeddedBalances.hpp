/*
 * Declares the balance service of the local backend: paged reads, increments and decrements, and a
 * subscription to changes. Work runs later on the worker, so the rules and listeners are held
 * through shared pointers that queued calls can refer to.
 */
#pragma once

#include "Platform/Services/BalanceListeners.hpp"
#include "Platform/Services/Embedded/Changes.hpp"
#include "Platform/Services/EconomyBalances.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Vellum::Platform::Embedded {

class Backend;

class EmbeddedBalances final : public EconomyBalances {
public:
    EmbeddedBalances(Backend& backend, std::shared_ptr<const EconomyRules> rules);

    ServiceTask<BalancesPage> getBalances(const GetBalancesOptions& options = {}) override;
    ServiceTask<PlayerBalance> incrementBalance(const std::string& currencyId, std::int64_t amount) override;
    ServiceTask<PlayerBalance> decrementBalance(const std::string& currencyId, std::int64_t amount) override;
    Subscription onBalanceUpdated(BalanceUpdated listener) override;

    // The operations tell the same listeners.
    std::weak_ptr<BalanceListeners> listeners() const { return listeners_; }

private:
    ServiceTask<PlayerBalance> change(const std::string& currencyId, std::int64_t amount, bool increment);

    Backend& backend_;
    // Never changed: the worker reads it through its own reference.
    std::shared_ptr<const EconomyRules> rules_;
    // This object is the sole owner shown to others: listeners() hands out a weak pointer, so
    // holders must lock it and accept that it may be gone.
    std::shared_ptr<BalanceListeners> listeners_ = std::make_shared<BalanceListeners>();
};

}  // namespace Vellum::Platform::Embedded
