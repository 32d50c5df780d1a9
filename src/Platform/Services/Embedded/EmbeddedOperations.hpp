#pragma once

#include "Platform/Services/BalanceListeners.hpp"
#include "Platform/Services/Embedded/Changes.hpp"
#include "Platform/Services/PlayerOperations.hpp"

#include <memory>

namespace Vellum::Platform::Embedded {

class Backend;

// An operation is one SQLite transaction: every change commits together, or the first
// refusal rolls them all back.
class EmbeddedOperations final : public PlayerOperations {
public:
    EmbeddedOperations(Backend& backend, std::shared_ptr<const EconomyRules> rules,
                       std::weak_ptr<BalanceListeners> balanceListeners)
        : backend_(backend), rules_(std::move(rules)), balanceListeners_(std::move(balanceListeners)) {}

    ServiceTask<OperationResult> apply(const PlayerOperation& operation) override;

private:
    Backend& backend_;
    std::shared_ptr<const EconomyRules> rules_;
    std::weak_ptr<BalanceListeners> balanceListeners_;
};

}  // namespace Vellum::Platform::Embedded
