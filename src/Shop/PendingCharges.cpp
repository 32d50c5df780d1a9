/*
 * Keeps a running list of charges: add() opens an entry and hands out its id, settle() marks it
 * taken or erases it, and balancesRefreshed() clears the taken ones.
 */
#include "Shop/PendingCharges.hpp"

#include <algorithm>

namespace Vellum::Shop {

PendingCharges::Id PendingCharges::add(BalanceType currency, std::int64_t amount) {
    const Id id = next_++;
    charges_.push_back({id, currency, amount, false});
    return id;
}

void PendingCharges::settle(Id id, bool charged) {
    auto found = std::find_if(charges_.begin(), charges_.end(), [id](const Charge& c) { return c.id == id; });
    // An id that is no longer listed is ignored, for example one already cleared by a refresh.
    if (found == charges_.end()) return;
    if (charged) {
        found->taken = true;
    } else {
        charges_.erase(found);
    }
}

void PendingCharges::balancesRefreshed() {
    std::erase_if(charges_, [](const Charge& c) { return c.taken; });
}

std::int64_t PendingCharges::pending(BalanceType currency) const {
    std::int64_t sum = 0;
    for (const auto& c : charges_) {
        if (c.currency == currency) sum += c.amount;
    }
    return sum;
}

}  // namespace Vellum::Shop
